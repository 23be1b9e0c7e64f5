// Page 132: manual ranges, predefined periods, and what Next and Back hand on.

#include <QComboBox>
#include <QDateTimeEdit>
#include <QRadioButton>
#include <QTreeWidget>

#include "SplitPageFixture.h"
#include "ui/OptionDlg.h"

namespace {

// Opens the date page from the option page, works its controls by id and compares the screen with
// what the application object holds: the date ranges, the single output flag and the page the save
// page was reached from. In manual mode the rows and the ranges change together; in predefined
// mode Next puts one computed period in their place. Going back to the option page empties the
// ranges. The last test carries on through page 134 into a real split and counts the documents
// written.
constexpr int kByDate = 1009;
// Ids are only unique within a page: 1009 is the manual radio button here and the by-date option
// on the page before, and 1018 is Next here but the way back on page 134.
enum Id {
  kAdd = 1000,
  kRemove = 1001,
  kPredefined = 1008,
  kManual = 1009,
  kSingle = 1010,
  kSeparate = 1011,
  kPeriods = 1013,
  kRangeList = 1015,
  kStartPicker = 1016,
  kEndPicker = 1017,
  kNext = 1018,
  kBack = 1019,
};

class DatePageTest : public SplitPageFixture {
 protected:
  WizardPage* OpenDatePage() { return OpenWithOption(kByDate); }

  static bool Checked(WizardPage* page, int id) { return page->Control<QRadioButton>(id)->isChecked(); }

  // Goes through the pickers and the Add button, so the page's own checks decide whether a row
  // appears; callers look at the rows or messages afterwards.
  static void AddRange(WizardPage* page, const QDateTime& start, const QDateTime& end) {
    page->Control<QDateTimeEdit>(kStartPicker)->setDateTime(start);
    page->Control<QDateTimeEdit>(kEndPicker)->setDateTime(end);
    Click(page, kAdd);
  }

  // One string per row, start and end text joined by a dash, in list order.
  static QStringList Rows(WizardPage* page) {
    auto* list = page->Control<QTreeWidget>(kRangeList);
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
      rows << list->topLevelItem(i)->text(0) + QStringLiteral(" - ") + list->topLevelItem(i)->text(1);
    }
    return rows;
  }

  static QDateTime At(int year, int month, int day, int hour = 0, int minute = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
  }
};

TEST_F(DatePageTest, OpensInManualModeWithSingleOutput) {
  WizardPage* page = OpenDatePage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->DialogId(), 132);
  EXPECT_TRUE(Checked(page, kManual));
  EXPECT_FALSE(Checked(page, kPredefined));
  EXPECT_TRUE(Checked(page, kSingle));
  auto* periods = page->Control<QComboBox>(kPeriods);
  EXPECT_EQ(periods->count(), 10);
  EXPECT_EQ(periods->currentText(), QStringLiteral("All Time"));
  EXPECT_EQ(periods->itemText(9), QStringLiteral("Last 3 Year Items"));
  EXPECT_FALSE(periods->isEnabled());
  for (int id : {kStartPicker, kEndPicker, kRangeList, kAdd, kRemove, kSingle, kSeparate}) {
    EXPECT_TRUE(IsEnabled(page, id)) << id;
  }
  auto* list = page->Control<QTreeWidget>(kRangeList);
  EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("Start Date"));
  EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("End Date"));
  EXPECT_EQ(list->columnWidth(1), 200);
}

