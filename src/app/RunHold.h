#pragma once
// Holds the running worker while the user answers the Stop question, so that
// the run neither goes on copying nor ends (with a box of its own) under an
// open question. The UI thread holds and releases; the worker waits before
// each document and before its closing message.

#include <atomic>
#include <condition_variable>
#include <mutex>

class RunHold {
 public:
  void Hold();
  void Release();
  // Returns at once unless held; then when released.
  void WaitWhileHeld();

 private:
  std::atomic<bool> held_{false};  // read before each document: no lock on the common path
  std::mutex mutex_;
  std::condition_variable released_;
};
