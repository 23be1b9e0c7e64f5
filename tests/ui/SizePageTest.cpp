// Page 131: the split size checks, a size run, the running guard and Stop.

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include "ui/LogListView.h"

#include "SplitPageFixture.h"
#include "ui/OptionDlg.h"
#include "ui/SplitsizeDlg.h"

namespace {

constexpr int kBySize = 1008;
// 1005 is the size here, but the output folder on page 134; on this page the folder is in 1014.
constexpr int kSizeBox = 1005;
constexpr int kUnitBox = 1013;
constexpr int kPathBox = 1014;
constexpr std::uint64_t kMB = 1048576;
constexpr std::uint64_t kGB = 1073741824;
const QString kHintRow = QStringLiteral("Click Split NSF File to continue the splitting process.");
const QString kDone = QStringLiteral("Splitting process for selected file has been done successfully.");
const QString kStopped =
    QStringLiteral("Splitting process for selected file was stopped before it was done.");

class SizePageTest : public SplitPageFixture {
 protected:
  // Null if the page did not open or is of another type, so callers check it first.
  SplitsizeDlg* OpenSizePage() { return qobject_cast<SplitsizeDlg*>(OpenWithOption(kBySize)); }

  static void Enter(SplitsizeDlg* page, const QString& size, const QString& unit) {
    // setText() does not ask the validator, so a test can enter text that typing would not allow.
    page->Control<QLineEdit>(kSizeBox)->setText(size);
    page->Control<QComboBox>(kUnitBox)->setCurrentText(unit);
  }
};

TEST_F(SizePageTest, OpensIdleAndGoesBackToAFreshPage) {
  SplitsizeDlg* page = OpenSizePage();
  ASSERT_NE(page, nullptr);
  auto* units = page->Control<QComboBox>(kUnitBox);
  ASSERT_EQ(units->count(), 2);
  EXPECT_EQ(units->itemText(0), QStringLiteral("MB"));
  EXPECT_EQ(units->itemText(1), QStringLiteral("GB"));
  EXPECT_EQ(units->currentText(), QStringLiteral("MB"));
  EXPECT_EQ(page->Control<LogListView>(1015)->model()->headerData(0, Qt::Horizontal).toString(),
            QStringLiteral("Log Details"));
  ExpectLastColumnFills(*page->Control<LogListView>(1015), 500);
  EXPECT_EQ(LogRows(page), QStringList{kHintRow});
  EXPECT_FALSE(page->Control(1020)->isVisibleTo(page)) << "progress bar";
  EXPECT_FALSE(page->Control(1019)->isVisibleTo(page)) << "Stop";
  // The path cannot be typed; a user sets it with Browse.
  EXPECT_TRUE(page->Control<QLineEdit>(kPathBox)->isReadOnly());
  // The text gets in because it is set by code; hasAcceptableInput() then shows that the validator
  // rejects it.
  page->Control<QLineEdit>(kSizeBox)->setText(QStringLiteral("12a"));
  EXPECT_FALSE(page->Control<QLineEdit>(kSizeBox)->hasAcceptableInput()) << "digits only";

  app_->m_copiedNoteIds[4] = 0;
  // Both values differ from those of a new page, so the checks on the fresh page show that nothing
  // was carried over.
  Enter(page, QStringLiteral("40"), QStringLiteral("GB"));
  Click(page, 1018);
  EXPECT_TRUE(options_->isVisible());
  EXPECT_EQ(options_->NextPage(131), nullptr);
  EXPECT_TRUE(app_->m_copiedNoteIds.empty());

  Click(options_, 1000);
  auto* fresh = qobject_cast<SplitsizeDlg*>(options_->NextPage(131));
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->Control<QLineEdit>(kSizeBox)->text(), QString());
  EXPECT_EQ(fresh->Control<QComboBox>(kUnitBox)->currentText(), QStringLiteral("MB"));
}

