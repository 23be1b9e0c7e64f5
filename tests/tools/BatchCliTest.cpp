// tessaro-split's batch commands through the built program: the plan and what
// it refuses, one job run by index from each engine's variable, re-runs after
// a crash or a stop, and the batch report over every kind of job.

#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>

#include "SplitCli.h"

namespace {

// Holds the demo mailboxes that the tests of the suite share. The QTemporaryDir member removes the
// folder with its contents when the struct is deleted. Path joins a name to the folder and does
// not create anything.
struct Mailboxes {
  QTemporaryDir dir;
  QString Path(const QString& name) const { return dir.filePath(name); }
};

// A pointer, so that the folder comes into being in SetUpTestSuite and goes in TearDownTestSuite.
// A test that needs one of these mailboxes under another name or in another place copies or links
// it into its own dir_.
Mailboxes* g_mailboxes = nullptr;

// Each test has its own dir_, which holds its job file, its output root and its run-log home, so
// what one test plans or runs is not seen by the next. The usual order is Plan, then Run or Batch,
// then Report or a look at the files a job left.
class BatchCliTest : public ::testing::Test {
 protected:
  // Small demo mailboxes: a.nsf, b.nsf, and mail.nsf in the folders alice and bob.
  static void SetUpTestSuite() {
    g_mailboxes = new Mailboxes;
    // Both folders are made ahead of the demo runs, which are handed paths inside them.
    QDir(g_mailboxes->dir.path()).mkpath(QStringLiteral("alice"));
    QDir(g_mailboxes->dir.path()).mkpath(QStringLiteral("bob"));
    // Counts up once per mailbox: a.nsf is asked for with seed 1, bob/mail.nsf with seed 4.
    int seed = 1;
    for (const char* name : {"a.nsf", "b.nsf", "alice/mail.nsf", "bob/mail.nsf"}) {
      const Result made =
          RunProgram(BinPath(QStringLiteral("tessaro-store")),
                     {QStringLiteral("demo"), g_mailboxes->Path(QLatin1String(name)),
                      QStringLiteral("--mails"), QStringLiteral("50"), QStringLiteral("--seed"),
                      QString::number(seed++), QStringLiteral("--target-mb"), QStringLiteral("1")},
                     g_mailboxes->dir.path());
      // A failed assertion leaves this function at once, so the mailboxes after the failing one
      // are not made.
      ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    }
  }
  static void TearDownTestSuite() { delete g_mailboxes; }

  // Mailbox points into the folder shared by the suite, Path below into the folder of the running
  // test. Mixing them up would let one test change the input of another.
  static QString Mailbox(const QString& name) { return g_mailboxes->Path(name); }
  QString Path(const QString& name) const { return dir_.filePath(name); }
  QString Jobs() const { return Path(QStringLiteral("jobs.jsonl")); }
  // Without a job this is the output root. With one the text is simply appended, so it reaches
  // files too: Out("b/tessaro-job.json") is the report of job b.
  QString Out(const QString& job = QString()) const {
    return job.isEmpty() ? Path(QStringLiteral("out")) : Path(QStringLiteral("out/") + job);
  }

  // Runs tessaro-split to its end and gathers its exit code and both streams. The environment is
  // the test's own, except that the two index variables are taken out, the run-log home is moved
  // into dir_, and `extra` is laid on top.
  Result Batch(const QStringList& args, const QProcessEnvironment& extra = {}) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // If the tests themselves run as an array job, these variables are set in their environment,
    // and a run without --index would pick up that foreign index.
    env.remove(QStringLiteral("JOB_COMPLETION_INDEX"));
    env.remove(QStringLiteral("SLURM_ARRAY_TASK_ID"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), Path(QStringLiteral("xdg")));
    // Comes after the removals, so that a test can set an index variable of its own and have it
    // reach the program.
    for (const QString& key : extra.keys()) env.insert(key, extra.value(key));
    process.setProcessEnvironment(env);
    process.start(BinPath(QStringLiteral("tessaro-split")), args);
    process.waitForFinished(60000);
    // A run ended by a signal has no exit code of its own. It is given -1, which no expected code
    // in these tests equals.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
  }

