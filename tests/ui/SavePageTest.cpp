// Page 134: the output folder, the folder runs started from it, the running
// guard and Stop.

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QHeaderView>

#include "ui/LogListView.h"

#include "SplitPageFixture.h"
#include "ui/FolderTreeModel.h"
#include "engine/FreeSpace.h"
#include "ui/OptionDlg.h"
#include "ui/RememberedFolders.h"

namespace {

constexpr int kSingleOutput = 1011;
constexpr int kPerFolder = 1012;
// Tests compare the whole log of an idle page with this one row, so an additional row fails as
// well.
const QString kHintRow = QStringLiteral("Click Split NSF File to continue the splitting process.");
const QString kWait = QStringLiteral("Please wait for the running process.");

class SavePageTest : public SplitPageFixture {};

TEST_F(SavePageTest, OpensIdleWithTheHintRowAndGoesBackToAFreshPage) {
  WizardPage* page = OpenWithOption(kSingleOutput);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->DialogId(), 134);
  // Page 134 has more than one way in and records which one was taken: 130 here, 133 when it is
  // opened from the sender page.
  EXPECT_EQ(app_->m_savePageFrom, 130);
  auto* list = page->Control<LogListView>(1015);
  EXPECT_EQ(list->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Log Details"));
  ExpectLastColumnFills(*list, 500);
  EXPECT_EQ(LogRows(page), QStringList{kHintRow});
  // isVisibleTo(page) asks whether the control would show if the page did, so the result does not
  // depend on the page itself being on screen.
  EXPECT_FALSE(page->Control(1020)->isVisibleTo(page)) << "progress bar";
  EXPECT_FALSE(page->Control(1019)->isVisibleTo(page)) << "Stop";
  EXPECT_TRUE(IsEnabled(page, 1018));
  EXPECT_FALSE(options_->isVisible());

  // A planted entry, so that finding the map empty after Back proves that Back cleared it.
  app_->m_copiedNoteIds[4] = 0;
  seam_.SetNextDirectory(OutputDir());
  Click(page, 1000);
  Click(page, 1018);
  EXPECT_TRUE(options_->isVisible());
  // Back does not just hide the page: the options page no longer has a page 134.
  EXPECT_EQ(options_->NextPage(134), nullptr);
  EXPECT_TRUE(app_->m_copiedNoteIds.empty());

  // The option chosen before is still set, so pressing Next is enough to get a new page 134.
  Click(options_, 1000);
  WizardPage* fresh = options_->NextPage(134);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->Control<QLineEdit>(1005)->text(), QString()) << "a new page forgets the folder";
  EXPECT_EQ(LogRows(fresh), QStringList{kHintRow});
}

TEST_F(SavePageTest, SplitWithoutAFolderAsksForOneAndStaysIdle) {
  WizardPage* page = OpenWithOption(kSingleOutput);
  ASSERT_NE(page, nullptr);
  Click(page, 1001);
  // An ASSERT, because front() below must not be called on an empty list.
  ASSERT_EQ(seam_.Messages().size(), 1u);
  const auto& message = seam_.Messages().front();
  EXPECT_EQ(message.text, QStringLiteral("Please browse valid destination path"));
  EXPECT_EQ(message.caption, QStringLiteral("tessaro")) << "no caption of its own";
  EXPECT_EQ(message.icon, QMessageBox::NoIcon);
  EXPECT_EQ(message.owner, QStringLiteral("134"));
  EXPECT_TRUE(IsEnabled(page, 1018));
  EXPECT_EQ(app_->m_running.load(), 0);
  EXPECT_TRUE(OutputFiles().isEmpty());
}

TEST_F(SavePageTest, BrowseTakesOnlyAnExistingDirectoryTrimmed) {
  struct Case {
    const char* name;
    QString answer;
    QString expected;
  };
  const QString out = OutputDir();
  // The refused answers come after the accepted ones. That way the check of the remembered folder
  // at the end also shows that a refused answer does not replace it.
  const Case cases[] = {
      {"existing directory", out, out},
      {"white space around it", QStringLiteral("  ") + out + QStringLiteral("\t"), out},
      {"missing directory", out + QStringLiteral("/missing"), QString()},
      {"a file, not a directory", SmallStore(), QString()},
      {"cancelled", QString(), QString()},
  };
  WizardPage* page = OpenWithOption(kSingleOutput);
  ASSERT_NE(page, nullptr);
  auto* box = page->Control<QLineEdit>(1005);
  for (const Case& c : cases) {
    // Without this, a refused answer would leave the previous case's path in the box, and the
    // expected empty text would not be found.
    box->clear();
    seam_.SetNextDirectory(c.answer);
    Click(page, 1000);
    EXPECT_EQ(box->text(), c.expected) << c.name;
  }
  EXPECT_TRUE(seam_.Messages().empty());
  EXPECT_EQ(RememberedFolders::OutputFolder(), out) << "the last folder taken opens the browser next time";
}

