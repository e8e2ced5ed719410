#include "platform/com/OleDate.h"

#include <chrono>

namespace zelvik::com {
namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year;
using std::chrono::year_month_day;

constexpr sys_days kEpoch = year{1899} / 12 / 30;
// The calendar repeats every 400 years, which hold this many days: chrono's
// years end at ±32767, and any year is moved into 0..399 by whole eras.
constexpr int64_t kDaysPerEra = 146097;

int64_t FloorDivide(int64_t value, int64_t by) {
  return value / by - (value % by != 0 && (value < 0) != (by < 0) ? 1 : 0);
}

}  // namespace

int64_t OleDayNumber(int64_t yearNumber, int64_t month, int64_t day) {
  const int64_t extraYears = FloorDivide(month - 1, 12);
  yearNumber += extraYears;
  month -= extraYears * 12;
  const int64_t eras = FloorDivide(yearNumber, 400);
  const sys_days first =
      year{static_cast<int>(yearNumber - eras * 400)} / static_cast<int>(month) / 1;
  return (first - kEpoch).count() + (day - 1) + eras * kDaysPerEra;
}

CivilDate CivilDateOf(int64_t dayNumber) {
  const int64_t eras = FloorDivide(dayNumber, kDaysPerEra);
  const year_month_day date{kEpoch + days{dayNumber - eras * kDaysPerEra}};
  return {static_cast<int>(date.year()) + eras * 400, static_cast<unsigned>(date.month()),
          static_cast<unsigned>(date.day())};
}

const int64_t kDate1904Start = (sys_days{year{1904} / 1 / 1} - kEpoch).count();

}  // namespace zelvik::com
