#pragma once
// The local wall clock the runs read for their stamps and elapsed times.
// Tests replace it to get fixed stamps.

#include <QDateTime>
#include <functional>

namespace Clock {

// The current local time, to the second.
QDateTime Now();

// Replaces the clock until the returned scope ends; for tests.
class Override {
 public:
  explicit Override(std::function<QDateTime()> now);
  ~Override();
  Override(const Override&) = delete;
  Override& operator=(const Override&) = delete;
};

}  // namespace Clock
