/*
 * Writes the record of an import as JSON lines in two stages. During the import, Add writes a
 * source record straight to the manifest the first time a file turns up, and puts each message in
 * binary form into a temporary file. Finish, called once after the last Add, reads the store for
 * UNIDs and folder names, turns the kept messages into lines batch by batch and closes with the
 * `end` record. If Finish has not run to its end, the destructor deletes the manifest.
 */
#include "ImportManifest.h"

#include <QDataStream>
#include <QJsonArray>
#include <QJsonDocument>
#include <filesystem>
#include <future>

#include "SourceFileIdentity.h"
#include "StoreReader.h"
#include "ToolError.h"

namespace {

// The length is passed on, so zero bytes inside the text do not cut it short.
QByteArray Bytes(const std::string& text) {
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// RecordLines handles RestUnread before it asks for a name, so "left out" is written for LeftOut
// alone.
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

// As std::filesystem::absolute, without asking the system for the working
// directory again for every record.
QString AbsolutePath(const std::filesystem::path& workingDirectory, const std::string& path) {
  // An absolute `path` replaces the working directory in the join. The normalising is done on the
  // text alone, without resolving symbolic links: "../mail/a.eml" under /home/demo becomes
  // /home/mail/a.eml.
  return QString::fromStdString((workingDirectory / path).lexically_normal().string());
}

// The records of an mbox file name it over and over: the last answer is kept.
class AbsolutePaths {
 public:
  explicit AbsolutePaths(const std::filesystem::path& workingDirectory)
      : workingDirectory_(workingDirectory) {}
  // The reference holds only until the next call with another path, which overwrites the string.
  const QString& Of(const std::string& path) {
    // The isEmpty test covers the first call, where an empty `path` would equal the still empty
    // lastPath_.
    if (path != lastPath_ || lastAbsolute_.isEmpty()) {
      lastPath_ = path;
      lastAbsolute_ = AbsolutePath(workingDirectory_, path);
    }
    return lastAbsolute_;
  }

 private:
  const std::filesystem::path& workingDirectory_;
  std::string lastPath_;
  QString lastAbsolute_;
};

// How many message records are read back and formatted at a time.
constexpr std::size_t kFormattedTogether = 4096;

// Compact JSON escapes line breaks inside strings, so a record always stays on one line.
// QJsonObject keeps its keys sorted, so they do not appear in the order in which the code lists
// them.
QByteArray JsonLine(const QJsonObject& record) {
  return QJsonDocument(record).toJson(QJsonDocument::Compact) + '\n';
}

}  // namespace

// Read only while records are formatted, by two threads at once.
struct ImportManifest::RecordTables {
  // These refer to locals of Finish and to a member, all of which outlive both formatting threads.
  const std::map<NOTEID, std::string>& unids;
  const std::map<NOTEID, QString>& folderNames;
  const std::filesystem::path& workingDirectory;
};

QByteArray ImportManifest::RecordLines(std::vector<mail::ImportedMessage>::const_iterator begin,
                                       std::vector<mail::ImportedMessage>::const_iterator end,
                                       const RecordTables& tables) {
  // One cache for each call, so the two threads share nothing that changes.
  AbsolutePaths absolute(tables.workingDirectory);
  QByteArray lines;
  for (auto message = begin; message != end; ++message) {
    if (message->outcome == mail::MessageOutcome::RestUnread) {
      lines += JsonLine({{"record", "unread"},
                         {"file", absolute.Of(message->file)},
                         {"reason", QString::fromStdString(message->reason)}});
      continue;
    }
    // The casts to qint64 are needed because QJsonValue has no constructor for unsigned integers.
    QJsonObject record{{"record", "message"},
                       {"file", absolute.Of(message->file)},
                       {"offset", static_cast<qint64>(message->offset)},
                       {"length", static_cast<qint64>(message->length)},
                       {"sha256", QString::fromStdString(message->sha256)},
                       {"messageIdMd5", QString::fromStdString(message->messageIdMd5)},
                       {"outcome", OutcomeName(message->outcome)}};
    if (message->outcome == mail::MessageOutcome::LeftOut) {
      record["reason"] = QString::fromStdString(message->reason);
    } else {
      // A duplicate gets these fields too, not only a message that became a document.
      record["noteId"] = static_cast<qint64>(message->noteId);
      const auto unid = tables.unids.find(message->noteId);
      record["unid"] = unid != tables.unids.end() ? QString::fromStdString(unid->second) : QString("");
      // Ids that are not in folderNames, such as those of views, are passed over; the array may
      // stay empty, but the key is written all the same.
      QJsonArray folders;
      for (NOTEID folder : message->folders)
        if (const auto name = tables.folderNames.find(folder); name != tables.folderNames.end())
          folders.append(name->second);
      record["folders"] = folders;
    }
    lines += JsonLine(record);
  }
  return lines;
}

ImportManifest::ImportManifest(const std::string& storePath, const std::vector<mail::MailSource>& sources,
                               const QJsonObject& options)
    : storePath_(storePath),
      path_(PathFor(storePath)),
      file_(QString::fromStdString(path_)),
      workingDirectory_(std::filesystem::current_path()) {
  // NewOnly makes open fail if the file exists. The destructor does not run after a throw from the
  // constructor, so the earlier manifest is left untouched.
  if (!file_.open(QIODevice::WriteOnly | QIODevice::NewOnly))
    throw ToolError::Failure("cannot write the manifest " + path_ +
                             " (a manifest is never overwritten): " + file_.errorString().toStdString());
  // An mbox folder is itself the one source file, whereas in other formats each listed file is a
  // source. Add looks files up by exactly the spelling stored here.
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
  Write({{"record", "import"},
         {"format", 1},
         {"store", AbsolutePath(workingDirectory_, storePath)},
         {"options", options}});
  // Moves the first record out of Qt's buffer now, so that an import killed later still leaves it
  // in the file.
  file_.flush();
}

// Must not be called after Finish, which closes the manifest and moves the position in the
// temporary file. Source records go out at once, so they all precede the message records.
void ImportManifest::Add(const mail::ImportedMessage& message) {
  // The identity is taken as the file is read: a later change shows as one.
  if (seen_.insert(message.file).second) {
    QJsonObject record = SourceFileIdentity(message.file);
    record["record"] = "source";
    record["path"] = AbsolutePath(workingDirectory_, message.file);
    const auto format = formats_.find(message.file);
    // A file that no source listed as mbox or message gets the kind "folder".
    record["kind"] = format != formats_.end() ? QString::fromStdString(format->second) : QString("folder");
    Write(record);
  }
  Keep(message);
}

void ImportManifest::Finish() {
  const StoreReader store(storePath_);
  // A document that does not open has no UNID: its records show an empty one.
  const std::map<NOTEID, std::string> unids = store.DocumentUnids();
  std::map<NOTEID, QString> folderNames;  // views such as ($All) list documents but hold none
  for (const ViewSummary& view : store.Views())
    if (view.isFolder) folderNames[view.noteId] = QString::fromStdString(view.name);
  // Pushes out what is still buffered and returns to the first record, from where Kept reads on in
  // the order of Add.
  if (!pending_.flush() || !pending_.seek(0))
    throw ToolError::Failure("cannot read back the manifest's records: " +
                             pending_.errorString().toStdString());
  const RecordTables tables{unids, folderNames, workingDirectory_};
  std::uint64_t messages = 0, documents = 0;
  // The entries are reused for each batch. That is sound because Kept overwrites every field that
  // RecordLines reads.
  std::vector<mail::ImportedMessage> batch(kFormattedTogether);
  for (;;) {
    std::size_t count = 0;
    // The bound is tested first, so Kept is not given an entry past the end and no record is read
    // and then lost.
    while (count < batch.size() && Kept(&batch[count])) {
      const mail::MessageOutcome outcome = batch[count++].outcome;
      // Three documents, one duplicate, one left out and one unread rest count as 5 messages and 3
      // documents.
      if (outcome != mail::MessageOutcome::RestUnread) ++messages;
      if (outcome == mail::MessageOutcome::Document) ++documents;
    }
    // A full last batch is followed by one more round that reads nothing: 8192 records take two
    // batches and end in the third.
    if (count == 0) break;
    // Formatting the records is most of this step's time, and the store is
    // done with both cores: the later half of each batch is formatted beside.
    const auto middle = batch.begin() + static_cast<std::ptrdiff_t>(count / 2);
    // If formatting or writing the first half throws, the destructor of this future waits for the
    // thread, so the batch and tables it refers to stay alive until it is done.
    auto later =
        std::async(std::launch::async, [&] { return RecordLines(middle, batch.begin() + count, tables); });
    WriteLines(RecordLines(batch.begin(), middle, tables));
    // Written after the first half to keep the records in order; get() also rethrows what the
    // other thread threw.
    WriteLines(later.get());
  }
  Write({{"record", "end"},
         {"messages", static_cast<qint64>(messages)},
         {"documents", static_cast<qint64>(documents)}});
  // Buffered data may fail to reach the disk only now, so the result is checked before the
  // manifest counts as finished.
  if (!file_.flush()) throw ToolError::Failure("cannot write the manifest " + path_);
  file_.close();
  // Set last, so that an exception anywhere above still lets the destructor remove the file.
  finished_ = true;
}

ImportManifest::~ImportManifest() {
  // A failed import leaves no store behind, so no manifest of one either.
  if (created_ && !finished_) file_.remove();
}

// The order and integer widths here must match those in Kept, since the stream carries no field
// names. Both run in the same process, so the layout may change as long as both change together.
void ImportManifest::Keep(const mail::ImportedMessage& message) {
  QDataStream out(&pending_);
  QList<quint32> folders(message.folders.begin(), message.folders.end());
  out << static_cast<quint8>(message.outcome) << Bytes(message.file) << static_cast<quint64>(message.offset)
      << static_cast<quint64>(message.length) << Bytes(message.sha256) << Bytes(message.messageIdMd5)
      << static_cast<quint32>(message.noteId) << folders << Bytes(message.reason);
  if (out.status() != QDataStream::Ok)
    throw ToolError::Failure("cannot write the manifest's records to a temporary file: " +
                             pending_.errorString().toStdString());
}

bool ImportManifest::Kept(mail::ImportedMessage* message) {
  if (pending_.atEnd()) return false;
  QDataStream in(&pending_);
  quint8 outcome = 0;
  QByteArray file, sha256, messageIdMd5, reason;
  quint64 offset = 0, length = 0;
  quint32 noteId = 0;
  QList<quint32> folders;
  in >> outcome >> file >> offset >> length >> sha256 >> messageIdMd5 >> noteId >> folders >> reason;
  // A record cut off in the middle sets the status and throws, instead of passing for the end of
  // the list.
  if (in.status() != QDataStream::Ok)
    throw ToolError::Failure("cannot read back the manifest's records: " +
                             pending_.errorString().toStdString());
  message->outcome = static_cast<mail::MessageOutcome>(outcome);
  message->file = file.toStdString();
  message->offset = offset;
  message->length = length;
  message->sha256 = sha256.toStdString();
  message->messageIdMd5 = messageIdMd5.toStdString();
  message->noteId = noteId;
  message->folders.assign(folders.begin(), folders.end());
  message->reason = reason.toStdString();
  return true;
}

void ImportManifest::WriteLines(const QByteArray& lines) {
  // write returns -1 or a smaller count on failure. An empty half gives 0 for 0 and passes.
  if (file_.write(lines) != lines.size())
    throw ToolError::Failure("cannot write the manifest " + path_ + ": " + file_.errorString().toStdString());
}

void ImportManifest::Write(const QJsonObject& record) { WriteLines(JsonLine(record)); }
