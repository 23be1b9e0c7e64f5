// tessaro-split and tessaro-store when things go wrong: every failure case
// through the built programs, checked for its exit code, its report and what
// it says on standard error.

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QProcessEnvironment>

#include "SplitCli.h"
#include "store/CoreApi.h"
#include "store/LNCreateDatabaseOptions.h"
#include "store/LNDatabase.h"
#include "store/LNNote.h"
#include "store/LNNotesSession.h"
#include "store/StoreWriter.h"

namespace {

// A file that cannot be opened reads as empty, so callers cannot tell it from an empty one by this
// alone.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Takes the time of change, down to the nanosecond, along with the bytes, so a file rewritten with
// the same content still counts as touched.
struct FileState {
  QByteArray bytes;
  timespec modified{};
  bool operator==(const FileState& other) const {
    return bytes == other.bytes && modified.tv_sec == other.modified.tv_sec &&
           modified.tv_nsec == other.modified.tv_nsec;
  }
};

FileState StateOf(const QString& path) {
  // Zeroed first, so that a missing file gives empty bytes and time zero, and two states of a
  // missing file are equal.
  struct stat info {};
  stat(QFile::encodeName(path).constData(), &info);
  return {ReadAll(path), info.st_mtim};
}

// A writer in a child process: makes `output` from the template and copies
// the undamaged documents of `source` into it, then waits inside its open
// transaction until it is killed.
class Writer {
 public:
  // Returns once the child has filled the output or has ended. The pipe carries that news: one
  // byte means ready, and the end of the pipe without a byte means that the child gave up.
  Writer(const QString& source, const QString& output) {
    int ready[2];
    if (pipe(ready) != 0) return;
    child_ = fork();
    if (child_ == 0) {
      close(ready[0]);
      FillAndWait(source.toStdString(), output.toStdString(), ready[1]);
    }
    // The parent has to close its copy of the write end. While it is open, the read below would
    // not see the end of the pipe and would hang if the child died early.
    close(ready[1]);
    char signal = 0;
    // If fork failed, child_ is -1, the read is skipped and the writer is not ready.
    ready_ = child_ > 0 && read(ready[0], &signal, 1) == 1;
    close(ready[0]);
  }
  ~Writer() { Kill(); }
  bool Ready() const { return ready_; }
  // SIGKILL cannot be caught, so the child has no chance to roll back or tidy up, and its journal
  // stays beside the file. waitpid makes sure the child and its locks are gone before the test
  // goes on. Setting child_ to -1 turns the destructor's second call into nothing.
  void Kill() {
    if (child_ <= 0) return;
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
    child_ = -1;
  }

 private:
  // Never returns: the databases stay open, the transaction with them.
  [[noreturn]] static void FillAndWait(const std::string& source, const std::string& output, int ready) {
    LNNotesSession session;
    // Leaves through _exit here and below, so that the forked copy of the test program does not
    // run its exit handlers or go on with the tests.
    if (session.Initialize() != LNNOERROR) _exit(2);
    LNDatabase from, to;
    LNCreateDatabaseOptions options;
    // The output starts from the design, and the documents are then copied one at a time below.
    options.SetCopyDesignOnly(true);
    if (session.GetDatabase(source.c_str(), &from) != LNNOERROR || from.Open() != LNNOERROR) _exit(2);
    if (session.CreateDatabaseCopyOrReplica(source.c_str(), "", output.c_str(), "", options, &to, 0) !=
            LNNOERROR ||
        to.Open() != LNNOERROR)
      _exit(2);
    for (NOTEID id : store::ListNotes(from, NOTE_CLASS_DOCUMENT)) {
      NOTEID newId = 0;
      WORD noteClass = 0;
      // The result is not looked at: a damaged document that cannot be copied is passed over, and
      // the loop goes on to the next.
      NSFDbCopyNote(from.GetDatabaseHandle(), id, to.GetDatabaseHandle(), &newId, &noteClass);
    }
    const char signal = 'r';
    // Sent after the last copy, so by the time the parent knows, the writes of the whole loop are
    // under way in the open transaction.
    if (write(ready, &signal, 1) != 1) _exit(3);
    // pause returns when a signal has been handled, hence the loop.
    for (;;) pause();
  }

