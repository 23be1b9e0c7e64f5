#pragma once
// Times of mail as the store keeps them: local wall-clock time (the TZ
// environment variable is honoured), without a zone.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "store/LNDatetime.h"

namespace mail {

// Seconds since 1970 UTC as local time.
LNDatetime LocalDatetime(std::int64_t unixSeconds);
// Local time back to seconds since 1970 UTC; a null time gives 0.
std::int64_t UnixSeconds(const LNDatetime& local);
// The date of an mbox separator line ("From sender Thu Jan  1 10:00:00 2015"),
// taken as written; nullopt when it holds none.
std::optional<LNDatetime> SeparatorDate(std::string_view line);
// "Thu Jan  1 10:00:00 2015", the form separator lines use.
std::string SeparatorDateText(const LNDatetime& time);

}  // namespace mail
