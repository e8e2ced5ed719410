#include <gtest/gtest.h>

#include <cstdint>

#include "platform/com/OleDate.h"

namespace zelvik::com {
namespace {

struct DayCase {
  int64_t year, month, day;
  int64_t number;
};

// Day numbers that the data access layer's dates are known to have, from
// its first day to the far years that a 64-bit count still reaches.
TEST(OleDateTest, DayNumbersOfKnownDates) {
  const DayCase cases[] = {
      {1899, 12, 30, 0},       {1899, 12, 31, 1},         {1900, 1, 1, 2},
      {1900, 3, 1, 61},        {1904, 1, 1, 1462},        {2000, 2, 29, 36585},
      {2024, 1, 1, 45292},     {9999, 12, 31, 2958465},   {100, 1, 1, -657434},
      {1, 1, 1, -693593},      {0, 3, 1, -693899},        {-1, 12, 31, -693960},
      {40000, 1, 1, 13915741}, {-40000, 1, 1, -15303659},
  };
  for (const DayCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" +
                 std::to_string(c.day));
    EXPECT_EQ(OleDayNumber(c.year, c.month, c.day), c.number);
    const CivilDate date = CivilDateOf(c.number);
    EXPECT_EQ(date.year, c.year);
    EXPECT_EQ(date.month, static_cast<unsigned>(c.month));
    EXPECT_EQ(date.day, static_cast<unsigned>(c.day));
  }
  EXPECT_EQ(kDate1904Start, OleDayNumber(1904, 1, 1));
}

// What the readers hand over unchecked counts on, as the calendar does.
TEST(OleDateTest, DaysAndMonthsPastTheirEndCountOn) {
  EXPECT_EQ(OleDayNumber(2023, 2, 29), OleDayNumber(2023, 3, 1));
  EXPECT_EQ(OleDayNumber(2024, 2, 31), OleDayNumber(2024, 3, 2));
  EXPECT_EQ(OleDayNumber(2024, 3, 0), OleDayNumber(2024, 2, 29));
  EXPECT_EQ(OleDayNumber(2024, 13, 1), OleDayNumber(2025, 1, 1));
  EXPECT_EQ(OleDayNumber(2024, 0, 1), OleDayNumber(2023, 12, 1));
}

// Every day of four centuries either side of the epoch, and of a far era,
// comes back as the date it was made from, one day after the one before.
TEST(OleDateTest, EveryDayRoundTrips) {
  for (const int64_t start : {int64_t{-292194}, int64_t{146097} * 1000}) {
    CivilDate previous = CivilDateOf(start - 1);
    for (int64_t number = start; number < start + 292194; ++number) {
      const CivilDate date = CivilDateOf(number);
      ASSERT_EQ(OleDayNumber(date.year, date.month, date.day), number);
      const bool nextDay = date.day == previous.day + 1 && date.month == previous.month;
      const bool nextMonth =
          date.day == 1 &&
          (date.month == previous.month + 1 ||
           (date.month == 1 && previous.month == 12 && date.year == previous.year + 1));
      ASSERT_TRUE(nextDay || nextMonth) << number;
      previous = date;
    }
  }
}

}  // namespace
}  // namespace zelvik::com
