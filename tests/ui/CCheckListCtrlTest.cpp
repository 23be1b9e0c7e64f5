// The check-box list: its header box follows the rows shown, a click on it sets them; the titles sort,
// the filter narrows, and rows count their mails.

#include <gtest/gtest.h>

#include <QIcon>
#include <QTest>
#include <algorithm>
#include <functional>

#include "ui/CCheckHeadCtrl.h"
#include "ui/CCheckListCtrl.h"

namespace {

// Drives a shown list with mouse clicks and direct calls, and holds the check marks, the rows
// shown and the header box's image against each other. A row has two positions: its row number,
// which stays in the order added, and its place on screen, which sorting and filtering change;
// RowShownAt leads from the second to the first. The image sums up the rows shown, and a click on
// the box sets those same rows. SetUp comes first in the tests of the box, because the header
// ignores the rows until then.
constexpr int kEmpty = CCheckHeadCtrl::kNoImage;
constexpr int kUnchecked = CCheckHeadCtrl::kUncheckedImage;
constexpr int kChecked = CCheckHeadCtrl::kCheckedImage;
constexpr int kPartly = CCheckHeadCtrl::kPartlyImage;

class CCheckListCtrlTest : public ::testing::Test {
 protected:
  CCheckListCtrlTest() {
    list_.SetHeaderLabels({QStringLiteral("Address"), QStringLiteral("Other")});
    list_.resize(400, 200);
    list_.show();
    // The clicks below are worked out from section positions and the header's height, so the
    // window has to be up before a test uses them.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&list_));
  }

  // Clicks 5 pixels inside the section's left edge, which in section 0 lands on the box. The event
  // goes to the viewport because that is the widget in a header view that receives the mouse.
  void ClickHeader(int section) {
    CCheckHeadCtrl& header = list_.Header();
    const QPoint point(header.sectionViewportPosition(section) + 5, header.height() / 2);
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, point);
  }

  // A click on a column title, clear of the header box.
  void ClickTitle(int section) {
    CCheckHeadCtrl& header = list_.Header();
    const QPoint point(header.sectionViewportPosition(section) + header.sectionSize(section) / 2,
                       header.height() / 2);
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, point);
  }

  // The texts in the order shown, top first.
  QStringList Shown() const {
    QStringList texts;
    for (int shown = 0; shown < list_.ShownCount(); ++shown) texts << list_.RowText(list_.RowShownAt(shown));
    return texts;
  }

  // Check marks by row number, not by place on screen: filtered-out rows are included, and sorting
  // does not reorder the result.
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

  // An image that the first set-up did not leave there, so a second set-up that reset the header
  // would show.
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
  // The steps run on one list and build on each other, so their order matters: the list grows from
  // three rows to four and then to seven.
  const Step steps[] = {
      {"three rows added checked",
       [](CCheckListCtrl& l) {
         for (const char* a : {"a", "b", "c"}) l.AddCheckRow(a, true);
       },
       kChecked},
      {"one row cleared", [](CCheckListCtrl& l) { l.SetRowChecked(1, false); }, kPartly},
      {"that row checked again", [](CCheckListCtrl& l) { l.SetRowChecked(1, true); }, kChecked},
      {"an unchecked row added", [](CCheckListCtrl& l) { l.AddCheckRow(QStringLiteral("d"), false); },
       kPartly},
      {"that row checked", [](CCheckListCtrl& l) { l.SetRowChecked(3, true); }, kChecked},
      {"a batch with one unchecked row",
       [](CCheckListCtrl& l) {
         l.AddCheckRows({QStringLiteral("e"), QStringLiteral("f")}, true);
         l.AddCheckRows({QStringLiteral("g")}, false);
       },
       kPartly},
      {"a click on that row's box", [](CCheckListCtrl& l) {
         // Row 6 is "g": a to c are rows 0 to 2, d is 3, e and f are 4 and 5. The change goes
         // through the model's check state role instead of SetRowChecked, so the header has to
         // follow that path too.
         l.model()->setData(l.model()->index(6, 0), Qt::Checked, Qt::CheckStateRole);
       },
       kChecked},
      {"checking a checked row again", [](CCheckListCtrl& l) { l.SetRowChecked(0, true); }, kChecked},
      {"every row cleared",
       [](CCheckListCtrl& l) {
         for (int row = 0; row < l.RowCount(); ++row) l.SetRowChecked(row, false);
       },
       kUnchecked},
  };
  for (const Step& step : steps) {
    step.act(list_);
    EXPECT_EQ(list_.Header().Image(), step.header) << step.name;
  }
}