TEST_F(DatePageTest, AddAndRemoveKeepRowsAndRangesInStep) {
  WizardPage* page = OpenDatePage();
  ASSERT_NE(page, nullptr);
  const QString dec14 = QStringLiteral("Monday, December 14, 2026");
  const QString dec20 = QStringLiteral("Sunday, December 20, 2026");
  const QString jan01 = QStringLiteral("Friday, January 01, 2027");

  // Start and end may be the same: a range of one day is valid.
  AddRange(page, At(2026, 12, 14, 9), At(2026, 12, 14, 9));
  EXPECT_EQ(Rows(page), QStringList{dec14 + " - " + dec14}) << "start equal to end";

  AddRange(page, At(2026, 12, 20), At(2026, 12, 14));
  EXPECT_EQ(MessageTexts(),
            std::vector<QString>{QStringLiteral("End date should be greater than Start date")});
  EXPECT_EQ(Rows(page).size(), 1) << "end before start";

  // Empties the recorded messages, so the check below sees only what the next Add brings up.
  seam_.Clear();
  // 01:00 to 23:00 on 14 December is the same pair of dates as the first row, which was entered
  // with 09:00 twice. Ranges are compared by day, so this one counts as a duplicate.
  AddRange(page, At(2026, 12, 14, 1), At(2026, 12, 14, 23));
  EXPECT_EQ(Rows(page).size(), 1) << "same dates at other times";
  EXPECT_TRUE(seam_.Messages().empty()) << "a duplicate is ignored silently";

  AddRange(page, At(2026, 12, 20, 8), At(2027, 1, 1, 18));
  EXPECT_EQ(Rows(page), QStringList({dec14 + " - " + dec14, dec20 + " - " + jan01}));
  ASSERT_EQ(app_->m_dateRanges.size(), 2u);

  auto* list = page->Control<QTreeWidget>(kRangeList);
  // Makes sure no row is selected, whatever adding the rows left behind.
  list->clearSelection();
  Click(page, kRemove);
  EXPECT_EQ(Rows(page).size(), 2) << "no selection, nothing removed";

  // Removing the first of two rows shows that the right range goes with it: the one left over must
  // be the second, now at index 0.
  list->topLevelItem(0)->setSelected(true);
  Click(page, kRemove);
  EXPECT_EQ(Rows(page), QStringList{dec20 + " - " + jan01});
  ASSERT_EQ(app_->m_dateRanges.size(), 1u);
  // The pickers said 08:00 and 18:00, but the range is stored from the first second of its first
  // day to the last second of its last.
  EXPECT_EQ(app_->m_dateRanges[0].start, OleDateTime(2026, 12, 20, 0, 0, 0)) << "whole days";
  EXPECT_EQ(app_->m_dateRanges[0].end, OleDateTime(2027, 1, 1, 23, 59, 59));
}

TEST_F(DatePageTest, PredefinedModeForcesSingleOutputAndNextComputesItsPeriod) {
  WizardPage* page = OpenDatePage();
  ASSERT_NE(page, nullptr);
  AddRange(page, At(2026, 1, 5), At(2026, 2, 5));
  // Separate output is chosen first, so the single output seen after the switch must come from the
  // switch itself.
  Click(page, kSeparate);
  Click(page, kPredefined);
  EXPECT_TRUE(Checked(page, kPredefined));
  EXPECT_FALSE(Checked(page, kManual));
  EXPECT_TRUE(Checked(page, kSingle)) << "one period makes one database";
  EXPECT_FALSE(Checked(page, kSeparate));
  EXPECT_TRUE(IsEnabled(page, kPeriods));
  for (int id : {kStartPicker, kEndPicker, kRangeList, kAdd, kRemove, kSingle, kSeparate}) {
    EXPECT_FALSE(IsEnabled(page, id)) << id;
  }

  // The fixture's clock stands at Monday, 14 December 2026, 09:05:03.
  page->Control<QComboBox>(kPeriods)->setCurrentText(QStringLiteral("Last 1 Year Items"));
  // Set to the wrong value on purpose: the 1 expected below can then only have been written on the
  // way to the next page.
  app_->m_singleOutput = 0;
  Click(page, kNext);
  ASSERT_NE(page->NextPage(134), nullptr);
  EXPECT_EQ(app_->m_savePageFrom, 132);
  EXPECT_EQ(app_->m_singleOutput, 1);
  ASSERT_EQ(app_->m_dateRanges.size(), 1u);
  // With the clock in December 2026, the last year is the calendar year 2025, not the twelve
  // months before today.
  EXPECT_EQ(app_->m_dateRanges[0].start, OleDateTime(2025, 1, 1, 0, 0, 0));
  EXPECT_EQ(app_->m_dateRanges[0].end, OleDateTime(2025, 12, 31, 23, 59, 59));
  EXPECT_EQ(Rows(page).size(), 1) << "the manual rows stay on screen";

  // Back from page 134 shows this page as it was; manual mode takes the rows' ranges again.
  Click(page->NextPage(134), 1018);
  EXPECT_TRUE(page->isVisible());
  EXPECT_TRUE(Checked(page, kPredefined));
  Click(page, kManual);
  // There is one range in either mode, so the count alone proves little; the start date tells the
  // manual row from the 2025 period.
  ASSERT_EQ(app_->m_dateRanges.size(), 1u);
  EXPECT_EQ(app_->m_dateRanges[0].start, OleDateTime(2026, 1, 5, 0, 0, 0));
}

