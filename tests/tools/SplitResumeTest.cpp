// --resume after a Stop (SIGINT), SIGTERM or kill -9 at points through the
// run, in every mode: the resumed run's manifest verifies, and the outputs
// hold the same (output, document, folder) set as an uninterrupted run.

#include <signal.h>
#include <sys/resource.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <functional>
#include <set>
#include <tuple>

#include "SplitCli.h"

namespace {

using Filed = std::tuple<int, qint64, QString>;  // output in the order made, source note ID, folder

std::set<Filed> FiledDocuments(const QString& manifest) {
  QFile file(manifest);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << manifest.toStdString();
  QStringList outputs;
  std::set<Filed> filed;
  while (!file.atEnd()) {
    const QJsonObject record = QJsonDocument::fromJson(file.readLine()).object();
    const QString kind = record.value(QStringLiteral("record")).toString();
    const QString path =
        record.value(kind == QLatin1String("output") ? QStringLiteral("path") : QStringLiteral("output"))
            .toString();
    if (kind == QLatin1String("output") && !outputs.contains(path)) outputs << path;
    // A stop removes the output it left empty; its resume makes that one anew.
    if (kind == QLatin1String("closed") && record.value(QStringLiteral("removed")).toBool())
      outputs.removeAll(record.value(QStringLiteral("path")).toString());
    if (kind != QLatin1String("document")) continue;
    const bool added = filed
                           .insert({static_cast<int>(outputs.indexOf(path)),
                                    record.value(QStringLiteral("noteId")).toInteger(),
                                    record.value(QStringLiteral("folder")).toString()})
                           .second;
    EXPECT_TRUE(added) << "a document recorded twice: " << record.value(QStringLiteral("noteId")).toInteger();
  }
  return filed;
}

QString OnlyFileIn(const QString& folder, const QString& pattern) {
  const QStringList found = QDir(folder).entryList({pattern}, QDir::Files);
  return found.size() == 1 ? QDir(folder).filePath(found.first()) : QString();
}

QString ManifestIn(const QString& folder) { return OnlyFileIn(folder, QStringLiteral("Manifest_*.jsonl")); }

// The manifest ends with the end record of a run that was not stopped.
bool FinishedRun(const QString& manifest) {
  QFile file(manifest);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QJsonObject last = QJsonDocument::fromJson(file.readAll().trimmed().split('\n').last()).object();
  return last.value(QStringLiteral("record")).toString() == QLatin1String("end") &&
         !last.value(QStringLiteral("stopped")).toBool();
}

// The run log of the one run whose XDG_DATA_HOME is `xdg`.
QString RunLogIn(const QString& xdg) {
  return OnlyFileIn(QDir(xdg).filePath(QStringLiteral("Orbelworks Tessaro")), QStringLiteral("*.txt"));
}

struct ModeCase {
  const char* name;
  QStringList args;
  // The mailbox: "many.nsf" (2000 mails), "large.nsf" (big enough for two
  // parts of the smallest split size) or "demo.nsf" (the small demo: a
  // database per folder takes time enough to be interrupted).
  const char* mailbox;
  // An output name taken in each output folder before each run (one range's
  // database that cannot be made, the run going on with the next range);
  // null: none.
  const char* takenName = nullptr;
};

void PrintTo(const ModeCase& mode, std::ostream* out) { *out << mode.name; }

class SplitResumeTest : public SplitCliTest, public ::testing::WithParamInterface<ModeCase> {
 protected:
  static void SetUpTestSuite() {
    SplitCliTest::SetUpTestSuite();
    mailboxes_ = new QTemporaryDir;
  }
  static void TearDownTestSuite() {
    delete mailboxes_;
    SplitCliTest::TearDownTestSuite();
  }