  // Plans with the job file and output root the other helpers use, and with two date ranges that
  // meet without overlapping. The `extra` options stand before the sources, which come last.
  Result Plan(const QStringList& sources, const QStringList& extra = {}) {
    return Batch(QStringList{QStringLiteral("--batch-plan"), Jobs(), QStringLiteral("--output-root"), Out(),
                             QStringLiteral("--mode"), QStringLiteral("per-range"), QStringLiteral("--range"),
                             QStringLiteral("2019-01-01..2022-12-31"), QStringLiteral("--range"),
                             QStringLiteral("2023-01-01..2026-12-31")} +
                 extra + sources);
  }
  // Batch has removed both index variables, so --index is what picks the job here.
  Result Run(int index) {
    return Batch({QStringLiteral("--batch-run"), Jobs(), QStringLiteral("--index"), QString::number(index)});
  }
  // The JSON is returned whatever the exit code, since a report on failed or missing jobs ends
  // with a non-zero code and is still to be read. Either pointer may be null.
  QJsonObject Report(bool* exitOk = nullptr, int* exitCode = nullptr) {
    const Result report = Batch({QStringLiteral("--batch-report"), Jobs(), QStringLiteral("--json")});
    if (exitCode) *exitCode = report.exitCode;
    if (exitOk) *exitOk = report.exitCode == 0;
    return report.Json();
  }

  // Reads one JSON object per line, so the position in the result is the position in the job file.
  // A missing file gives an empty vector. A line that does not parse gives an empty object and
  // keeps its place, so the later positions still hold.
  std::vector<QJsonObject> JobLines() const {
    QFile file(Jobs());
    std::vector<QJsonObject> lines;
    if (!file.open(QIODevice::ReadOnly)) return lines;
    while (!file.atEnd()) lines.push_back(QJsonDocument::fromJson(file.readLine()).object());
    return lines;
  }
  // A file that is missing or is not a JSON object gives an empty object. Its values then read as
  // defaults, so the caller's comparisons fail with a message rather than a crash.
  static QJsonObject ReadJson(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
  }
  // Opening for writing cuts the file to nothing first, so an earlier report is replaced whole. A
  // failed open leaves this helper, not the test that called it.
  static void WriteJson(const QString& path, const QJsonObject& object) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(object).toJson());
  }

  QTemporaryDir dir_;
};

// Three kinds of source give one job each, in the order list file first, then the arguments as
// given.
TEST_F(BatchCliTest, PlanWritesOneJobPerMailboxAndNamesSameNamedMailboxesApart) {
  // A folder search, an argument and a list file; the search passes over the
  // output root even when it lies inside the searched folder.
  QDir(dir_.path()).mkpath(QStringLiteral("tree/out/earlier"));
  // This copy lies below the output root tree/out. If the folder search went in there, the plan
  // would have four jobs and the size check below would fail.
  ASSERT_TRUE(
      QFile::copy(Mailbox(QStringLiteral("a.nsf")), Path(QStringLiteral("tree/out/earlier/old.nsf"))));
  // The suffix is in capitals, so the folder search has to match it without regard to case.
  ASSERT_TRUE(QFile::copy(Mailbox(QStringLiteral("b.nsf")), Path(QStringLiteral("tree/b.NSF"))));
  QFile list(Path(QStringLiteral("list.txt")));
  ASSERT_TRUE(list.open(QIODevice::WriteOnly));
  // The list holds a comment line, one path and an empty line. Taken as sources, the first and
  // last would give more jobs or a refusal.
  list.write(("# users\n" + Mailbox(QStringLiteral("alice/mail.nsf")) + "\n\n").toUtf8());
  list.close();
  // Goes through Batch because Plan fixes the mode, the ranges and the output root, and this test
  // needs others.
  const Result plan = Batch({QStringLiteral("--batch-plan"), Jobs(), QStringLiteral("--output-root"),
                             Path(QStringLiteral("tree/out")), QStringLiteral("--sources-from"),
                             list.fileName(), QStringLiteral("--mode"), QStringLiteral("size"),
                             QStringLiteral("--size"), QStringLiteral("40"), QStringLiteral("--force"),
                             Path(QStringLiteral("tree")), Mailbox(QStringLiteral("bob/mail.nsf"))});
  ASSERT_EQ(plan.exitCode, 0) << plan.err.toStdString();

  const std::vector<QJsonObject> jobs = JobLines();
  // Must stop the test on failure, as the loop below reads the entries 0 to 2 without a check.
  ASSERT_EQ(jobs.size(), 3u);
  // The plan writes its output paths with symbolic links resolved, so the expected root is
  // resolved the same way. canonicalPath gives an empty string for a path that does not exist;
  // here mkpath has made the folder already.
  const QString root = QDir(Path(QStringLiteral("tree/out"))).canonicalPath();
  // Both mail.nsf would give the name mail and so the same output folder, hence each takes its
  // parent folder's name in front. The name b is met once and stays as it is.
  const struct {
    QString name, source;
  } expected[] = {{QStringLiteral("alice-mail"), Mailbox(QStringLiteral("alice/mail.nsf"))},
                  {QStringLiteral("b"), Path(QStringLiteral("tree/b.NSF"))},
                  {QStringLiteral("bob-mail"), Mailbox(QStringLiteral("bob/mail.nsf"))}};
  for (int i = 0; i < 3; ++i) {
    const QJsonObject& job = jobs[static_cast<std::size_t>(i)];
    const QString output = root + QLatin1Char('/') + expected[i].name;
    // The default of -1 makes a missing index fail for job 0 as well, where a default of 0 would
    // pass.
    EXPECT_EQ(job.value(QStringLiteral("index")).toInt(-1), i);
    EXPECT_EQ(job.value(QStringLiteral("name")).toString(), expected[i].name);
    EXPECT_EQ(job.value(QStringLiteral("source")).toString(), expected[i].source);
    EXPECT_EQ(job.value(QStringLiteral("output")).toString(), output);
    // Compares the whole list, order included. The split options are handed on, --json is added,
    // and the source and output stand last. The options that only concern the plan, such as
    // --sources-from, must not appear.
    EXPECT_EQ(job.value(QStringLiteral("arguments")).toVariant().toStringList(),
              (QStringList{QStringLiteral("--mode"), QStringLiteral("size"), QStringLiteral("--size"),
                           QStringLiteral("40"), QStringLiteral("--force"), QStringLiteral("--json"),
                           expected[i].source, output}));
  }
  EXPECT_TRUE(plan.err.contains("another mailbox has the name 'mail'")) << plan.err.toStdString();
}

