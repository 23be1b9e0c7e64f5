#pragma once
// Imports mail into a new mail database being written: each message becomes
// a "Memo" document holding its fields, its text body, its attachments and
// the message itself byte for byte. One message is held at a time.
//
// Folders are made as the sources name them; the inbox goes into ($Inbox),
// sent folders are also listed in ($Sent), every document in ($All).
// Identical messages (same bytes) met in several folders become one document
// filed in each; messages that merely share a Message-ID stay apart.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "mail/ImportReport.h"
#include "mail/ImportedMessage.h"
#include "mail/MailSource.h"
#include "mail/MessagePipeline.h"
#include "store/StoreWriter.h"

namespace mail {

class MailImporter {
 public:
  // `designViews`: the views and folders of the mail design already written
  // into `writer`, by name (($All), ($Inbox) and ($Sent) are used).
  MailImporter(store::StoreWriter& writer, std::map<std::string, NOTEID> designViews);

  // Imports every folder of `source`, each read and parsed on a thread of
  // its own (MessagePipeline) while this one stores. A message that cannot
  // be read is listed in the report and the import goes on; so is a file
  // that fails midway. Store failures throw LNStatusError.
  void Import(const MailSource& source);
  // Called after every message, for progress.
  void OnMessage(std::function<void(const ImportReport&)> callback) { onMessage_ = std::move(callback); }
  // Called after every message with what became of it (for the manifest).
  void OnImported(std::function<void(const ImportedMessage&)> callback) { onImported_ = std::move(callback); }

  const ImportReport& Report() const { return report_; }

 private:
  struct Key {
    std::uint64_t length, first, second;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const { return key.first; }
  };
  struct Stored {
    NOTEID noteId;
    std::vector<NOTEID> folders;
  };
  void Store(ReadMessage message, const std::vector<NOTEID>& places);
  std::vector<NOTEID> PlacesOf(const std::string& folderName);
  NOTEID FolderId(const std::string& name);
  LNDatetime PostedDate(const std::optional<std::int64_t>& date, const ReadMessage& origin);
  void File(Stored& stored, const std::vector<NOTEID>& places);
  void Tell(const ReadMessage& message, std::uint64_t length, MessageOutcome outcome, NOTEID document,
            const std::vector<NOTEID>& places);

  store::StoreWriter& writer_;
  std::map<std::string, NOTEID> views_;
  std::map<std::string, NOTEID> folders_;  // made by this import, by source name
  std::unordered_map<Key, Stored, KeyHash> stored_;
  ImportReport report_;
  std::function<void(const ImportReport&)> onMessage_;
  std::function<void(const ImportedMessage&)> onImported_;
};

}  // namespace mail
