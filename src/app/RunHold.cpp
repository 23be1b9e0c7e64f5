/*
 * Blocks a caller while a flag is set; the flag changes under the mutex so that no wake-up is
 * missed.
 */
#include "app/RunHold.h"

void RunHold::Hold() {
  std::lock_guard<std::mutex> lock(mutex_);
  held_ = true;
}

void RunHold::Release() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    held_ = false;
  }
  released_.notify_all();
}

void RunHold::WaitWhileHeld() {
  if (!held_.load()) return;
  std::unique_lock<std::mutex> lock(mutex_);
  released_.wait(lock, [this] { return !held_.load(); });
}