// Each case is a plan that must be refused with its exit code and its message, and without leaving
// a job file behind.
TEST_F(BatchCliTest, PlanRefusesTheSameMailboxTwiceAndOutputsThatMeet) {
  const QString a = Mailbox(QStringLiteral("a.nsf"));
  ASSERT_TRUE(QFile::link(a, Path(QStringLiteral("link.nsf"))));
  // QFile::link makes symbolic links on Unix, so the hard link needs the system call. A hard link
  // has no target to resolve: both names have equal standing, so comparing resolved paths cannot
  // show that they are one file.
  ASSERT_EQ(::link(QFile::encodeName(a).constData(),
                   QFile::encodeName(Path(QStringLiteral("hard.nsf"))).constData()),
            0);
  QDir(dir_.path()).mkpath(QStringLiteral("cases"));
  // These two copies need a file system that tells upper from lower case. On one that does not,
  // the second copy fails, because QFile::copy does not overwrite.
  ASSERT_TRUE(QFile::copy(a, Path(QStringLiteral("cases/Mail.nsf"))));
  ASSERT_TRUE(QFile::copy(a, Path(QStringLiteral("cases/mail.nsf"))));
  ASSERT_TRUE(QFile::copy(a, Path(QStringLiteral(".partial.nsf"))));
  // An empty file is enough: the refusal is about the path being taken, not about what the file
  // holds.
  QFile(Path(QStringLiteral("taken.jsonl"))).open(QIODevice::WriteOnly);
  QDir(dir_.path()).mkpath(QStringLiteral("out"));
  ASSERT_TRUE(QFile::copy(a, Path(QStringLiteral("out/in.nsf"))));

  // In the shown cases 7 stands for a plan that is refused, 3 for a source that is missing and 2
  // for wrong options. `args` is either a list of sources or a whole command line.
  const struct {
    const char* name;
    QStringList args;
    int exitCode;
    const char* said;
  } cases[] = {
      {"given twice", {a, a}, 7, "are the same mailbox"},
      {"through a symbolic link", {a, Path(QStringLiteral("link.nsf"))}, 7, "are the same mailbox"},
      {"through a hard link", {a, Path(QStringLiteral("hard.nsf"))}, 7, "are the same mailbox"},
      {"names that differ only in case", {Path(QStringLiteral("cases"))}, 7, "would all be named"},
      {"the set-aside folder's name",
       {Path(QStringLiteral(".partial.nsf"))},
       7,
       "kept for set-aside outputs"},
      {"a missing source", {a, Path(QStringLiteral("gone.nsf"))}, 3, "does not exist"},
      {"a source below the output root",
       {Path(QStringLiteral("out/in.nsf"))},
       7,
       "lies below the output root"},
      {"no mode",
       {QStringLiteral("--batch-plan"), Jobs(), QStringLiteral("--output-root"), Out(), a},
       2,
       "--mode"},
      {"a job file that exists",
       {QStringLiteral("--batch-plan"), Path(QStringLiteral("taken.jsonl")), QStringLiteral("--output-root"),
        Out(), QStringLiteral("--mode"), QStringLiteral("folders"), a},
       7,
       "never replaces"},
      {"an option of another command",
       {QStringLiteral("--batch-plan"), Jobs(), QStringLiteral("--output-root"), Out(),
        QStringLiteral("--index"), QStringLiteral("1"), QStringLiteral("--mode"), QStringLiteral("folders"),
        a},
       2,
       "does not go with"},
  };
  for (const auto& c : cases) {
    // A first argument starting with --batch marks a whole command line, which goes to Batch as it
    // is. Anything else is a list of sources, which Plan completes with mode, ranges and paths.
    const bool whole = c.args.first().startsWith(QLatin1String("--batch"));
    const Result plan = whole ? Batch(c.args) : Plan(c.args);
    EXPECT_EQ(plan.exitCode, c.exitCode) << c.name << ": " << plan.err.toStdString();
    EXPECT_TRUE(plan.err.contains(c.said)) << c.name << ": " << plan.err.toStdString();
    // The file jobs.jsonl is looked for even in the case that names taken.jsonl, where it is
    // absent in any event.
    EXPECT_FALSE(QFile::exists(Jobs())) << c.name;
    // If a case wrongly wrote a job file, it is cleared here, so that the cases after it are not
    // refused for that reason instead of their own.
    QFile::remove(Jobs());
  }
}

