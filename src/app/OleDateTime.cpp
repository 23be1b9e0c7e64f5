/*
 * Converts between three forms of a date and time: the stored double of days, a linear count of
 * seconds from 1899-12-30, and calendar parts. Building from parts checks them, then goes through
 * SecondsFromParts and DaysFromSeconds; reading goes back through SecondsFromDays and
 * PartsFromSeconds. The getters, Format, AddDays and the comparisons start from the linear count,
 * so they agree on one rounding to the second. Bad dates and day counts give an Invalid status.
 */
#include "app/OleDateTime.h"

#include <QDateTime>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
constexpr std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
  // Years are counted from 1 March, which puts the leap day last; January and February belong to
  // the year before.
  year -= month <= 2 ? 1 : 0;
  // Division truncates toward zero, so negative years are shifted by 399 to land in the era below.
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t yearOfEra = year - era * 400;
  // Days since 1 March: 30 December gives (153 * 9 + 2) / 5 + 29 = 275 + 29 = 304.
  const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

constexpr std::int64_t kEpochDays = DaysFromCivil(1899, 12, 30);
constexpr std::int64_t kMinSeconds = (DaysFromCivil(100, 1, 1) - kEpochDays) * kSecondsPerDay;
constexpr std::int64_t kMaxSeconds = (DaysFromCivil(9999, 12, 31) - kEpochDays) * kSecondsPerDay + 86399;

struct Parts {
  int year, month, day, hour, minute, second, dayOfWeek;
};

// Rounds toward minus infinity where plain division rounds toward zero: -64800 / 86400 gives -1,
// not 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// `seconds` counts from the epoch and must lie within kMinSeconds..kMaxSeconds.
Parts PartsFromSeconds(std::int64_t seconds) {
  // The floor keeps secondOfDay in 0..86399 before the epoch too: -64800 is day -1, second 21600,
  // which is 06:00.
  const std::int64_t epochDay = FloorDiv(seconds, kSecondsPerDay);
  const int secondOfDay = static_cast<int>(seconds - epochDay * kSecondsPerDay);
  const std::int64_t z = epochDay + kEpochDays + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t dayOfEra = z - era * 146097;
  // Takes the leap days out before dividing by 365. The last term matters on the era's final day:
  // 146096 gives 145999 / 365 = 399, where without it the result would be 400.
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Undoes the month formula of DaysFromCivil, with 0 for March and 11 for February: day 304 gives
  // 1522 / 153 = 9, December, and the day below comes to 304 - 275 + 1 = 30.
  const std::int64_t mp = (5 * dayOfYear + 2) / 153;
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  Parts parts{};
  parts.year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
  parts.month = month;
  parts.day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  parts.hour = secondOfDay / 3600;
  parts.minute = secondOfDay / 60 % 60;
  parts.second = secondOfDay % 60;
  // 1899-12-30 was a Saturday (7).
  parts.dayOfWeek = static_cast<int>((epochDay % 7 + 7 + 6) % 7) + 1;
  return parts;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsCalendarDateTime(int year, int month, int day, int hour, int minute, int second) {
  // The month range is tested before DaysInMonth is called, because that indexes its table with
  // month - 1.
  return year >= 100 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 &&
         second >= 0 && second <= 59;
}

// Before the epoch an automation date keeps the time of day as a positive
// fraction after a negative day count (-1.25 is 1899-12-29 06:00), so the
// stored doubles are not linear in time; these two map them to and from a
// linear count of seconds.
bool SecondsFromDays(double days, std::int64_t& seconds) {
  // NaN has to be stopped here: it compares false with both limits below and would reach the
  // integer cast.
  if (!std::isfinite(days)) return false;
  const double whole = std::trunc(days);
  // Mirrors the fraction of a negative value: -1.25 becomes 2 * -1 + 1.25 = -0.75, which is -64800
  // seconds.
  const double linear = days >= 0 ? days : 2 * whole - days;
  const double scaled = std::round(linear * kSecondsPerDay);
  // The range is checked while the value is still a double, since casting one that does not fit
  // the integer is undefined.
  if (scaled < static_cast<double>(kMinSeconds) || scaled > static_cast<double>(kMaxSeconds)) return false;
  seconds = static_cast<std::int64_t>(scaled);
  return true;
}

// Inverse of SecondsFromDays: -64800 splits into day -1 and fraction 0.25, and subtracting the
// fraction gives -1.25.
double DaysFromSeconds(std::int64_t seconds) {
  const std::int64_t day = FloorDiv(seconds, kSecondsPerDay);
  const double fraction = static_cast<double>(seconds - day * kSecondsPerDay) / kSecondsPerDay;
  return day >= 0 ? static_cast<double>(day) + fraction : static_cast<double>(day) - fraction;
}

std::int64_t SecondsFromParts(int year, int month, int day, int hour, int minute, int second) {
  return (DaysFromCivil(year, month, day) - kEpochDays) * kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

constexpr std::array<const char*, 7> kWeekdayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                   "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 12> kMonthNames{"January",   "February", "March",    "April",
                                                  "May",       "June",     "July",     "August",
                                                  "September", "October",  "November", "December"};

QString TwoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

// The text of one conversion specifier; null when it is not one we know.
QString FieldText(char specifier, const Parts& p) {
  switch (specifier) {
    case 'a':
      return QLatin1String(kWeekdayNames[p.dayOfWeek - 1], 3);
    case 'A':
      return QLatin1String(kWeekdayNames[p.dayOfWeek - 1]);
    case 'b':
      return QLatin1String(kMonthNames[p.month - 1], 3);
    case 'B':
      return QLatin1String(kMonthNames[p.month - 1]);
    case 'd':
      return TwoDigits(p.day);
    case 'm':
      return TwoDigits(p.month);
    case 'y':
      return TwoDigits(p.year % 100);
    case 'Y':
      return QString::number(p.year);
    case 'H':
      return TwoDigits(p.hour);
    case 'I':
      // Hours 0 and 12 both show as 12; 13 shows as 01.
      return TwoDigits(p.hour % 12 == 0 ? 12 : p.hour % 12);
    case 'p':
      return QLatin1String(p.hour < 12 ? "AM" : "PM");
    case 'M':
      return TwoDigits(p.minute);
    case 'S':
      return TwoDigits(p.second);
    case '%':
      return QStringLiteral("%");
    default:
      return {};
  }
}

// The linear second count of a valid value.
bool ValidSeconds(const OleDateTime& value, std::int64_t& seconds) {
  return value.IsValid() && SecondsFromDays(value.Days(), seconds);
}

// The member pointer picks which part to return; each call converts the whole value again.
int PartOf(const OleDateTime& value, int Parts::*field) {
  std::int64_t seconds = 0;
  return ValidSeconds(value, seconds) ? PartsFromSeconds(seconds).*field : -1;
}

// NaN fails the finite check in FromDays, which gives Invalid; a default-constructed value would
// be Null.
OleDateTime InvalidValue() { return OleDateTime::FromDays(NAN); }

}  // namespace

