// The status line's text: documents handled of the total, MB of documents copied, and
// the time left at the pace so far once there is a pace to go by.

#include <gtest/gtest.h>

#include "engine/RunProgress.h"

namespace {

TEST(RunProgressTest, StatusTextTellsTheTimeLeftOnlyFromAPace) {
  using std::chrono::seconds;
  struct Case {
    const char* name;
    std::uint64_t total;
    std::uint64_t handled;
    std::uint64_t bytes;
    seconds elapsed;
    const char* expected;
    bool ended = false;
  };
  const Case cases[] = {
      {"nothing to do", 0, 0, 0, seconds(5), "0 of 0 folder entries, 0.0 MB of documents copied"},
      {"too few documents for a pace", 100, 5, 1 << 20, seconds(10), "5 of 100 folder entries, 1.0 MB of documents copied"},
      {"too early for a pace", 100, 50, 0, seconds(0), "50 of 100 folder entries, 0.0 MB of documents copied"},
      {"a quarter in 10 s", 100, 25, 3 << 19, seconds(10), "25 of 100 folder entries, 1.5 MB of documents copied, about 0:30 left"},
      {"minutes and seconds", 1000, 10, 0, seconds(10), "10 of 1000 folder entries, 0.0 MB of documents copied, about 16:30 left"},
      {"all done", 100, 100, 0, seconds(10), "100 of 100 folder entries, 0.0 MB of documents copied"},
      {"stopped half-way", 100, 50, 0, seconds(10), "50 of 100 folder entries, 0.0 MB of documents copied", true},
  };
  for (const Case& c : cases) {
    RunProgress progress;
    progress.Begin(c.total);
    const auto start = RunProgress::Clock::now();
    for (std::uint64_t i = 0; i < c.handled; ++i) progress.EntryHandled();
    progress.Written(c.bytes);
    if (c.ended) progress.End();
    // Begin took its own clock reading a moment before `start`: at most a rounding apart.
    EXPECT_EQ(progress.StatusText(start + c.elapsed).toStdString(), c.expected) << c.name;
  }
}

}  // namespace
