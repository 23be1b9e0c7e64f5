/*
 * Runs the store program as a child process, waits for it to end, and returns its exit code with
 * both output streams. The JSON path builds on this: it checks the raw bytes first, then parses
 * them, reporting problems as non-fatal GoogleTest failures, so the calling test goes on.
 */
#include "StoreCli.h"

#include <gtest/gtest.h>

#include <QJsonParseError>
#include <QProcess>

QString StoreCli::Program() { return QStringLiteral(TESSARO_BIN_DIR "/tessaro-store"); }

StoreCliResult StoreCli::Run(const QStringList& args) {
  QProcess process;
  process.start(Program(), args);
  StoreCliResult result;
  if (!process.waitForStarted() || !process.waitForFinished(-1)) return result;
  result.out = process.readAllStandardOutput();
  result.err = process.readAllStandardError();
  // After a crash QProcess has no valid exit code, so the default -1 stays, though the output is
  // kept.
  if (process.exitStatus() == QProcess::NormalExit) result.exitCode = process.exitCode();
  return result;
}

QJsonDocument StoreCli::Json(const QStringList& args) {
  const StoreCliResult result = Run(args);
  EXPECT_EQ(result.exitCode, 0) << args.join(' ').toStdString() << ": " << result.err.toStdString();
  const std::string problem = StrictJsonProblem(result.out);
  EXPECT_TRUE(problem.empty()) << args.join(' ').toStdString() << ": " << problem;
  QJsonParseError error;
  const QJsonDocument json = QJsonDocument::fromJson(result.out, &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError)
      << args.join(' ').toStdString() << ": " << error.errorString().toStdString() << " at " << error.offset;
  return json;
}

std::string StoreCli::StrictJsonProblem(const QByteArray& text) {
  // Decoding turns malformed bytes into U+FFFD, so they encode back to different bytes.
  if (QString::fromUtf8(text).toUtf8() != text) return "invalid UTF-8";
  int line = 1;
  bool inString = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      if (inString) return "a line break inside a string on line " + std::to_string(line);
      ++line;
    } else if (c < 0x20) {
      return "raw control character " + std::to_string(c) + " on line " + std::to_string(line);
    } else if (inString && c == '\\') {
      // Skipped so that an escaped quote doesn't end the string.
      ++i;  // the escaped character
    } else if (c == '"') {
      inString = !inString;
    }
  }
  return std::string();
}