  // The mode's mailbox, made at its first use.
  QString Source() {
    const QString name = QLatin1String(GetParam().mailbox);
    if (name == QLatin1String("demo.nsf")) return Demo();
    const QString path = mailboxes_->filePath(name);
    if (QFileInfo::exists(path)) return path;
    const QStringList shape = name == QLatin1String("many.nsf")
                                  ? QStringList{QStringLiteral("--mails"), QStringLiteral("2000")}
                                  : QStringList{QStringLiteral("--mails"), QStringLiteral("300"),
                                                QStringLiteral("--target-mb"), QStringLiteral("45")};
    const Result made = RunProgram(BinPath(QStringLiteral("tessaro-store")),
                                   QStringList{QStringLiteral("demo"), path} + shape, mailboxes_->path());
    EXPECT_EQ(made.exitCode, 0) << made.err.toStdString();
    return path;
  }
  // The mode's arguments, with the mailbox's first sender for "SENDER".
  QStringList Args(const QString& out) {
    QStringList args = GetParam().args;
    if (args.contains(QStringLiteral("SENDER"))) {
      const Result senders = Split({QStringLiteral("--list-senders"), Source(), QStringLiteral("--json")});
      args.replace(args.indexOf(QStringLiteral("SENDER")),
                   senders.Json().value(QStringLiteral("senders")).toArray().first().toString());
    }
    return args << Source() << out << QStringLiteral("--json");
  }

  // Takes the mode's taken name in `out` for the next minute, before a run.
  void TakeName(const QString& out) {
    if (GetParam().takenName) TakeNames(out, QLatin1String(GetParam().takenName));
  }

  // The run went to its end: every database made, or with a name taken, that
  // one range skipped and said so (and no other).
  void ExpectEnded(const Result& run, const std::string& name) {
    if (!GetParam().takenName) {
      ExpectFinished(run, name);
      return;
    }
    const QJsonObject report = run.Json();
    EXPECT_EQ(run.exitCode, 9) << name << ": " << run.err.toStdString();
    EXPECT_EQ(report.value(QStringLiteral("databasesNotMade")).toArray().size(), 1) << name;
    const QJsonArray skipped = report.value(QStringLiteral("rangesSkipped")).toArray();
    ASSERT_EQ(skipped.size(), 1) << name;
    EXPECT_EQ(skipped[0].toObject().value(QStringLiteral("range")).toInt(), 0) << name;
    EXPECT_TRUE(skipped[0]
                    .toObject()
                    .value(QStringLiteral("reason"))
                    .toString()
                    .contains(QStringLiteral("exists already")))
        << name;
  }

  // Starts the split and sends `signal` once `grown` (the run's manifest or
  // its run log) has grown to `bytes`; false when the run ended before that.
  bool SplitInterrupted(const QString& out, int signal, const std::function<QString()>& grown, qint64 bytes) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), out + QStringLiteral("-xdg"));
    process.setProcessEnvironment(env);
    process.start(BinPath(QStringLiteral("tessaro-split")), Args(out));
    if (!process.waitForStarted()) return false;
    bool sent = false;
    while (process.state() == QProcess::Running) {
      const QString file = grown();
      if (!file.isEmpty() && QFileInfo(file).size() >= bytes) {
        sent = ::kill(static_cast<pid_t>(process.processId()), signal) == 0;
        break;
      }
      QThread::usleep(500);
    }
    process.waitForFinished(60000);
    // A kill that came after the run's own end finds nothing to interrupt,
    // also when it comes between the manifest's end record and the exit.
    const bool signalled =
        process.exitStatus() == QProcess::CrashExit || process.exitCode() == 130 || process.exitCode() == 143;
    return sent && signalled && !FinishedRun(ManifestIn(out));
  }

  // Rolls back the journal a kill left beside an output, as the user would.
  void RecoverOutputs(const QString& out) {
    for (const QString& journal : QDir(out).entryList({QStringLiteral("*.nsf-journal")}, QDir::Files)) {
      const QString output = QDir(out).filePath(journal.chopped(8));
      const Result recovered = RunProgram(BinPath(QStringLiteral("tessaro-store")),
                                          {QStringLiteral("recover"), output}, dir_.path());
      EXPECT_EQ(recovered.exitCode, 0) << recovered.err.toStdString();
    }
  }

  static QTemporaryDir* mailboxes_;
};

QTemporaryDir* SplitResumeTest::mailboxes_ = nullptr;

