/*
 * Converts between Unix seconds, local wall-clock LNDatetime values and the date text of mbox
 * separator lines. The two Unix conversions depend on the process's time zone, so both have it
 * read before they use it. The separator functions involve no zone and take or print the numbers
 * as they stand. Text without a usable date gives nullopt, while a null time is printed as "Thu
 * Jan  1 00:00:00 1970".
 */
#include "mail/MailTime.h"

#include <array>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <sstream>
#include <vector>

namespace mail {
namespace {

constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<const char*, 7> kWeekdays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// localtime_r, unlike localtime, need not read TZ by itself. A change of TZ after the first
// conversion is not looked for here.
void ReadTimeZoneOnce() {
  static std::once_flag once;
  std::call_once(once, [] { tzset(); });
}

int MonthNumber(const std::string& token) {
  for (std::size_t i = 0; i < kMonths.size(); ++i)
    if (token == kMonths[i]) return static_cast<int>(i) + 1;
  return 0;
}

bool ReadNumber(const std::string& token, int low, int high, int* value) {
  // Four digits at most, so std::stoi cannot overflow; a sign is refused, which keeps a zone such
  // as "+0100" from passing as a year.
  if (token.empty() || token.size() > 4 || token.find_first_not_of("0123456789") != std::string::npos)
    return false;
  *value = std::stoi(token);
  return *value >= low && *value <= high;
}

bool ReadClock(const std::string& token, int* hour, int* minute, int* second) {
  char rest = 0;
  *second = 0;
  const int fields = std::sscanf(token.c_str(), "%2d:%2d:%2d%c", hour, minute, second, &rest);
  // Second 60 is a leap second and is let in; SeparatorDate stores it as 59.
  return (fields == 2 || fields == 3) && *hour >= 0 && *hour < 24 && *minute >= 0 && *minute < 60 &&
         *second >= 0 && *second < 61;
}

}  // namespace

LNDatetime LocalDatetime(std::int64_t unixSeconds) {
  ReadTimeZoneOnce();
  const std::time_t time = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  if (localtime_r(&time, &local) == nullptr) return LNDatetime();
  return LNDatetime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                    std::min(local.tm_sec, 59));
}

std::int64_t UnixSeconds(const LNDatetime& local) {
  if (local.IsNull()) return 0;
  ReadTimeZoneOnce();
  std::tm parts{};
  local.GetDate(&parts.tm_mon, &parts.tm_mday, &parts.tm_year);
  local.GetTime(&parts.tm_hour, &parts.tm_min, &parts.tm_sec);
  parts.tm_mon -= 1;
  parts.tm_year -= 1900;
  // Lets mktime find out whether daylight saving time applied on that date; a fixed 0 would put
  // summer times an hour off.
  parts.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&parts));
}

// Looks for "Mon DD HH:MM[:SS] YYYY" among the words after "From sender".
std::optional<LNDatetime> SeparatorDate(std::string_view line) {
  std::istringstream words{std::string(line)};
  std::vector<std::string> tokens;
  for (std::string word; words >> word;) tokens.push_back(word);
  // Words 0 and 1 are "From" and the sender. In "From a Thu Jan  1 10:00:00 2015" the month is
  // found at i = 3, the day at 4, the time at 5 and the year at 6.
  for (std::size_t i = 2; i + 2 < tokens.size(); ++i) {
    const int month = MonthNumber(tokens[i]);
    int day = 0, hour = 0, minute = 0, second = 0, year = 0;
    if (month == 0 || !ReadNumber(tokens[i + 1], 1, 31, &day) ||
        !ReadClock(tokens[i + 2], &hour, &minute, &second))
      continue;
    // The year follows the time, possibly after a zone ("+0100", "UTC").
    for (std::size_t j = i + 3; j < tokens.size() && j <= i + 4; ++j) {
      if (ReadNumber(tokens[j], 1000, 9999, &year))
        return LNDatetime(year, month, day, hour, minute, std::min(second, 59));
    }
  }
  return std::nullopt;
}

std::string SeparatorDateText(const LNDatetime& time) {
  int month = 1, day = 1, year = 1970, hour = 0, minute = 0, second = 0;
  if (!time.IsNull()) {
    time.GetDate(&month, &day, &year);
    time.GetTime(&hour, &minute, &second);
  }
  // Only the weekday is taken from here. timegm reckons in UTC, so no zone can shift the day.
  std::tm parts{};
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = 12;
  timegm(&parts);  // fills in the weekday
  char text[64];
  std::snprintf(text, sizeof text, "%s %s %2d %02d:%02d:%02d %04d", kWeekdays[parts.tm_wday % 7],
                kMonths[(month - 1) % 12], day, hour, minute, second, year);
  return text;
}

}  // namespace mail
