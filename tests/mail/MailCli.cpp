/*
 * Starts the built command-line tools as child processes and gives the tests the means to write
 * mail for them and check what they made. A test lays out its tree with TempDir, WriteFile,
 * Message and Mbox, runs the tools through RunStore or RunSplit, which share Run, and then
 * compares FolderEntries or ExportedMessages with what it wrote. Mbox adds the mboxrd quoting and
 * MboxMessages takes it off again, so the two have to change together.
 */
#include "MailCli.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QProcessEnvironment>
#include <atomic>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

// Output that is not a JSON object gives an empty object, whose missing keys read as 0 or empty,
// so check the exit code as well.
QJsonObject CliResult::Json() const { return QJsonDocument::fromJson(out).object(); }

namespace mailtest {
namespace {

CliResult Run(const QString& program, const QStringList& args, const QStringList& environment) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Only the first '=' divides name from value: "A=b=c" sets A to "b=c".
  for (const QString& setting : environment) env.insert(setting.section('=', 0, 0), setting.section('=', 1));
  process.setProcessEnvironment(env);
  process.start(program, args);
  CliResult result;
  // A program that does not start or runs past five minutes leaves exitCode at -1 with no output;
  // the QProcess destructor kills one still running.
  if (!process.waitForStarted() || !process.waitForFinished(300000)) return result;
  result.out = process.readAllStandardOutput();
  result.err = process.readAllStandardError();
  if (process.exitStatus() == QProcess::NormalExit) result.exitCode = process.exitCode();
  return result;
}

}  // namespace

CliResult RunStore(const QStringList& args, const QStringList& environment) {
  return Run(QStringLiteral(TESSARO_BIN_DIR "/tessaro-store"), args, environment);
}

CliResult RunSplit(const QStringList& args) {
  return Run(QStringLiteral(TESSARO_BIN_DIR "/tessaro-split"), args,
             {QStringLiteral("XDG_DATA_HOME=") + QString::fromStdString(fs::temp_directory_path().string())});
}

TempDir::TempDir() {
  // The process id keeps test programs running side by side apart, the counter keeps apart the
  // objects within one of them.
  static std::atomic<int> counter{0};
  path_ = fs::temp_directory_path() /
          ("tessaro_mail_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
  fs::remove_all(path_);
  fs::create_directories(path_);
}

TempDir::~TempDir() {
  // With an error code a failing removal is reported, not thrown; an exception leaving a
  // destructor would end the program.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

std::string Message(const std::string& subject, const std::string& from, const std::string& extraHeaders,
                    const std::string& body) {
  return "From: " + from + "\nTo: Bob <bob@example.com>\nSubject: " + subject + "\n" + extraHeaders +
         "Message-ID: <" + subject + "@example.com>\n\n" + body;
}

std::string Mbox(const std::vector<std::string>& messages) {
  std::string file;
  for (const std::string& message : messages) {
    file += "From ann@example.com Mon Jan  5 10:00:00 2015\n";
    std::istringstream lines(message);
    for (std::string line; std::getline(lines, line);) {
      const std::size_t marks = line.find_first_not_of('>');
      // One more '>' goes before "From " however many are there: "From x" becomes ">From x" and
      // ">>From x" becomes ">>>From x".
      if (marks != std::string::npos && line.compare(marks, 5, "From ") == 0) file += ">";
      file += line + "\n";
    }
    file += "\n";
  }
  return file;
}

std::map<std::string, int> FolderEntries(const std::string& database) {
  const CliResult info = RunStore({"info", QString::fromStdString(database), "--json"});
  EXPECT_EQ(info.exitCode, 0) << info.err.toStdString();
  std::map<std::string, int> entries;
  for (const QJsonValue& view : info.Json()[QStringLiteral("views")].toArray()) {
    const QJsonObject object = view.toObject();
    // "($Sent)" is taken by name, whether or not the report marks it as a folder.
    if (object[QStringLiteral("folder")].toBool() || object[QStringLiteral("name")].toString() == "($Sent)")
      entries[object[QStringLiteral("name")].toString().toStdString()] =
          object[QStringLiteral("entries")].toInt();
  }
  return entries;
}

namespace {

// Splits an mboxrd file on its own, apart from the importer's reader.
std::multiset<std::string> MboxMessages(const std::string& file) {
  std::multiset<std::string> messages;
  std::string current;
  // The start of the file counts as a blank line, so the first separator is recognised.
  bool started = false, previousBlank = true;
  std::istringstream lines(file);
  for (std::string line; std::getline(lines, line);) {
    if (previousBlank && line.compare(0, 5, "From ") == 0) {
      if (started) messages.insert(current.substr(0, current.size() - 1));  // the file's blank line
      current.clear();
      started = true;
      previousBlank = false;
      continue;
    }
    const std::size_t marks = line.find_first_not_of('>');
    if (marks != std::string::npos && marks > 0 && line.compare(marks, 5, "From ") == 0) line.erase(0, 1);
    current += line + "\n";
    previousBlank = line.empty();
  }
  if (started) messages.insert(current.substr(0, current.size() - 1));
  return messages;
}

}  // namespace

std::map<std::string, std::multiset<std::string>> ExportedMessages(const fs::path& root,
                                                                   const std::string& format) {
  std::map<std::string, std::multiset<std::string>> folders;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const fs::path relative = fs::relative(entry.path(), root);
    if (format == "mbox") {
      folders[relative.string()] = MboxMessages(ReadFile(entry.path()));
    } else if (format == "maildir") {
      // Two levels up skips "cur" or "new": ".Sent/cur/1" belongs to ".Sent", and "cur/1" to the
      // root, written "".
      folders[relative.parent_path().parent_path().string()].insert(ReadFile(entry.path()));
    } else {
      folders[relative.parent_path().string()].insert(ReadFile(entry.path()));
    }
  }
  return folders;
}

}  // namespace mailtest