TEST_F(CCheckListCtrlTest, HeaderClickChecksOrClearsEveryRow) {
  list_.SetUp();
  for (const char* address : {"a", "b", "c"}) list_.AddCheckRow(QString::fromLatin1(address), false);
  // One of three checked gives the partly image. A click from there checks every row, and only the
  // next click, from the checked image, clears them.
  list_.SetRowChecked(0, true);
  ASSERT_EQ(list_.Header().Image(), kPartly);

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

TEST_F(CCheckListCtrlTest, ATitleClickSortsAndLeavesTheBoxesAlone) {
  list_.SetUp();
  // Mail counts: b 1, anna (upper) 3, Zed 1, anna (lower) 2, Anna (mixed) 1.
  // In two batches, as the scan delivers them: new texts, and texts listed before, in both.
  list_.CountCheckRows({"b@x", "ANNA@x", "Zed@x", "ANNA@x"}, true);
  // Texts are matched with their case. The first batch leaves b 1, ANNA 2, Zed 1; this one adds
  // anna 2, one more ANNA to make 3, and Anna 1. Row numbers follow the first appearance, so anna
  // is row 3 and Anna row 4.
  list_.CountCheckRows({"anna@x", "ANNA@x", "Anna@x", "anna@x"}, true);
  // With one row cleared, the header reads partly and the marks differ between rows, so a sort
  // that moved marks to other rows would be noticed.
  list_.SetRowChecked(0, false);
  const QStringList added{"b@x", "ANNA@x", "Zed@x", "anna@x", "Anna@x"};
  ASSERT_EQ(Shown(), added) << "rows stand in the order added until a title is clicked";
  EXPECT_EQ((std::vector<int>{list_.RowCountOfMails(0), list_.RowCountOfMails(1), list_.RowCountOfMails(2),
                              list_.RowCountOfMails(3), list_.RowCountOfMails(4)}),
            (std::vector<int>{1, 3, 1, 2, 1}));
  const std::vector<bool> ticks = Rows();

  struct Step {
    const char* name;
    int section;
    QStringList shown;
  };
  // Case variants stand together, in the order added, whichever way the list is sorted; equal
  // counts follow by address.
  const Step steps[] = {
      {"address ascending", 0, {"ANNA@x", "anna@x", "Anna@x", "b@x", "Zed@x"}},
      {"address descending", 0, {"Zed@x", "b@x", "ANNA@x", "anna@x", "Anna@x"}},
      {"mails ascending", 1, {"Anna@x", "b@x", "Zed@x", "anna@x", "ANNA@x"}},
      {"mails descending", 1, {"ANNA@x", "anna@x", "Anna@x", "b@x", "Zed@x"}},
      {"address ascending after the mails", 0, {"ANNA@x", "anna@x", "Anna@x", "b@x", "Zed@x"}},
  };
  // A second click on the same title reverses the order, while a click on the other title starts
  // ascending again. The last step shows that: address was left descending, yet it comes back
  // ascending after the mails.
  for (const Step& step : steps) {
    ClickTitle(step.section);
    EXPECT_EQ(Shown(), step.shown) << step.name;
    EXPECT_EQ(Rows(), ticks) << step.name << ": no box changed";
    EXPECT_EQ(list_.Header().Image(), kPartly) << step.name;
    // Sorting changes only the places on screen; row numbers still lead to the texts in the order
    // added.
    for (int row = 0; row < list_.RowCount(); ++row) EXPECT_EQ(list_.RowText(row), added[row]) << step.name;
  }

  ClickTitle(1);
  ASSERT_EQ(Shown(), QStringList({"Anna@x", "b@x", "Zed@x", "anna@x", "ANNA@x"}));
  // Zed goes from 1 to 4 mails and so passes ANNA with 3, which moves it from third place to last.
  list_.CountCheckRows({"Zed@x", "Zed@x", "Zed@x"}, true);
  // Waits with the event loop running, since the new order need not be there as soon as the
  // counting call returns.
  EXPECT_TRUE(QTest::qWaitFor([&] { return Shown().last() == QStringLiteral("Zed@x"); }))
      << "counts that grow sort again";
  EXPECT_EQ(Shown(), QStringList({"Anna@x", "b@x", "anna@x", "ANNA@x", "Zed@x"}));
}

TEST_F(CCheckListCtrlTest, TheHeaderBoxActsOnTheRowsShownOnly) {
  list_.SetUp();
  list_.AddCheckRows({"anna@x", "bob@y", "Anna.Berg@y", "carl@x"}, true);
  list_.SetFilterText(QStringLiteral("ANNA"));
  EXPECT_EQ(Shown(), QStringList({"anna@x", "Anna.Berg@y"})) << "the filter ignores case";
  EXPECT_EQ(list_.Header().Image(), kChecked);

  // Rows 0 and 2 match the filter and are both checked, so the click clears them; rows 1 and 3 are
  // hidden and keep their marks.
  ClickHeader(0);
  EXPECT_EQ(Rows(), std::vector<bool>({false, true, false, true})) << "only the shown rows are cleared";
  EXPECT_EQ(list_.Header().Image(), kUnchecked) << "the box speaks for the rows shown";
  EXPECT_EQ(list_.ShownCheckedCount(), 0);
  EXPECT_EQ(list_.CheckedCount(), 2);

  // One of the two rows shown is now checked, hence partly, although three of all four are.
  list_.SetRowChecked(0, true);
  EXPECT_EQ(list_.Header().Image(), kPartly);
  ClickHeader(0);
  EXPECT_EQ(Rows(), std::vector<bool>({true, true, true, true})) << "a partly box checks the rows shown";

  // Clears rows 0 and 2 again under the filter. Once the filter is gone, rows 1 and 3 are still
  // checked, which makes the box partly.
  ClickHeader(0);
  list_.SetFilterText(QString());
  EXPECT_EQ(Shown().size(), 4);
  EXPECT_EQ(list_.Header().Image(), kPartly) << "shown all again, the box tells some are cleared";
  ClickHeader(0);
  EXPECT_EQ(Rows(), std::vector<bool>({true, true, true, true}));

  list_.SetFilterText(QStringLiteral("nobody"));
  EXPECT_EQ(list_.ShownCount(), 0);
  ClickHeader(0);
  EXPECT_EQ(Rows(), std::vector<bool>({true, true, true, true})) << "nothing shown, nothing changed";
}

// Without rows there is nothing to derive the image from, so each click just turns it over:
// unchecked to checked and back.
TEST_F(CCheckListCtrlTest, HeaderClickOnAnEmptyListOnlyFlipsTheBox) {
  list_.SetUp();
  ClickHeader(0);
  EXPECT_EQ(list_.Header().Image(), kChecked);
  ClickHeader(0);
  EXPECT_EQ(list_.Header().Image(), kUnchecked);
  EXPECT_EQ(list_.RowCount(), 0);
}

TEST_F(CCheckListCtrlTest, TheLastColumnReachesTheRightEdgeButNeverShrinksBelowItsWidth) {
  // One label replaces the fixture's two, which makes column 0 the last column.
  list_.SetHeaderLabels({QStringLiteral("Address")});
  list_.SetLastColumnWidth(300);
  struct Case {
    const char* name;
    int listWidth;
  };
  for (const Case& c : {Case{"wide list", 700}, Case{"narrow list", 150}, Case{"wide again", 500}}) {
    list_.resize(c.listWidth, 200);
    // Measured against the viewport, which is what the column has to fill. At a list width of 150
    // the 300 wins and the column runs past the edge; at 700 and 500 the viewport is the wider of
    // the two. The third case shows that the column grows again after a narrow spell.
    EXPECT_EQ(list_.columnWidth(0), std::max(300, list_.viewport()->width())) << c.name;
  }
}

}  // namespace