TEST_P(SplitResumeTest, AResumedRunEndsWithTheOutputsOfAnUninterruptedOne) {
  const QString whole = dir_.filePath(QStringLiteral("whole"));
  QDir().mkpath(whole);
  TakeName(whole);
  const Result uninterrupted = Split(Args(whole));
  ExpectEnded(uninterrupted, GetParam().name);
  const QString wholeManifest = ManifestIn(whole);
  const std::set<Filed> expected = FiledDocuments(wholeManifest);
  ASSERT_GT(expected.size(), 10u);
  const qint64 manifestSize = QFileInfo(wholeManifest).size();
  const qint64 runLogSize = QFileInfo(uninterrupted.Json().value(QStringLiteral("log")).toString()).size();
  ASSERT_GT(runLogSize, 0);

  // The manifest grows at commits, the run log document by document: a
  // share of the log stops a run between two commits, in the middle of an
  // output (and of a size part).
  enum class Progress { Manifest, RunLog };
  struct KillPoint {
    const char* name;
    int signal;
    Progress progress;
    double at;  // share of the whole run's manifest or run log written when the signal comes
  };
  const KillPoint points[] = {{"Stop early", SIGINT, Progress::Manifest, 0.25},
                              {"kill -9 between commits", SIGKILL, Progress::RunLog, 0.4},
                              {"SIGTERM between commits", SIGTERM, Progress::RunLog, 0.6},
                              {"kill -9 late", SIGKILL, Progress::Manifest, 0.75}};
  int interrupted = 0;
  for (const KillPoint& point : points) {
    SCOPED_TRACE(point.name);
    const QString out =
        dir_.filePath(QString::fromLatin1(point.name).replace(QLatin1Char(' '), QLatin1Char('_')));
    QDir().mkpath(out);
    TakeName(out);
    const bool byLog = point.progress == Progress::RunLog;
    const auto grown = [&] { return byLog ? RunLogIn(out + QStringLiteral("-xdg")) : ManifestIn(out); };
    const qint64 bytes =
        static_cast<qint64>(static_cast<double>(byLog ? runLogSize : manifestSize) * point.at);
    if (!SplitInterrupted(out, point.signal, grown, bytes)) continue;
    ++interrupted;
    RecoverOutputs(out);
    const QString manifest = ManifestIn(out);
    const Result resumed = Split({QStringLiteral("--resume"), manifest, QStringLiteral("--json")});
    ExpectEnded(resumed, point.name);
    // The rows name the databases the run went on into, not names never made.
    QStringList outputs;
    for (const QJsonValue& output : resumed.Json().value(QStringLiteral("outputs")).toArray())
      outputs << OutputPath(output);
    for (const QJsonValue& row : resumed.Json().value(QStringLiteral("rows")).toArray()) {
      const QString text = row.toString();
      if (!text.startsWith(QLatin1String("Creating"))) continue;
      EXPECT_TRUE(outputs.contains(text.section(QStringLiteral(": "), 1))) << text.toStdString();
    }
    const Result verify = Split({QStringLiteral("--verify"), manifest});
    EXPECT_EQ(verify.exitCode, 0) << verify.out.toStdString();
    EXPECT_EQ(resumed.Json().value(QStringLiteral("documentsCopied")).toInteger(),
              uninterrupted.Json().value(QStringLiteral("documentsCopied")).toInteger());
    EXPECT_EQ(resumed.Json().value(QStringLiteral("outputs")).toArray().size(),
              uninterrupted.Json().value(QStringLiteral("outputs")).toArray().size());
    EXPECT_TRUE(FiledDocuments(manifest) == expected)
        << "the resumed outputs differ from the uninterrupted run's";
    const Result again = Split({QStringLiteral("--resume"), manifest});
    EXPECT_EQ(again.exitCode, 7) << "a finished run has nothing to resume";
  }
  EXPECT_GE(interrupted, 3) << "the runs ended before most signals came";
}

