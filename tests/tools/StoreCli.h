#pragma once
// Runs the built `tessaro-store` and reads what it printed.

#include <QByteArray>
#include <QJsonDocument>
#include <QString>
#include <QStringList>
#include <ostream>
#include <string>

struct StoreCliResult {
  int exitCode = -1;  // -1: it crashed or did not start
  QByteArray out;
  QByteArray err;
};

class StoreCli {
 public:
  static QString Program();
  static StoreCliResult Run(const QStringList& args);
  // Runs a command that must succeed and print strict JSON; fails the test
  // otherwise (the returned document is then empty).
  static QJsonDocument Json(const QStringList& args);
  // What makes `text` break rules that Qt's lenient parser lets pass: invalid
  // UTF-8, raw control characters, a line break inside a string. Empty when
  // there is none. Relies on the commands putting line breaks only between
  // values.
  static std::string StrictJsonProblem(const QByteArray& text);
};

// Lets GoogleTest print QStrings readably.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