  pid_t child_ = -1;
  bool ready_ = false;
};

// Links into nowhere under the names a per-folder run would give: the names
// look free, so the run does not move on to a numbered one, yet no file can
// be made there.
void BlockNames(const QString& dir, const QString& prefix) {
  const QDateTime now = QDateTime::currentDateTime();
  for (int s = -2; s < 60; ++s) {
    const QString name = QDir(dir).filePath(prefix + Stamp(now.addSecs(s)) + QStringLiteral(".nsf"));
    // A check for existence follows the link and finds nothing. Making the file follows it as well
    // and fails, because the folder "gone" does not exist.
    ASSERT_TRUE(QFile::link(QDir(dir).filePath(QStringLiteral("gone/target")), name));
  }
}

// Adds to the shared fixture the ways to bring about a failure from outside: a signal at a known
// moment and a program with a spoilt template.
class SplitCliFailureTest : public SplitCliTest {
 protected:
  QString Path(const QString& name) const { return dir_.filePath(name); }

  // Asks for --json each time, as the cases read the report from standard output.
  QStringList Args(const char* mode, const QString& source, const QString& out, QStringList more = {}) {
    return QStringList{QStringLiteral("--mode"), QLatin1String(mode), source, out, QStringLiteral("--json")} +
           more;
  }

  // Runs with SIGINT and SIGTERM blocked in the child and sends `signal` at
  // once: it waits until the run takes its stop signals, so the stop always
  // comes while the run is on.
  Result SplitStopped(const QStringList& args, int signal) {
    // Does the work of RunProgram itself, since the signal has to be sent between the start and
    // the wait.
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), Path(QStringLiteral("xdg")));
    process.setProcessEnvironment(env);
    // A blocked signal stays blocked across exec, and one that arrives meanwhile is kept pending.
    // Without this, a signal sent before the program has set up its handling would simply kill it,
    // and the exit code would be -1.
    process.setChildProcessModifier([] {
      sigset_t stops;
      sigemptyset(&stops);
      sigaddset(&stops, SIGINT);
      sigaddset(&stops, SIGTERM);
      sigprocmask(SIG_BLOCK, &stops, nullptr);
    });
    process.start(BinPath(QStringLiteral("tessaro-split")), args);
    // An empty Result has exit code -1, which no case expects, so a failed start shows as a failed
    // case.
    if (!process.waitForStarted()) return {};
    kill(static_cast<pid_t>(process.processId()), signal);
    process.waitForFinished(300000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
  }

  // A copy of the program beside a template that is not a database.
  QString ProgramWithBrokenTemplate() {
    const QString folder = Path(QStringLiteral("broken"));
    QDir().mkpath(folder);
    const QString program = folder + QStringLiteral("/tessaro-split");
    QFile::copy(BinPath(QStringLiteral("tessaro-split")), program);
    // The copy has to be readable and executable by its owner to be started from here.
    QFile(program).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    QFile templateFile(folder + QStringLiteral("/sample.nsf"));
    // 4096 times the letter x: a file that can be read but has no database header.
    if (templateFile.open(QIODevice::WriteOnly)) templateFile.write(QByteArray(4096, 'x'));
    return program;
  }
};

// `run` sets up the failure and returns the outcome of the program. `check` may be empty, and then
// neither the report's exit code nor its fields are compared, which suits the runs that are
// refused.
struct Case {
  const char* name;
  std::function<Result()> run;
  int exitCode;
  QStringList errHas;  // fragments standard error must hold
  std::function<void(const QJsonObject& report)> check;
};

