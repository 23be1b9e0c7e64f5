#pragma once
// Carries a worker thread's calls on its page over to the UI thread.
//
// Call() runs a task on the thread the bridge lives in (the UI thread) and
// returns once the task has run, so a worker sees its updates applied in
// order, as a synchronous window message would. Shutdown() (the page is going
// away) drops tasks not yet run and releases waiting workers at once; later
// calls do nothing. Tasks must own what they use (capture by value), because a
// worker released by Shutdown() no longer waits for them.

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
