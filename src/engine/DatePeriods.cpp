/*
 * Turns a row of a fixed table of periods into a range of whole days relative to a given moment.
 * The row's kind picks the week, month or year calculation, and WholeDays then widens the result
 * to full days. Weeks end on the latest Sunday, months and years with the last complete one.
 */
#include "engine/DatePeriods.h"

#include <array>

#include "engine/WholeDays.h"

namespace {

enum class PeriodKind { None, Weeks, Months, Years };

struct Period {
  const char* text;
  PeriodKind kind;
  int amount;  // days from the Monday to the Sunday, months back or years back
};

constexpr std::array<Period, 10> kPeriods{{{"All Time", PeriodKind::None, 0},
                                           {"Last 1 week Items", PeriodKind::Weeks, 6},
                                           {"Last 2 week Items", PeriodKind::Weeks, 13},
                                           {"Last 3 week Items", PeriodKind::Weeks, 20},
                                           {"Last 3 month Items", PeriodKind::Months, 3},
                                           {"Last 6 month Items", PeriodKind::Months, 6},
                                           {"Last 9 month Items", PeriodKind::Months, 9},
                                           {"Last 1 Year Items", PeriodKind::Years, 1},
                                           {"Last 2 Year Items", PeriodKind::Years, 2},
                                           {"Last 3 Year Items", PeriodKind::Years, 3}}};

OleDateTime Midnight(int year, int month, int day) { return OleDateTime(year, month, day, 0, 0, 0); }

DateRange WeekPeriod(const OleDateTime& now, int mondayToSunday) {
  // On Wednesday 2026-12-16 this is 3, so the range ends on Sunday the 13th and, with 6, starts on
  // Monday the 7th. On a Sunday it is 0 and the range ends that day.
  const int sinceSunday = now.GetDayOfWeek() - 1;
  return {now.AddDays(-(sinceSunday + mondayToSunday)), now.AddDays(-sinceSunday)};
}

// Every period covers whole days, its last day to 23:59:59.
DateRange WholeDays(const DateRange& range) { return {DayStart(range.start), DayEnd(range.end)}; }

DateRange MonthPeriod(const OleDateTime& now, int monthsBack) {
  int year = now.GetYear();
  int month = now.GetMonth() - monthsBack;
  // One step back over the year is enough, as the table goes back at most 9 months: February 2026
  // less 3 gives -1, hence November 2025.
  if (month <= 0) {
    month += 12;
    year -= 1;
  }
  // The day before the first of this month is the last of the previous one, whatever its length.
  return {Midnight(year, month, 1), Midnight(now.GetYear(), now.GetMonth(), 1).AddDays(-1)};
}

DateRange YearPeriod(const OleDateTime& now, int yearsBack) {
  return {Midnight(now.GetYear() - yearsBack, 1, 1), Midnight(now.GetYear() - 1, 12, 31)};
}

}  // namespace

QStringList PredefinedPeriodTexts() {
  QStringList texts;
  for (const Period& period : kPeriods) texts << QString::fromLatin1(period.text);
  return texts;
}

// The index follows the order of PredefinedPeriodTexts. "All Time" gives nullopt, just as an index
// out of range does.
std::optional<DateRange> PredefinedPeriod(int index, const OleDateTime& now) {
  if (index < 0 || index >= static_cast<int>(kPeriods.size())) return std::nullopt;
  const Period& period = kPeriods[index];
  switch (period.kind) {
    case PeriodKind::Weeks:
      return WholeDays(WeekPeriod(now, period.amount));
    case PeriodKind::Months:
      return WholeDays(MonthPeriod(now, period.amount));
    case PeriodKind::Years:
      return WholeDays(YearPeriod(now, period.amount));
    case PeriodKind::None:
      break;
  }
  return std::nullopt;
}