OleDateTime::OleDateTime(int year, int month, int day, int hour, int minute, int second) {
  if (!IsCalendarDateTime(year, month, day, hour, minute, second)) {
    status_ = Status::Invalid;
    return;
  }
  days_ = DaysFromSeconds(SecondsFromParts(year, month, day, hour, minute, second));
  status_ = Status::Valid;
}

OleDateTime OleDateTime::FromDays(double days) {
  OleDateTime value;
  std::int64_t seconds = 0;
  value.status_ = SecondsFromDays(days, seconds) ? Status::Valid : Status::Invalid;
  // Keeps the double as given, not rounded to the second; on failure days_ stays 0.
  if (value.IsValid()) value.days_ = days;
  return value;
}

OleDateTime OleDateTime::FromDateTime(const QDateTime& local) {
  if (!local.isValid()) return InvalidValue();
  // A time given in another zone is turned into local time before its parts are read; milliseconds
  // are then dropped, not rounded.
  const QDateTime shown = local.toLocalTime();
  const QDate date = shown.date();
  const QTime time = shown.time();
  return OleDateTime(date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second());
}

int OleDateTime::GetYear() const { return PartOf(*this, &Parts::year); }
int OleDateTime::GetMonth() const { return PartOf(*this, &Parts::month); }
int OleDateTime::GetDay() const { return PartOf(*this, &Parts::day); }
int OleDateTime::GetHour() const { return PartOf(*this, &Parts::hour); }
int OleDateTime::GetMinute() const { return PartOf(*this, &Parts::minute); }
int OleDateTime::GetSecond() const { return PartOf(*this, &Parts::second); }
int OleDateTime::GetDayOfWeek() const { return PartOf(*this, &Parts::dayOfWeek); }

OleDateTime OleDateTime::AddDays(int days) const {
  std::int64_t seconds = 0;
  // A Null or Invalid value comes back unchanged, while a result outside the year range becomes
  // Invalid in FromDays.
  if (!ValidSeconds(*this, seconds)) return *this;
  // Through the linear count, so that a step across 1899-12-30 keeps the time of day too.
  return FromDays(DaysFromSeconds(seconds + static_cast<std::int64_t>(days) * kSecondsPerDay));
}

OleDateTime OleDateTime::WithDate(int year, int month, int day) const {
  // Unlike AddDays, this turns a Null value into an Invalid one.
  if (!IsValid()) return InvalidValue();
  return OleDateTime(year, month, day, GetHour(), GetMinute(), GetSecond());
}

QString OleDateTime::Format(const char* pattern) const {
  std::int64_t seconds = 0;
  if (pattern == nullptr || !ValidSeconds(*this, seconds)) return {};
  const Parts parts = PartsFromSeconds(seconds);
  QString out;
  for (const char* c = pattern; *c != '\0'; ++c) {
    // A percent sign at the very end has no specifier and stays literal; testing c[1] also keeps
    // the loop from stepping past the terminator.
    const QString field = *c == '%' && c[1] != '\0' ? FieldText(c[1], parts) : QString();
    // For an unknown specifier only the percent sign is written here, and the next pass copies the
    // letter, so "%Q" comes out as it went in.
    if (field.isNull()) {
      out += QLatin1Char(*c);
    } else {
      out += field;
      ++c;
    }
  }
  return out;
}

bool OleDateTime::operator==(const OleDateTime& other) const {
  if (status_ != other.status_) return false;
  if (status_ == Status::Null) return true;
  std::int64_t mine = 0, theirs = 0;
  // ValidSeconds fails for Invalid, so an Invalid value is not equal even to itself; two doubles
  // that round to the same second are equal.
  return ValidSeconds(*this, mine) && ValidSeconds(other, theirs) && mine == theirs;
}

bool OleDateTime::operator<(const OleDateTime& other) const {
  std::int64_t mine = 0, theirs = 0;
  return ValidSeconds(*this, mine) && ValidSeconds(other, theirs) && mine < theirs;
}

bool OleDateTime::operator>(const OleDateTime& other) const { return other < *this; }
