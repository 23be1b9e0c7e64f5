#include "mail/MailImporter.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string_view>

#include "mail/MailError.h"
#include "mail/MailFolderNames.h"
#include "mail/MailItemNames.h"
#include "mail/MailTime.h"
#include "mail/MboxReader.h"
#include "mail/MessageParser.h"

namespace mail {
namespace {

// One value of the store holds at most 10^9 bytes; a message is kept whole.
constexpr std::uint64_t kMaxMessageBytes = 900'000'000;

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
  items.push_back(BodyItem(kBodyItem, std::move(parsed.textBody)));
  for (std::size_t i = 0; i < parsed.attachments.size(); ++i) {
    store::Item attachment;
    attachment.name = i == 0 ? std::string(kAttachmentItem) : kAttachmentItem + std::to_string(i + 1);
    attachment.type = store::ItemType::Attachment;
    attachment.fileName = std::move(parsed.attachments[i].fileName);
    attachment.bytes = std::move(parsed.attachments[i].bytes);
    items.push_back(std::move(attachment));
  }
  items.push_back(BodyItem(kOriginalItem, std::move(original)));
  return items;
}

// A second, independent hash over eight bytes at a time; with the length
// and std::hash it tells identical messages apart from merely similar ones.
std::uint64_t WordHash(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + i, 8);
    hash = (hash ^ word) * 0x100000001b3ULL;
    hash ^= hash >> 29;
  }
  for (; i < bytes.size(); ++i) hash = (hash ^ static_cast<unsigned char>(bytes[i])) * 0x100000001b3ULL;
  return hash;
}

// What is wrong with a message that can still be read, or empty.
std::string StructuralFault(std::string_view bytes) {
  if (bytes.find('\0') != std::string_view::npos) return "the message holds NUL bytes";
  if (bytes.find("\n\n") == std::string_view::npos && bytes.find("\n\r\n") == std::string_view::npos)
    return "the header block has no end";
  return std::string();
}

std::optional<std::int64_t> FileTime(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return static_cast<std::int64_t>(info.st_mtime);
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  if (!file || !(bytes << file.rdbuf())) {
    if (file && file.peek() == std::ifstream::traits_type::eof()) return std::string();
    throw MailError("cannot read " + path);
  }
  return std::move(bytes).str();
}

}  // namespace

MailImporter::MailImporter(store::StoreWriter& writer, std::map<std::string, NOTEID> designViews)
    : writer_(writer), views_(std::move(designViews)) {}

void MailImporter::Import(const MailSource& source) {
  report_.passedOver.insert(report_.passedOver.end(), source.PassedOver().begin(), source.PassedOver().end());
  for (const SourceFolder& folder : source.Folders()) {
    const std::vector<NOTEID> places = PlacesOf(folder.name);
    try {
      if (folder.format == MailFormat::Mbox) {
        ImportMbox(folder, places);
      } else {
        ImportFiles(folder, places);
      }
    } catch (const MailError& error) {
      report_.refused.push_back({folder.path, std::string("the rest of the folder: ") + error.what()});
    }
  }
}

void MailImporter::ImportMbox(const SourceFolder& folder, const std::vector<NOTEID>& places) {
  MboxReader reader(folder.path);
  MboxMessage message;
  while (reader.Next(&message)) {
    const Origin origin{folder.path + " at byte " + std::to_string(message.offset), message.separator,
                        folder.path};
    ImportMessage(std::move(message.bytes), origin, places,
                  message.cutOff ? "the mbox file ends inside the message" : "");
  }
}

void MailImporter::ImportFiles(const SourceFolder& folder, const std::vector<NOTEID>& places) {
  for (const std::string& path : MailSource::MessageFiles(folder)) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && static_cast<std::uint64_t>(info.st_size) > kMaxMessageBytes) {
      ++report_.messagesRead;
      report_.refused.push_back({path, "larger than a document can hold (900 MB)"});
      continue;
    }
    std::string bytes;
    try {
      bytes = ReadWholeFile(path);
    } catch (const MailError& error) {
      ++report_.messagesRead;
      report_.refused.push_back({path, error.what()});
      continue;
    }
    ImportMessage(std::move(bytes), Origin{path, std::string(), path}, places, "");
  }
}

void MailImporter::ImportMessage(std::string bytes, const Origin& origin, const std::vector<NOTEID>& places,
                                 const std::string& cutOffReason) {
  ++report_.messagesRead;
  report_.bytesRead += bytes.size();
  if (bytes.size() > kMaxMessageBytes) {
    report_.refused.push_back({origin.position, "larger than a document can hold (900 MB)"});
  } else if (ParsedMessage parsed = MessageParser::Parse(bytes); !parsed.readable) {
    report_.refused.push_back({origin.position, parsed.problem});
  } else {
    const Key key{bytes.size(), std::hash<std::string_view>()(bytes), WordHash(bytes)};
    if (const auto found = stored_.find(key); found != stored_.end()) {
      ++report_.duplicatesMerged;
      File(found->second, places);
    } else {
      std::string fault = !cutOffReason.empty() ? cutOffReason : parsed.fault;
      if (fault.empty()) fault = StructuralFault(bytes);
      if (!fault.empty()) report_.damaged.push_back({origin.position, fault});
      const LNDatetime posted = PostedDate(parsed.date, origin);
      const NOTEID noteId = writer_.AddDocument(
          kMemoForm, posted, MemoItems(parsed, posted, std::move(bytes), origin.separator));
      writer_.AddEntry(views_.at(kAllView), noteId);
      ++report_.documentsMade;
      File(stored_.emplace(key, Stored{noteId, {}}).first->second, places);
    }
  }
  if (onMessage_) onMessage_(report_);
}

LNDatetime MailImporter::PostedDate(const std::optional<std::int64_t>& date, const Origin& origin) {
  if (date) return LocalDatetime(*date);
  if (const std::optional<LNDatetime> separatorDate = SeparatorDate(origin.separator)) {
    ++report_.datesFromSeparator;
    return *separatorDate;
  }
  ++report_.datesFromFileTime;
  return LocalDatetime(FileTime(origin.file).value_or(static_cast<std::int64_t>(std::time(nullptr))));
}

void MailImporter::File(Stored& stored, const std::vector<NOTEID>& places) {
  for (NOTEID place : places) {
    if (std::find(stored.folders.begin(), stored.folders.end(), place) != stored.folders.end()) continue;
    writer_.AddEntry(place, stored.noteId);
    stored.folders.push_back(place);
  }
}

std::vector<NOTEID> MailImporter::PlacesOf(const std::string& folderName) {
  const std::string name = CleanFolderName(folderName);
  if (name.empty()) return {};
  if (IsInboxName(name)) return {views_.at(kInboxFolder)};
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
  folders_[name] = id;
  return id;
}

}  // namespace mail