// A kill between a commit and its records leaves copies in an output that
// the manifest does not list: made here by cutting the manifest of a whole run
// short after its first few document records. The damaged documents the run
// could not copy lie among the rest: they took no place among the copies.
TEST_F(SplitCliTest, CopiesCommittedWithoutTheirRecordsAreTakenAsMadeNotCopiedTwice) {
  const QString out = Out();
  const Result whole =
      Split({QStringLiteral("--mode"), QStringLiteral("folders"), Demo(), out, QStringLiteral("--json")});
  ExpectFinished(whole, "folders");
  const QString manifest = ManifestIn(out);
  const std::set<Filed> expected = FiledDocuments(manifest);
  const QList<QByteArray> lines = ManifestLines(manifest);
  // Records come at commits; keeping the first few leaves the rest of the
  // walk, the damaged documents among it, committed without records.
  qsizetype cut = 0;
  for (int documents = 0; cut < lines.size() && documents <= 5; ++cut) {
    if (lines[cut].contains("\"record\":\"document\"")) ++documents;
  }
  --cut;
  ASSERT_GT(cut, 2) << "the run and output records stay";
  WriteManifestLines(manifest, lines.mid(0, cut));
  ASSERT_LT(FiledDocuments(manifest).size(), expected.size());

  const Result resumed = Split({QStringLiteral("--resume"), manifest, QStringLiteral("--json")});
  ExpectFinished(resumed, "resumed");
  EXPECT_EQ(resumed.Json().value(QStringLiteral("documentsCopied")).toInteger(),
            whole.Json().value(QStringLiteral("documentsCopied")).toInteger());
  const Result verify = Split({QStringLiteral("--verify"), manifest});
  EXPECT_EQ(verify.exitCode, 0) << verify.out.toStdString();
  EXPECT_TRUE(FiledDocuments(manifest) == expected);
}

QStringList DifferenceKinds(const Result& verify) {
  QStringList kinds;
  for (const QJsonValue& difference : verify.Json().value(QStringLiteral("differences")).toArray())
    kinds << difference.toObject().value(QStringLiteral("kind")).toString();
  return kinds;
}

// A kill after the run named its output, before or while the file was made:
// the manifest names it and records nothing in it, and under its name lies
// no file, or one that is not a whole store. The resumed run makes it under
// that name, and no other database is left beside it.
TEST_F(SplitCliTest, AnOutputKilledBeforeItWasWhollyMadeIsMadeAnewUnderItsName) {
  struct Left {
    const char* name;
    qint64 bytesKept;  // -1: no file
  };
  const Left cases[] = {{"no file", -1}, {"an empty file", 0}, {"a file cut short", 8192}};
  for (const Left& left : cases) {
    SCOPED_TRACE(left.name);
    const QString out = dir_.filePath(QString::fromLatin1(left.name).replace(QLatin1Char(' '), QLatin1Char('_')));
    QDir().mkpath(out);
    const Result whole =
        Split({QStringLiteral("--mode"), QStringLiteral("folders"), Demo(), out, QStringLiteral("--json")});
    ExpectFinished(whole, "folders");
    const QString manifest = ManifestIn(out);
    const std::set<Filed> expected = FiledDocuments(manifest);
    const QString output = OutputPath(whole.Json().value(QStringLiteral("outputs")).toArray().first());
    const QList<QByteArray> lines = ManifestLines(manifest);
    ASSERT_TRUE(lines.value(1).contains("\"record\":\"output\"")) << "the output is named before anything else";
    WriteManifestLines(manifest, lines.mid(0, 2));
    if (left.bytesKept < 0) {
      ASSERT_TRUE(QFile::remove(output));
    } else {
      ASSERT_TRUE(QFile::resize(output, left.bytesKept));
    }
    if (left.bytesKept < 0) {
      const Result verify = Split({QStringLiteral("--verify"), manifest, QStringLiteral("--json")});
      EXPECT_FALSE(DifferenceKinds(verify).contains(QStringLiteral("output missing")))
          << "an output named and never made holds nothing: " << verify.out.toStdString();
    }

    const Result resumed = Split({QStringLiteral("--resume"), manifest, QStringLiteral("--json")});
    ExpectFinished(resumed, "resumed");
    const QJsonArray outputs = resumed.Json().value(QStringLiteral("outputs")).toArray();
    ASSERT_EQ(outputs.size(), 1);
    EXPECT_EQ(OutputPath(outputs.first()), output);
    const Result verify = Split({QStringLiteral("--verify"), manifest});
    EXPECT_EQ(verify.exitCode, 0) << verify.out.toStdString();
    EXPECT_TRUE(FiledDocuments(manifest) == expected);
    EXPECT_EQ(QDir(out).entryList({QStringLiteral("*.nsf*")}, QDir::Files).size(), 1)
        << "no database beside the one the manifest names";
  }
}