TEST_F(DatePageTest, NextInManualModeHandsOnTheRowsAndTheOutputChoice) {
  struct Case {
    const char* name;
    int outputRadio;
    int rangesAdded;
    std::uint8_t singleOutput;
  };
  const Case cases[] = {{"no range, single output", kSingle, 0, 1},
                        {"two ranges, one database each", kSeparate, 2, 0}};
  // Both cases use the same application object. Each ends by going back to the option page, which
  // empties the ranges, so the second case starts from none.
  for (const Case& c : cases) {
    WizardPage* page = OpenDatePage();
    ASSERT_NE(page, nullptr) << c.name;
    // Shifts both dates by a day per turn: 1 March to 1 April, then 2 March to 2 April. Equal
    // ranges would be dropped as duplicates, while overlapping ones are kept.
    for (int i = 0; i < c.rangesAdded; ++i) AddRange(page, At(2026, 3, 1 + i), At(2026, 4, 1 + i));
    Click(page, c.outputRadio);
    Click(page, kNext);
    ASSERT_NE(page->NextPage(134), nullptr) << c.name;
    EXPECT_EQ(app_->m_savePageFrom, 132) << c.name;
    EXPECT_EQ(app_->m_singleOutput, c.singleOutput) << c.name;
    EXPECT_EQ(app_->m_dateRanges.size(), static_cast<std::size_t>(c.rangesAdded)) << c.name;

    // Back twice: page 130 again, the ranges forgotten.
    Click(page->NextPage(134), 1018);
    Click(page, kBack);
    EXPECT_TRUE(options_->isVisible()) << c.name;
    // The option page no longer has a date page, so the page pointer must not be used from here
    // on; the next round opens a new one.
    EXPECT_EQ(options_->NextPage(132), nullptr) << c.name;
    EXPECT_TRUE(app_->m_dateRanges.empty()) << c.name;
  }
  WizardPage* fresh = OpenDatePage();
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(Rows(fresh).isEmpty()) << "a fresh page after Back";
  EXPECT_TRUE(Checked(fresh, kManual));
}

TEST_F(DatePageTest, ADateRunFromPage134MakesOneDatabasePerRange) {
  WizardPage* page = OpenDatePage();
  ASSERT_NE(page, nullptr);
  // The small store's mails were written in May 2024: one range covers them, one lies before them.
  AddRange(page, At(2024, 5, 1), At(2024, 5, 31));
  AddRange(page, At(2001, 1, 1), At(2001, 12, 31));
  // Asks for one database per range; the two files expected below depend on it.
  Click(page, kSeparate);
  Click(page, kNext);
  WizardPage* save = page->NextPage(134);
  ASSERT_NE(save, nullptr);
  ASSERT_TRUE(SplitAndWait(save));
  const QStringList files = OutputFiles();
  ASSERT_EQ(files.size(), 2) << files.join(' ').toStdString();
  EXPECT_TRUE(files[0].startsWith(QStringLiteral("SplitDaterange0"))) << files[0].toStdString();
  EXPECT_EQ(DocumentCount(files[0]), 6u);
  // A range that matches no mail still gets its database, just an empty one.
  EXPECT_EQ(DocumentCount(files[1]), 0u);
}

}  // namespace
