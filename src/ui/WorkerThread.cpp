/*
 * Runs work on a joinable thread, raising the busy marks before that thread exists.
 */
#include "ui/WorkerThread.h"

void WorkerThread::Start(std::function<void()> work) {
  Join();
  busy_ = true;
  ++busyCount_;
  thread_ = std::thread([this, work = std::move(work)] {
    work();
    busy_ = false;
    --busyCount_;
  });
}

void WorkerThread::Join() {
  if (thread_.joinable()) thread_.join();
}
