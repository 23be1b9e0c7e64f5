/*
 * Loads a manifest of one JSON record per line, then tests it against the store and against the
 * source files on disk. VerifyImport reads the records and hands them, with the result to fill, to
 * a Verifier whose three checks append to one shared list of differences. A mismatch is recorded
 * and the run goes on, while a manifest that cannot be parsed throws. The digest in each message
 * record is the common reference: store content and source bytes are each hashed against it, not
 * against each other.
 */
#include "ImportVerify.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "SourceFileIdentity.h"
#include "StoreReader.h"
#include "ToolError.h"
#include "mail/MailError.h"
#include "mail/MailItemNames.h"
#include "mail/MboxReader.h"
#include "mail/MessageDigests.h"
#include "mail/RegularFile.h"
#include "store/LNStatus.h"

namespace {

// The records sorted by kind, each list in file order. `end` stays empty when no end record was
// read, which CheckEnd reports.
struct Manifest {
  QJsonObject import;
  std::vector<QJsonObject> sources;
  std::vector<QJsonObject> messages;
  std::optional<QJsonObject> end;
};

// A missing or non-string value gives an empty string rather than an error. CompareBytes relies on
// this to recognize a record without a digest.
std::string Text(const QJsonValue& value) { return value.toString().toStdString(); }

Manifest ReadManifest(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly))
    throw ToolError::Failure("cannot read the manifest " + path + ": " + file.errorString().toStdString());
  Manifest manifest;
  int lineNumber = 0;
  while (!file.atEnd()) {
    const QByteArray line = file.readLine();
    ++lineNumber;
    if (!line.endsWith('\n')) break;  // a line cut off by a stop: the manifest ends before it
    const QJsonDocument document = QJsonDocument::fromJson(line);
    if (!document.isObject())
      throw ToolError::Failure(path + ": line " + std::to_string(lineNumber) + " is not a JSON object");
    const QJsonObject record = document.object();
    const QString kind = record["record"].toString();
    // Only the first line may establish the file as a manifest. On later lines, a record of a kind
    // not named below is ignored.
    if (lineNumber == 1) {
      if (kind != "import") throw ToolError::Failure(path + " is not an import manifest");
      manifest.import = record;
    } else if (kind == "source") {
      manifest.sources.push_back(record);
    } else if (kind == "message") {
      manifest.messages.push_back(record);
    } else if (kind == "end") {
      manifest.end = record;
    }
  }
  if (lineNumber == 0) throw ToolError::Failure(path + " is empty");
  return manifest;
}

// Gives the place as, for example, "inbox.mbox at byte 500". A record without an offset reads as
// byte 0.
std::string MessagePlace(const QJsonObject& message) {
  return Text(message["file"]) + " at byte " + std::to_string(message["offset"].toInteger());
}

class Verifier {
 public:
  // Keeps references only, so the manifest and the result must outlive the verifier.
  Verifier(const Manifest& manifest, ImportVerification& result) : manifest_(manifest), result_(result) {}

  void Run() {
    CheckEnd();
    CheckStore();
    CheckSources();
  }

 private:
  void Differ(std::string what, std::string where, std::string detail = std::string()) {
    result_.differences.push_back({std::move(what), std::move(where), std::move(detail)});
  }

  void CheckEnd() {
    // Without an end record there is no count to compare. The other checks still run on the
    // records that were read.
    if (!manifest_.end) {
      Differ("manifest cut short", result_.manifest,
             "no end record: the import did not finish or the manifest lost its end");
      return;
    }
    // If the end record claims 120 messages and 118 were listed, one difference gives both
    // numbers.
    const auto claimed = static_cast<std::uint64_t>(manifest_.end->value("messages").toInteger());
    if (claimed != manifest_.messages.size())
      Differ("manifest cut short", result_.manifest,
             "the end record counts " + std::to_string(claimed) + " messages, the manifest lists " +
                 std::to_string(manifest_.messages.size()));
  }

