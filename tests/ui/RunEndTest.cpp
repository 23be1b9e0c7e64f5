// What the output page says at the end of a run: the success box only for a
// run that lost nothing, a warning or error box (and the same log row) for
// one that did, the summary of what was made, and a Stop question that holds
// the run while it is open.

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>

#include "SplitPageFixture.h"
#include "engine/FreeSpace.h"
#include "engine/StoreText.h"
#include "store/LNNote.h"
#include "store/LNNotesSession.h"
#include "store/StoreWriter.h"
#include "ui/FolderTreeModel.h"
#include "ui/OptionDlg.h"
#include "ui/RunSummaryDlg.h"
#include "ui/SplitRunView.h"
#include "ui/WorkerThread.h"

namespace {

// Runs whole splits from the output page and reads the outcome in the places a user would: the
// closing box, the last log row, the status line and the summary window. A test opens the page
// with one of the two options, supplies the output folder through seam_, presses Split and waits
// until the worker has ended and its message is recorded. Damaged notes, a vanished folder, empty
// selections and the Stop button provide the runs that do not simply succeed. Clean-up between
// rounds matters, because messages and output files are counted.
constexpr int kSingleOutput = 1011;
constexpr int kPerFolder = 1012;
const QString kDone = QStringLiteral("Splitting process for selected file has been done successfully.");

// Helpers to start a run, wait for its end and read the summary window as plain strings. File
// names are cut before their time stamp, so expectations need not contain it.
class RunEndTest : public SplitPageFixture {
 protected:
  // Split pressed with `outputDir` already in the path box; true once the run ended.
  bool SplitInto(WizardPage* page, const QString& outputDir) {
    // The folder must be supplied first: button 1000 takes it as the answer to its directory
    // question.
    seam_.SetNextDirectory(outputDir);
    Click(page, 1000);
    return PressSplitAndWait(page);
  }
  // The message count is taken before the click, so that older messages cannot end the wait. A
  // counter at 0 and no busy worker would also hold before a run begins, which is why a new
  // message is required as well. Any new message will do, a refusal included, so the caller has to
  // check which one came.
  bool PressSplitAndWait(WizardPage* page) {
    const std::size_t before = seam_.Messages().size();
    Click(page, 1001);
    return WaitUntil([&] {
      return app_->m_running.load() == 0 && !WorkerThread::AnyBusy() && seam_.Messages().size() > before;
    });
  }
  // "Database_Inbox14-12-2026-9-5-3.nsf" -> "Database_Inbox".
  static QString WithoutStamp(const QString& fileName) {
    // Cuts at the first digit, wherever it is: a folder named Q1 would leave just "Database_Q".
    // The folders used here have no digits in their names.
    return QString(fileName).remove(QRegularExpression(QStringLiteral("[0-9].*$")));
  }
  QStringList OutputPrefixes() const {
    QStringList prefixes;
    for (const QString& file : OutputFiles()) prefixes << WithoutStamp(file);
    return prefixes;
  }
  // Damages the header of the source's first document: it cannot be opened.
  static void DamageFirstDocument(const QString& source) {
    std::vector<NOTEID> documents;
    {
      // The inner scope destroys session and database before the file is damaged, so nothing here
      // still has it open.
      LNNotesSession session;
      session.Initialize();
      LNDatabase db;
      session.GetDatabase(ToStoreText(source), &db);
      db.Open();
      documents = store::ListNotes(db, NOTE_CLASS_DOCUMENT);
      db.Close();
    }
    // A failed ASSERT leaves just this helper, not the calling test, and it needs a function that
    // returns void.
    ASSERT_FALSE(documents.empty());
    ASSERT_EQ(store::DamageNote(source.toStdString(), documents.front(), store::Damage::Header), LNNOERROR);
  }
  static RunSummaryDlg* Summary(WizardPage* page) {
    // The summary is a direct child of the page; null means that none has been shown yet.
    return page->findChild<RunSummaryDlg*>(QString(), Qt::FindDirectChildrenOnly);
  }
  static QStringList SummaryRows(RunSummaryDlg* summary) {
    QStringList rows;
    auto* list = summary->findChild<QTreeWidget*>(QString::fromLatin1(RunSummaryDlg::kDatabaseList));
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
      // A row reads like "Database_Inbox 3": the name without its stamp, then the second column,
      // which holds a document count or a text such as "not made".
      rows << WithoutStamp(list->topLevelItem(i)->text(0)) + QLatin1Char(' ') + list->topLevelItem(i)->text(1);
    }
    // Sorted, so that the expectations do not depend on the order in which databases were made.
    rows.sort();
    return rows;
  }
  static QString SummaryText(RunSummaryDlg* summary, const char* label) {
    return summary->findChild<QLabel*>(QString::fromLatin1(label))->text();
  }
  static bool Offered(RunSummaryDlg* summary, const char* button) {
    return summary->findChild<QPushButton*>(QString::fromLatin1(button))->isEnabled();
  }
  QString RunLog() const {
    // The stamp is written out in full, so the path is right only while the run's clock stands at
    // that fixed moment.
    return QDir(PathOf(QStringLiteral("xdg/Orbelworks Tessaro"))).filePath(
        QStringLiteral("OrbelTessaro_log_14-12-2026-9-5-3.txt"));
  }
};