// Five runs share one job file, and after each of them the reports on disk show which jobs have
// run so far.
TEST_F(BatchCliTest, RunTakesItsIndexFromTheEngineAndRunsThatJobAlone) {
  ASSERT_EQ(Plan({Mailbox(QStringLiteral("a.nsf")), Mailbox(QStringLiteral("b.nsf")),
                  Mailbox(QStringLiteral("alice/mail.nsf"))})
                .exitCode,
            0);
  // Names by job index. With only one mail.nsf in this plan, the name mail needs no folder in
  // front.
  const QStringList names{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("mail")};
  const struct {
    const char* variable;
    const char* value;
    int ran;  // -1: refused with exit code 2
  } cases[] = {
      {"JOB_COMPLETION_INDEX", "2", 2},  {"SLURM_ARRAY_TASK_ID", "1", 1},
      {"JOB_COMPLETION_INDEX", "3", -1},  // past the last job
      {"SLURM_ARRAY_TASK_ID", "x", -1},  {"NO_ENGINE", "0", -1},
  };
  // Grows over the cases: mail after the first, b and mail after the second, and unchanged by the
  // three refused ones. Job a is never run; NO_ENGINE=0 must not fall back to index 0, and a
  // report for a would show it.
  std::set<QString> ran;
  for (const auto& c : cases) {
    QProcessEnvironment env;
    env.insert(QLatin1String(c.variable), QLatin1String(c.value));
    // No --index is given, so the environment has to supply it.
    const Result run = Batch({QStringLiteral("--batch-run"), Jobs()}, env);
    if (c.ran >= 0) {
      ran.insert(names[c.ran]);
      EXPECT_EQ(run.exitCode, 9) << c.variable << ": "
                                 << run.err.toStdString();  // demo mailboxes hold damage
    } else {
      EXPECT_EQ(run.exitCode, 2) << c.variable << "=" << c.value;
    }
    // Looks at all three jobs after each case, so it catches a refused run that started something
    // as well as a run that started more than its own job.
    for (const QString& name : names) {
      EXPECT_EQ(QFile::exists(Out(name) + QStringLiteral("/tessaro-job.json")), ran.count(name) == 1)
          << c.variable << "=" << c.value << ": " << name.toStdString();
    }
  }

  // Job b was picked through the Slurm variable. The report it left is looked at in detail.
  const QJsonObject report = ReadJson(Out(QStringLiteral("b/tessaro-job.json")));
  EXPECT_EQ(report.value(QStringLiteral("exitCode")).toInt(), 9);
  EXPECT_EQ(report.value(QStringLiteral("status")).toString(), QStringLiteral("finished with losses"));
  EXPECT_EQ(report.value(QStringLiteral("bytesIn")).toInteger(),
            QFileInfo(Mailbox(QStringLiteral("b.nsf"))).size());
  // The damaged documents are read but not copied, so fewer come out than went in. The next check
  // makes sure that the difference is not simply everything.
  EXPECT_GT(report.value(QStringLiteral("documentsIn")).toInteger(),
            report.value(QStringLiteral("documentsOut")).toInteger());
  EXPECT_GT(report.value(QStringLiteral("documentsOut")).toInteger(), 0);
  EXPECT_GT(report.value(QStringLiteral("bytesOut")).toInteger(), 0);
  // The split's own report is kept whole under "run", and its exit code must agree with the one
  // the job report gives.
  EXPECT_EQ(report.value(QStringLiteral("run")).toObject().value(QStringLiteral("exitCode")).toInt(), 9);
  EXPECT_TRUE(
      report.value(QStringLiteral("reason")).toString().contains(QStringLiteral("could not be opened")));
  // The run log lies with the job, not in the home of whoever ran it.
  EXPECT_TRUE(report.value(QStringLiteral("run"))
                  .toObject()
                  .value(QStringLiteral("log"))
                  .toString()
                  .startsWith(Out(QStringLiteral("b"))));
}

