// tessaro-split end to end: the built program on a generated demo mailbox.

#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "SplitCli.h"

namespace {

// Starts the split program as a separate process and judges it from outside, by its exit code, its
// standard error, its JSON report and the databases it leaves behind. Each test hands an argument
// list to the fixture and reads the result, parsing the output as JSON where --json was given.
// Tests of copying then open the outputs named in the report and compare the document IDs in them
// with those of the source. Tests of refusals expect a certain exit code together with a message
// that names the cause.
TEST_F(SplitCliTest, InfoShowsTheScanOfTheMailbox) {
  const Result info = Split({QStringLiteral("--info"), Demo(), QStringLiteral("--json")});
  ASSERT_EQ(info.exitCode, 0) << info.err.toStdString();
  const QJsonObject json = info.Json();
  // The reported size is that of the file on disk in bytes, not a sum over the mails.
  EXPECT_EQ(json.value(QStringLiteral("size")).toInteger(), QFile(Demo()).size());
  EXPECT_GT(json.value(QStringLiteral("totalMails")).toInteger(), 0);
  const QJsonArray folders = json.value(QStringLiteral("folders")).toArray();
  ASSERT_FALSE(folders.isEmpty());
  EXPECT_EQ(folders.last().toObject().value(QStringLiteral("name")).toString(), QStringLiteral("($All)"));
}

TEST_F(SplitCliTest, FoldersModeCopiesEveryReadableMailOnceAndLeavesTheSourceAlone) {
  // The whole source is read before the runs and again after them, so that a single changed byte
  // shows up at the end.
  QFile source(Demo());
  ASSERT_TRUE(source.open(QIODevice::ReadOnly));
  const QByteArray before = source.readAll();
  source.close();

  const Result run =
      Split({QStringLiteral("--mode"), QStringLiteral("folders"), Demo(), Out(), QStringLiteral("--json")});
  ASSERT_EQ(run.exitCode, 9) << "the damaged documents are not saved: " << run.err.toStdString()
                             << run.out.toStdString();
  const QJsonObject report = run.Json();
  const QJsonArray outputs = report.value(QStringLiteral("outputs")).toArray();
  // Fatal, because outputs[0] is read below and must exist.
  ASSERT_EQ(outputs.size(), 1);
  // ($All) lists every document, so every one that is not damaged arrives, once.
  const std::set<QString> copied = Unids(OutputPath(outputs[0]));
  EXPECT_EQ(copied, Unids(Demo(), QString(), true));
  // A set hides repeats, so the counts are compared too: ten documents with one copied twice would
  // still give a set of ten, but a count of eleven.
  EXPECT_EQ(report.value(QStringLiteral("documentsCopied")).toInteger(), static_cast<qint64>(copied.size()));
  EXPECT_EQ(outputs[0].toObject().value(QStringLiteral("documents")).toInteger(),
            static_cast<qint64>(copied.size()));
  EXPECT_GT(Count(report, "warnings"), 0);
  EXPECT_GT(Count(report, "errors"), 0);
  EXPECT_TRUE(QFile::exists(report.value(QStringLiteral("log")).toString()));

  // The text report says how the run ended once, then what it made.
  const QString text =
      QString::fromUtf8(Split({QStringLiteral("--mode"), QStringLiteral("folders"), Demo(), Out()}).out);
  // Counted rather than searched for, since a sentence printed twice would pass a plain
  // contains().
  EXPECT_EQ(text.count(QStringLiteral("has been done, but")), 1) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Result: finished, but not everything was saved (exit code 9)")));

  ASSERT_TRUE(source.open(QIODevice::ReadOnly));
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print both complete mailboxes on failure.
  EXPECT_TRUE(source.readAll() == before) << "the source must stay byte-identical";
}

TEST_F(SplitCliTest, PerFolderMakesOneDatabasePerTakenFolder) {
  // Ticking Projects takes its subfolders along, and --exclude then removes one of them again.
  const Result run =
      Split({QStringLiteral("--mode"), QStringLiteral("per-folder"), Demo(), Out(),
             QStringLiteral("--folder"), QStringLiteral("Projects"), QStringLiteral("--exclude"),
             QStringLiteral("Projects\\Beta"), QStringLiteral("--json")});
  ExpectFinished(run, "per-folder");
  QStringList names;
  for (const QJsonValue& output : run.Json().value(QStringLiteral("outputs")).toArray()) {
    names.append(QFileInfo(OutputPath(output)).fileName());
  }
  // Projects (now partly checked), Alpha and its Specs; not the excluded Beta.
  ASSERT_EQ(names.size(), 3) << names.join(' ').toStdString();
  // The 1 right after the folder name keeps the prefixes apart: Database_Projects1 does not match
  // Database_Projects_Alpha1, nor does Database_Projects_Alpha1 match
  // Database_Projects_Alpha_Specs1. Each prefix must therefore find exactly one name.
  for (const char* prefix : {"Database_Projects1", "Database_Projects_Alpha1", "Database_Projects_Alpha_Specs1"}) {
    EXPECT_EQ(names.filter(QRegularExpression(QStringLiteral("^") + QLatin1String(prefix))).size(), 1) << prefix;
  }
}

TEST_F(SplitCliTest, EveryModeRunsOnTheDemoMailbox) {
  const Result senders = Split({QStringLiteral("--list-senders"), Demo(), QStringLiteral("--json")});
  ASSERT_EQ(senders.exitCode, 0);
  const QJsonArray list = senders.Json().value(QStringLiteral("senders")).toArray();
  ASSERT_FALSE(list.isEmpty());
  const QList<QStringList> runs = {
      {QStringLiteral("--mode"), QStringLiteral("date"), QStringLiteral("--range"),
       QStringLiteral("2019-01-01..2030-12-31")},
      {QStringLiteral("--mode"), QStringLiteral("per-range"), QStringLiteral("--range"),
       QStringLiteral("2020-01-01..2020-12-31"), QStringLiteral("--range"),
       QStringLiteral("2021-01-01..2021-12-31")},
      {QStringLiteral("--mode"), QStringLiteral("sender"), QStringLiteral("--sender"), list[0].toString()},
      {QStringLiteral("--mode"), QStringLiteral("size"), QStringLiteral("--size"), QStringLiteral("0"),
       QStringLiteral("--unit"), QStringLiteral("GB")},
  };
  // Runs parallel to `runs`, so a mode added there needs its number here at the same index. Two
  // ranges give two databases; -1 marks a run that must be refused.
  const int expectedOutputs[] = {1, 2, 1, -1};
  for (qsizetype i = 0; i < runs.size(); ++i) {
    // A new directory for each run keeps the databases of one mode away from the next.
    QTemporaryDir out;
    const Result run = Split(QStringList(runs[i]) << Demo() << out.path() << QStringLiteral("--json"));
    const std::string name = runs[i].join(' ').toStdString();
    if (expectedOutputs[i] < 0) {
      EXPECT_EQ(run.exitCode, 7) << name << ": a split size of 0 is refused";
      continue;
    }
    ExpectFinished(run, name);
    EXPECT_EQ(run.Json().value(QStringLiteral("outputs")).toArray().size(), expectedOutputs[i]) << name;
  }
}

TEST_F(SplitCliTest, ARangeOfOneDateCoversThatWholeDay) {
  // The expected documents come from the store program, so the date filter under test does not
  // supply its own answer.
  const Result docs = RunProgram(BinPath(QStringLiteral("tessaro-store")),
                                 {QStringLiteral("docs"), Demo(), QStringLiteral("--json")}, dir_.path());
  const QJsonArray list =
      QJsonDocument::fromJson(docs.out).object().value(QStringLiteral("documents")).toArray();
  ASSERT_FALSE(list.isEmpty());
  // The first ten characters are the date in the form --range takes, such as 2021-03-04.
  const QString day = list[0].toObject().value(QStringLiteral("created")).toString().left(10);
  std::set<QString> ofThatDay;
  for (const QJsonValue& doc : list) {
    const QJsonObject object = doc.toObject();
    // Damaged documents are left out because the split does not save them.
    if (object.value(QStringLiteral("created")).toString().startsWith(day) &&
        object.value(QStringLiteral("damaged")).toString() == QLatin1String("none"))
      ofThatDay.insert(object.value(QStringLiteral("unid")).toString());
  }
  // If the first document were damaged and alone on its day, the comparison below would have
  // nothing to look for.
  ASSERT_FALSE(ofThatDay.empty());

  // With the same date at both ends, an end read as midnight would lose what was created later
  // that day.
  const Result run = Split({QStringLiteral("--mode"), QStringLiteral("date"), QStringLiteral("--range"),
                            day + QStringLiteral("..") + day, Demo(), Out(), QStringLiteral("--json")});
  ExpectFinished(run, "one day");
  const QJsonArray outputs = run.Json().value(QStringLiteral("outputs")).toArray();
  ASSERT_EQ(outputs.size(), 1);
  EXPECT_EQ(Unids(OutputPath(outputs[0])), ofThatDay) << day.toStdString();
}

TEST_F(SplitCliTest, BadInputGivesAClearMessageAndItsExitCode) {
  QFile text(dir_.filePath(QStringLiteral("text.nsf")));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("hello");
  text.close();
  const QString loop = dir_.filePath(QStringLiteral("loop.nsf"));
  // A link that points to itself can never be resolved to a file.
  ASSERT_TRUE(QFile::link(loop, loop));
  const QString fifo = dir_.filePath(QStringLiteral("fifo.nsf"));
  // Opening a FIFO for reading normally blocks until a writer comes, so the program has to
  // recognise it beforehand or this test would hang.
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
  // 304 characters, above the 255 bytes that common file systems allow for one name. The file is
  // never created.
  const QString tooLong = dir_.filePath(QString(300, QLatin1Char('x')) + QStringLiteral(".nsf"));
  const auto folders = [this](const QString& source) {
    return QStringList{QStringLiteral("--mode"), QStringLiteral("folders"), source, Out()};
  };
  // The codes group the refusals by what is wrong: 2 the command line, 3 the source path, 4 its
  // content, 5 the output directory, 7 the selection or its values.
  const struct {
    const char* name;
    QStringList args;
    int exitCode;
    const char* says;  // on standard error, and as the JSON refusal's reason
  } cases[] = {
      {"no action", {Demo()}, 2, "--mode"},
      {"unknown mode", {QStringLiteral("--mode"), QStringLiteral("weekly"), Demo(), Out()}, 2, "weekly"},
      {"missing source", folders(dir_.filePath(QStringLiteral("none.nsf"))), 3, "it does not exist"},
      {"a folder as the source", folders(dir_.path()), 3, "it is a folder"},
      {"a loop of links as the source", folders(loop), 3, "loop of symbolic links"},
      {"a FIFO as the source", folders(fifo), 3, "a pipe (FIFO)"},
      {"too long a name", folders(tooLong), 3, "too long"},
      {"not a database", folders(text.fileName()), 4, "text.nsf"},
      {"missing output directory",
       {QStringLiteral("--mode"), QStringLiteral("folders"), Demo(), dir_.filePath(QStringLiteral("nowhere"))},
       5,
       "does not exist"},
      {"unknown folder",
       {QStringLiteral("--mode"), QStringLiteral("folders"), Demo(), Out(), QStringLiteral("--folder"),
        QStringLiteral("Nope")},
       7,
       "Nope"},
      {"end before start",
       {QStringLiteral("--mode"), QStringLiteral("date"), Demo(), Out(), QStringLiteral("--range"),
        QStringLiteral("2024-02-01..2024-01-01")},
       7,
       "End date"},
      {"size below 30 MB",
       {QStringLiteral("--mode"), QStringLiteral("size"), Demo(), Out(), QStringLiteral("--size"),
        QStringLiteral("29")},
       7,
       ""},
  };
  for (const auto& c : cases) {
    const Result run = Split(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(c.says)) << c.name << ": " << run.err.toStdString();
    // Without --json a refusal goes to standard error alone, leaving standard output empty.
    EXPECT_TRUE(run.out.isEmpty()) << c.name;

    // The same refusal again as JSON, now on standard output. Its exitCode member must agree with
    // the code of the process.
    const Result json = Split(c.args + QStringList{QStringLiteral("--json")});
    const QJsonObject refusal = json.Json();
    EXPECT_EQ(json.exitCode, c.exitCode) << c.name;
    EXPECT_EQ(refusal.value(QStringLiteral("exitCode")).toInt(), c.exitCode) << c.name << ": " << json.out.toStdString();
    EXPECT_TRUE(refusal.value(QStringLiteral("result")).toString().startsWith(QStringLiteral("refused"))) << c.name;
    const QString reason = refusal.value(QStringLiteral("reason")).toString();
    EXPECT_FALSE(reason.isEmpty()) << c.name;
    EXPECT_TRUE(reason.contains(QString::fromUtf8(c.says))) << c.name << ": " << reason.toStdString();
  }
}

TEST_F(SplitCliTest, AMissingTemplateIsReported) {
  const QString lonely = dir_.filePath(QStringLiteral("tessaro-split"));
  // Only the program is copied, so the template it needs is not beside it in the temporary
  // directory.
  ASSERT_TRUE(QFile::copy(BinPath(QStringLiteral("tessaro-split")), lonely));
  QFile(lonely).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
  const Result run =
      RunProgram(lonely, {QStringLiteral("--mode"), QStringLiteral("folders"), Demo(), Out()}, dir_.path());
  EXPECT_EQ(run.exitCode, 6) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains("sample.nsf"));
}

TEST_F(SplitCliTest, HelpListsEveryExitCode) {
  const Result help = Split({QStringLiteral("--help")});
  ASSERT_EQ(help.exitCode, 0);
  for (const char* code : {"0", "1", "2", "3", "4", "5", "6", "7", "9", "10", "130", "143"}) {
    // The code must open a line after two spaces and be followed by a space and some text. That
    // way 1 is not found in the line of 10 or 130, and a number within a description does not
    // count.
    EXPECT_TRUE(QString::fromUtf8(help.out).contains(
        QRegularExpression(QStringLiteral("\\n  %1 +\\S").arg(QLatin1String(code)))))
        << "exit code " << code;
  }
}

}  // namespace