TEST_F(SavePageTest, FolderRunsMakeTheirDatabasesAndEndIdle) {
  struct Case {
    const char* name;
    int option;
    QStringList prefixes;  // of the output files, in name order
    // Paired by index with prefixes and with the files found, so all three must be in the same
    // order.
    std::vector<std::size_t> documents;
  };
  // The small store: Inbox 3, Projects 1, Projects\Alpha 2, Archive 0.
  const Case cases[] = {
      {"all selected folders into one", kSingleOutput, {"SelectedfolderBased"}, {6}},
      {"one database per folder",
       kPerFolder,
       {"Database_Archive", "Database_Inbox", "Database_Projects", "Database_Projects_Alpha"},
       {0, 3, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WizardPage* page = OpenWithOption(c.option);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(SplitAndWait(page));
    const QStringList files = OutputFiles();
    // Must stop the test on a mismatch, since the loop below uses one index for files, prefixes
    // and counts.
    ASSERT_EQ(files.size(), c.prefixes.size()) << files.join(' ').toStdString();
    for (int i = 0; i < files.size(); ++i) {
      EXPECT_TRUE(files[i].startsWith(c.prefixes[i])) << files[i].toStdString();
      EXPECT_EQ(DocumentCount(files[i]), c.documents[i]) << files[i].toStdString();
    }
    const QStringList rows = LogRows(page);
    // The run must have added rows below the hint row, which stays first.
    EXPECT_GT(rows.size(), 1);
    EXPECT_EQ(rows.front(), kHintRow);
    EXPECT_EQ(seam_.Messages().back().caption, QStringLiteral("Orbelworks Tessaro v1.0"));
    EXPECT_EQ(seam_.Messages().back().owner, QStringLiteral("134"));
    EXPECT_TRUE(IsEnabled(page, 1018));
    EXPECT_FALSE(page->Control(1020)->isVisibleTo(page)) << "progress bar";
    EXPECT_FALSE(page->Control(1019)->isVisibleTo(page)) << "Stop";
    EXPECT_EQ(seam_.Messages().size(), 1u) << "only the closing message";

    // Back to page 130 for the next case, with an empty output folder.
    seam_.Clear();
    Click(page, 1018);
    ASSERT_EQ(options_->NextPage(134), nullptr);
    for (const QString& file : files) QFile::remove(QDir(OutputDir()).filePath(file));
  }
}

TEST_F(SavePageTest, TooLittleFreeSpaceAsksBeforeSplitting) {
  // Needs a name: a temporary would be destroyed at the end of this line, before the split asks
  // for the free space.
  const FreeSpace::Override tiny([](const QString&) { return std::uint64_t{1000}; });
  WizardPage* page = OpenWithOption(kSingleOutput);
  ASSERT_NE(page, nullptr);
  seam_.SetNextDirectory(OutputDir());
  Click(page, 1000);
  // Set before the press, because the question comes up and is answered while the press is being
  // handled.
  seam_.SetNextAnswer(QMessageBox::No);
  Click(page, 1001);
  ASSERT_EQ(seam_.Messages().size(), 1u);
  const auto& question = seam_.Messages().front();
  // 1000 bytes are about 0.001 MB, which one decimal shows as 0.0.
  EXPECT_TRUE(question.text.contains(QStringLiteral("0.0 MB are free"))) << question.text.toStdString();
  EXPECT_TRUE(question.text.endsWith(QStringLiteral("Split anyway?"))) << question.text.toStdString();
  EXPECT_EQ(question.buttons, QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(question.defaultButton, QMessageBox::No) << "Enter must not fill the disk";
  EXPECT_EQ(app_->m_running.load(), 0);
  EXPECT_TRUE(OutputFiles().isEmpty()) << "No: nothing is split";

  seam_.Clear();
  seam_.SetNextAnswer(QMessageBox::Yes);
  // The same page is used again, so this also shows that answering No left it ready to start.
  ASSERT_TRUE(SplitAndWait(page)) << "Yes: the split runs";
  EXPECT_EQ(OutputFiles().size(), 1);
}

TEST_F(SavePageTest, EveryHandlerWaitsWhileTheRunIsInProgress) {
  WizardPage* page = OpenWithOption(kSingleOutput);
  ASSERT_NE(page, nullptr);
  seam_.SetNextDirectory(OutputDir());
  Click(page, 1000);
  // Pressed directly and not through SplitAndWait, which would return after the run; the presses
  // below have to fall into the run.
  Click(page, 1001);
  // The worker is now held at its first update of the page, which only this
  // thread can apply: the run is in progress until events are processed.
  ASSERT_EQ(app_->m_running.load(), 1);
  EXPECT_FALSE(IsEnabled(page, 1018)) << "Back is disabled from the Split press on";
  const struct {
    const char* name;
    int id;
  } presses[] = {{"Split", 1001}, {"Browse", 1000}, {"Close", 1}};
  for (const auto& press : presses) {
    seam_.Clear();
    Click(page, press.id);
    // The whole list is compared: each press must give the waiting message and nothing else. For
    // Close this means that the question about closing does not appear.
    EXPECT_EQ(MessageTexts(), std::vector<QString>{kWait}) << press.name;
  }
  EXPECT_EQ(options_->NextPage(134), page) << "the page is still there";
  EXPECT_TRUE(page->isVisible());

  seam_.Clear();
  // Waiting processes events, which lets the held worker go on to its end.
  ASSERT_TRUE(WaitUntil([&] { return !seam_.Messages().empty(); }));
  // The Split press made during the run must not have queued a second one. That would show as a
  // second closing message here or a second file below.
  EXPECT_EQ(
      MessageTexts(),
      std::vector<QString>{QStringLiteral("Splitting process for selected file has been done successfully.")})
      << "one run only";
  EXPECT_EQ(OutputFiles().size(), 1);

  seam_.Clear();
  // The same button that was refused during the run now asks its normal question, so the guard has
  // ended with the run.
  Click(page, 1);
  EXPECT_EQ(MessageTexts(), std::vector<QString>{QStringLiteral("Do you want to close application ?")});
}

TEST_F(SavePageTest, StopAskedDuringTheRun) {
  struct Case {
    const char* name;
    QMessageBox::StandardButton answer;
    // The run is held before its first document, so Yes leaves an empty database and 0 files
    // remain, while No leaves the one finished file.
    int files;  // a database that a stop left empty is removed
  };
  const Case cases[] = {{"No: the run goes on", QMessageBox::No, 1},
                        {"Yes: the run stops before its first document", QMessageBox::Yes, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WizardPage* page = OpenWithOption(kSingleOutput);
    ASSERT_NE(page, nullptr);
    seam_.SetNextDirectory(OutputDir());
    Click(page, 1000);
    Click(page, 1001);
    // The answer must be in place before Stop is pressed, since the question is answered within
    // that press.
    seam_.SetNextAnswer(c.answer);
    Click(page, 1019);
    ASSERT_EQ(seam_.Messages().size(), 1u);
    const auto& question = seam_.Messages().front();
    EXPECT_EQ(question.text, QStringLiteral("Are you sure to stop the running process?"));
    EXPECT_EQ(question.caption, QStringLiteral("tessaro"));
    EXPECT_EQ(question.icon, QMessageBox::Information);
    EXPECT_EQ(question.buttons, QMessageBox::Yes | QMessageBox::No);
    // Holds for both answers: Yes just asks the worker to stop, and the worker has not been let go
    // on yet.
    EXPECT_EQ(app_->m_running.load(), 1) << "only the worker ends the run";

    // The two messages are the question and the closing message, whose text tells a stopped run
    // from a finished one.
    ASSERT_TRUE(WaitUntil([&] { return seam_.Messages().size() == 2; }));
    EXPECT_EQ(seam_.Messages().back().text,
              c.answer == QMessageBox::Yes
                  ? QStringLiteral("Splitting process for selected file was stopped before it was done.")
                  : QStringLiteral("Splitting process for selected file has been done successfully."));
    const QStringList files = OutputFiles();
    ASSERT_EQ(files.size(), c.files);
    if (c.files == 1) {
      // Asking and answering No must not cost a document: all six of the small store are there.
      EXPECT_EQ(DocumentCount(files.front()), 6u);
    }
    // 1 means go on and 0 means stop. If a stopped run left 0 behind, the next run could end
    // before its first document.
    EXPECT_EQ(app_->m_continue.load(), 1) << "reset for the next run";

    seam_.Clear();
    Click(page, 1018);
    ASSERT_EQ(options_->NextPage(134), nullptr);
    // The next case counts the files in the same folder, so it has to start empty.
    for (const QString& file : files) QFile::remove(QDir(OutputDir()).filePath(file));
  }
}

TEST_F(SavePageTest, StopWhileIdleAsksNothing) {
  WizardPage* page = OpenWithOption(kSingleOutput);
  ASSERT_NE(page, nullptr);
  // Stop is hidden on an idle page, so it is shown by hand to make the press possible.
  page->Control(1019)->setVisible(true);
  Click(page, 1019);
  EXPECT_TRUE(seam_.Messages().empty());
  // The press must not leave a stop request behind for the next run either.
  EXPECT_EQ(app_->m_continue.load(), 1);
}

}  // namespace
