#include "store/LNDatetime.h"

namespace {

constexpr std::int64_t kTicksPerSecond = 100;
constexpr std::int64_t kTicksPerDay = 86400 * kTicksPerSecond;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
constexpr std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, int* year, int* month, int* day) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  *day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  *month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  *year = static_cast<int>(yoe + era * 400 + (*month <= 2));
}

constexpr std::int64_t kEpochDays = DaysFromCivil(1, 1, 1);
// The calendar runs from year 1 to year 9999; stored ticks beyond it (a
// damaged or hand-made value) read as no date at all.
constexpr std::int64_t kTicksEnd = (DaysFromCivil(10000, 1, 1) - kEpochDays) * kTicksPerDay;

constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

}  // namespace

// Fields beyond their range roll over into the next larger one (month 13 is
// January of the next year, 25:00 is 01:00 of the next day).
LNDatetime::LNDatetime(int year, int month, int day, int hour, int minute, int second, int hundredths) {
  const std::int64_t monthIndex = static_cast<std::int64_t>(month) - 1;
  const std::int64_t normalizedYear = year + FloorDiv(monthIndex, 12);
  const int normalizedMonth = static_cast<int>(monthIndex - FloorDiv(monthIndex, 12) * 12) + 1;
  const std::int64_t days = DaysFromCivil(normalizedYear, normalizedMonth, 1) + day - 1 - kEpochDays;
  const std::int64_t time =
      ((static_cast<std::int64_t>(hour) * 60 + minute) * 60 + second) * kTicksPerSecond + hundredths;
  ticks_ = days * kTicksPerDay + time;
  null_ = false;
}

LNDatetime LNDatetime::FromTicks(std::int64_t ticks) {
  LNDatetime value;
  value.ticks_ = ticks;
  value.null_ = false;
  return value;
}

bool LNDatetime::IsInCalendar() const { return !null_ && ticks_ >= 0 && ticks_ < kTicksEnd; }

// A null value and one outside the calendar read as all zeros, which no
// calendar date is.
void LNDatetime::GetDate(int* month, int* day, int* year) const {
  int y = 0, m = 0, d = 0;
  if (IsInCalendar()) CivilFromDays(FloorDiv(ticks_, kTicksPerDay) + kEpochDays, &y, &m, &d);
  if (month) *month = m;
  if (day) *day = d;
  if (year) *year = y;
}

void LNDatetime::GetTime(int* hour, int* minute, int* second, int* hundredths) const {
  const std::int64_t ofDay = IsInCalendar() ? ticks_ % kTicksPerDay : 0;
  if (hour) *hour = static_cast<int>(ofDay / (3600 * kTicksPerSecond));
  if (minute) *minute = static_cast<int>(ofDay / (60 * kTicksPerSecond) % 60);
  if (second) *second = static_cast<int>(ofDay / kTicksPerSecond % 60);
  if (hundredths) *hundredths = static_cast<int>(ofDay % kTicksPerSecond);
}
