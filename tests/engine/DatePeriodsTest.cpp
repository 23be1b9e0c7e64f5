/*
 * Pins down the predefined periods: their texts, the range each gives for a fixed present moment,
 * and the indexes that give none. The moment is passed in as an argument, so results do not depend
 * on the day the tests run. An index is a position in the text list: 1 to 3 are weeks, 4 to 6
 * months, 7 to 9 years.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/DatePeriods.h"

namespace {

// Ranges are compared as text to the second, which also makes a failed comparison readable.
std::string Text(const OleDateTime& value) { return value.Format("%Y-%m-%d %H:%M:%S").toStdString(); }

TEST(DatePeriodsTest, EntriesInTheirOrder) {
  const QStringList expected{QStringLiteral("All Time"),           QStringLiteral("Last 1 week Items"),
                             QStringLiteral("Last 2 week Items"),  QStringLiteral("Last 3 week Items"),
                             QStringLiteral("Last 3 month Items"), QStringLiteral("Last 6 month Items"),
                             QStringLiteral("Last 9 month Items"), QStringLiteral("Last 1 Year Items"),
                             QStringLiteral("Last 2 Year Items"),  QStringLiteral("Last 3 Year Items")};
  EXPECT_EQ(PredefinedPeriodTexts(), expected);
}

struct PeriodCase {
  const char* name;
  OleDateTime now;
  int index;
  const char* start;
  const char* end;
};

// A period ends with the last completed unit, except that a Sunday already completes its own week.
// From Wednesday 18 March 2026, three weeks end on Sunday 15 March and start 21 days earlier by
// whole days, on Monday 23 February. Month periods end with the previous month and year periods
// with the previous year.
TEST(DatePeriodsTest, PeriodsCoverWholeDaysUpToTheirLastDay) {
  const OleDateTime wednesday(2026, 3, 18, 14, 5, 9);
  const OleDateTime sunday(2026, 3, 15, 8, 0, 0);
  const OleDateTime january(2026, 1, 20, 10, 30, 0);  // a Tuesday
  // In a leap year the month before March ends on the 29th, and three months back crosses into
  // 2023.
  const OleDateTime leapMarch(2024, 3, 5, 23, 59, 59);
  const PeriodCase cases[] = {
      {"1 week, Wednesday", wednesday, 1, "2026-03-09 00:00:00", "2026-03-15 23:59:59"},
      {"2 weeks, Wednesday", wednesday, 2, "2026-03-02 00:00:00", "2026-03-15 23:59:59"},
      {"3 weeks, Wednesday", wednesday, 3, "2026-02-23 00:00:00", "2026-03-15 23:59:59"},
      {"1 week, Sunday ends today", sunday, 1, "2026-03-09 00:00:00", "2026-03-15 23:59:59"},
      {"3 weeks, Sunday", sunday, 3, "2026-02-23 00:00:00", "2026-03-15 23:59:59"},
      {"3 weeks over a year end", january, 3, "2025-12-29 00:00:00", "2026-01-18 23:59:59"},
      {"3 months in March", wednesday, 4, "2025-12-01 00:00:00", "2026-02-28 23:59:59"},
      {"6 months in March", wednesday, 5, "2025-09-01 00:00:00", "2026-02-28 23:59:59"},
      {"9 months in March", wednesday, 6, "2025-06-01 00:00:00", "2026-02-28 23:59:59"},
      {"3 months in January", january, 4, "2025-10-01 00:00:00", "2025-12-31 23:59:59"},
      {"6 months in January", january, 5, "2025-07-01 00:00:00", "2025-12-31 23:59:59"},
      {"9 months in January", january, 6, "2025-04-01 00:00:00", "2025-12-31 23:59:59"},
      {"3 months, leap February", leapMarch, 4, "2023-12-01 00:00:00", "2024-02-29 23:59:59"},
      {"1 year", wednesday, 7, "2025-01-01 00:00:00", "2025-12-31 23:59:59"},
      {"2 years", wednesday, 8, "2024-01-01 00:00:00", "2025-12-31 23:59:59"},
      {"3 years", january, 9, "2023-01-01 00:00:00", "2025-12-31 23:59:59"},
  };
  for (const PeriodCase& c : cases) {
    const std::optional<DateRange> range = PredefinedPeriod(c.index, c.now);
    // This must stop the test, because the lines below dereference the optional.
    ASSERT_TRUE(range.has_value()) << c.name;
    EXPECT_EQ(Text(range->start), c.start) << c.name;
    EXPECT_EQ(Text(range->end), c.end) << c.name;
  }
}

TEST(DatePeriodsTest, WeekPeriodsStartOnAMonday) {
  // A Saturday is the day furthest from the Sunday that closed the last full week.
  const OleDateTime saturday(2026, 3, 21, 23, 0, 0);
  for (int index = 1; index <= 3; ++index) {
    const std::optional<DateRange> range = PredefinedPeriod(index, saturday);
    ASSERT_TRUE(range.has_value()) << index;
    // Days of the week count from Sunday as 1, so 2 is a Monday and the range's end falls on a
    // Sunday.
    EXPECT_EQ(range->start.GetDayOfWeek(), 2) << index;
    EXPECT_EQ(range->end.GetDayOfWeek(), 1) << index;
  }
}

TEST(DatePeriodsTest, AllTimeAndUnknownEntriesGiveNoRange) {
  const OleDateTime now(2026, 3, 18, 14, 5, 9);
  // Index 0 is a listed entry but has no bounds; -1 and 10 lie just outside the list's 0 to 9.
  for (const int index : {0, -1, 10}) EXPECT_FALSE(PredefinedPeriod(index, now).has_value()) << index;
}

}  // namespace