// A name the run gave up when another run made a file under it first (the
// run went on under the next name): the manifest says so, verify takes the
// file for none of the run's, and a resume neither refuses nor writes into it.
TEST_F(SplitCliTest, ANameAnotherRunTookIsNeitherMissingNorGoneOnInto) {
  const QString out = Out();
  const Result whole =
      Split({QStringLiteral("--mode"), QStringLiteral("folders"), Demo(), out, QStringLiteral("--json")});
  ExpectFinished(whole, "folders");
  const QString manifest = ManifestIn(out);
  const std::set<Filed> expected = FiledDocuments(manifest);
  const QString taken = QDir(out).filePath(QStringLiteral("Taken.nsf"));
  const QJsonObject named{{QStringLiteral("record"), QStringLiteral("output")}, {QStringLiteral("path"), taken}};
  const QJsonObject notMade{{QStringLiteral("record"), QStringLiteral("notMade")},
                            {QStringLiteral("path"), taken},
                            {QStringLiteral("reason"), QStringLiteral("File exists")}};
  QList<QByteArray> lines = ManifestLines(manifest);
  lines.insert(1, QJsonDocument(notMade).toJson(QJsonDocument::Compact));
  lines.insert(1, QJsonDocument(named).toJson(QJsonDocument::Compact));
  WriteManifestLines(manifest, lines);
  const QByteArray another = "another run's database";
  {
    QFile file(taken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(another);
  }
  const Result verify = Split({QStringLiteral("--verify"), manifest});
  EXPECT_EQ(verify.exitCode, 0) << verify.out.toStdString();

  ASSERT_TRUE(lines.last().contains("\"record\":\"end\""));
  lines.removeLast();  // killed just before its end
  WriteManifestLines(manifest, lines);
  const Result resumed = Split({QStringLiteral("--resume"), manifest, QStringLiteral("--json")});
  ExpectFinished(resumed, "resumed");
  EXPECT_EQ(resumed.Json().value(QStringLiteral("outputs")).toArray().size(), 1);
  QFile file(taken);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), another);
  const Result again = Split({QStringLiteral("--verify"), manifest});
  EXPECT_EQ(again.exitCode, 0) << again.out.toStdString();
}

// Whether a child not yet waited for has exited (or is gone).
bool Exited(pid_t pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return true;
  const QByteArray line = stat.readAll();
  const qsizetype state = line.lastIndexOf(')') + 2;  // the name may hold spaces and parentheses
  return state >= 2 && state < line.size() && (line[state] == 'Z' || line[state] == 'X');
}