// Each case gets an empty output folder, is run, and is compared by exit code, by fragments of
// standard error and by its report. After that the report is held against the databases on disk,
// in every case.
TEST_F(SplitCliFailureTest, EveryFailureHasItsExitCodeReportAndMessage) {
  const QString demo = Demo();
  const Case cases[] = {
      {"first range's database not made",
       [&]() {
         // The name of the first range is taken for the coming minute, while that of the second
         // range is left free.
         TakeNames(Out(), QStringLiteral("SplitDaterange0"));
         return Split(Args("per-range", demo, Out(),
                           {QStringLiteral("--range"), QStringLiteral("2019-01-01..2022-12-31"),
                            QStringLiteral("--range"), QStringLiteral("2023-01-01..2030-12-31")}));
       },
       9,
       {QStringLiteral("SplitDaterange0"), QStringLiteral("exists already")},
       [](const QJsonObject& report) {
         // The second range still gives its database: one that cannot be made does not end the
         // run.
         EXPECT_EQ(report.value(QStringLiteral("outputs")).toArray().size(), 1);
         const QJsonArray skipped = report.value(QStringLiteral("rangesSkipped")).toArray();
         ASSERT_EQ(skipped.size(), 1);
         // Ranges are counted from zero, so this is the first one given.
         EXPECT_EQ(skipped[0].toObject().value(QStringLiteral("range")).toInt(), 0);
         EXPECT_TRUE(skipped[0]
                         .toObject()
                         .value(QStringLiteral("reason"))
                         .toString()
                         .contains(QStringLiteral("exists already")));
         EXPECT_EQ(report.value(QStringLiteral("databasesNotMade")).toArray().size(), 1);
       }},
      {"a later size database not made",
       [&]() {
         const QString big = Path(QStringLiteral("big.nsf"));
         // A mailbox made with --target-mb 45 and split with --size 30 does not fit one database,
         // so the run has to begin the one whose name is taken.
         RunProgram(BinPath(QStringLiteral("tessaro-store")),
                    {QStringLiteral("demo"), big, QStringLiteral("--mails"), QStringLiteral("100"),
                     QStringLiteral("--target-mb"), QStringLiteral("45")},
                    Path(QStringLiteral("xdg")));
         TakeNames(Out(), QStringLiteral("splitsizebased1"));
         return Split(Args("size", big, Out(), {QStringLiteral("--size"), QStringLiteral("30")}));
       },
       9,
       {QStringLiteral("splitsizebased1"), QStringLiteral("exists already")},
       [](const QJsonObject& report) {
         const QJsonArray outputs = report.value(QStringLiteral("outputs")).toArray();
         ASSERT_EQ(outputs.size(), 1);
         // The first database keeps the documents it was given before the second could not be
         // made.
         EXPECT_GT(outputs[0].toObject().value(QStringLiteral("documents")).toInteger(), 0);
         EXPECT_EQ(report.value(QStringLiteral("databasesNotMade")).toArray().size(), 1);
       }},
      {"per-folder walk ended by a creation failure",
       [&]() {
         BlockNames(Out(), QStringLiteral("Database_Projects"));
         return Split(Args("per-folder", demo, Out()));
       },
       9,
       {QStringLiteral("Database_Projects"), QStringLiteral("exists already")},
       [](const QJsonObject& report) {
         const QJsonArray notMade = report.value(QStringLiteral("databasesNotMade")).toArray();
         ASSERT_EQ(notMade.size(), 1);
         EXPECT_TRUE(notMade[0]
                         .toObject()
                         .value(QStringLiteral("path"))
                         .toString()
                         .contains(QStringLiteral("Database_Projects")));
         // Database_Archive would come later in the walk, so its absence shows that the walk
         // stopped at the failure rather than passing over it.
         for (const QJsonValue& output : report.value(QStringLiteral("outputs")).toArray()) {
           EXPECT_FALSE(OutputPath(output).contains(QStringLiteral("Database_Archive"))) << "the walk ended";
         }
       }},
      {"folders split of the demo mailbox with its damaged documents",
       [&]() { return Split(Args("folders", demo, Out())); },
       9,
       {},
       [](const QJsonObject& report) {
         // The damage is counted on both lists, while every database was made, and that is enough
         // for exit code 9.
         EXPECT_GT(Count(report, "warnings"), 0);
         EXPECT_GT(Count(report, "errors"), 0);
         EXPECT_TRUE(report.value(QStringLiteral("databasesNotMade")).toArray().isEmpty());
       }},
      {"stopped by Ctrl-C",
       [&]() { return SplitStopped(Args("folders", demo, Out()), SIGINT); },
       130,
       {},
       [](const QJsonObject& report) {
         EXPECT_TRUE(report.value(QStringLiteral("stopped")).toBool());
         EXPECT_EQ(report.value(QStringLiteral("signal")).toString(), QStringLiteral("SIGINT"));
         // Messages and rows are joined to one text, so a claim of success is found in whichever
         // of them it stands.
         const QString said = report.value(QStringLiteral("messages")).toVariant().toStringList().join('\n') +
                              report.value(QStringLiteral("rows")).toVariant().toStringList().join('\n');
         EXPECT_FALSE(said.contains(QStringLiteral("successfully"))) << said.toStdString();
         EXPECT_TRUE(said.contains(QStringLiteral("stopped before it was done")));
       }},
      {"stopped by SIGTERM",
       [&]() { return SplitStopped(Args("per-folder", demo, Out()), SIGTERM); },
       143,
       {},
       [](const QJsonObject& report) {
         EXPECT_EQ(report.value(QStringLiteral("signal")).toString(), QStringLiteral("SIGTERM"));
       }},
      {"sender list stopped by Ctrl-C",
       [&]() { return SplitStopped({QStringLiteral("--list-senders"), demo, QStringLiteral("--json")}, SIGINT); },
       130,
       {QStringLiteral("stopped by SIGINT"), QStringLiteral("only the senders found so far")},
       [](const QJsonObject& report) {
         // Compared as a JSON value, because toBool would also give false for a field that is
         // missing.
         EXPECT_EQ(report.value(QStringLiteral("complete")), QJsonValue(false));
         EXPECT_EQ(report.value(QStringLiteral("exitCode")).toInt(), 130);
       }},
      {"source locked by a writer",
       [&]() {
         const QString busy = Path(QStringLiteral("busy.nsf"));
         // The writer lives until the lambda returns, so its transaction is open for the whole of
         // the split. It is killed after the result has been formed.
         Writer writer(demo, busy);
         if (!writer.Ready()) return Result{};
         return Split(Args("folders", busy, Out()));
       },
       10,
       {QStringLiteral("busy.nsf"), QStringLiteral("being written by another program")},
       {}},
      {"source with a journal to roll back",
       [&]() {
         const QString killed = Path(QStringLiteral("killed.nsf"));
         // The temporary writer fills the file and is killed in the same statement, which leaves
         // the database with its journal and no process that holds it.
         Writer(demo, killed).Kill();
         // Both states are taken before the run, because opening a database with such a journal
         // for writing would roll it back and change the file.
         const FileState before = StateOf(killed);
         const FileState journal = StateOf(killed + QStringLiteral("-journal"));
         const Result run = Split(Args("folders", killed, Out()));
         EXPECT_TRUE(StateOf(killed) == before) << "the source is left byte for byte, its time too";
         EXPECT_TRUE(StateOf(killed + QStringLiteral("-journal")) == journal) << "and its journal";
         return run;
       },
       10,
       {QStringLiteral("killed.nsf-journal"), QStringLiteral("tessaro-store recover")},
       {}},
      {"source of a newer format",
       [&]() {
         const QString newer = Path(QStringLiteral("newer.nsf"));
         QByteArray bytes = ReadAll(demo);
         // SQLite stores this number as four bytes with the highest first, at offsets 60 to 63, so
         // the byte at 63 is the lowest one.
         bytes[63] = 3;  // user_version, the format version
         QFile file(newer);
         if (file.open(QIODevice::WriteOnly)) file.write(bytes);
         // Closing writes out what is still buffered, before another process reads the file.
         file.close();
         return Split(Args("folders", newer, Out()));
       },
       4,
       {QStringLiteral("newer.nsf"), QStringLiteral("newer version")},
       {}},
      {"output folder not writable",
       [&]() {
         const QString out = Out();
         // Root writes everywhere: then the program runs as nobody.
         const bool asRoot = geteuid() == 0;
         // Taking away the write permission stops an ordinary user but not root. For root the
         // folder is left writable for its owner alone, and the run changes to another user
         // instead.
         chmod(QFile::encodeName(out).constData(), asRoot ? 0755 : 0555);
         // Temporary folders are made for their owner alone. When the program runs as nobody, each
         // folder above the mailbox and the output has to let it through, or the run would fail
         // for another reason than the one tested.
         for (const QString& start : {demo, out}) {
           for (QString folder = QFileInfo(start).absolutePath(); asRoot && folder != QStringLiteral("/");
                folder = QFileInfo(folder).absolutePath()) {
             chmod(QFile::encodeName(folder).constData(), 0755);
           }
         }
         const passwd* nobody = getpwnam("nobody");
         // 65534 is used when the system has no user of that name.
         const uid_t uid = nobody ? nobody->pw_uid : 65534;
         const gid_t gid = nobody ? nobody->pw_gid : 65534;
         const Result run = Split(Args("folders", demo, out), [asRoot, uid, gid] {
           // The group goes first, since after setuid the process may no longer change it. The
           // code 99 is none that a case expects, so a failed change of user cannot pass for the
           // wanted refusal.
           if (asRoot && (setgid(gid) != 0 || setuid(uid) != 0)) _exit(99);
         });
         // Given back, so that the folder can be filled and removed again by the cases that
         // follow.
         chmod(QFile::encodeName(out).constData(), 0755);
         return run;
       },
       1,
       {QStringLiteral("is not writable"), QStringLiteral("/out'")},
       {}},
      {"broken template",
       [&]() {
         // Split would start the program from the build folder, so the copy is run directly.
         return RunProgram(ProgramWithBrokenTemplate(), Args("folders", demo, Out()),
                           Path(QStringLiteral("xdg")));
       },
       1,
       {QStringLiteral("sample.nsf"), QStringLiteral("template"), QStringLiteral("cannot be used")},
       {}},
      {"full disk",
       [&]() {
         return Split(Args("folders", demo, Out()), [] {
           // Ignoring the signal carries over exec. A write past the limit then fails with an
           // error, as on a full disk, rather than ending the process.
           signal(SIGXFSZ, SIG_IGN);
           // SQLite pages are a power of two of at least 512 bytes. 40000 is 78 times 512 with 64
           // left over, so the limit falls inside a page whatever the page size.
           const rlimit limit{40000, 40000};  // not a whole number of pages: a write ends short
           setrlimit(RLIMIT_FSIZE, &limit);
         });
       },
       1,
       {QStringLiteral("disk is full")},
       {}},
      {"a file size limit (ulimit -f), its signal not ignored by the parent",
       [&]() {
         return Split(Args("folders", demo, Out()), [] {
           // An ignored signal would be inherited from the test's own parent, so the default is
           // set by hand. By default the signal ends the process, so the program has to deal with
           // it itself to reach exit code 11.
           signal(SIGXFSZ, SIG_DFL);
           const rlimit limit{3000000, 3000000};  // the output's first commit cannot fit
           setrlimit(RLIMIT_FSIZE, &limit);
         });
       },
       11,
       {},
       [](const QJsonObject& report) {
         EXPECT_TRUE(report.value(QStringLiteral("writeFailure"))
                         .toString()
                         .startsWith(QStringLiteral("Disk is full")));
         // Differs from the case before: the output was begun here and its first commit failed, so
         // it is removed and listed as not made.
         EXPECT_TRUE(report.value(QStringLiteral("outputs")).toArray().isEmpty())
             << "removed: nothing was saved";
         const QJsonArray notMade = report.value(QStringLiteral("databasesNotMade")).toArray();
         ASSERT_EQ(notMade.size(), 1);
         EXPECT_TRUE(notMade[0]
                         .toObject()
                         .value(QStringLiteral("reason"))
                         .toString()
                         .contains(QStringLiteral("removed")));
         // Nothing reached the output: every folder shown before is shown again with 0 saved.
         int corrected = 0;
         for (const QJsonValue& row : report.value(QStringLiteral("rows")).toArray()) {
           if (!row.toString().startsWith(QStringLiteral("After the failed write"))) continue;
           ++corrected;
           EXPECT_TRUE(row.toString().contains(QStringLiteral("Items Save: 0 ,"))) << row.toString().toStdString();
         }
         // Without this the loop would also pass if there were no corrected rows at all.
         EXPECT_GT(corrected, 0);
       }},
      {"a file given as the output folder",
       [&]() { return Split(Args("folders", demo, demo)); },
       5,
       {QStringLiteral("is not a folder")},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Out makes the folder before it is removed, and makes it again when the case calls it, so the
    // case starts with an empty one.
    QDir(Out()).removeRecursively();
    const Result run = c.run();
    const std::string err = run.err.toStdString();
    EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << err;
    for (const QString& fragment : c.errHas) {
      // Standard error is read in the local encoding before the search, because the fragments are
      // QStrings.
      EXPECT_TRUE(QString::fromLocal8Bit(run.err).contains(fragment))
          << c.name << ": no '" << fragment.toStdString() << "' in " << err;
    }
    const QJsonObject report = run.Json();
    if (c.check) {
      EXPECT_EQ(report.value(QStringLiteral("exitCode")).toInt(), c.exitCode) << c.name;
      c.check(report);
    }
    // What the report lists is what the run made, and what each holds.
    std::uint64_t held = 0;
    // Opens each listed database through tessaro-store and counts what it holds, so the report is
    // not checked against itself. A run without a report has no outputs, and the sum below is then
    // 0 against a default of 0.
    for (const QJsonValue& output : report.value(QStringLiteral("outputs")).toArray()) {
      const auto documents = Unids(OutputPath(output)).size();
      EXPECT_EQ(output.toObject().value(QStringLiteral("documents")).toInteger(),
                static_cast<qint64>(documents))
          << c.name << ": " << OutputPath(output).toStdString();
      held += documents;
    }
    // The total must be the sum over the databases that still exist. Documents that went into a
    // removed database must not be counted.
    EXPECT_EQ(report.value(QStringLiteral("documentsCopied")).toInteger(0), static_cast<qint64>(held))
        << c.name;
  }
}

// Three files are tried: one with its own journal, one with the journal of another file, and one
// with none.
TEST_F(SplitCliFailureTest, RecoverAppliesOnlyAJournalWrittenForTheFile) {
  const QString killed = Path(QStringLiteral("killed.nsf"));
  Writer(Demo(), killed).Kill();
  // If the killed writer had left no journal, the cases below would test something else, so the
  // test stops here.
  ASSERT_TRUE(QFile::exists(killed + QStringLiteral("-journal")));
  const QString stray = Path(QStringLiteral("stray.nsf"));
  ASSERT_TRUE(QFile::copy(Demo(), stray));
  // A whole mailbox with a foreign journal beside it. Applying that journal would write another
  // file's pages over this one.
  ASSERT_TRUE(QFile::copy(killed + QStringLiteral("-journal"), stray + QStringLiteral("-journal")));
  const FileState strayBefore = StateOf(stray);
  const QString clean = Path(QStringLiteral("clean.nsf"));
  ASSERT_TRUE(QFile::copy(Demo(), clean));

  const struct {
    const char* name;
    QString file;
    int exitCode;
    const char* says;  // on standard output when it succeeds, else on standard error
  } cases[] = {
      {"a killed writer's journal", killed, 0, "rolled back the interrupted write"},
      {"a journal from another file", stray, 1, "refused to apply"},
      {"no journal", clean, 1, "no journal beside"},
  };
  for (const auto& c : cases) {
    const Result run = RunProgram(BinPath(QStringLiteral("tessaro-store")),
                                  {QStringLiteral("recover"), c.file}, Path(QStringLiteral("xdg")));
    EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.err.toStdString();
    // The message is looked for on standard output after a success and on standard error after a
    // refusal, so one that lands on the wrong stream fails.
    EXPECT_TRUE((c.exitCode == 0 ? run.out : run.err).contains(c.says))
        << c.name << ": " << run.out.toStdString() << run.err.toStdString();
  }
  // A journal that has been applied has to go, or the file would go on being refused as a source.
  EXPECT_FALSE(QFile::exists(killed + QStringLiteral("-journal")));
  EXPECT_TRUE(StateOf(stray) == strayBefore) << "a journal that does not match changes nothing";
  // The refused journal is kept, too: recover removes neither the file nor what lies beside it.
  EXPECT_TRUE(QFile::exists(stray + QStringLiteral("-journal")));

  // The recovered file is a source again; it stands at its last commit.
  const Result split =
      Split({QStringLiteral("--mode"), QStringLiteral("folders"), killed, Out(), QStringLiteral("--json")});
  // The code is 0, where a folders split of the demo mailbox itself ends with 9 for its damaged
  // documents.
  EXPECT_EQ(split.exitCode, 0) << split.err.toStdString();
  // Merely asking for information is refused with the same code as a split, since the journal
  // still waits to be rolled back.
  const Result refused = Split({QStringLiteral("--info"), stray});
  EXPECT_EQ(refused.exitCode, 10) << "still refused while its journal lies beside it";
}

}  // namespace
