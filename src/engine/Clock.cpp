#include "engine/Clock.h"

#include <mutex>
#include <vector>

namespace {

// Overrides nest like the scopes that hold them; the innermost one answers.
// A worker may read the clock while a test's scope ends, hence the lock.
std::mutex g_mutex;
std::vector<std::function<QDateTime()>> g_overrides;

}  // namespace

namespace Clock {

QDateTime Now() {
  std::function<QDateTime()> override;
  {
    std::lock_guard lock(g_mutex);
    if (!g_overrides.empty()) override = g_overrides.back();
  }
  if (override) return override();
  return QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
}

Override::Override(std::function<QDateTime()> now) {
  std::lock_guard lock(g_mutex);
  g_overrides.push_back(std::move(now));
}

Override::~Override() {
  std::lock_guard lock(g_mutex);
  g_overrides.pop_back();
}

}  // namespace Clock
