// A worker's calls on its page run on the UI thread, in order, each finished
// before the call returns; shutting the bridge down releases the worker.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "ui/UiBridge.h"
#include "ui/WorkerFeed.h"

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

TEST(UiBridgeTest, PostedTasksNeverWaitAndKeepTheirPlaceAmongCalls) {
  UiBridge bridge;
  std::vector<int> applied;  // UI thread only
  std::vector<int> seenByCall;
  // The worker posts without any event being processed: it must not wait.
  auto posting = std::async(std::launch::async, [&] {
    for (int n = 0; n < 3; ++n) bridge.Post([&applied, n] { applied.push_back(n); });
  });
  ASSERT_EQ(posting.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "Post waited";
  EXPECT_TRUE(applied.empty()) << "nothing runs before the UI thread processes events";
  std::atomic<bool> finished{false};
  std::thread worker([&] {
    bridge.Call([&] { seenByCall = applied; });
    bridge.Post([&applied] { applied.push_back(3); });
    finished = true;
  });
  EXPECT_TRUE(QTest::qWaitFor([&] { return finished.load() && applied.size() == 4; }, 20000));
  worker.join();
  EXPECT_EQ(seenByCall, std::vector<int>({0, 1, 2})) << "a call sees every earlier post applied";
  EXPECT_EQ(applied, std::vector<int>({0, 1, 2, 3}));

  bridge.Shutdown();
  std::thread([&] { bridge.Post([&applied] { applied.push_back(4); }); }).join();
  QCoreApplication::processEvents();
  EXPECT_EQ(applied.size(), 4u) << "a shut bridge drops posted tasks";
}

TEST(UiBridgeTest, AFeedDeliversEveryRowInOrderInFewBatchesAndTheLatestPosition) {
  UiBridge bridge;
  QStringList shown;  // UI thread only
  int deliveries = 0;
  int position = -1;
  WorkerFeed feed(bridge, [&](const QStringList& rows, std::optional<int> latest) {
    ++deliveries;
    shown += rows;
    if (latest) position = *latest;
  });
  constexpr int kRows = 2000;
  QStringList seenByCall;
  // All rows are fed before the UI thread runs anything, so they must arrive batched.
  std::thread([&] {
    for (int n = 0; n < kRows; ++n) {
      feed.AddRow(QString::number(n));
      feed.SetPosition(n);
    }
  }).join();
  std::atomic<bool> finished{false};
  std::thread worker([&] {
    bridge.Call([&] { seenByCall = shown; });
    finished = true;
  });
  EXPECT_TRUE(QTest::qWaitFor([&] { return finished.load(); }, 20000));
  worker.join();
  ASSERT_EQ(seenByCall.size(), kRows) << "a call after the rows sees them shown";
  for (int n = 0; n < kRows; ++n) ASSERT_EQ(seenByCall[n], QString::number(n)) << "row " << n;
  EXPECT_EQ(position, kRows - 1);
  EXPECT_EQ(deliveries, 1);
}

}  // namespace
