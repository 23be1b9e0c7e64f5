#include "ImportManifest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <filesystem>

#include "SourceFileIdentity.h"
#include "StoreReader.h"
#include "ToolError.h"

namespace {

QString Absolute(const std::string& path) {
  return QString::fromStdString(std::filesystem::absolute(path).lexically_normal().string());
}

const char* OutcomeName(mail::MessageOutcome outcome) {
  switch (outcome) {
    case mail::MessageOutcome::Document:
      return "document";
    case mail::MessageOutcome::Duplicate:
      return "duplicate";
    case mail::MessageOutcome::LeftOut:
    case mail::MessageOutcome::RestUnread:
      break;
  }
  return "left out";
}

}  // namespace

ImportManifest::ImportManifest(const std::string& storePath, const std::vector<mail::MailSource>& sources,
                               const QJsonObject& options)
    : storePath_(storePath), path_(PathFor(storePath)), file_(QString::fromStdString(path_)) {
  if (!file_.open(QIODevice::WriteOnly | QIODevice::NewOnly))
    throw ToolError::Failure("cannot write the manifest " + path_ +
                             " (a manifest is never overwritten): " + file_.errorString().toStdString());
  for (const mail::MailSource& source : sources) {
    for (const mail::SourceFolder& folder : source.Folders()) {
      if (folder.format == mail::MailFormat::Mbox) {
        formats_[folder.path] = "mbox";
      } else {
        for (const std::string& file : folder.files) formats_[file] = "message";
      }
    }
  }
  if (!pending_.open())
    throw ToolError::Failure("cannot make a temporary file for the manifest: " +
                             pending_.errorString().toStdString());
  created_ = true;
  Write({{"record", "import"}, {"format", 1}, {"store", Absolute(storePath)}, {"options", options}});
  file_.flush();
}

void ImportManifest::Add(const mail::ImportedMessage& message) {
  // The identity is taken as the file is read: a later change shows as one.
  if (seen_.insert(message.file).second) {
    QJsonObject record = SourceFileIdentity(message.file);
    record["record"] = "source";
    record["path"] = Absolute(message.file);
    const auto format = formats_.find(message.file);
    record["kind"] = format != formats_.end() ? QString::fromStdString(format->second) : QString("folder");
    Write(record);
  }
  if (message.outcome == mail::MessageOutcome::RestUnread) {
    Keep({{"record", "unread"},
          {"file", Absolute(message.file)},
          {"reason", QString::fromStdString(message.reason)}});
    return;
  }
  QJsonObject record{{"record", "message"},
                     {"file", Absolute(message.file)},
                     {"offset", static_cast<qint64>(message.offset)},
                     {"length", static_cast<qint64>(message.length)},
                     {"sha256", QString::fromStdString(message.sha256)},
                     {"messageIdMd5", QString::fromStdString(message.messageIdMd5)},
                     {"outcome", OutcomeName(message.outcome)}};
  if (message.outcome == mail::MessageOutcome::LeftOut) {
    record["reason"] = QString::fromStdString(message.reason);
  } else {
    record["noteId"] = static_cast<qint64>(message.noteId);
    QJsonArray folders;  // note IDs until Finish names them
    for (NOTEID folder : message.folders) folders.append(static_cast<qint64>(folder));
    record["folders"] = folders;
  }
  Keep(record);
}

void ImportManifest::Finish() {
  const StoreReader store(storePath_);
  std::map<NOTEID, std::string> unids = store.DocumentUnids();  // [] below: empty for one that does not open
  std::map<NOTEID, QString> folderNames;  // views such as ($All) list documents but hold none
  for (const ViewSummary& view : store.Views())
    if (view.isFolder) folderNames[view.noteId] = QString::fromStdString(view.name);
  if (!pending_.flush() || !pending_.seek(0))
    throw ToolError::Failure("cannot read back the manifest's records: " +
                             pending_.errorString().toStdString());
  std::uint64_t messages = 0, documents = 0;
  while (!pending_.atEnd()) {
    QJsonObject record = QJsonDocument::fromJson(pending_.readLine()).object();
    if (record["record"] == "message") {
      ++messages;
      if (record["outcome"] == "document") ++documents;
      if (record.contains("noteId")) {
        const auto noteId = static_cast<NOTEID>(record["noteId"].toInteger());
        record["unid"] = QString::fromStdString(unids[noteId]);
        QJsonArray folders;
        for (const QJsonValue folder : record["folders"].toArray()) {
          const auto name = folderNames.find(static_cast<NOTEID>(folder.toInteger()));
          if (name != folderNames.end()) folders.append(name->second);
        }
        record["folders"] = folders;
      }
    }
    Write(record);
  }
  Write({{"record", "end"},
         {"messages", static_cast<qint64>(messages)},
         {"documents", static_cast<qint64>(documents)}});
  if (!file_.flush()) throw ToolError::Failure("cannot write the manifest " + path_);
  file_.close();
  finished_ = true;
}

ImportManifest::~ImportManifest() {
  // A failed import leaves no store behind, so no manifest of one either.
  if (created_ && !finished_) file_.remove();
}

void ImportManifest::Keep(const QJsonObject& record) {
  const QByteArray line = QJsonDocument(record).toJson(QJsonDocument::Compact) + '\n';
  if (pending_.write(line) != line.size())
    throw ToolError::Failure("cannot write the manifest's records to a temporary file: " +
                             pending_.errorString().toStdString());
}

void ImportManifest::Write(const QJsonObject& record) {
  const QByteArray line = QJsonDocument(record).toJson(QJsonDocument::Compact) + '\n';
  if (file_.write(line) != line.size())
    throw ToolError::Failure("cannot write the manifest " + path_ + ": " + file_.errorString().toStdString());
}