  // Works in both directions: each record looks up its document, then the documents that no record
  // claimed are listed.
  void CheckStore() {
    const StoreReader store(result_.store);
    std::map<NOTEID, DocumentSummary> documents;
    for (DocumentSummary& document : store.Documents(std::nullopt)) {
      const NOTEID noteId = document.noteId;
      documents.emplace(noteId, std::move(document));
    }
    result_.documents = documents.size();
    std::set<NOTEID> claimed;
    for (const QJsonObject& message : manifest_.messages) {
      ++result_.messages;
      const QString outcome = message["outcome"].toString();
      // Other outcomes name no document to look up, so they add to the message count and nothing
      // more here.
      if (outcome != "document" && outcome != "duplicate") continue;
      const auto noteId = static_cast<NOTEID>(message["noteId"].toInteger());
      const std::string name = "document " + std::to_string(noteId) + " (" + Text(message["unid"]) + ")";
      const auto found = documents.find(noteId);
      // The note ID alone is not enough: another document under the same number counts as missing.
      // It is not added to `claimed` either, so unless another record matches it, the last loop
      // reports it too.
      if (found == documents.end() || found->second.unid != Text(message["unid"])) {
        Differ("missing document", name, "holding " + MessagePlace(message));
        continue;
      }
      // Runs for duplicates as well, since each record can name folders of its own. Folders the
      // document is in but the record does not name are not reported.
      for (const QJsonValue& folder : message["folders"].toArray()) {
        const std::vector<std::string>& in = found->second.folders;
        if (std::find(in.begin(), in.end(), Text(folder)) == in.end())
          Differ("not in its folder", name, "not filed in " + Text(folder));
      }
      // If two records name note 42, both have their folders checked, but the body is read and
      // hashed for the first alone.
      if (!claimed.insert(noteId).second) continue;  // its content was compared once
      try {
        if (mail::Sha256Hex(store.BodyItem(noteId, mail::kOriginalItem)) != Text(message["sha256"]))
          Differ("content differs", name, "does not hold the bytes of " + MessagePlace(message));
      } catch (const LNStatusError& error) {
        Differ("content differs", name,
               std::string("cannot read the message: ") + LNStatusText(error.GetStatus()));
      }
    }
    // Has to follow the loop above, because `claimed` is complete only then.
    for (const auto& [noteId, document] : documents)
      if (claimed.count(noteId) == 0)
        Differ("document not in the manifest",
               "document " + std::to_string(noteId) + " (" + document.unid + ")");
  }

  void CheckSources() {
    // Groups the records by file, so each source meets only its own messages. The pointers refer
    // into the manifest, which does not change during the run.
    std::map<std::string, std::vector<const QJsonObject*>> byFile;
    for (const QJsonObject& message : manifest_.messages) byFile[Text(message["file"])].push_back(&message);
    for (const QJsonObject& source : manifest_.sources) {
      const std::string path = Text(source["path"]);
      const QJsonObject now = SourceFileIdentity(path);
      // Once a file has been rewritten, recorded offsets and digests say little about it, so one
      // difference stands for the whole file.
      if (now["size"] != source["size"] || now["modifiedNs"] != source["modifiedNs"]) {
        Differ("source changed", path, now.contains("missing") ? "it is gone" : "written since the import");
        continue;
      }
      // A mail error in one source becomes a difference, and the remaining sources are still
      // checked.
      try {
        if (source["kind"].toString() == "mbox") {
          // For a source with no message records, the lookup makes an empty list, so each message
          // found in the mbox is reported.
          CheckMbox(path, byFile[path]);
        } else if (source["kind"].toString() == "message") {
          CheckMessageFile(path, byFile[path]);
        }
      } catch (const mail::MailError& error) {
        Differ("source unreadable", path, error.what());
      }
    }
  }

  // Pairs messages by byte offset and erases each pair. With records at 0 and 500 and messages
  // found at 0 and 800, the one at 800 is not accounted for and the record at 500 is left over as
  // not in the source.
  void CheckMbox(const std::string& path, const std::vector<const QJsonObject*>& messages) {
    std::map<std::uint64_t, const QJsonObject*> byOffset;
    for (const QJsonObject* message : messages)
      byOffset[static_cast<std::uint64_t>((*message)["offset"].toInteger())] = message;
    mail::MboxReader reader(path);
    for (mail::MboxMessage message; reader.Next(&message);) {
      const auto found = byOffset.find(message.offset);
      if (found == byOffset.end()) {
        Differ("message not accounted for", path + " at byte " + std::to_string(message.offset));
        continue;
      }
      CompareBytes(*found->second, message.bytes);
      byOffset.erase(found);
    }
    for (const auto& [offset, message] : byOffset)
      Differ("message not in the source", MessagePlace(*message));
  }

  void CheckMessageFile(const std::string& path, const std::vector<const QJsonObject*>& messages) {
    if (messages.empty()) return;
    // The whole file is one message, so all its bytes are hashed against the first record.
    CompareBytes(*messages.front(), mail::ReadRegularFile(path));
  }

  void CompareBytes(const QJsonObject& message, const std::string& bytes) {
    const std::string sha256 = Text(message["sha256"]);
    // A message too large to read was left out unread: only its place is known.
    if (sha256.empty()) return;
    if (mail::Sha256Hex(bytes) != sha256) Differ("source message differs", MessagePlace(message));
  }

  const Manifest& manifest_;
  ImportVerification& result_;
};

}  // namespace

ImportVerification VerifyImport(const std::string& manifestPath) {
  const Manifest manifest = ReadManifest(manifestPath);
  ImportVerification result;
  result.manifest = manifestPath;
  // Must be set before Run, because CheckStore opens the store by this path.
  result.store = Text(manifest.import["store"]);
  Verifier(manifest, result).Run();
  return result;
}
