/*
 * Checks OleDateTime, a date and time held as a count of days with three states: valid, null and
 * invalid. Most tests run a table of named cases, and the name is printed when a case fails.
 * Values are built from calendar parts or from a day count and compared through getters, operators
 * or formatted text. Many later tests rely on the constructor and on equality, so a failure in the
 * early tests can explain failures further down. Dates before 1899-12-30 get cases of their own,
 * because their day counts do not grow steadily with time.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <cmath>
#include <string>

#include "app/OleDateTime.h"

namespace {

using Status = OleDateTime::Status;

// The parts are signed, so that zero and negative ones can be tried as well.
struct PartsCase {
  const char* name;
  int year, month, day, hour, minute, second;
  bool valid;
};

TEST(OleDateTimeTest, PartsMakeAValueOnlyWhenTheyAreACalendarDateTime) {
  // The rows sit at the edges of each range: years 99 and 100, 9999 and 10000, months 0 and 13.
  // Hour 24 and second 60 are refused, not carried over into the next day or minute. The years
  // 1900 and 2000 tell the century rule from the 400-year rule.
  const PartsCase cases[] = {
      {"leap day", 2024, 2, 29, 12, 0, 0, true},
      {"no leap day", 2023, 2, 29, 0, 0, 0, false},
      {"century without leap day", 1900, 2, 29, 0, 0, 0, false},
      {"400-year leap day", 2000, 2, 29, 0, 0, 0, true},
      {"day 31 of a 30-day month", 2024, 4, 31, 0, 0, 0, false},
      {"day 0", 2024, 1, 0, 0, 0, 0, false},
      {"month 0", 2024, 0, 1, 0, 0, 0, false},
      {"month 13", 2024, 13, 1, 0, 0, 0, false},
      {"first year", 100, 1, 1, 0, 0, 0, true},
      {"year 99", 99, 12, 31, 23, 59, 59, false},
      {"last instant", 9999, 12, 31, 23, 59, 59, true},
      {"year 10000", 10000, 1, 1, 0, 0, 0, false},
      {"hour 24", 2024, 1, 1, 24, 0, 0, false},
      {"minute 60", 2024, 1, 1, 0, 60, 0, false},
      {"second 60", 2024, 1, 1, 0, 0, 60, false},
      {"negative hour", 2024, 1, 1, -1, 0, 0, false},
  };
  for (const PartsCase& c : cases) {
    const OleDateTime value(c.year, c.month, c.day, c.hour, c.minute, c.second);
    EXPECT_EQ(value.GetStatus(), c.valid ? Status::Valid : Status::Invalid) << c.name;
    // The getters of a refused value are not compared with its parts, since it does not keep a
    // date to return.
    if (!c.valid) continue;
    EXPECT_EQ(value.GetYear(), c.year) << c.name;
    EXPECT_EQ(value.GetMonth(), c.month) << c.name;
    EXPECT_EQ(value.GetDay(), c.day) << c.name;
    EXPECT_EQ(value.GetHour(), c.hour) << c.name;
    EXPECT_EQ(value.GetMinute(), c.minute) << c.name;
    EXPECT_EQ(value.GetSecond(), c.second) << c.name;
  }
}

// Day 0 is 1899-12-30. The day of the week runs from 1 for Sunday to 7 for Saturday, so the epoch,
// a Saturday, has 7.
struct DaysCase {
  const char* name;
  int year, month, day, hour, minute, second;
  double days;
  int dayOfWeek;
};

TEST(OleDateTimeTest, DaysCountFromTheLastDayOf1899) {
  // The whole part counts days and the fraction is the time of day: 2000-01-01 06:00 is 36526 days
  // plus 6/24, giving 36526.25. For a negative count the fraction still runs forward, so -1.25 is
  // day -1 at 06:00, not 18:00 on the day before it.
  const DaysCase cases[] = {
      {"epoch", 1899, 12, 30, 0, 0, 0, 0.0, 7},
      {"noon of the epoch", 1899, 12, 30, 12, 0, 0, 0.5, 7},
      {"1900-01-01", 1900, 1, 1, 0, 0, 0, 2.0, 2},
      {"2000-01-01 06:00", 2000, 1, 1, 6, 0, 0, 36526.25, 7},
      {"Monday 2026-12-14", 2026, 12, 14, 0, 0, 0, 46370.0, 2},
      // Before the epoch the time of day is a positive fraction after a negative day.
      {"day before the epoch, 06:00", 1899, 12, 29, 6, 0, 0, -1.25, 6},
      {"two days before, 18:00", 1899, 12, 28, 18, 0, 0, -2.75, 5},
  };
  for (const DaysCase& c : cases) {
    const OleDateTime fromParts(c.year, c.month, c.day, c.hour, c.minute, c.second);
    EXPECT_DOUBLE_EQ(fromParts.Days(), c.days) << c.name;
    EXPECT_EQ(fromParts.GetDayOfWeek(), c.dayOfWeek) << c.name;
    // The same row is read backwards, so both directions must agree on the sign rule for negative
    // days.
    const OleDateTime fromDays = OleDateTime::FromDays(c.days);
    EXPECT_TRUE(fromDays.IsValid()) << c.name;
    EXPECT_EQ(fromDays.GetYear(), c.year) << c.name;
    EXPECT_EQ(fromDays.GetMonth(), c.month) << c.name;
    EXPECT_EQ(fromDays.GetDay(), c.day) << c.name;
    EXPECT_EQ(fromDays.GetHour(), c.hour) << c.name;
    EXPECT_EQ(fromDays.GetMinute(), c.minute) << c.name;
  }
}

TEST(OleDateTimeTest, DaysOutsideTheCalendarAreInvalid) {
  // Midnight values are whole numbers, so adding or subtracting 1 lands exactly one day outside
  // the range.
  const OleDateTime lastDay(9999, 12, 31, 0, 0, 0);
  const OleDateTime firstDay(100, 1, 1, 0, 0, 0);
  EXPECT_FALSE(OleDateTime::FromDays(lastDay.Days() + 1).IsValid());
  EXPECT_FALSE(OleDateTime::FromDays(firstDay.Days() - 1).IsValid());
  EXPECT_FALSE(OleDateTime::FromDays(NAN).IsValid());
  EXPECT_FALSE(OleDateTime::FromDays(INFINITY).IsValid());
  // An invalid value answers -1 from a getter, as the null value does in the next test.
  EXPECT_EQ(OleDateTime::FromDays(NAN).GetYear(), -1);
}

TEST(OleDateTimeTest, DefaultValueIsNull) {
  const OleDateTime value;
  // Null means that nothing was set and is a state apart from Invalid, though both format to an
  // empty string.
  EXPECT_EQ(value.GetStatus(), Status::Null);
  EXPECT_EQ(value.GetDay(), -1);
  EXPECT_EQ(value.Format("%Y"), QString());
}

TEST(OleDateTimeTest, ComparisonsNeedTwoValidValues) {
  const OleDateTime early(2020, 5, 1, 8, 0, 0);
  const OleDateTime late(2020, 5, 1, 8, 0, 1);
  const OleDateTime null;
  const OleDateTime invalid(2020, 2, 30, 0, 0, 0);

  EXPECT_TRUE(early < late);
  EXPECT_TRUE(late > early);
  EXPECT_FALSE(late < early);
  EXPECT_FALSE(early < early);
  EXPECT_TRUE(early == OleDateTime(2020, 5, 1, 8, 0, 0));
  EXPECT_TRUE(early != late);

  // Against a null or invalid value each of these operators is false in both directions. So a
  // false "less than" does not mean "greater or equal", and code that sorts has to set such values
  // apart first.
  for (const OleDateTime* other : {&null, &invalid}) {
    EXPECT_FALSE(early < *other);
    EXPECT_FALSE(early > *other);
    EXPECT_FALSE(*other < early);
    EXPECT_FALSE(*other > early);
    EXPECT_FALSE(early == *other);
  }
  // Two nulls are equal, but an invalid value equals nothing here, not even another invalid one.
  EXPECT_TRUE(null == OleDateTime());
  EXPECT_FALSE(null == invalid);
  EXPECT_FALSE(invalid == OleDateTime(2021, 2, 30, 0, 0, 0));
}

TEST(OleDateTimeTest, ComparisonsAreToTheSecond) {
  const OleDateTime value(2020, 5, 1, 8, 0, 0);
  // A day has 86400 seconds, so this is a quarter of a second as a fraction of a day. Such a
  // remainder must neither break equality nor make one value less than the other.
  const double quarterSecond = 0.25 / 86400;
  EXPECT_TRUE(value == OleDateTime::FromDays(value.Days() + quarterSecond));
  EXPECT_FALSE(value < OleDateTime::FromDays(value.Days() + quarterSecond));
}

TEST(OleDateTimeTest, ComparisonsFollowTimeAcrossTheEpoch) {
  // -1.75 (1899-12-29 18:00) is later than -1.25 (06:00) although the double is smaller.
  const OleDateTime morning = OleDateTime::FromDays(-1.25);
  const OleDateTime evening = OleDateTime::FromDays(-1.75);
  EXPECT_TRUE(morning < evening);
  // The value -1.75 is 18:00 on 1899-12-29, six hours before the epoch's midnight.
  EXPECT_TRUE(evening < OleDateTime::FromDays(0.0));
}

struct AddDaysCase {
  const char* name;
  OleDateTime start;
  int days;
  OleDateTime expected;
};

// Adding to the raw day count would fail across the epoch: 1899-12-29 06:00 is -1.25, and -1.25 +
// 2 = 0.75 would mean 18:00 on 1899-12-30. The expected result is 1.25, which is 06:00 on
// 1899-12-31.
TEST(OleDateTimeTest, AddDaysKeepsTheTimeOfDay) {
  const AddDaysCase cases[] = {
      {"back over a month end", OleDateTime(2026, 3, 1, 14, 30, 15), -1,
       OleDateTime(2026, 2, 28, 14, 30, 15)},
      {"over a leap day", OleDateTime(2024, 2, 28, 23, 59, 59), 2, OleDateTime(2024, 3, 1, 23, 59, 59)},
      {"over a year end", OleDateTime(2025, 12, 25, 0, 0, 1), 7, OleDateTime(2026, 1, 1, 0, 0, 1)},
      {"forward over the epoch", OleDateTime(1899, 12, 29, 6, 0, 0), 2, OleDateTime(1899, 12, 31, 6, 0, 0)},
      {"back over the epoch", OleDateTime(1899, 12, 31, 18, 0, 0), -2, OleDateTime(1899, 12, 29, 18, 0, 0)},
      {"zero days", OleDateTime(2026, 7, 4, 9, 8, 7), 0, OleDateTime(2026, 7, 4, 9, 8, 7)},
  };
  for (const AddDaysCase& c : cases) {
    const OleDateTime result = c.start.AddDays(c.days);
    EXPECT_TRUE(result == c.expected) << c.name << ": " << result.Format("%Y-%m-%d %H:%M:%S").toStdString();
  }
  // Leaving the calendar gives an invalid value, not the last possible day. The two checks after
  // it show that a value without a date keeps its own state.
  EXPECT_FALSE(OleDateTime(9999, 12, 31, 0, 0, 0).AddDays(1).IsValid()) << "beyond the last year";
  EXPECT_EQ(OleDateTime().AddDays(3).GetStatus(), Status::Null) << "null stays null";
  EXPECT_EQ(OleDateTime(2024, 2, 30, 0, 0, 0).AddDays(3).GetStatus(), Status::Invalid) << "invalid stays";
}

TEST(OleDateTimeTest, WithDateKeepsTheTimeOfDay) {
  const OleDateTime value(2026, 3, 18, 14, 5, 9);
  EXPECT_TRUE(value.WithDate(2025, 12, 1) == OleDateTime(2025, 12, 1, 14, 5, 9));
  // The new date is checked against the calendar again: 2025 has no 29 February. A null value has
  // no time of day to keep, so giving it a date does not make it valid.
  EXPECT_FALSE(value.WithDate(2025, 2, 29).IsValid());
  EXPECT_FALSE(OleDateTime().WithDate(2025, 1, 1).IsValid());
}

struct FormatCase {
  const char* name;
  OleDateTime value;
  const char* pattern;
  const char* expected;
};

TEST(OleDateTimeTest, FormatWritesEnglishNamesAndPaddedNumbers) {
  // In the twelve-hour clock 00:30 becomes 12:30 AM and 13:30 becomes 01 PM. A doubled percent
  // sign gives one, while an unknown specifier and a lone percent sign at the end are copied
  // unchanged.
  const FormatCase cases[] = {
      {"range row", OleDateTime(2026, 12, 14, 23, 1, 2), "%A, %B %d, %Y", "Monday, December 14, 2026"},
      {"padded day", OleDateTime(2015, 2, 1, 9, 5, 3), "%A, %B %d, %Y", "Sunday, February 01, 2015"},
      {"time", OleDateTime(2015, 2, 1, 9, 5, 3), "%H:%M:%S", "09:05:03"},
      {"short names", OleDateTime(2024, 9, 4, 0, 0, 0), "%a %b %m/%d/%y", "Wed Sep 09/04/24"},
      {"twelve-hour clock", OleDateTime(2024, 9, 4, 0, 30, 0), "%I:%M %p", "12:30 AM"},
      {"afternoon", OleDateTime(2024, 9, 4, 13, 30, 0), "%I %p", "01 PM"},
      {"literal percent and text", OleDateTime(2024, 9, 4, 0, 0, 0), "100%% on %d.", "100% on 04."},
      {"unknown specifier kept", OleDateTime(2024, 9, 4, 0, 0, 0), "%Q%", "%Q%"},
  };
  for (const FormatCase& c : cases) {
    EXPECT_EQ(c.value.Format(c.pattern).toStdString(), std::string(c.expected)) << c.name;
  }
  EXPECT_EQ(OleDateTime(2024, 2, 30, 0, 0, 0).Format("%Y"), QString()) << "invalid";
}

TEST(OleDateTimeTest, FromDateTimeTakesTheLocalDateAndTimeToTheSecond) {
  // The 900 milliseconds tell dropping from rounding, which would give second 4.
  const QDateTime local(QDate(2015, 2, 1), QTime(9, 5, 3, 900));
  const OleDateTime value = OleDateTime::FromDateTime(local);
  EXPECT_TRUE(value == OleDateTime(2015, 2, 1, 9, 5, 3));
  EXPECT_EQ(value.GetSecond(), 3) << "milliseconds are dropped, not rounded";
  // A QDateTime that holds no date must not turn into some default day.
  EXPECT_FALSE(OleDateTime::FromDateTime(QDateTime()).IsValid());
}

}  // namespace
