#pragma once
// Runs the built tessaro-split and tessaro-store on a demo mailbox made once
// per test program, each run with its own run-log folder.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <set>
#include <string>

struct Result {
  int exitCode = -1;  // -1: killed by a signal or not started
  QByteArray out, err;
  QJsonObject Json() const;
};

QString BinPath(const QString& program);
// `inChild` runs in the child between fork and exec (limits, signal masks, user).
Result RunProgram(const QString& program, const QStringList& args, const QString& xdg,
                  const std::function<void()>& inChild = {});

// The path of one entry of a report's "outputs".
QString OutputPath(const QJsonValue& output);
// "count" of a report's "warnings" or "errors".
qint64 Count(const QJsonObject& report, const char* key);
// A run that went to its end made every database it tried: 0 when nothing was
// damaged, else 9 with the damage counted.
void ExpectFinished(const Result& run, const std::string& name);

// The run stamp of a moment, as output names carry it.
QString Stamp(const QDateTime& time);
// Takes the output names `prefix` + stamp for the next minute, so that the
// run cannot make that database.
void TakeNames(const QString& dir, const QString& prefix);

// The lines of a manifest, without the empty one after the last newline; and
// a manifest written back from its lines.
QList<QByteArray> ManifestLines(const QString& manifest);
void WriteManifestLines(const QString& manifest, const QList<QByteArray>& lines);

class SplitCliTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  static QString Demo();

  Result Split(QStringList args, const std::function<void()>& inChild = {});
  QString Out();
  // UNIDs of the documents of a store, through tessaro-store; `undamaged`
  // leaves out the documents that cannot be opened or copied.
  std::set<QString> Unids(const QString& path, QString folder = QString(), bool undamaged = false);

  static QTemporaryDir* demoDir_;
  QTemporaryDir dir_;
};

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