// A SIGINT or SIGTERM that comes once the manifest's end record says how the
// run ended changes nothing: the report and the exit code say what the
// manifest and the outputs say. The signal is sent as soon as the end record
// is seen, while the tool still reads its outputs back for the report.
TEST_F(SplitCliTest, ASignalAfterTheEndRecordLeavesTheRunsResult) {
  struct Ending {
    const char* name;
    std::function<void()> inChild;
    bool writeFailed;
  };
  const Ending endings[] = {
      {"finished", {}, false},
      // ($Sent) does not fit under the limit: the run ends there, after ($Inbox).
      {"ended by a failed write",
       [] {
         signal(SIGXFSZ, SIG_IGN);
         const rlimit limit{700000, 700000};
         setrlimit(RLIMIT_FSIZE, &limit);
       },
       true},
  };
  const QStringList args{QStringLiteral("--mode"), QStringLiteral("per-folder"), Demo()};
  int landed = 0;
  for (const Ending& ending : endings) {
    SCOPED_TRACE(ending.name);
    const QString whole = dir_.filePath(QStringLiteral("whole-%1").arg(ending.writeFailed));
    QDir().mkpath(whole);
    const Result uninterrupted = Split(args + QStringList{whole, QStringLiteral("--json")}, ending.inChild);
    ASSERT_EQ(!uninterrupted.Json().value(QStringLiteral("writeFailure")).toString().isEmpty(), ending.writeFailed)
        << uninterrupted.out.toStdString();
    for (int attempt = 0, landedHere = 0; attempt < 6 && landedHere < 3; ++attempt) {
      const int signal = attempt % 2 == 0 ? SIGTERM : SIGINT;
      SCOPED_TRACE(attempt);
      const QString out = dir_.filePath(QStringLiteral("late%1-%2").arg(ending.writeFailed).arg(attempt));
      QDir().mkpath(out);
      QProcess process;
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.insert(QStringLiteral("XDG_DATA_HOME"), out + QStringLiteral("-xdg"));
      process.setProcessEnvironment(env);
      if (ending.inChild) process.setChildProcessModifier(ending.inChild);
      process.start(BinPath(QStringLiteral("tessaro-split")), args + QStringList{out, QStringLiteral("--json")});
      ASSERT_TRUE(process.waitForStarted());
      const auto ended = [&] {
        const QString manifest = ManifestIn(out);
        QFile file(manifest);
        return !manifest.isEmpty() && file.open(QIODevice::ReadOnly) &&
               file.readAll().contains("\"record\":\"end\"");
      };
      while (process.state() == QProcess::Running && !ended()) QThread::usleep(200);
      // Signals keep coming until the process is gone: through the report,
      // the closing of the databases and the program's own exit.
      const pid_t pid = static_cast<pid_t>(process.processId());
      if (process.state() == QProcess::Running && ::kill(pid, signal) == 0 && !Exited(pid)) {
        ++landed;
        ++landedHere;
      }
      for (QDeadlineTimer deadline(60000); !Exited(pid) && !deadline.hasExpired(); QThread::usleep(50)) {
        ::kill(pid, signal);
      }
      ASSERT_TRUE(process.waitForFinished(1000)) << "still running a minute after the signals";
      ASSERT_EQ(process.exitStatus(), QProcess::NormalExit);
      const QJsonObject report = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
      EXPECT_EQ(process.exitCode(), uninterrupted.exitCode);
      EXPECT_EQ(report.value(QStringLiteral("exitCode")).toInt(), uninterrupted.exitCode);
      EXPECT_EQ(report.value(QStringLiteral("stopped")), uninterrupted.Json().value(QStringLiteral("stopped")));
    }
  }
  EXPECT_GE(landed, 1) << "every run had exited before its signal came";
}

INSTANTIATE_TEST_SUITE_P(
    EveryMode, SplitResumeTest,
    ::testing::Values(ModeCase{"folders", {QStringLiteral("--mode"), QStringLiteral("folders")}, "many.nsf"},
                      ModeCase{"per_folder",
                               {QStringLiteral("--mode"), QStringLiteral("per-folder"),
                                QStringLiteral("--exclude"), QStringLiteral("Archive")},
                               "demo.nsf"},
                      ModeCase{"date",
                               {QStringLiteral("--mode"), QStringLiteral("date"), QStringLiteral("--range"),
                                QStringLiteral("2020-06-01..2022-12-31")},
                               "many.nsf"},
                      ModeCase{"per_range",
                               {QStringLiteral("--mode"), QStringLiteral("per-range"),
                                QStringLiteral("--range"), QStringLiteral("2020-01-01..2020-12-31"),
                                QStringLiteral("--range"), QStringLiteral("2021-01-01..2022-12-31")},
                               "many.nsf"},
                      // Range 0's database cannot be made: the run goes on with range 1, and a
                      // stop comes in range 1 or 2.
                      ModeCase{"per_range_first_not_made",
                               {QStringLiteral("--mode"), QStringLiteral("per-range"),
                                QStringLiteral("--range"), QStringLiteral("2020-01-01..2020-12-31"),
                                QStringLiteral("--range"), QStringLiteral("2021-01-01..2021-12-31"),
                                QStringLiteral("--range"), QStringLiteral("2022-01-01..2022-12-31")},
                               "many.nsf",
                               "SplitDaterange0"},
                      ModeCase{"sender",
                               {QStringLiteral("--mode"), QStringLiteral("sender"),
                                QStringLiteral("--sender"), QStringLiteral("SENDER")},
                               "many.nsf"},
                      ModeCase{"size",
                               {QStringLiteral("--mode"), QStringLiteral("size"), QStringLiteral("--size"),
                                QStringLiteral("30")},
                               "large.nsf"}),
    [](const ::testing::TestParamInfo<ModeCase>& param) { return std::string(param.param.name); });

}  // namespace
