/*
 * Work from another thread crosses over as a queued lambda that tests shutDown twice under the
 * shared mutex: before queuing and again before running. Call() then sleeps on the condition
 * variable, while Post() returns.
 */
#include "ui/UiBridge.h"

#include <QThread>

UiBridge::UiBridge(QObject* parent) : QObject(parent) {}

UiBridge::~UiBridge() { Shutdown(); }

void UiBridge::Call(std::function<void()> task) {
  if (QThread::currentThread() == thread()) {
    task();
    return;
  }
  // This copy keeps the mutex and condition alive if the bridge dies while the worker is still
  // waking up.
  auto shared = shared_;
  auto done = std::make_shared<bool>(false);
  {
    std::lock_guard<std::mutex> lock(shared->mutex);
    if (shared->shutDown) return;
  }
  // Queued with the bridge as context: if the bridge is destroyed first, Qt drops the call.
  QMetaObject::invokeMethod(
      this,
      [shared, done, task = std::move(task)] {
        {
          std::lock_guard<std::mutex> lock(shared->mutex);
          if (shared->shutDown) return;
        }
        // Runs unlocked, because a task that leads to Shutdown() would lock the same mutex again.
        task();
        {
          std::lock_guard<std::mutex> lock(shared->mutex);
          *done = true;
        }
        shared->applied.notify_all();
      },
      Qt::QueuedConnection);
  std::unique_lock<std::mutex> lock(shared->mutex);
  // notify_all() wakes every waiting worker, so each checks its own done flag and sleeps on if
  // another's task finished.
  shared->applied.wait(lock, [&] { return *done || shared->shutDown; });
}

void UiBridge::Post(std::function<void()> task) {
  if (QThread::currentThread() == thread()) {
    task();
    return;
  }
  auto shared = shared_;
  {
    std::lock_guard<std::mutex> lock(shared->mutex);
    if (shared->shutDown) return;
  }
  // The same queue as Call(): Qt delivers the calls to one receiver in order.
  QMetaObject::invokeMethod(
      this,
      [shared, task = std::move(task)] {
        {
          std::lock_guard<std::mutex> lock(shared->mutex);
          if (shared->shutDown) return;
        }
        task();
      },
      Qt::QueuedConnection);
}

void UiBridge::Shutdown() {
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->shutDown = true;
  }
  shared_->applied.notify_all();
}
