// The folder-based runs end to end: one database for the selected folders,
// one database per folder, the run frame, Stop and creation failures.

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <thread>

#include "MailboxBuilder.h"
#include "RecordingPages.h"
#include "SplitTestBase.h"
#include "engine/FolderSplit.h"
#include "engine/OutputDatabase.h"
#include "engine/StoreText.h"
#include "store/LNNote.h"
#include "store/LNNotesSession.h"
#include "store/StoreWriter.h"

namespace {

const QString kStamp = QStringLiteral("14-12-2026-9-5-3");
// The message box text ends in a full stop, while the matching row in the log list has none.
const QString kDone = QStringLiteral("Splitting process for selected file has been done successfully.");
const QString kStopped =
    QStringLiteral("Splitting process for selected file was stopped before it was done.");

class FolderSplitTest : public SplitTestBase {
 protected:
  // Inbox: a, shared; Projects: b, shared; Projects\Alpha: c; Empty.
  void MakeMailbox() {
    MailboxBuilder box(SourcePath());
    const NOTEID inbox = box.Folder("Inbox");
    const NOTEID projects = box.Folder("Projects");
    const NOTEID alpha = box.Folder("Projects\\Alpha");
    box.Folder("Empty");
    box.Mail(MailWithSubject("a"), {inbox});
    box.Mail(MailWithSubject("shared"), {inbox, projects});
    box.Mail(MailWithSubject("b"), {projects});
    box.Mail(MailWithSubject("c"), {alpha});
    // An entry that names no mail. The summaries leave it out altogether: Projects reports 2 items
    // found, not 3.
    box.NullEntry(projects);
    box.Finish();
  }

  // Fills in the run state and runs the split on the calling thread. With 130 chosen,
  // m_singleOutput decides between one database for all folders and one for each folder.
  void Run(bool singleOutput) {
    app_.m_savePageFrom = 130;
    app_.m_singleOutput = singleOutput ? 1 : 0;
    page_.m_folderTree = &tree_;
    page_.m_outputDir = OutputDir();
    // Zero in m_continue is the request to stop, so it has to be set before the run begins.
    app_.m_continue = 1;
    app_.m_running = 1;
    RunChosenSplit(page_);
  }

