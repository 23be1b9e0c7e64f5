#pragma once
// How far a split run has come, for the status line under the progress bar:
// the entries of the taken folders handled of their total (a mail filed in
// two folders, and in "($All)", is an entry in each), the bytes of the
// documents written, and the time left at the pace so far. The worker counts;
// the page reads at any moment from its own thread.

#include <QString>
#include <atomic>
#include <chrono>
#include <cstdint>

class FolderTree;

class RunProgress {
 public:
  using Clock = std::chrono::steady_clock;

  // A walk over `total` entries begins (a per-range run begins one per range).
  void Begin(std::uint64_t total);
  void EntryHandled() { handled_.fetch_add(1, std::memory_order_relaxed); }
  void Written(std::uint64_t bytes) { bytes_.fetch_add(bytes, std::memory_order_relaxed); }
  // The run is over (finished, stopped or failed): no time is left to tell.
  void End() { ended_ = true; }

  // "1234 of 3000 folder entries, 12.3 MB of documents copied, about 0:42 left"; the time is
  // left out until there is a pace to go by.
  QString StatusText(Clock::time_point now = Clock::now()) const;

 private:
  std::atomic<std::uint64_t> total_{0};
  std::atomic<std::uint64_t> handled_{0};
  std::atomic<std::uint64_t> bytes_{0};
  std::atomic<Clock::rep> startTicks_{0};
  std::atomic<bool> ended_{false};
};

// The entries in the source folders of the taken items below the tree's root.
std::uint64_t CountTakenEntries(const FolderTree& tree);
