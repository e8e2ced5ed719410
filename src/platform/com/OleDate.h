#pragma once

#include <cstdint>

namespace zelvik::com {

// Dates as the data access layer and a Variant hold them: days from
// 1899-12-30, the time of day the fraction. These are the day numbers of
// whole days, in the proleptic Gregorian calendar, for any year.

// The day number of year-month-day. A day past the end of its month counts
// on into the next month, day 0 is the month's eve, and a month past 12
// counts on into the next year.
int64_t OleDayNumber(int64_t year, int64_t month, int64_t day);

struct CivilDate {
  int64_t year = 0;
  unsigned month = 0;  // 1 to 12
  unsigned day = 0;    // 1 to 31
};
// The date of a day number.
CivilDate CivilDateOf(int64_t dayNumber);

// The day number of 1904-01-01, where the workbooks' 1904 date system
// starts: a serial of that system plus this is the serial of the usual one.
extern const int64_t kDate1904Start;

}  // namespace zelvik::com
