/*
 * Checks that the clock gives local time in whole seconds and that scoped overrides stack, the
 * innermost answering until its scope ends.
 */
#include <gtest/gtest.h>

#include "engine/Clock.h"

namespace {

QDateTime At(int hour, int minute, int second) {
  return QDateTime(QDate(2015, 2, 1), QTime(hour, minute, second));
}

TEST(ClockTest, NowIsWholeSeconds) {
  const QDateTime now = Clock::Now();
  EXPECT_TRUE(now.isValid());
  EXPECT_EQ(now.time().msec(), 0);
  EXPECT_EQ(now.timeSpec(), Qt::LocalTime);
}

TEST(ClockTest, OverridesNestAndEndWithTheirScope) {
  {
    Clock::Override outer([] { return At(9, 5, 3); });
    EXPECT_EQ(Clock::Now(), At(9, 5, 3));
    {
      Clock::Override inner([] { return At(10, 0, 0); });
      EXPECT_EQ(Clock::Now(), At(10, 0, 0));
    }
    EXPECT_EQ(Clock::Now(), At(9, 5, 3)) << "the outer override answers again";
  }
  // The fixed time lies in 2015, so the running clock cannot match it by chance.
  EXPECT_NE(Clock::Now(), At(9, 5, 3)) << "the real clock is back";
}

}  // namespace
