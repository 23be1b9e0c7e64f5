#pragma once
// The one worker thread of a page. Joins on destruction, so a page never goes
// away while its worker still runs; the page shuts its UiBridge down first so
// that the worker cannot wait on the UI thread that is joining it.

#include <atomic>
#include <functional>
#include <thread>

class WorkerThread {
 public:
  WorkerThread() = default;
  ~WorkerThread() { Join(); }
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // Starts `work` on a new thread; a worker started earlier is joined first.
  void Start(std::function<void()> work);
  void Join();
  // True from Start until the work has returned. A page asks before starting
  // again: joining a worker that still waits on the UI thread would hang.
  bool Busy() const { return busy_.load(); }
  // True while the work of any page's worker has not returned: a run is over
  // only once its worker has gone, after its closing message too.
  static bool AnyBusy() { return busyCount_.load() != 0; }

 private:
  std::thread thread_;
  std::atomic<bool> busy_{false};
  static inline std::atomic<int> busyCount_{0};
};