  RecordingOutputPage page_;
};

TEST_F(FolderSplitTest, SelectedFoldersGoIntoOneDatabaseAndSharedMailsOnce) {
  MakeMailbox();
  OpenSource();
  Run(true);

  ASSERT_EQ(OutputFiles(), QStringList{QStringLiteral("SelectedfolderBased") + kStamp + QStringLiteral(".nsf")});
  const auto contents = FolderContents(OutputFiles()[0]);
  // Inbox is walked before Projects, so the shared mail is filed there and Projects is left with
  // b.
  EXPECT_EQ(contents.at(QStringLiteral("Inbox")), (std::vector<std::string>{"a", "shared"}));
  EXPECT_EQ(contents.at(QStringLiteral("Projects")), (std::vector<std::string>{"b"}));
  EXPECT_EQ(contents.at(QStringLiteral("Projects\\Alpha")), (std::vector<std::string>{"c"}));
  // Five folder entries name mails, but shared is one note in two folders, so four documents
  // arrive.
  EXPECT_EQ(DocumentCount(OutputFiles()[0]), 4u);

  const QStringList rows = page_.Rows();
  // The Projects summary: b is saved and shared, already copied from Inbox, is the duplicate.
  EXPECT_TRUE(rows.contains(QStringLiteral(
      "Total Items Found: 2 , Items Save: 1 , Duplicate Items: 1 , Items not save: 0")))
      << rows.join('\n').toStdString();
  // A folder without mails still gets its summary row.
  EXPECT_TRUE(rows.contains(QStringLiteral(
      "Total Items Found: 0 , Items Save: 0 , Duplicate Items: 0 , Items not save: 0")));
  EXPECT_EQ(rows.last(), QStringLiteral("Splitting process for selected file has been done successfully"));
  EXPECT_EQ(page_.Messages(), QStringList{kDone});
  EXPECT_EQ(app_.m_running.load(), 0);
  EXPECT_EQ(app_.m_continue.load(), 1);
  EXPECT_EQ(page_.BackEnabled().back(), 1);
  // The controls are shown when the run starts and hidden again when it ends.
  EXPECT_EQ(page_.ControlsVisible(), (std::vector<int>{1, 0}));
  // Root, four folders: the bar runs to 5 and starts at 1 for the taken root.
  EXPECT_EQ(page_.Ranges().back(), 5);
  EXPECT_EQ(page_.Positions().back(), 5);
}

TEST_F(FolderSplitTest, RunLogIsWrittenByteForByte) {
  NOTEID mail = 0;
  {
    MailboxBuilder box(SourcePath());
    mail = box.Mail(MailWithSubject("only"), {box.Folder("Inbox")});
    box.Finish();
  }
  OpenSource();
  Run(true);
  const QString path = OutputDir() + QStringLiteral("/SelectedfolderBased") + kStamp + QStringLiteral(".nsf");
  LNNotesSession session;
  session.Initialize();
  LNDatabase output;
  session.GetDatabase(ToStoreText(path), &output);
  output.Open();
  // The copy's note ID is given out by the output database, so it is read back here and put into
  // the expected log text.
  const std::vector<NOTEID> copies = store::ListNotes(output, NOTE_CLASS_DOCUMENT);
  output.Close();
  ASSERT_EQ(copies.size(), 1u);

  const QString slashes = QStringLiteral("\r\n") + QString(90, QLatin1Char('/')) + QStringLiteral("\r\n\r\n");
  // The whole log in order: start block, created database, one folder with its one item and
  // summary, closing block. The elapsed time of 0:0:0 needs a clock that stands still during the
  // run.
  const QString expected =
      QString(149, QLatin1Char('*')) + QStringLiteral("\r\n") +
      QStringLiteral("Selected option:\tSave selected folders \r\n") +
      QStringLiteral("Dumping in Database Start Time:\t") + kStamp + QStringLiteral("\r\n") +
      QStringLiteral("Created Database :\t\t") + path + QStringLiteral("\r\n") +
      QStringLiteral("\r\n ") + QString(76, QLatin1Char('-')) + QStringLiteral("\r\n") +
      QStringLiteral("Dumping Folder :\t Inbox\r\n") +
      QStringLiteral("\r\nItem ID:\t%1\r\nItem Type:\tMemo\r\nSaving Item Id:\t%2\r\n").arg(mail).arg(copies[0]) +
      QStringLiteral("Total Items Found: 1 , Items Save: 1 , Duplicate Items: 0 , Items not save: 0\r\n\r\n") +
      slashes + QStringLiteral("Work Completed!!!!\r\n\r\n") + QStringLiteral("Elapse Time: 0:0:0\r\n\r\n") +
      QStringLiteral("Total Warnings:\t 0\r\n") + QStringLiteral("Total Errors:\t0\r\n") + slashes;
  // The log starts with the UTF-16 little-endian byte order mark. utf16() yields the machine's own
  // byte order, so this comparison needs a little-endian machine.
  QByteArray expectedBytes("\xFF\xFE", 2);
  expectedBytes.append(reinterpret_cast<const char*>(expected.utf16()), expected.size() * 2);
  EXPECT_EQ(LogBytes(), expectedBytes) << LogText().toStdString();
}

TEST_F(FolderSplitTest, UidsOfCopiesTraceBackToTheSource) {
  MakeMailbox();
  OpenSource();
  Run(true);
  std::vector<std::string> source = Unids(SourcePath());
  std::vector<std::string> copied = Unids(QDir(OutputDir()).filePath(OutputFiles()[0]));
  // Both lists are sorted because copying order does not matter here. Equality then also rules out
  // a lost or doubled copy, since the lists must have the same length.
  std::sort(source.begin(), source.end());
  std::sort(copied.begin(), copied.end());
  EXPECT_EQ(copied, source);
}

TEST_F(FolderSplitTest, PerFolderGivesEachTakenFolderItsOwnDatabaseInTheOutputDirectory) {
  MakeMailbox();
  OpenSource();
  // With Inbox and Empty unticked, Projects and its subfolder remain, so two databases are
  // expected.
  tree_.SetCheck(Item(QStringLiteral("Inbox")), false);
  tree_.SetCheck(Item(QStringLiteral("Empty")), false);
  Run(false);

  // The backslash in a folder's path becomes an underscore in the file name: Projects\Alpha gives
  // Database_Projects_Alpha. The folder inside the database keeps its real name.
  const QString parentDb = QStringLiteral("Database_Projects") + kStamp + QStringLiteral(".nsf");
  const QString childDb = QStringLiteral("Database_Projects_Alpha") + kStamp + QStringLiteral(".nsf");
  EXPECT_EQ(OutputFiles(), (QStringList{parentDb, childDb}));
  // With Inbox left out, shared is no duplicate and goes into Projects.
  EXPECT_EQ(FolderContents(parentDb),
            (std::map<QString, std::vector<std::string>>{{QStringLiteral("Projects"), {"shared", "b"}}}));
  EXPECT_EQ(FolderContents(childDb),
            (std::map<QString, std::vector<std::string>>{{QStringLiteral("Projects\\Alpha"), {"c"}}}));
  // Nested folders must not turn into nested directories.
  EXPECT_EQ(QDir(OutputDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
  EXPECT_EQ(page_.Messages(), QStringList{kDone});
}

TEST_F(FolderSplitTest, PerFolderCopiesAMailIntoEveryFolderDatabaseThatHoldsIt) {
  MakeMailbox();
  OpenSource();
  Run(false);
  // The shared mail is expected both here and in the Projects database below, because duplicates
  // are judged within one database.
  EXPECT_EQ(FolderContents(QStringLiteral("Database_Inbox") + kStamp + QStringLiteral(".nsf"))
                .at(QStringLiteral("Inbox")),
            (std::vector<std::string>{"a", "shared"}));
  EXPECT_EQ(FolderContents(QStringLiteral("Database_Projects") + kStamp + QStringLiteral(".nsf"))
                .at(QStringLiteral("Projects")),
            (std::vector<std::string>{"shared", "b"}));
}

TEST_F(FolderSplitTest, PerFolderMakesOneDatabasePerFolderEvenWhenTreeItemsShareIt) {
  {
    // The nested folder comes first, so the tree's "Archive" level borrows its
    // note ID; two other names become the same file name.
    MailboxBuilder box(SourcePath());
    box.Mail(MailWithSubject("old"), {box.Folder("Archive\\2019")});
    box.Mail(MailWithSubject("top"), {box.Folder("Archive")});
    box.Mail(MailWithSubject("slash"), {box.Folder("x/y")});
    box.Mail(MailWithSubject("colon"), {box.Folder("x:y")});
    box.Finish();
  }
  OpenSource();
  Run(false);
  const QString end = kStamp + QStringLiteral(".nsf");
  // Slash and colon both become underscores, so x/y takes Database_x_y and x:y, coming later, gets
  // "(2)" before the stamp. The listing is in name order, where "(" sorts before the stamp's
  // digit.
  EXPECT_EQ(OutputFiles(), (QStringList{QStringLiteral("Database_Archive") + end, QStringLiteral("Database_Archive_2019") + end,
                                        QStringLiteral("Database_x_y(2)") + end, QStringLiteral("Database_x_y") + end}));
  EXPECT_EQ(FolderContents(QStringLiteral("Database_Archive_2019") + end).at(QStringLiteral("Archive\\2019")),
            std::vector<std::string>{"old"});
  // Reading the contents shows that the number went to the later folder and that the two were not
  // merged.
  EXPECT_EQ(FolderContents(QStringLiteral("Database_x_y(2)") + end).at(QStringLiteral("x:y")),
            std::vector<std::string>{"colon"});
  EXPECT_FALSE(LogText().contains(QStringLiteral("Database not created")));
}

TEST_F(FolderSplitTest, FolderNamesThatCouldLeaveTheOutputDirectoryStayInsideIt) {
  {
    MailboxBuilder box(SourcePath());
    box.Mail(MailWithSubject("up"), {box.Folder("..")});
    box.Mail(MailWithSubject("odd"), {box.Folder("a/b:c*?")});
    box.Finish();
  }
  OpenSource();
  Run(false);
  // For the folder ".." both dots are replaced, so "Database_" plus "__" gives three underscores.
  // In a/b:c*? each of the four special characters becomes one underscore.
  EXPECT_EQ(OutputFiles(), (QStringList{QStringLiteral("Database___") + kStamp + QStringLiteral(".nsf"),
                                        QStringLiteral("Database_a_b_c__") + kStamp + QStringLiteral(".nsf")}));
  EXPECT_EQ(QDir(OutputDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
}

TEST_F(FolderSplitTest, PerFolderNamesFitTheFileSystemAndNeverOverwrite) {
  // File systems commonly limit a name to 255 bytes, not characters. This name looks short with
  // its 100 characters but is too long at 300 bytes, so shortening has to count UTF-8 bytes.
  std::string cjk;
  for (int i = 0; i < 100; ++i) cjk += "\xE6\x96\x87";  // 100 characters, 300 bytes
  {
    MailboxBuilder box(SourcePath());
    for (const std::string& name : {std::string(300, 'A'), std::string(600, 'B'), cjk, std::string("Inbox")})
      box.Mail(MailWithSubject("m"), {box.Folder(name)});
    box.Finish();
  }
  const QString taken = QStringLiteral("Database_Inbox") + kStamp + QStringLiteral(".nsf");
  // A file that is not ours already holds the name the Inbox database would get; it must survive
  // both runs unchanged.
  QFile existing(QDir(OutputDir()).filePath(taken));
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.write("not ours");
  existing.close();
  OpenSource();

  for (int run = 1; run <= 2; ++run) {  // the second run is in the same second
    Run(false);
    const QStringList files = OutputFiles();
    // One existing file plus four new ones in each run: 5 after the first and 9 after the second.
    // The clock is not moved, so the second run has to find other free names.
    EXPECT_EQ(files.size(), 1 + 4 * run) << "run " << run << ": " << page_.Rows().join('\n').toStdString();
    for (const QString& file : files) {
      EXPECT_LE(file.toUtf8().size(), 255) << file.toStdString();
      // Shortening must take its cut from the folder name and leave the stamp and extension whole.
      EXPECT_TRUE(file.endsWith(kStamp + QStringLiteral(".nsf"))) << file.toStdString();
    }
    EXPECT_FALSE(page_.Rows().join('\n').contains(QStringLiteral("Database not created"))) << run;
  }
  EXPECT_TRUE(OutputFiles().contains(QStringLiteral("Database_Inbox(2)") + kStamp + QStringLiteral(".nsf")));
  ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
  EXPECT_EQ(existing.readAll(), QByteArray("not ours"));
}

TEST_F(FolderSplitTest, FolderEntriesNamingDesignNotesAreNotCopiedAsDocuments) {
  NOTEID inbox = 0, elsewhere = 0;
  {
    MailboxBuilder box(SourcePath());
    inbox = box.Folder("Inbox");
    elsewhere = box.Folder("Elsewhere");
    box.Mail(MailWithSubject("a"), {inbox});
    box.Finish();
  }
  // The store's own writer refuses such entries; a hand-made store has them.
  sqlite3* file = nullptr;
  ASSERT_EQ(sqlite3_open(SourcePath().toUtf8().constData(), &file), SQLITE_OK);
  // The mail holds position 0, so the two added entries follow at 1 and 2. One names the Inbox
  // folder's own note, the other the Elsewhere folder's note.
  const std::string sql = "INSERT INTO entry(view, position, note) VALUES(" + std::to_string(inbox) +
                          ", 1, " + std::to_string(inbox) + "), (" + std::to_string(inbox) + ", 2, " +
                          std::to_string(elsewhere) + ")";
  EXPECT_EQ(sqlite3_exec(file, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(file);
  OpenSource();
  Run(true);
  // All three entries count as found. The mail is saved, and the two folder notes are reported as
  // not saved, with one warning for each.
  EXPECT_TRUE(page_.Rows().contains(
      QStringLiteral("Total Items Found: 3 , Items Save: 1 , Duplicate Items: 0 , Items not save: 2")))
      << page_.Rows().join('\n').toStdString();
  EXPECT_EQ(app_.m_warningCount, 2u);
  EXPECT_EQ(DocumentCount(OutputFiles()[0]), 1u);
}

TEST_F(FolderSplitTest, EveryFolderIsReachedWhateverItsName) {
  // 300 + 1 + 300 = 601 characters, more than a buffer of 511 code units could hold.
  const std::string longName = std::string(300, 'L') + "\\" + std::string(300, 'M');
  {
    MailboxBuilder box(SourcePath());
    int n = 0;
    // Awkward names: two folders with the same name, an empty level between two backslashes, a
    // lone backslash and the overlong path.
    for (const std::string& name : {std::string("X\\Dup"), std::string("X\\Dup"), std::string("Y\\Z"),
                                    std::string("Y\\\\Z"), std::string("\\"), longName}) {
      const NOTEID folder = box.Folder(name);
      for (int i = 0; i < 2; ++i) box.Mail(MailWithSubject(("m" + std::to_string(++n)).c_str()), {folder});
    }
    box.Finish();
  }
  OpenSource();
  Run(true);
  ASSERT_EQ(OutputFiles().size(), 1);
  // Six folders with two mails each. A folder that was skipped or mistaken for another would lower
  // the count.
  EXPECT_EQ(DocumentCount(OutputFiles()[0]), 12u) << page_.Rows().join('\n').toStdString();
  const auto contents = FolderContents(OutputFiles()[0]);
  ASSERT_TRUE(contents.count(QString::fromStdString(longName))) << "the whole name, not 511 code units of it";
  EXPECT_EQ(contents.at(QString::fromStdString(longName)).size(), 2u);
}

TEST_F(FolderSplitTest, StopDuringAFolderEndsTheRunLikeAFinishedOne) {
  MakeMailbox();
  OpenSource();
  // The callback runs inside the split itself, so the flag drops after Projects is announced and
  // before its first entry is read.
  page_.onRow = [this](const QString& row) {
    if (row == QStringLiteral("Processing Folder: Projects")) app_.m_continue = 0;
  };
  Run(true);

  const QStringList rows = page_.Rows();
  const auto processing = rows.filter(QStringLiteral("Processing Folder: "));
  EXPECT_EQ(processing, (QStringList{QStringLiteral("Processing Folder: Inbox"),
                                     QStringLiteral("Processing Folder: Projects")}));
  // Projects ended before its first entry: its summary is in the log, not in the list.
  EXPECT_EQ(rows.filter(QStringLiteral("Total Items Found")).size(), 1);
  EXPECT_TRUE(LogText().contains(QStringLiteral(
      "Total Items Found: 0 , Items Save: 0 , Duplicate Items: 0 , Items not save: 0\r\n\r\n")));
  EXPECT_TRUE(LogText().contains(QStringLiteral("Stopped before the end")));
  EXPECT_TRUE(LogText().contains(QStringLiteral("Work Completed!!!!")));
  ASSERT_EQ(OutputFiles().size(), 1);
  // Inbox was already copied when the stop came, so the database is kept and named as partial
  // instead of being removed as empty.
  EXPECT_TRUE(rows.contains(QStringLiteral("Stopped: this database holds part of the chosen documents: ") +
                            QDir(OutputDir()).filePath(OutputFiles()[0])))
      << "the partial database is named";
  EXPECT_EQ(rows.last(),
            QStringLiteral("Splitting process for selected file was stopped before it was done"));
  EXPECT_EQ(page_.Messages(), QStringList{kStopped}) << "a stopped run never says it was done";
  // The run sets the flag back itself; otherwise the next run would begin already stopped.
  EXPECT_EQ(app_.m_continue.load(), 1);
  EXPECT_EQ(app_.m_running.load(), 0);
}

TEST_F(FolderSplitTest, StopInAPerFolderRunRemovesTheEmptyDatabaseOfTheFolderInHand) {
  MakeMailbox();
  OpenSource();
  // Waits for the row that announces the Projects database. The file is then begun but holds no
  // document, so stopping must remove it, while the finished Inbox database stays.
  page_.onRow = [this](const QString& row) {
    if (row.startsWith(QStringLiteral("Creating Database: ")) && row.contains(QStringLiteral("Projects"))) {
      app_.m_continue = 0;
    }
  };
  Run(false);
  QStringList names;
  // Cuts each name at the stamp, so that the comparison is with the bare folder part.
  for (const QString& file : OutputFiles()) names << file.left(file.indexOf(kStamp));
  EXPECT_FALSE(names.contains(QStringLiteral("Database_Projects"))) << names.join(' ').toStdString();
  EXPECT_TRUE(names.contains(QStringLiteral("Database_Inbox")));
  EXPECT_EQ(page_.Rows().filter(QStringLiteral("Stopped: the empty database was removed: ")).size(), 1)
      << page_.Rows().join('\n').toStdString();
  EXPECT_EQ(page_.Messages(), QStringList{kStopped});
}

TEST_F(FolderSplitTest, StopFromTheUiThreadIsHonouredAndTheWorkerReleasesThePage) {
  MakeMailbox();
  OpenSource();
  std::atomic<bool> started{false};
  // Holds the worker inside its first folder row until the flag drops. Without the wait the run
  // could finish before this thread gets to stop it.
  page_.onRow = [&](const QString& row) {
    if (row != QStringLiteral("Processing Folder: Inbox")) return;
    started = true;
    while (app_.m_continue.load() != 0) std::this_thread::yield();
  };
  std::thread worker([this] { Run(true); });
  while (!started) std::this_thread::yield();
  app_.m_continue = 0;  // what Stop does
  // The worker writes the page's rows and messages, so they are read only after it has ended.
  worker.join();
  EXPECT_EQ(page_.Rows().filter(QStringLiteral("Processing Folder: ")).size(), 1);
  EXPECT_EQ(page_.Messages(), QStringList{kStopped});
  EXPECT_EQ(app_.m_running.load(), 0);
  EXPECT_EQ(app_.m_continue.load(), 1);
}

TEST_F(FolderSplitTest, FileNamesHoldNoControlCharacters) {
  // Folder names inside the database stay as they are; only file names change.
  const struct {
    const char* name;
    QString folder;
    QString fileName;
  } cases[] = {
      {"a right-to-left override", QStringLiteral("photo") + QChar(0x202E) + QStringLiteral("gpj.exe"),
       QStringLiteral("photo_gpj.exe")},
      {"DEL and a tab", QStringLiteral("a") + QChar(0x7F) + QStringLiteral("b\tc"), QStringLiteral("a_b_c")},
      {"a C1 control and an isolate", QStringLiteral("x") + QChar(0x85) + QChar(0x2067) + QStringLiteral("y"),
       QStringLiteral("x__y")},
      {"letters of other scripts stay", QStringLiteral("Müller שלום"), QStringLiteral("Müller שלום")},
  };
  // Each control character becomes one underscore, so two in a row give two. The override matters
  // because it reverses the display of what follows: "photo", the override and "gpj.exe" would
  // look like "photoexe.jpg".
  for (const auto& c : cases) EXPECT_EQ(FileNameSafe(c.folder), c.fileName) << c.name;
}

TEST_F(FolderSplitTest, ASecondRunInTheSameSecondTakesTheNextFreeName) {
  MakeMailbox();
  OpenSource();
  Run(true);
  Run(true);
  const QString name = QStringLiteral("SelectedfolderBased");
  // The number goes between the base name and the stamp, and "(" sorts before a digit, so the
  // second run's file is listed first.
  EXPECT_EQ(OutputFiles(), (QStringList{name + QStringLiteral("(2)") + kStamp + QStringLiteral(".nsf"),
                                        name + kStamp + QStringLiteral(".nsf")}));
  EXPECT_EQ(page_.Messages().back(), kDone);
}

TEST_F(FolderSplitTest, OneDatabaseThatCannotBeCreatedEndsWithoutSummary) {
  MakeMailbox();
  OpenSource();
  // Set up by hand, because Run would point the page at the existing output directory.
  page_.m_folderTree = &tree_;
  app_.m_savePageFrom = 130;
  app_.m_singleOutput = 1;
  page_.m_outputDir = OutputDir() + QStringLiteral("/missing");
  app_.m_running = 1;
  RunChosenSplit(page_);

  EXPECT_EQ(page_.Messages(), QStringList{QStringLiteral("Database not created")});
  EXPECT_EQ(page_.MessageStyles(), std::vector{WorkerPage::MessageStyle::Plain});
  const QStringList rows = page_.Rows();
  ASSERT_GE(rows.size(), 2);
  EXPECT_EQ(rows[rows.size() - 2], QStringLiteral("Database not created"));
  EXPECT_EQ(rows.last(), QStringLiteral("Reason: the folder '") + OutputDir() +
                             QStringLiteral("/missing' does not exist"));
  // The log ends with the failure: with its single database missing, the run writes no closing
  // block.
  EXPECT_TRUE(LogText().endsWith(QStringLiteral("Database not created. \r\n ")));
  EXPECT_FALSE(LogText().contains(QStringLiteral("Work Completed")));
  // Even this early end must release the page: the run is marked as over, Back works again and the
  // controls are hidden.
  EXPECT_EQ(app_.m_running.load(), 0);
  EXPECT_EQ(page_.BackEnabled().back(), 1);
  EXPECT_EQ(page_.ControlsVisible().back(), 0);
}

TEST_F(FolderSplitTest, PerFolderCreationFailureEndsTheWalkAndStillSummarises) {
  MakeMailbox();
  OpenSource();
  // A link into nowhere: the name looks free, yet the file cannot be made there.
  const QString blocker =
      QDir(OutputDir()).filePath(QStringLiteral("Database_Projects") + kStamp + QStringLiteral(".nsf"));
  ASSERT_TRUE(QFile::link(QDir(OutputDir()).filePath(QStringLiteral("gone/target")), blocker));
  Run(false);

  const QStringList rows = page_.Rows();
  // The position is kept because the reason has to stand in the very next row.
  const qsizetype failed = rows.indexOf(QStringLiteral("Database not created: ") + blocker);
  ASSERT_GE(failed, 0) << rows.join('\n').toStdString();
  EXPECT_TRUE(rows.value(failed + 1).startsWith(QStringLiteral("Reason: "))) << rows.join('\n').toStdString();
  // Projects\Alpha comes after Projects, so its absence from the rows shows that the walk ended at
  // the failure. The closing block is still written to the log.
  EXPECT_TRUE(rows.filter(QStringLiteral("Projects\\Alpha")).isEmpty());
  EXPECT_FALSE(QFileInfo::exists(QDir(OutputDir()).filePath(QStringLiteral("gone"))))
      << "nothing made through the link";
  EXPECT_TRUE(LogText().contains(QStringLiteral("Work Completed!!!!")));
  // Not "done successfully": a database was not made.
  ASSERT_EQ(page_.Messages().size(), 1);
  EXPECT_TRUE(page_.Messages()[0].startsWith(QStringLiteral(
      "Splitting process for selected file has been done, but 1 database was not made. See the log: ")))
      << page_.Messages()[0].toStdString();
  EXPECT_EQ(page_.MessageStyles(), std::vector{WorkerPage::MessageStyle::Warning});
  EXPECT_EQ(rows.last(), page_.Messages()[0]) << "the log list gets the same row";
}

TEST_F(FolderSplitTest, RootAloneMakesAnEmptyDatabase) {
  MailboxBuilder(SourcePath()).Finish();
  OpenSource();
  Run(true);
  EXPECT_EQ(OutputFiles().size(), 1);
  // The root alone makes one step, so the bar runs to 1 and stands there at the end.
  EXPECT_EQ(page_.Ranges().back(), 1);
  EXPECT_EQ(page_.Positions().back(), 1);
  EXPECT_TRUE(LogText().contains(QStringLiteral("Total Warnings:\t 0\r\nTotal Errors:\t0\r\n")));
}

TEST_F(FolderSplitTest, SecondRunOnTheSamePageStartsAfreshWithANewStamp) {
  MakeMailbox();
  OpenSource();
  Run(true);
  // 61 seconds change both minute and second: 9-5-3 becomes 9-6-4.
  SetClock(now_.addSecs(61));
  Run(true);
  ASSERT_EQ(OutputFiles().size(), 2);
  // Four in both files shows that the second run forgot which mails the first had copied;
  // otherwise they would all count as duplicates and its database would be empty.
  for (const QString& file : OutputFiles()) EXPECT_EQ(DocumentCount(file), 4u) << file.toStdString();
  EXPECT_EQ(page_.Messages(), (QStringList{kDone, kDone}));
}

TEST_F(FolderSplitTest, UnopenableAndUncopyableMailsAreCountedAcrossRuns) {
  NOTEID broken = 0, damagedBody = 0;
  {
    MailboxBuilder box(SourcePath());
    const NOTEID inbox = box.Folder("Inbox");
    box.Mail(MailWithSubject("fine"), {inbox});
    broken = box.Mail(MailWithSubject("broken"), {inbox});
    damagedBody = box.Mail(MailWithSubject("no body"), {inbox});
    box.Finish();
  }
  // The two kinds of damage strike at different steps: a damaged header keeps the mail from being
  // opened, a damaged body lets it open but makes the copy fail.
  ASSERT_EQ(store::DamageNote(SourcePath().toStdString(), broken, store::Damage::Header), LNNOERROR);
  ASSERT_EQ(store::DamageNote(SourcePath().toStdString(), damagedBody, store::Damage::Body), LNNOERROR);
  OpenSource();
  Run(true);
  // The mail that cannot be opened is not counted as found; it shows up as a warning in the log.
  // The 2 found are the whole mail and the one whose copy fails.
  EXPECT_TRUE(page_.Rows().contains(
      QStringLiteral("Total Items Found: 2 , Items Save: 1 , Duplicate Items: 0 , Items not save: 1")));
  const QString log = LogText();
  EXPECT_TRUE(log.contains(QStringLiteral("WARNING:Document cannot be opened\r\n\r\n")));
  // A failed copy is logged with 0 as its saving ID, since no note was made in the output.
  EXPECT_TRUE(log.contains(QStringLiteral("ERROR:Item cannot be Moved\r\n\r\nItem ID:\t") +
                           QString::number(damagedBody) + QStringLiteral("\r\nItem Type:\tMemo\r\nSaving Item Id:\t0\r\n")));
  SetClock(now_.addSecs(5));
  Run(true);
  // The totals carry over from run to run: one warning and one error in each of two runs give 2
  // and 2.
  EXPECT_TRUE(LogText().contains(QStringLiteral("Total Warnings:\t 2\r\nTotal Errors:\t2\r\n")));
}

TEST_F(FolderSplitTest, ARunThatLostDocumentsSaysHowManyOncePerDatabase) {
  NOTEID broken = 0, damagedBody = 0;
  {
    MailboxBuilder box(SourcePath());
    const NOTEID inbox = box.Folder("Inbox");
    const NOTEID kept = box.Folder("Kept");
    box.Mail(MailWithSubject("fine"), {inbox});
    broken = box.Mail(MailWithSubject("broken"), {inbox, kept});
    damagedBody = box.Mail(MailWithSubject("no body"), {inbox, kept});
    box.Finish();
  }
  ASSERT_EQ(store::DamageNote(SourcePath().toStdString(), broken, store::Damage::Header), LNNOERROR);
  ASSERT_EQ(store::DamageNote(SourcePath().toStdString(), damagedBody, store::Damage::Body), LNNOERROR);
  OpenSource();
  struct Case {
    const char* name;
    bool singleOutput;
    int notSaved;  // the two broken mails lie in two folders each
  };
  // In one database a failing mail met in both folders counts once, giving 2. With a database for
  // each folder it counts in both, giving 2 x 2 = 4.
  const Case cases[] = {{"one database: each counted once", true, 2},
                        {"one database per folder: once in each database", false, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run(c.singleOutput);
    const QString expected =
        QStringLiteral("Splitting process for selected file has been done, but %1 documents were not saved. "
                       "See the log: ")
            .arg(c.notSaved);
    // Must stop the test here if there is no message, because last() needs a list that is not
    // empty.
    ASSERT_FALSE(page_.Messages().isEmpty());
    EXPECT_TRUE(page_.Messages().last().startsWith(expected)) << page_.Messages().last().toStdString();
    EXPECT_EQ(page_.MessageStyles().back(), WorkerPage::MessageStyle::Warning);
    EXPECT_EQ(page_.Rows().last(), page_.Messages().last()) << "the log list gets the same row";
  }
}

TEST_F(FolderSplitTest, ContactThatCannotBeFiledGoesToContactFolder) {
  {
    // "By Category" is a view in the template, so filing into it fails.
    MailboxBuilder box(SourcePath());
    const NOTEID byCategory = box.Folder("By Category");
    TestMail person = MailWithSubject("Paul Weber");
    // The form is what sets this mail apart as a contact; the memo below goes into the same folder
    // and differs in that.
    person.form = "Person";
    box.Mail(person, {byCategory});
    box.Mail(MailWithSubject("memo"), {byCategory});
    box.Finish();
  }
  OpenSource();
  Run(true);
  const auto contents = FolderContents(OutputFiles()[0]);
  // Only the contact is moved to the substitute folder. The memo is still copied, as the count of
  // 2 shows, but does not appear there.
  EXPECT_EQ(contents.at(QStringLiteral("Contact Folder")), (std::vector<std::string>{"Paul Weber"}));
  EXPECT_EQ(DocumentCount(OutputFiles()[0]), 2u);
}

}  // namespace
