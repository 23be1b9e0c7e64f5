#include "ui/WorkerThread.h"

void WorkerThread::Start(std::function<void()> work) {
  Join();
  busy_ = true;
  thread_ = std::thread([this, work = std::move(work)] {
    work();
    busy_ = false;
  });
}

void WorkerThread::Join() {
  if (thread_.joinable()) thread_.join();
}
