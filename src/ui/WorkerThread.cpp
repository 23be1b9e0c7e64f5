#include "ui/WorkerThread.h"

void WorkerThread::Start(std::function<void()> work) {
  Join();
  thread_ = std::thread(std::move(work));
}

void WorkerThread::Join() {
  if (thread_.joinable()) thread_.join();
}
