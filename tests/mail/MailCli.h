#pragma once
// Runs the built tessaro-store and tessaro-split on mail trees that the
// tests write, and reads what they made.

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <map>
#include <set>
#include <string>

struct CliResult {
  int exitCode = -1;  // -1: it crashed or did not start
  QByteArray out;
  QByteArray err;
  QJsonObject Json() const;
};

namespace mailtest {

CliResult RunStore(const QStringList& args, const QStringList& environment = {});
CliResult RunSplit(const QStringList& args);

// A fresh directory, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

void WriteFile(const std::filesystem::path& path, const std::string& bytes);
std::string ReadFile(const std::filesystem::path& path);

// A small message; `extraHeaders` lines end with "\n".
std::string Message(const std::string& subject, const std::string& from = "Ann <ann@example.com>",
                    const std::string& extraHeaders = "Date: Mon, 5 Jan 2015 10:00:00 +0000\n",
                    const std::string& body = "Hello.\n");
// An mbox file of these messages, each after a separator and quoted as mboxrd.
std::string Mbox(const std::vector<std::string>& messages);

// Folder name (as the database names it) → its number of entries.
std::map<std::string, int> FolderEntries(const std::string& database);
// Every message of an exported tree, by folder path relative to `root`
// (mbox: the mbox file; Maildir: the folder; eml: the directory): the
// message bytes, read back through a fresh import so that all formats
// compare alike.
std::map<std::string, std::multiset<std::string>> ExportedMessages(const std::filesystem::path& root,
                                                                   const std::string& format);

}  // namespace mailtest