TEST_F(SizePageTest, SplitRefusesInTheOrderOfItsChecks) {
  struct Case {
    const char* name;
    QString size;
    QString unit;
    bool browsed;
    std::uint64_t sourceSize;
    QString message;
  };
  const QString noSize = QStringLiteral("Please enter valid split size");
  const QString noPath = QStringLiteral("Please browse valid destination path");
  const QString tooSmall = QStringLiteral("Minimum file size to split should be atleast 30 MB");
  const QString tooLarge = QStringLiteral(" Split size cannot be greater than source file size");
  // The order is size, folder, minimum, source size. Cases that fail two checks fix it: with
  // nothing entered the size is asked for first, and 29 MB without a folder gives the folder's
  // message, not the minimum's.
  const Case cases[] = {
      {"nothing entered", "", "MB", false, kGB, noSize},
      {"no size, a folder", "", "MB", true, kGB, noSize},
      {"a size, no folder", "30", "MB", false, kGB, noPath},
      {"29 MB", "29", "MB", true, kGB, tooSmall},
      {"29 MB without a folder", "29", "MB", false, kGB, noPath},
      {"30 MB of a smaller source", "30", "MB", true, 30 * kMB - 1, tooLarge},
      {"1 GB of a smaller source", "1", "GB", true, kGB - 1, tooLarge},
      {"5000 MB of a 4 GB source", "5000", "MB", true, 4 * kGB, tooLarge},
      {"more digits than 32 bits hold", "99999999999", "GB", true, 1000 * kGB, tooLarge},
  };
  // One page serves all the cases, so each refusal must also leave it usable for the next.
  SplitsizeDlg* page = OpenSizePage();
  ASSERT_NE(page, nullptr);
  for (const Case& c : cases) {
    // The folder taken by an earlier case would otherwise still be there for a case that needs
    // none.
    page->Control<QLineEdit>(kPathBox)->clear();
    if (c.browsed) {
      seam_.SetNextDirectory(OutputDir());
      Click(page, 1000);
    }
    Enter(page, c.size, c.unit);
    app_->m_sourceSize = c.sourceSize;
    // Comes after Browse, so that the single message counted below belongs to the Split press.
    seam_.Clear();
    Click(page, 1001);
    ASSERT_EQ(seam_.Messages().size(), 1u) << c.name;
    EXPECT_EQ(seam_.Messages().front().text, c.message) << c.name;
    EXPECT_EQ(seam_.Messages().front().caption, QStringLiteral("Orbelworks Tessaro v1.0")) << c.name;
    EXPECT_EQ(seam_.Messages().front().icon, QMessageBox::Information) << c.name;
    EXPECT_EQ(app_->m_running.load(), 0) << c.name;
    EXPECT_TRUE(IsEnabled(page, 1018)) << c.name;
  }
  // Checked once at the end, as no case may have written anything.
  EXPECT_TRUE(OutputFiles().isEmpty());
}

TEST_F(SizePageTest, ASizeRunCopiesTheSelectedFoldersAndEndsIdle) {
  struct Case {
    const char* name;
    QString size;
    QString unit;
    std::uint64_t splitSize;
  };
  // Sizes equal to the source pass; the small store fits into one database either way.
  const Case cases[] = {{"30 MB", "30", "MB", 30 * kMB}, {"1 GB", "1", "GB", kGB}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SplitsizeDlg* page = OpenSizePage();
    ASSERT_NE(page, nullptr);
    // Equal is the limit: the size is refused when it is greater than the source, as the case with
    // one byte less shows.
    app_->m_sourceSize = c.splitSize;
    Enter(page, c.size, c.unit);
    ASSERT_TRUE(SplitAndWait(page));
    // The page keeps the size in bytes, so "30" with "MB" is 30 * 1048576 = 31457280.
    EXPECT_EQ(page->m_splitSize, c.splitSize);
    EXPECT_EQ(page->m_outputDir, OutputDir());
    const QStringList files = OutputFiles();
    ASSERT_EQ(files.size(), 1) << files.join(' ').toStdString();
    EXPECT_TRUE(files.front().startsWith(QStringLiteral("splitsizebased0"))) << files.front().toStdString();
    EXPECT_EQ(DocumentCount(files.front()), 6u);
    const QStringList rows = LogRows(page);
    EXPECT_EQ(rows.front(), kHintRow);
    EXPECT_EQ(rows.back(), QStringLiteral("Work Completed !!!"));
    EXPECT_EQ(seam_.Messages().back().owner, QStringLiteral("131"));
    EXPECT_TRUE(IsEnabled(page, 1018));
    // The size can be changed again for another run.
    EXPECT_TRUE(IsEnabled(page, kSizeBox));
    EXPECT_FALSE(page->Control(1020)->isVisibleTo(page)) << "progress bar";
    EXPECT_FALSE(page->Control(1019)->isVisibleTo(page)) << "Stop";

    seam_.Clear();
    Click(page, 1018);
    ASSERT_EQ(options_->NextPage(131), nullptr);
    for (const QString& file : files) QFile::remove(QDir(OutputDir()).filePath(file));
  }
}

