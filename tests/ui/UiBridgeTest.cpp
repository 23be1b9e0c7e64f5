// A worker's calls on its page run on the UI thread, in order, each finished
// before the call returns; shutting the bridge down releases the worker.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "ui/UiBridge.h"

namespace {

TEST(UiBridgeTest, WorkerCallsRunOnTheUiThreadInOrderAndBlockUntilApplied) {
  UiBridge bridge;
  QThread* const uiThread = QThread::currentThread();
  std::vector<int> applied;  // touched only on the UI thread, while the worker waits
  std::atomic<bool> allSeen{true};
  std::atomic<bool> finished{false};
  std::thread worker([&] {
    for (int n = 0; n < 50; ++n) {
      bridge.Call([&, n] {
        if (QThread::currentThread() != uiThread) allSeen = false;
        applied.push_back(n);
      });
      // The call returned, so the task has run.
      if (applied.size() != static_cast<std::size_t>(n + 1)) allSeen = false;
    }
    finished = true;
  });
  EXPECT_TRUE(QTest::qWaitFor([&] { return finished.load(); }, 20000));
  worker.join();
  EXPECT_TRUE(allSeen);
  ASSERT_EQ(applied.size(), 50u);
  for (int n = 0; n < 50; ++n) EXPECT_EQ(applied[static_cast<std::size_t>(n)], n);
}

TEST(UiBridgeTest, ACallOnTheUiThreadRunsAtOnce) {
  UiBridge bridge;
  bool ran = false;
  bridge.Call([&] { ran = true; });
  EXPECT_TRUE(ran);
}

TEST(UiBridgeTest, ShutdownReleasesAWaitingWorkerAndDropsItsTask) {
  UiBridge bridge;
  std::mutex mutex;
  std::condition_variable calling;
  bool aboutToCall = false;
  std::atomic<bool> ran{false};
  auto worker = std::async(std::launch::async, [&] {
    {
      std::lock_guard<std::mutex> lock(mutex);
      aboutToCall = true;
    }
    calling.notify_all();
    bridge.Call([&] { ran = true; });
  });
  {
    // Wait without processing events, so the task cannot run before the shutdown.
    std::unique_lock<std::mutex> lock(mutex);
    calling.wait(lock, [&] { return aboutToCall; });
  }
  bridge.Shutdown();
  ASSERT_EQ(worker.wait_for(std::chrono::seconds(20)), std::future_status::ready)
      << "the worker was not released";
  QCoreApplication::processEvents();
  EXPECT_FALSE(ran);

  // Later calls return at once, with no event processed.
  auto late = std::async(std::launch::async, [&] { bridge.Call([&] { ran = true; }); });
  EXPECT_EQ(late.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  QCoreApplication::processEvents();
  EXPECT_FALSE(ran);
}

}  // namespace