// Job a is finished and must be left alone. Job b is twice put into an unfinished state by hand
// and must be built anew.
TEST_F(BatchCliTest, ReRunPassesOverFinishedJobsAndSetsUnfinishedOutputsAside) {
  ASSERT_EQ(Plan({Mailbox(QStringLiteral("a.nsf")), Mailbox(QStringLiteral("b.nsf"))}).exitCode, 0);
  ASSERT_EQ(Run(0).exitCode, 9);
  // The report's bytes before the second run. They are compared whole below, so a re-run that
  // wrote the report again with any difference would show.
  const QByteArray finished = [&] {
    QFile file(Out(QStringLiteral("a/tessaro-job.json")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }();
  const Result again = Run(0);
  // A job that is passed over gives back the code it finished with, here 9, so the engine sees the
  // same result as the first time.
  EXPECT_EQ(again.exitCode, 9);
  EXPECT_TRUE(again.err.contains("passed over")) << again.err.toStdString();
  QFile report(Out(QStringLiteral("a/tessaro-job.json")));
  ASSERT_TRUE(report.open(QIODevice::ReadOnly));
  EXPECT_EQ(report.readAll(), finished);

  // A run killed halfway left a database and no report; one that was stopped
  // left a report that says so. Neither is built on nor overwritten.
  for (const bool withStoppedReport : {false, true}) {
    // Made in both rounds, because the end of the loop removes the folder.
    QDir(dir_.path()).mkpath(QStringLiteral("out/b"));
    QFile half(Out(QStringLiteral("b/SplitDaterange0.nsf")));
    ASSERT_TRUE(half.open(QIODevice::WriteOnly));
    half.write("half a database");
    half.close();
    if (withStoppedReport) {
      // The finished report of a is turned into one for b. The job entry has to be that of job 1,
      // since a report with another job's entry is not taken as this job's. 143 is 128 plus 15,
      // the number of SIGTERM.
      QJsonObject stopped = ReadJson(Out(QStringLiteral("a/tessaro-job.json")));
      stopped.insert(QStringLiteral("job"), JobLines()[1]);
      stopped.insert(QStringLiteral("exitCode"), 143);
      WriteJson(Out(QStringLiteral("b/tessaro-job.json")), stopped);
    }
    const Result run = Run(1);
    EXPECT_EQ(run.exitCode, 9) << run.err.toStdString();
    const QString setAside =
        ReadJson(Out(QStringLiteral("b/tessaro-job.json"))).value(QStringLiteral("setAside")).toString();
    // The old output is moved below .partial in the output root, under the job's name, a dot and a
    // suffix left open here. This is why a mailbox that would itself be named .partial is refused
    // by the plan.
    EXPECT_TRUE(setAside.startsWith(Out(QStringLiteral(".partial/b.")))) << setAside.toStdString();
    QFile kept(setAside + QStringLiteral("/SplitDaterange0.nsf"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << withStoppedReport;
    EXPECT_EQ(kept.readAll(), QByteArray("half a database"));
    // The databases of the new run carry a time stamp in their names, so this exact name can only
    // be the old file left in place.
    EXPECT_FALSE(QFile::exists(Out(QStringLiteral("b/SplitDaterange0.nsf"))));
    // The second round starts without the databases and the report of the first.
    QDir(Out(QStringLiteral("b"))).removeRecursively();
  }
}

// The signal goes to the batch process, and both the exit code and the job report must tell of it.
TEST_F(BatchCliTest, StopReachesTheSplitAndItsReportSaysSo) {
  const QString big = Path(QStringLiteral("big.nsf"));
  ASSERT_EQ(RunProgram(BinPath(QStringLiteral("tessaro-store")),
                       {QStringLiteral("demo"), big, QStringLiteral("--mails"), QStringLiteral("2000"),
                        QStringLiteral("--target-mb"), QStringLiteral("40")},
                       dir_.path())
                .exitCode,
            0);
  ASSERT_EQ(Plan({big}).exitCode, 0);
  // Started by hand, because Batch waits for the end and this run has to be signalled while it is
  // on.
  QProcess run;
  run.start(BinPath(QStringLiteral("tessaro-split")),
            {QStringLiteral("--batch-run"), Jobs(), QStringLiteral("--index"), QStringLiteral("0")});
  // processId is 0 until the process has started, and kill with 0 would signal the test's own
  // process group. The poll below then waits for a first database at most 2000 times 2 ms, about
  // four seconds.
  ASSERT_TRUE(run.waitForStarted());
  // Stopped once the split has begun its first database.
  for (int i = 0; i < 2000 && QDir(Out(QStringLiteral("big"))).entryList({QStringLiteral("*.nsf")}).isEmpty();
       ++i)
    QThread::msleep(2);
  ::kill(static_cast<pid_t>(run.processId()), SIGTERM);
  ASSERT_TRUE(run.waitForFinished(30000));
  // 128 plus 15 for SIGTERM, given as an ordinary exit code: the program ends by itself after
  // writing its report.
  EXPECT_EQ(run.exitCode(), 143) << run.readAllStandardError().toStdString();
  const QJsonObject report = ReadJson(Out(QStringLiteral("big/tessaro-job.json")));
  EXPECT_EQ(report.value(QStringLiteral("status")).toString(), QStringLiteral("failed"));
  EXPECT_TRUE(report.value(QStringLiteral("reason")).toString().contains(QStringLiteral("SIGTERM")));
}

// One real report is taken as the pattern, and the reports of the other jobs are made from it, so
// each mix of outcomes can be set up without running four splits.
TEST_F(BatchCliTest, ReportCountsEveryKindOfJobAndExitsZeroOnlyWhenAllAreDone) {
  ASSERT_EQ(Plan({Mailbox(QStringLiteral("a.nsf")), Mailbox(QStringLiteral("b.nsf")),
                  Mailbox(QStringLiteral("alice/mail.nsf")), Mailbox(QStringLiteral("bob/mail.nsf"))})
                .exitCode,
            0);
  ASSERT_EQ(Run(0).exitCode, 9);
  const QJsonObject finished = ReadJson(Out(QStringLiteral("a/tessaro-job.json")));
  const std::vector<QJsonObject> jobs = JobLines();
  // Reports as the jobs would leave them, one exit code each; the split's
  // report may carry fields of a later version, such as its manifest.
  const auto leave = [&](std::size_t index, int exitCode, const QJsonValue& manifest = {}) {
    // Every report made here carries the document counts of job a, which lets the totals below be
    // worked out by multiplying.
    QJsonObject report = finished;
    // The report must hold the very job it lies with, or it counts as another plan's.
    report.insert(QStringLiteral("job"), jobs[index]);
    report.insert(QStringLiteral("exitCode"), exitCode);
    // toObject gives a copy, so the changed object has to be put back into the report below.
    QJsonObject run = report.value(QStringLiteral("run")).toObject();
    if (!manifest.isUndefined()) run.insert(QStringLiteral("manifest"), manifest);
    report.insert(QStringLiteral("run"), run);
    // The jobs after the first were never run, so their output folders may not exist yet.
    QDir().mkpath(jobs[index].value(QStringLiteral("output")).toString());
    WriteJson(jobs[index].value(QStringLiteral("output")).toString() + QStringLiteral("/tessaro-job.json"),
              report);
  };
  // 0 needs every job done, 9 means losses but nothing worse, and 1 means that a job failed or was
  // not run. The third row holds both a 9 and an 11, and the failure wins.
  const struct {
    const char* name;
    std::vector<int> exitCodes;  // per job; -1: no report
    int reportExitCode;
  } cases[] = {
      {"every job done", {0, 0, 0, 0}, 0},
      {"one with losses", {0, 9, 0, 0}, 9},
      {"one failed", {0, 9, 11, 0}, 1},
      {"one not run", {0, 0, -1, 0}, 1},
  };
  for (const auto& c : cases) {
    for (std::size_t i = 0; i < jobs.size(); ++i) {
      // Clears what the case before left. For -1 nothing is written afterwards, so the job stands
      // as not run.
      QFile::remove(jobs[i].value(QStringLiteral("output")).toString() + QStringLiteral("/tessaro-job.json"));
      if (c.exitCodes[i] >= 0)
        leave(i, c.exitCodes[i], i == 0 ? QJsonValue(QStringLiteral("/m/run.manifest")) : QJsonValue());
    }
    int exitCode = -1;
    const QJsonObject report = Report(nullptr, &exitCode);
    EXPECT_EQ(exitCode, c.reportExitCode) << c.name;
    EXPECT_EQ(report.value(QStringLiteral("exitCode")).toInt(), c.reportExitCode) << c.name;
    const QJsonObject totals = report.value(QStringLiteral("totals")).toObject();
    // Counts the jobs with a given code: for {0, 9, 11, 0} count(0) is 2 and count(9) and
    // count(11) are 1 each.
    const auto count = [&](int code) {
      return static_cast<int>(std::count(c.exitCodes.begin(), c.exitCodes.end(), code));
    };
    EXPECT_EQ(totals.value(QStringLiteral("done")).toInt(), count(0)) << c.name;
    EXPECT_EQ(totals.value(QStringLiteral("finishedWithLosses")).toInt(), count(9)) << c.name;
    EXPECT_EQ(totals.value(QStringLiteral("failed")).toInt(), count(11)) << c.name;
    EXPECT_EQ(totals.value(QStringLiteral("notRun")).toInt(), count(-1)) << c.name;
    // Each report that is present adds the same number, a failed one included. With {0, 0, -1, 0}
    // the total is three times that of job a.
    EXPECT_EQ(totals.value(QStringLiteral("documentsIn")).toInteger(),
              (4 - count(-1)) * finished.value(QStringLiteral("documentsIn")).toInteger())
        << c.name;
    const QJsonObject first = report.value(QStringLiteral("jobs")).toArray().first().toObject();
    EXPECT_EQ(first.value(QStringLiteral("manifest")).toString(), QStringLiteral("/m/run.manifest"))
        << c.name;
  }

  // In the table: the failed job's exit code and reason, and a report that
  // belongs to another plan's job counts as not run.
  leave(1, 11);
  // Job 0 still has its report from the last case, with code 0 and the manifest. With job 1
  // failed, job 2 about to be spoiled and job 3 with losses, there is one job of each kind.
  leave(2, 0);
  leave(3, 9);
  QJsonObject other = ReadJson(Out(QStringLiteral("alice-mail/tessaro-job.json")));
  // The file stays in the folder of alice-mail, but its job entry is now that of a, so it no
  // longer matches the line of the plan.
  other.insert(QStringLiteral("job"), jobs[0]);
  WriteJson(Out(QStringLiteral("alice-mail/tessaro-job.json")), other);
  const Result text = Batch({QStringLiteral("--batch-report"), Jobs()});
  EXPECT_EQ(text.exitCode, 1);
  // Any number of spaces may stand between the columns, so their widths can change without
  // breaking the test.
  EXPECT_TRUE(QString::fromUtf8(text.out).contains(QRegularExpression(QStringLiteral("\\bb +failed +11\\b"))))
      << text.out.toStdString();
  EXPECT_TRUE(text.out.contains("reason: ")) << text.out.toStdString();
  EXPECT_TRUE(text.out.contains("manifest: /m/run.manifest")) << text.out.toStdString();
  EXPECT_TRUE(text.out.contains("the report of another plan's job")) << text.out.toStdString();
  EXPECT_TRUE(text.out.contains("Jobs: 4: 1 done, 1 finished with losses, 1 failed, 1 not run"))
      << text.out.toStdString();
}

}  // namespace
