// Where windows open: every page exactly where the page before it was (also
// after the user dragged it), and boxes in the middle of their page.

#include <QMessageBox>

#include "UiTest.h"
#include "ui/CTessaroDlg.h"
#include "ui/OptionDlg.h"
#include "ui/UiSeam.h"

namespace {

class PlacementTest : public UiTest {};

TEST_F(PlacementTest, EveryPageOpensWhereTheLastOneWas) {
  CTessaroDlg& first = FirstPageWith(SmallStore());
  const QPoint placed(231, 117);
  first.move(placed);
  Click(&first, 1001);
  WizardPage* info = first.NextPage(129);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->pos(), placed) << "Next";
  ASSERT_TRUE(WaitUntil([&] { return IsEnabled(info, 1001); }));
  Click(info, 1001);
  WizardPage* options = info->NextPage(130);
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->pos(), placed) << "the second Next";

  const QPoint dragged(402, 309);
  options->move(dragged);
  Click(options, 1001);
  EXPECT_TRUE(info->isVisible());
  EXPECT_EQ(info->pos(), dragged) << "Back opens where the user left the page";
  Click(info, 1000);
  EXPECT_TRUE(first.isVisible());
  EXPECT_EQ(first.pos(), dragged);
}

TEST_F(PlacementTest, ABoxOpensInTheMiddleOfItsPage) {
  CTessaroDlg& first = FirstPage();
  first.move(500, 400);
  QMessageBox box(QMessageBox::Information, QStringLiteral("caption"), QStringLiteral("Some text"),
                  QMessageBox::Yes | QMessageBox::No, &first);
  UiSeam::PlaceOver(box, &first);
  EXPECT_EQ(box.geometry().center(), first.geometry().center());
}

}  // namespace
