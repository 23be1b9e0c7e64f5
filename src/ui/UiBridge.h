#pragma once
// Carries a worker thread's calls on its page over to the UI thread.
//
// Call() runs a task on the thread the bridge lives in (the UI thread) and
// returns once the task has run, as a synchronous window message would.
// Post() queues a task there and returns at once, for updates that a worker
// makes often (rows, progress) and must not wait for. Tasks run in the order
// they were called or posted, so a Call() sees every earlier Post() applied.
// Shutdown() (the page is going away) drops tasks not yet run and releases
// waiting workers at once; later calls do nothing. Tasks must own what they
// use (capture by value), because a worker released by Shutdown() no longer
// waits for them.

#include <QObject>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class UiBridge : public QObject {
  Q_OBJECT

 public:
  explicit UiBridge(QObject* parent = nullptr);
  ~UiBridge() override;

  // Any thread. On the bridge's own thread the task runs at once.
  void Call(std::function<void()> task);
  // Any thread; never waits. On the bridge's own thread the task runs at once.
  void Post(std::function<void()> task);
  // The bridge's thread.
  void Shutdown();

 private:
  struct Shared {
    std::mutex mutex;
    std::condition_variable applied;
    bool shutDown = false;
  };
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};
