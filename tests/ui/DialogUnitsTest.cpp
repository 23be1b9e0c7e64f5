// Dialog units: a quarter of the average character width, an eighth of the height.

#include <gtest/gtest.h>

#include "ui/DialogUnits.h"

namespace {

TEST(DialogUnitsTest, FourByEightUnitsAreOneAverageCharacter) {
  const DialogUnits units(DialogFont());
  EXPECT_GT(units.BaseX(), 0);
  EXPECT_GT(units.BaseY(), 0);
  EXPECT_EQ(units.ToPixels(QSize(4, 8)), QSize(units.BaseX(), units.BaseY()));
  // The large size shows that rounding happens once, at the end. With a base of 7, one unit is
  // 1.75 pixels; rounding that to 2 first would turn 400 units into 800 pixels where 700 are
  // right.
  EXPECT_EQ(units.ToPixels(QSize(400, 800)), QSize(100 * units.BaseX(), 100 * units.BaseY()));
}

TEST(DialogUnitsTest, NeighbouringControlsMeetWithoutGapOrOverlap) {
  const DialogUnits units(DialogFont());
  for (int x = 0; x < 413; ++x) {
    const QRect left = units.ToPixels(QRect(x, x, 1, 1));
    const QRect right = units.ToPixels(QRect(x + 1, x + 1, 1, 1));
    // x plus width is the first pixel after the rectangle, whereas QRect::right() would be one
    // less. A width rounded by itself breaks this: with base 7, units 2 and 3 start near 3.5 and
    // 5.25, so rounded to 4 and 5 they leave one pixel, not the two that 1.75 rounds to.
    ASSERT_EQ(left.x() + left.width(), right.x()) << "x = " << x;
    ASSERT_EQ(left.y() + left.height(), right.y()) << "y = " << x;
  }
}

TEST(DialogUnitsTest, ABiggerFontMakesABiggerPage) {
  QFont big = DialogFont();
  big.setPointSize(16);
  const QSize normal = DialogUnits(DialogFont()).ToPixels(QSize(413, 290));
  const QSize larger = DialogUnits(big).ToPixels(QSize(413, 290));
  EXPECT_GT(larger.width(), normal.width());
  EXPECT_GT(larger.height(), normal.height());
}

}  // namespace