TEST_F(RunEndTest, ARunThatLostNothingSaysSoAndSumsUpWhatItMade) {
  WizardPage* page = OpenWithOption(kPerFolder);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(SplitInto(page, OutputDir()));
  ASSERT_EQ(seam_.Messages().size(), 1u);
  EXPECT_EQ(seam_.Messages().back().text, kDone);
  EXPECT_EQ(seam_.Messages().back().icon, QMessageBox::Information);
  // The log row is the text of the box without its full stop.
  EXPECT_EQ(LogRows(page).last(), QStringLiteral("Splitting process for selected file has been done successfully"));

  auto* status = page->findChild<QLabel*>(QString::fromLatin1(SplitRunView::kStatusLine));
  ASSERT_NE(status, nullptr);
  EXPECT_TRUE(status->isVisible()) << "the last figures stay after the run";
  // 6 is the sum over the folders of the small store: 3 + 1 + 2 + 0.
  EXPECT_TRUE(status->text().startsWith(QStringLiteral("6 of 6 folder entries, "))) << status->text().toStdString();

  RunSummaryDlg* summary = Summary(page);
  ASSERT_NE(summary, nullptr);
  EXPECT_TRUE(summary->isVisible());
  // The small store: Inbox 3, Projects 1, Projects\Alpha 2, Archive 0; names cut at the stamp.
  EXPECT_EQ(SummaryRows(summary), (QStringList{"Database_Archive 0", "Database_Inbox 3", "Database_Projects 1",
                                               "Database_Projects_Alpha 2"}));
  auto* logPath = summary->findChild<QLabel*>(QString::fromLatin1(RunSummaryDlg::kLogPath));
  EXPECT_EQ(logPath->text(), QStringLiteral("Run log: ") + RunLog());
  const QStringList manifests = QDir(OutputDir()).entryList({QStringLiteral("Manifest_*.jsonl")}, QDir::Files);
  ASSERT_EQ(manifests.size(), 1);
  EXPECT_EQ(SummaryText(summary, RunSummaryDlg::kManifestPath),
            QStringLiteral("Manifest: ") + QDir(OutputDir()).filePath(manifests.front()));
  summary->findChild<QPushButton*>(QString::fromLatin1(RunSummaryDlg::kOpenFolder))->click();
  summary->findChild<QPushButton*>(QString::fromLatin1(RunSummaryDlg::kOpenLog))->click();
  // The seam records the links in the order of the clicks, folder first and log second; nothing is
  // really opened.
  EXPECT_EQ(seam_.OpenedUrls(), (std::vector<QUrl>{QUrl::fromLocalFile(OutputDir()), QUrl::fromLocalFile(RunLog())}));

  // The next run's summary takes the place of this one.
  seam_.Clear();
  // The second run uses the same page, folder and choices, so the databases of the first are taken
  // away before it.
  for (const QString& file : OutputFiles()) QFile::remove(QDir(OutputDir()).filePath(file));
  ASSERT_TRUE(PressSplitAndWait(page));
  QTest::qWait(0);  // the first summary's deferred deletion
  EXPECT_EQ(page->findChildren<RunSummaryDlg*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
}

TEST_F(RunEndTest, ADamagedDocumentGivesAWarningNotSuccess) {
  // The damage has to be done before the page is opened on this store.
  DamageFirstDocument(SmallStore());
  WizardPage* page = OpenWithOption(kSingleOutput);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(SplitInto(page, OutputDir()));
  const auto& message = seam_.Messages().back();
  // The count and its singular form are part of the expected text, as is the full path of the log.
  const QString expected = QStringLiteral(
                               "Splitting process for selected file has been done, but 1 document was not saved. "
                               "See the log: ") +
                           RunLog();
  EXPECT_EQ(message.text, expected);
  EXPECT_EQ(message.icon, QMessageBox::Warning);
  EXPECT_EQ(message.caption, QStringLiteral("Orbelworks Tessaro v1.0"));
  EXPECT_EQ(LogRows(page).last(), expected) << "the log list gets the same row";
  ASSERT_NE(Summary(page), nullptr);
  // One of the 6 documents is lost, so 5 arrive in the single database.
  EXPECT_EQ(SummaryRows(Summary(page)), QStringList{"SelectedfolderBased 5"});
}

TEST_F(RunEndTest, APerFolderRunThatMadeNothingIsAnError) {
  // Reports 2 to the power of 40 bytes free for whatever path is asked, so the result does not
  // hang on a free space query for a folder that no longer exists.
  const FreeSpace::Override plenty([](const QString&) { return std::uint64_t{1} << 40; });
  WizardPage* page = OpenWithOption(kPerFolder);
  ASSERT_NE(page, nullptr);
  const QString gone = PathOf(QStringLiteral("gone"));
  // The folder must exist while it is being chosen and be gone when Split is pressed; that way the
  // failure happens inside the run.
  ASSERT_TRUE(QDir().mkpath(gone));
  seam_.SetNextDirectory(gone);
  Click(page, 1000);
  ASSERT_TRUE(QDir(gone).removeRecursively()) << "the folder vanishes before Split";
  ASSERT_TRUE(PressSplitAndWait(page));
  const auto& message = seam_.Messages().back();
  EXPECT_TRUE(message.text.startsWith(QStringLiteral(
      "Splitting process for selected file has been done, but 1 database was not made. See the log: ")))
      << message.text.toStdString();
  EXPECT_EQ(message.icon, QMessageBox::Critical);
  EXPECT_NE(LogRows(page).last(), QStringLiteral("Splitting process for selected file has been done successfully"));
  ASSERT_NE(Summary(page), nullptr);
  // One row, although the store has four folders: the list agrees with the "1 database" of the
  // message.
  EXPECT_EQ(SummaryRows(Summary(page)).size(), 1);
  EXPECT_TRUE(SummaryRows(Summary(page)).front().endsWith(QStringLiteral("not made")));
  // Only what is there is named and offered: the run log, but no manifest and no output folder.
  EXPECT_EQ(SummaryText(Summary(page), RunSummaryDlg::kManifestPath), QStringLiteral("Manifest: none was written"));
  EXPECT_FALSE(Offered(Summary(page), RunSummaryDlg::kOpenFolder));
  EXPECT_TRUE(Offered(Summary(page), RunSummaryDlg::kOpenLog));
}

TEST_F(RunEndTest, SplitWithNothingTickedIsRefused) {
  for (int option : {kSingleOutput, kPerFolder}) {
    SCOPED_TRACE(option);
    WizardPage* page = OpenWithOption(option);
    ASSERT_NE(page, nullptr);
    // Back to the option page, since the folders are ticked there.
    Click(page, 1018);
    FolderTreeModel& model = options_->TreeModel();
    // Unticking the root goes through the model, as a click in the view would, and has to leave no
    // folder selected.
    model.setData(model.IndexOf(options_->Tree().GetRootItem()), Qt::Unchecked, Qt::CheckStateRole);
    Click(options_, 1000);
    // Next opened a new output page, so the pointer from before Back must not be used any more.
    page = options_->NextPage(134);
    ASSERT_NE(page, nullptr);
    seam_.Clear();
    seam_.SetNextDirectory(OutputDir());
    Click(page, 1000);
    Click(page, 1001);
    EXPECT_EQ(MessageTexts(), std::vector<QString>{QStringLiteral("Please select at least one folder")});
    // The refusal comes without a run: the counter is at 0, no file is made and Back stays usable.
    EXPECT_EQ(app_->m_running.load(), 0);
    EXPECT_TRUE(OutputFiles().isEmpty());
    EXPECT_TRUE(IsEnabled(page, 1018));
    Click(page, 1018);
    // Ticks everything again, so the next option starts from a full selection.
    model.setData(model.IndexOf(options_->Tree().GetRootItem()), Qt::Checked, Qt::CheckStateRole);
  }
}

TEST_F(RunEndTest, TheStopQuestionHoldsTheRunAndNothingStacksOnIt) {
  struct Case {
    const char* name;
    QMessageBox::StandardButton answer;
    QString closing;
    QStringList files;
  };
  const Case cases[] = {
      {"No: the run goes on once answered", QMessageBox::No, kDone, {"SelectedfolderBased"}},
      {"Yes: stopped before the first document, the empty database is removed", QMessageBox::Yes,
       QStringLiteral("Splitting process for selected file was stopped before it was done."), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WizardPage* page = OpenWithOption(kSingleOutput);
    ASSERT_NE(page, nullptr);
    seam_.Clear();
    seam_.SetNextDirectory(OutputDir());
    Click(page, 1000);
    // Split is pressed without waiting for the end, because Stop has to be pressed while the run
    // is still on.
    Click(page, 1001);
    int rowsWhileAsked = -1;
    // Starting at 0, this also shows whether the callback ran at all: the check for 1 fails if it
    // did not.
    std::size_t messagesWhileAsked = 0;
    // The callback runs while the question is open, between asking and answering.
    seam_.SetNextAnswer(c.answer, [&] {
      // A user reading the question: the page keeps processing events.
      const int rowsBefore = static_cast<int>(LogRows(page).size());
      // 400 ms of event processing gives the worker time to go on and its rows time to arrive, if
      // the question did not hold it.
      QTest::qWait(400);
      rowsWhileAsked = static_cast<int>(LogRows(page).size()) - rowsBefore;
      messagesWhileAsked = seam_.Messages().size();
    });
    // The click returns after the question was answered, so both figures are filled in by the next
    // line.
    Click(page, 1019);
    // The one message is the Stop question itself; a closing box would make it 2.
    EXPECT_EQ(messagesWhileAsked, 1u) << "no closing box over the open question";
    EXPECT_LE(rowsWhileAsked, 3) << "the worker waits before its first document";
    // The answer does not end the run on the spot, not even Yes; the worker still has to finish or
    // clean up.
    EXPECT_EQ(app_->m_running.load(), 1);
    // The second message is the closing box, after the question.
    ASSERT_TRUE(WaitUntil([&] { return seam_.Messages().size() == 2; }));
    EXPECT_EQ(seam_.Messages().back().text, c.closing);
    EXPECT_EQ(OutputPrefixes(), c.files);
    // An empty folder alone could also mean that no database was ever made; the log row shows that
    // one was made and then removed.
    if (c.answer == QMessageBox::Yes) {
      EXPECT_TRUE(LogRows(page).filter(QStringLiteral("Stopped: the empty database was removed: ")).size() == 1)
          << LogRows(page).join('\n').toStdString();
    }
    seam_.Clear();
    Click(page, 1018);
    // Removes what this round made, or the next one would find it in its own list of output files.
    for (const QString& file : OutputFiles()) QFile::remove(QDir(OutputDir()).filePath(file));
  }
}

}  // namespace