TEST_F(SizePageTest, TheRunningGuardAndStop) {
  struct Case {
    const char* name;
    QMessageBox::StandardButton answer;
    // 0 also means that no file is expected.
    std::size_t documents;
  };
  const Case cases[] = {{"Stop answered No", QMessageBox::No, 6}, {"Stop answered Yes", QMessageBox::Yes, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SplitsizeDlg* page = OpenSizePage();
    ASSERT_NE(page, nullptr);
    // 30 MB of a 1 GB source passes the size checks, so the press below really starts a run.
    app_->m_sourceSize = kGB;
    Enter(page, QStringLiteral("30"), QStringLiteral("MB"));
    seam_.SetNextDirectory(OutputDir());
    Click(page, 1000);
    Click(page, 1001);
    // The worker is held at its first update of the page until events are processed.
    ASSERT_EQ(app_->m_running.load(), 1);
    EXPECT_FALSE(IsEnabled(page, 1018));
    // On this page Browse has a waiting message of its own; Split and Close share the other one.
    const struct {
      const char* name;
      int id;
      QString message;
    } presses[] = {{"Browse", 1000, QStringLiteral("Please wait while current process is running.")},
                   {"Split", 1001, QStringLiteral("Please wait for the running process.")},
                   {"Close", 1, QStringLiteral("Please wait for the running process.")}};
    for (const auto& press : presses) {
      seam_.Clear();
      Click(page, press.id);
      // Comparing the whole list shows that a press during the run gives one message and opens
      // nothing else, neither a folder question nor the one about closing.
      EXPECT_EQ(MessageTexts(), std::vector<QString>{press.message}) << press.name;
    }
    seam_.Clear();
    seam_.SetNextAnswer(c.answer);
    // Stop is the one press that is not refused during the run: it asks its question.
    Click(page, 1019);
    ASSERT_EQ(seam_.Messages().size(), 1u);
    EXPECT_EQ(seam_.Messages().front().text, QStringLiteral("Are you sure to stop the running process?"));
    EXPECT_EQ(seam_.Messages().front().caption, QStringLiteral("tessaro"));
    EXPECT_EQ(seam_.Messages().front().buttons, QMessageBox::Yes | QMessageBox::No);

    // The question and the closing message; waiting for them processes events and so lets the
    // worker go on.
    ASSERT_TRUE(WaitUntil([&] { return seam_.Messages().size() == 2; }));
    EXPECT_EQ(seam_.Messages().back().text, c.answer == QMessageBox::Yes ? kStopped : kDone);
    const QStringList files = OutputFiles();
    // A database that a stop left empty is removed.
    ASSERT_EQ(files.size(), c.documents == 0 ? 0 : 1);
    // After a Yes there is no file to open, and front() must not be called on an empty list.
    if (!files.isEmpty()) {
      EXPECT_EQ(DocumentCount(files.front()), c.documents);
    }

    seam_.Clear();
    // The closing message alone does not show that the page is idle again. Back is disabled during
    // a run, so the test waits for the progress bar to go before pressing it.
    ASSERT_TRUE(WaitUntil([&] { return !page->Control(1020)->isVisibleTo(page); }));
    Click(page, 1018);
    ASSERT_EQ(options_->NextPage(131), nullptr);
    for (const QString& file : files) QFile::remove(QDir(OutputDir()).filePath(file));
  }
}

}  // namespace
