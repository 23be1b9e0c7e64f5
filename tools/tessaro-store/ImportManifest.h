#pragma once
// The manifest of one import, beside the new store (`<store>.manifest.jsonl`,
// docs/manifest.md): the sources, the options and what became of every
// message. The store is one transaction, so the message records are written
// once it has committed, each naming a document the file really holds, and
// an `end` record closes the manifest. A failed import removes it with the
// store; one without an `end` record belongs to an import that was killed.
// Until then the records wait in a temporary file, not in memory, so that
// memory does not grow with the number of messages.

#include <QFile>
#include <QJsonObject>
#include <QTemporaryFile>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "mail/ImportedMessage.h"
#include "mail/MailSource.h"

class ImportManifest {
 public:
  static std::string PathFor(const std::string& storePath) { return storePath + ".manifest.jsonl"; }

  // Writes the first record. Throws ToolError when the manifest exists or
  // cannot be written.
  ImportManifest(const std::string& storePath, const std::vector<mail::MailSource>& sources,
                 const QJsonObject& options);
  ~ImportManifest();
  ImportManifest(const ImportManifest&) = delete;
  ImportManifest& operator=(const ImportManifest&) = delete;

  // Keeps what became of a message, and the source file's identity as the
  // import read it.
  void Add(const mail::ImportedMessage& message);
  // After the store committed: every message record, then `end`; flushed.
  void Finish();

  const std::string& Path() const { return path_; }

 private:
  struct RecordTables;
  // The message and unread records of [begin, end) as JSON lines.
  static QByteArray RecordLines(std::vector<mail::ImportedMessage>::const_iterator begin,
                                std::vector<mail::ImportedMessage>::const_iterator end,
                                const RecordTables& tables);
  void Write(const QJsonObject& record);
  void WriteLines(const QByteArray& lines);
  void Keep(const mail::ImportedMessage& message);
  // The next message kept; false after the last.
  bool Kept(mail::ImportedMessage* message);

  std::string storePath_;
  std::string path_;
  QFile file_;
  std::map<std::string, std::string> formats_;  // source file -> "mbox" or "message"
  std::set<std::string> seen_;                  // source files given a record
  QTemporaryFile pending_;                      // what became of each message, until the store has committed
  std::filesystem::path workingDirectory_;
  bool created_ = false;
  bool finished_ = false;
};
