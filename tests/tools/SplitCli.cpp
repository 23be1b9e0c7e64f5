/*
 * Runs the built command-line programs as child processes and turns what they leave behind, their
 * exit code, both streams and the files they write, into values that tests can compare. RunProgram
 * does the starting and waiting, and the fixture's Split and Unids go through it. The fixture
 * makes one demo mailbox per suite and holds it in a static folder, so Demo may be called only
 * between the set-up and tear-down of the suite.
 */
#include "SplitCli.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QProcessEnvironment>

// Output that is not a JSON object gives an empty object, so a run that printed nothing reads as a
// report without fields.
QJsonObject Result::Json() const { return QJsonDocument::fromJson(out).object(); }

QString BinPath(const QString& program) { return QStringLiteral(TESSARO_BIN_DIR "/") + program; }

Result RunProgram(const QString& program, const QStringList& args, const QString& xdg,
                  const std::function<void()>& inChild) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("XDG_DATA_HOME"), xdg);
  process.setProcessEnvironment(env);
  // Has to be set before start, as it is called in the forked child. There it should keep to calls
  // that are allowed after a fork.
  if (inChild) process.setChildProcessModifier(inChild);
  process.start(program, args);
  process.waitForFinished(300000);
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          process.readAllStandardOutput(), process.readAllStandardError()};
}

QString OutputPath(const QJsonValue& output) {
  return output.toObject().value(QStringLiteral("path")).toString();
}

// Gives -1 when the field is missing, which tells it from a count of 0.
qint64 Count(const QJsonObject& report, const char* key) {
  return report.value(QLatin1String(key)).toObject().value(QStringLiteral("count")).toInteger(-1);
}

void ExpectFinished(const Result& run, const std::string& name) {
  const QJsonObject report = run.Json();
  const bool damaged = Count(report, "warnings") + Count(report, "errors") > 0;
  EXPECT_EQ(run.exitCode, damaged ? 9 : 0) << name << ": " << run.err.toStdString();
  EXPECT_TRUE(report.value(QStringLiteral("databasesNotMade")).toArray().isEmpty()) << name;
  EXPECT_EQ(report.value(QStringLiteral("exitCode")).toInt(), run.exitCode) << name;
}

// Numbers are not padded: 5 March 2024, 09:07:03 gives 5-3-2024-9-7-3.
QString Stamp(const QDateTime& time) {
  return QString::asprintf("%d-%d-%d-%d-%d-%d", time.date().day(), time.date().month(), time.date().year(),
                           time.time().hour(), time.time().minute(), time.time().second());
}

void TakeNames(const QString& dir, const QString& prefix) {
  const QDateTime now = QDateTime::currentDateTime();
  // Covers 62 seconds, from two before now to 59 after, since the run reads the clock some time
  // later.
  for (int s = -2; s < 60; ++s) {
    QFile taken(QDir(dir).filePath(prefix + Stamp(now.addSecs(s)) + QStringLiteral(".nsf")));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
  }
}

QTemporaryDir* SplitCliTest::demoDir_ = nullptr;

void SplitCliTest::SetUpTestSuite() {
  demoDir_ = new QTemporaryDir;
  const Result made = RunProgram(BinPath(QStringLiteral("tessaro-store")),
                                 {QStringLiteral("demo"), Demo(), QStringLiteral("--mails"),
                                  QStringLiteral("400"), QStringLiteral("--seed"), QStringLiteral("3")},
                                 demoDir_->path());
  ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
}

void SplitCliTest::TearDownTestSuite() { delete demoDir_; }

QString SplitCliTest::Demo() { return demoDir_->filePath(QStringLiteral("demo.nsf")); }

Result SplitCliTest::Split(QStringList args, const std::function<void()>& inChild) {
  return RunProgram(BinPath(QStringLiteral("tessaro-split")), args, dir_.filePath(QStringLiteral("xdg")),
                    inChild);
}

// Makes the folder on each call, so it is there again after a test has removed it.
QString SplitCliTest::Out() {
  QDir(dir_.path()).mkpath(QStringLiteral("out"));
  return dir_.filePath(QStringLiteral("out"));
}

std::set<QString> SplitCliTest::Unids(const QString& path, QString folder, bool undamaged) {
  QStringList args{QStringLiteral("docs"), path, QStringLiteral("--json")};
  if (!folder.isEmpty()) args << QStringLiteral("--folder") << folder;
  const Result docs = RunProgram(BinPath(QStringLiteral("tessaro-store")), args, dir_.path());
  std::set<QString> unids;
  const QJsonDocument json = QJsonDocument::fromJson(docs.out);
  // Accepts a bare array as well as an object with the list under "documents".
  const QJsonArray list =
      json.isArray() ? json.array() : json.object().value(QStringLiteral("documents")).toArray();
  for (const QJsonValue& doc : list) {
    // A document without the field counts as damaged here, since an empty text is not "none".
    if (undamaged && doc.toObject().value(QStringLiteral("damaged")).toString() != QLatin1String("none"))
      continue;
    unids.insert(doc.toObject().value(QStringLiteral("unid")).toString());
  }
  return unids;
}

// The lines of a manifest, without the empty one after the last newline.
QList<QByteArray> ManifestLines(const QString& manifest) {
  QFile file(manifest);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  // Without the trimming, the last newline would give an empty line at the end of the list.
  return file.readAll().trimmed().split('\n');
}

void WriteManifestLines(const QString& manifest, const QList<QByteArray>& lines) {
  QFile file(manifest);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(lines.join('\n') + '\n');
}
