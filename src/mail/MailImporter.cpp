/*
 * Stores the messages of a mail source as documents and files each one in its folders. Import
 * takes the folders in turn, settles where their messages go, and hands each message from the
 * pipeline to Store. Store refuses it, merges it with an identical one stored earlier, or writes a
 * new document, and then calls the callbacks. The maps of stored messages and made folders last as
 * long as the importer, so duplicates are found across folders and across calls of Import. Counts
 * go both to the whole report and to the entry of the current source folder.
 */
#include "mail/MailImporter.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <string_view>

#include "mail/MailFolderNames.h"
#include "mail/MailItemNames.h"
#include "mail/MailTime.h"
#include "mail/MessagePipeline.h"

namespace mail {
namespace {

store::Item TextItem(const char* name, std::string value) {
  store::Item item;
  item.name = name;
  item.texts = {std::move(value)};
  return item;
}

store::Item BodyItem(const char* name, std::string bytes) {
  store::Item item;
  item.name = name;
  item.type = store::ItemType::RichText;
  item.bytes = std::move(bytes);
  return item;
}

void AddTextList(std::vector<store::Item>& items, const char* name, std::vector<std::string> values) {
  if (values.empty()) return;
  store::Item item;
  item.name = name;
  item.type = store::ItemType::TextList;
  item.texts = std::move(values);
  items.push_back(std::move(item));
}

// Moves the strings out of `parsed`, so the caller must have read what it needs from it before.
// Empty address lists, a missing sender address or Message-ID and unknown flags give no item at
// all, whereas subject, sender, date and body are written even when empty.
std::vector<store::Item> MemoItems(ParsedMessage& parsed, const LNDatetime& posted, std::string original,
                                   const std::string& separator) {
  std::vector<store::Item> items;
  items.push_back(TextItem(kSubjectItem, std::move(parsed.subject)));
  items.push_back(TextItem(kFromItem, std::move(parsed.fromDisplay)));
  if (!parsed.fromAddress.empty()) items.push_back(TextItem(kInetFromItem, std::move(parsed.fromAddress)));
  AddTextList(items, kSendToItem, std::move(parsed.sendTo));
  AddTextList(items, kCopyToItem, std::move(parsed.copyTo));
  AddTextList(items, kBlindCopyToItem, std::move(parsed.blindCopyTo));
  store::Item date;
  date.name = kPostedDateItem;
  date.type = store::ItemType::Time;
  date.time = posted;
  items.push_back(std::move(date));
  if (!parsed.messageId.empty()) items.push_back(TextItem(kMessageIdItem, std::move(parsed.messageId)));
  if (!separator.empty()) items.push_back(TextItem(kMboxSeparatorItem, separator));
  if (parsed.flags) {
    AddTextList(items, kMailFlagsItem, parsed.flags->Names());
    AddTextList(items, kKeywordsItem, std::move(parsed.flags->keywords));
  }
  items.push_back(BodyItem(kBodyItem, std::move(parsed.textBody)));
  // Attachments stay inside the original only (MessageAttachments decodes
  // them when asked): a decoded copy beside it took as much room again.
  items.push_back(BodyItem(kOriginalItem, std::move(original)));
  return items;
}

std::optional<std::int64_t> FileTime(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return static_cast<std::int64_t>(info.st_mtime);
}

// Mail before 1990 or from more than a day ahead carries a broken date.
bool LooksWrong(std::int64_t unixSeconds) {
  // 1990-01-01 00:00 UTC.
  constexpr std::int64_t k1990 = 631152000;
  return unixSeconds < k1990 || unixSeconds > static_cast<std::int64_t>(std::time(nullptr)) + 24 * 3600;
}

}  // namespace

MailImporter::MailImporter(store::StoreWriter& writer, std::map<std::string, NOTEID> designViews)
    : writer_(writer), views_(std::move(designViews)) {
  // Mail text packs to about a third; attachments, already packed, stay as they are.
  writer_.PackBodies();
}

void MailImporter::Import(const MailSource& source) {
  report_.passedOver.insert(report_.passedOver.end(), source.PassedOver().begin(), source.PassedOver().end());
  for (const SourceFolder& folder : source.Folders()) {
    // Worked out once for the folder, before any message is read, so a folder without messages is
    // still made in the database.
    const std::vector<NOTEID> places = PlacesOf(folder.name);
    SourceFileReport file;
    file.path = folder.path;
    // The entry must be in place before the first Store: Store and PostedDate count into the last
    // entry of the list.
    report_.files.push_back(std::move(file));
    MessagePipeline pipeline(folder);
    for (ReadMessage message; pipeline.Next(&message);) Store(std::move(message), places);
  }
}

void MailImporter::Store(ReadMessage message, const std::vector<NOTEID>& places) {
  SourceFileReport& file = report_.files.back();
  // Taken now because the bytes are moved into the document below, while Tell still needs their
  // length.
  const std::uint64_t length = message.bytes.size();
  MessageOutcome outcome = MessageOutcome::LeftOut;
  NOTEID document = 0;
  // An entry that is not a message stands for a part of the source that could not be read; it
  // counts as no message and is told as RestUnread.
  if (message.isMessage) {
    ++report_.messagesRead;
    ++file.messagesRead;
    report_.bytesRead += message.bytes.size();
  }
  if (!message.refusal.empty()) {
    report_.refused.push_back({message.position, message.refusal});
    file.leftOut.push_back(report_.refused.back());
  } else {
    // Length and two hashes stand for the content; the bytes of messages already stored are not
    // kept for comparison.
    const Key key{message.bytes.size(), message.firstHash, message.secondHash};
    if (const auto found = stored_.find(key); found != stored_.end()) {
      ++report_.duplicatesMerged;
      ++file.duplicatesMerged;
      // The existing document just gains entries in the places it is not yet in.
      File(found->second, places);
      outcome = MessageOutcome::Duplicate;
      document = found->second.noteId;
    } else {
      if (!message.fault.empty()) report_.damaged.push_back({message.position, message.fault});
      // Must come before MemoItems, which empties the parsed message. The same date goes to the
      // document itself and to its PostedDate item.
      const LNDatetime posted = PostedDate(message.parsed.date, message);
      if (message.parsed.flags) ++file.flagsMapped;
      ++file.documentsMade;
      const NOTEID noteId = writer_.AddDocument(
          kMemoForm, posted, MemoItems(message.parsed, posted, std::move(message.bytes), message.separator));
      // Done only for a new document, so a message met in several folders is listed once in
      // ($All).
      writer_.AddEntry(views_.at(kAllView), noteId);
      ++report_.documentsMade;
      // Starts with no folders, so that File adds and remembers each place.
      File(stored_.emplace(key, Stored{noteId, {}}).first->second, places);
      outcome = MessageOutcome::Document;
      document = noteId;
    }
  }
  if (onImported_) Tell(message, length, outcome, document, places);
  if (onMessage_) onMessage_(report_);
}

void MailImporter::Tell(const ReadMessage& message, std::uint64_t length, MessageOutcome outcome,
                        NOTEID document, const std::vector<NOTEID>& places) {
  ImportedMessage told;
  // Without a message, the position text takes the place of the file path.
  told.file = message.isMessage ? message.file : message.position;
  told.offset = message.offset;
  told.length = length;
  told.sha256 = message.sha256;
  told.messageIdMd5 = message.messageIdMd5;
  told.outcome = message.isMessage ? outcome : MessageOutcome::RestUnread;
  told.noteId = document;
  // Only entries that were not stored carry a reason; the others carry the places of the current
  // folder, even those where a duplicate was already filed.
  if (told.outcome == MessageOutcome::LeftOut || told.outcome == MessageOutcome::RestUnread) {
    told.reason = message.refusal;
  } else {
    told.folders = places;
  }
  onImported_(told);
}

// Takes the best date there is: the header's, then the mbox separator's, then the file's
// modification time, and the present time if the file cannot be examined. A suspect date is
// counted but still used.
LNDatetime MailImporter::PostedDate(const std::optional<std::int64_t>& date, const ReadMessage& origin) {
  SourceFileReport& file = report_.files.back();
  if (date) {
    ++file.datesFromHeader;
    // The header gives the instant itself: judged without mktime, which
    // looks at the time zone file again on every call.
    if (LooksWrong(*date)) ++file.suspectDates;
    return LocalDatetime(*date);
  }
  LNDatetime posted;
  if (const std::optional<LNDatetime> separatorDate = SeparatorDate(origin.separator)) {
    ++report_.datesFromSeparator;
    ++file.datesFromSeparator;
    posted = *separatorDate;
  } else {
    ++report_.datesFromFileTime;
    ++file.datesFromFileTime;
    posted = LocalDatetime(FileTime(origin.file).value_or(static_cast<std::int64_t>(std::time(nullptr))));
  }
  if (LooksWrong(UnixSeconds(posted))) ++file.suspectDates;
  return posted;
}

void MailImporter::File(Stored& stored, const std::vector<NOTEID>& places) {
  for (NOTEID place : places) {
    // Keeps a document from being listed twice in one folder when the same message occurs there
    // again.
    if (std::find(stored.folders.begin(), stored.folders.end(), place) != stored.folders.end()) continue;
    writer_.AddEntry(place, stored.noteId);
    stored.folders.push_back(place);
  }
}

std::vector<NOTEID> MailImporter::PlacesOf(const std::string& folderName) {
  const std::string name = CleanFolderName(folderName);
  // A folder without a name gives no place: its messages appear in ($All) alone.
  if (name.empty()) return {};
  if (IsInboxName(name)) return {views_.at(kInboxFolder)};
  // Sent mail keeps a folder under its own name besides the view, while inbox mail goes straight
  // into the design's folder and no new one is made.
  if (IsSentName(name)) return {FolderId(name), views_.at(kSentView)};
  return {FolderId(name)};
}

NOTEID MailImporter::FolderId(const std::string& name) {
  const auto found = folders_.find(name);
  if (found != folders_.end()) return found->second;
  // A mail folder never lands in a design view that happens to share its name.
  const std::string storeName = views_.count(name) != 0 ? name + " (mail)" : name;
  const NOTEID id = writer_.AddView({storeName, 0, true, false});
  ++report_.foldersMade;
  // Kept under the source name, not the stored one, so the next folder of that name finds it and
  // shares it.
  folders_[name] = id;
  return id;
}

}  // namespace mail
