// The check-box list: its header box follows the rows, and a click on it sets them all.

#include <gtest/gtest.h>

#include <QIcon>
#include <QTest>
#include <algorithm>
#include <functional>

#include "ui/CCheckHeadCtrl.h"
#include "ui/CCheckListCtrl.h"

namespace {

constexpr int kEmpty = CCheckHeadCtrl::kNoImage;
constexpr int kUnchecked = CCheckHeadCtrl::kUncheckedImage;
constexpr int kChecked = CCheckHeadCtrl::kCheckedImage;

class CCheckListCtrlTest : public ::testing::Test {
 protected:
  CCheckListCtrlTest() {
    list_.SetHeaderLabels({QStringLiteral("Address"), QStringLiteral("Other")});
    list_.resize(400, 200);
    list_.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&list_));
  }

  void ClickHeader(int section) {
    CCheckHeadCtrl& header = list_.Header();
    const QPoint point(header.sectionViewportPosition(section) + 5, header.height() / 2);
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, point);
  }

  std::vector<bool> Rows() const {
    std::vector<bool> rows;
    for (int row = 0; row < list_.RowCount(); ++row) rows.push_back(list_.IsRowChecked(row));
    return rows;
  }

  CCheckListCtrl list_;
};

TEST_F(CCheckListCtrlTest, SetUpShowsTheUncheckedBoxOnce) {
  list_.AddCheckRow(QStringLiteral("before set-up"), true);
  EXPECT_EQ(list_.Header().Image(), kEmpty) << "rows leave the header alone before set-up";
  list_.SetUp();
  EXPECT_EQ(list_.Header().Image(), kUnchecked) << "whatever the rows";
  EXPECT_FALSE(list_.model()->headerData(0, Qt::Horizontal, Qt::DecorationRole).value<QIcon>().isNull());

  list_.Header().SetImage(kChecked);
  list_.SetUp();
  EXPECT_EQ(list_.Header().Image(), kChecked) << "a second set-up changes nothing";
}

TEST_F(CCheckListCtrlTest, HeaderFollowsTheRows) {
  list_.SetUp();
  struct Step {
    const char* name;
    std::function<void(CCheckListCtrl&)> act;
    int header;
  };
  const Step steps[] = {
      {"three rows added checked",
       [](CCheckListCtrl& l) {
         for (const char* a : {"a", "b", "c"}) l.AddCheckRow(a, true);
       },
       kChecked},
      {"one row cleared", [](CCheckListCtrl& l) { l.SetRowChecked(1, false); }, kUnchecked},
      {"that row checked again", [](CCheckListCtrl& l) { l.SetRowChecked(1, true); }, kChecked},
      {"an unchecked row added", [](CCheckListCtrl& l) { l.AddCheckRow(QStringLiteral("d"), false); },
       kUnchecked},
      {"that row checked", [](CCheckListCtrl& l) { l.SetRowChecked(3, true); }, kChecked},
      {"a batch with one unchecked row",
       [](CCheckListCtrl& l) {
         l.AddCheckRows({QStringLiteral("e"), QStringLiteral("f")}, true);
         l.AddCheckRows({QStringLiteral("g")}, false);
       },
       kUnchecked},
      {"a click on that row's box", [](CCheckListCtrl& l) {
         l.model()->setData(l.model()->index(6, 0), Qt::Checked, Qt::CheckStateRole);
       },
       kChecked},
      {"checking a checked row again", [](CCheckListCtrl& l) { l.SetRowChecked(0, true); }, kChecked},
  };
  for (const Step& step : steps) {
    step.act(list_);
    EXPECT_EQ(list_.Header().Image(), step.header) << step.name;
  }
}

TEST_F(CCheckListCtrlTest, HeaderClickChecksOrClearsEveryRow) {
  list_.SetUp();
  for (const char* address : {"a", "b", "c"}) list_.AddCheckRow(QString::fromLatin1(address), false);
  list_.SetRowChecked(0, true);
  ASSERT_EQ(list_.Header().Image(), kUnchecked);

  ClickHeader(0);
  EXPECT_EQ(Rows(), std::vector<bool>({true, true, true}));
  EXPECT_EQ(list_.Header().Image(), kChecked);

  ClickHeader(0);
  EXPECT_EQ(Rows(), std::vector<bool>({false, false, false}));
  EXPECT_EQ(list_.Header().Image(), kUnchecked);

  ClickHeader(1);
  EXPECT_EQ(Rows(), std::vector<bool>({false, false, false})) << "only the first column's header has the box";
  EXPECT_EQ(list_.Header().Image(), kUnchecked);
}

TEST_F(CCheckListCtrlTest, HeaderClickOnAnEmptyListOnlyFlipsTheBox) {
  list_.SetUp();
  ClickHeader(0);
  EXPECT_EQ(list_.Header().Image(), kChecked);
  ClickHeader(0);
  EXPECT_EQ(list_.Header().Image(), kUnchecked);
  EXPECT_EQ(list_.RowCount(), 0);
}

TEST_F(CCheckListCtrlTest, TheLastColumnReachesTheRightEdgeButNeverShrinksBelowItsWidth) {
  list_.SetHeaderLabels({QStringLiteral("Address")});
  list_.SetLastColumnWidth(300);
  struct Case {
    const char* name;
    int listWidth;
  };
  for (const Case& c : {Case{"wide list", 700}, Case{"narrow list", 150}, Case{"wide again", 500}}) {
    list_.resize(c.listWidth, 200);
    EXPECT_EQ(list_.columnWidth(0), std::max(300, list_.viewport()->width())) << c.name;
  }
}

}  // namespace
