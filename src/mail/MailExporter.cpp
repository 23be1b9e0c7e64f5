/*
 * Writes the documents of a mail database out as messages, folder by folder. Export opens the
 * database, prepares the directory and runs an Exporter, which walks the folders first and then
 * the documents that none of them held. MessageOf turns a document into bytes, and Output finds or
 * makes the FolderOutput that takes them. The folder pass must finish before ExportUnfiled, which
 * relies on the note ids gathered in filed_. Unreadable documents go into the report, while a
 * failed write ends the export.
 */
#include "mail/MailExporter.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "mail/MailError.h"
#include "mail/MailFlags.h"
#include "mail/MailFolderNames.h"
#include "mail/MailItemNames.h"
#include "mail/MailTime.h"
#include "mail/MessageBuilder.h"
#include "store/LNDocument.h"
#include "store/LNNotesSession.h"
#include "store/LNText.h"
#include "store/LNViewFolder.h"
#include "store/LNViewFolderArray.h"
#include "store/StoreWriter.h"

namespace fs = std::filesystem;

namespace mail {
namespace {

// One message ready for FolderOutput::Write; exact marks stored original bytes and decides which
// report counter grows.
struct OutgoingMessage {
  std::string separator;
  std::string bytes;
  bool exact = false;
  std::string maildirFlags = "S";  // a document that says nothing of its state counts as read
};

// Without the flags item the answer is "S"; with it, the stored names alone decide the letters.
std::string MaildirFlagsOf(const LNDocument& document) {
  if (!document.HasItem(kMailFlagsItem)) return "S";
  LNText text;
  document.GetItem(kMailFlagsItem, &text);
  std::vector<std::string> names;
  for (std::size_t i = 0; i < text.GetCount(); ++i) names.push_back(text[i].str());
  return MailFlags::FromNames(names).MaildirLetters();
}

std::string StatusMessage(LNSTATUS status) { return LNStatusText(status); }

void PrepareDirectory(const std::string& directory) {
  std::error_code error;
  // A missing directory passes, since exists reports it without an error, and is then made
  // together with its parents.
  if (fs::exists(directory, error) && !fs::is_empty(directory, error)) {
    throw MailError(directory + " is not empty; export never overwrites files");
  }
  if (error) throw MailError("cannot read " + directory + ": " + error.message());
  fs::create_directories(directory, error);
  if (error) throw MailError("cannot make " + directory + ": " + error.message());
}

std::string FirstText(const LNDocument& document, const char* name) {
  if (!document.HasItem(name)) return std::string();
  LNText text;
  document.GetItem(name, &text);
  return text.GetCount() == 0 ? std::string() : text[0].str();
}

// Returns the first item of that name, or null. The pointer leads into info and lasts only as long
// as it does.
const store::ItemInfo* FindItem(const store::NoteInfo& info, const char* name) {
  for (const store::ItemInfo& item : info.items)
    if (item.name == name) return &item;
  return nullptr;
}

std::string TextOf(const store::NoteInfo& info, const char* name) {
  const store::ItemInfo* item = FindItem(info, name);
  return item == nullptr || item->texts.empty() ? std::string() : item->texts.front();
}

std::vector<std::string> TextsOf(const store::NoteInfo& info, const char* name) {
  const store::ItemInfo* item = FindItem(info, name);
  return item == nullptr ? std::vector<std::string>() : item->texts;
}

// A time item reads "YYYY-MM-DD HH:MM:SS".
LNDatetime TimeOf(const store::NoteInfo& info, const char* name) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (std::sscanf(TextOf(info, name).c_str(), "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute,
                  &second) == 6)
    return LNDatetime(year, month, day, hour, minute, second);
  // Fewer than six numbers, as with a missing item or "2024-03-05" alone, fall back to the
  // creation time.
  return info.created;
}

DocumentFields FieldsOf(const LNDatabase& db, const store::NoteInfo& info) {
  DocumentFields fields;
  fields.subject = TextOf(info, kSubjectItem);
  fields.from = TextOf(info, kFromItem);
  fields.inetFrom = TextOf(info, kInetFromItem);
  fields.sendTo = TextsOf(info, kSendToItem);
  fields.copyTo = TextsOf(info, kCopyToItem);
  fields.blindCopyTo = TextsOf(info, kBlindCopyToItem);
  fields.posted = TimeOf(info, kPostedDateItem);
  fields.messageId = TextOf(info, kMessageIdItem);
  fields.unid = info.unid;
  fields.body = TextOf(info, kBodyItem);
  for (const store::ItemInfo& item : info.items) {
    if (item.type != store::ItemType::Attachment) continue;
    // The attachment's file name is the item's first text, or the item name when it has none; the
    // content is read by item name either way.
    fields.attachments.push_back({item.texts.empty() ? item.name : item.texts.front(),
                                  store::ReadBodyItem(db, info.noteId, item.name)});
  }
  return fields;
}

// One damaged item is enough to refuse the whole document, so no message is built from part of it.
bool IsDamaged(const store::NoteInfo& info) {
  return info.headerDamaged || std::any_of(info.items.begin(), info.items.end(),
                                           [](const store::ItemInfo& item) { return item.damaged; });
}

// Throws LNStatusError when the document cannot be read.
OutgoingMessage MessageOf(const LNDatabase& db, NOTEID noteId) {
  LNDocument document(db.Impl(), noteId);
  const LNSTATUS status = document.Open();
  if (status != LNNOERROR) throw LNStatusError(status);
  OutgoingMessage message;
  // An imported document carries its original bytes, which are passed on unchanged; only other
  // documents are inspected and built from their items.
  if (document.HasItem(kOriginalItem)) {
    message.bytes = store::ReadBodyItem(db, noteId, kOriginalItem);
    message.separator = FirstText(document, kMboxSeparatorItem);
    message.exact = true;
    message.maildirFlags = MaildirFlagsOf(document);
  } else {
    const store::NoteInfo info = store::InspectNote(db, noteId);
    // Thrown as a status error so that WriteDocument lists it like a document that does not open.
    if (IsDamaged(info)) throw LNStatusError(LNERR_NOTE_DAMAGED);
    message.bytes = MessageBuilder::Build(FieldsOf(db, info));
  }
  // Reached by built messages and by originals stored without a separator.
  if (message.separator.empty()) {
    const std::string sender = FirstText(document, kInetFromItem);
    // The sender is one word of the separator line, so an empty one or one with a space, such as
    // "a b", is replaced by MAILER-DAEMON.
    message.separator = "From " +
                        (sender.empty() || sender.find(' ') != std::string::npos ? "MAILER-DAEMON" : sender) +
                        " " + SeparatorDateText(document.GetCreated());
  }
  document.Close();
  return message;
}

// Holds the state of one export. The database and the callback are kept by reference and must
// outlive it.
class Exporter {
 public:
  Exporter(const LNDatabase& db, const std::string& directory, ExportFormat format,
           const std::function<void(const ExportReport&)>& onMessage)
      : db_(db), directory_(directory), format_(format), onMessage_(onMessage) {}

  void Run() {
    LNViewFolderArray views;
    db_.GetViewFolders(&views, true);
    for (std::uint32_t i = 0; i < views.GetCount(); ++i) {
      LNViewFolder view = views[i];
      if (view.IsFolder()) ExportFolder(view);
    }
    ExportUnfiled();
    // Closed here and not left to the destructors, so that a failed flush throws.
    for (auto& [name, output] : outputs_) output->Close();
  }

  ExportReport& Report() { return report_; }

 private:
  void ExportFolder(LNViewFolder& folder) {
    // A second try without the flag comes before giving up. The documents of a folder that fails
    // both are not entered in filed_, so they go to the unfiled output unless another folder holds
    // them.
    if (folder.Open(LNVFOPEN_READ_DOCUMENTS) != LNNOERROR && folder.Open(0) != LNNOERROR) {
      report_.failed.push_back({"folder " + folder.GetName().str(), "cannot be opened"});
      return;
    }
    const std::string name = folder.GetName().str();
    const std::uint32_t count = folder.GetEntryCount();
    // The mail design's own folders ("($Trash)") are written only when they hold mail.
    if (count == 0 && name.compare(0, 2, "($") == 0) return;
    // Made before the loop, so an ordinary folder without mail still appears in the export. Two
    // folders whose names map to the same one share an output.
    FolderOutput& output = Output(MailProgramFolderName(name));
    for (std::uint32_t i = 0; i < count; ++i) {
      const LNVFEntry entry = folder[i];
      if (entry.IsNull()) continue;
      // Entered before writing, so a document that fails here is not tried again as unfiled.
      filed_.push_back(entry.GetNoteID());
      WriteDocument(entry.GetNoteID(), output);
    }
    folder.Close();
  }

  void ExportUnfiled() {
    // binary_search needs the order; repeated ids do no harm. With 7, 3, 7 filed, document 5 is
    // not found and counts as unfiled.
    std::sort(filed_.begin(), filed_.end());
    const std::vector<NOTEID> documents = store::ListNotes(db_, NOTE_CLASS_DOCUMENT);
    report_.documents = documents.size();
    for (NOTEID noteId : documents) {
      if (!std::binary_search(filed_.begin(), filed_.end(), noteId))
        WriteDocument(noteId, Output(kUnfiledFolder));
    }
  }

  // Makes the output at the first request for a name and counts the folder then. The returned
  // reference stays good while others are added, because the map holds pointers.
  FolderOutput& Output(const std::string& name) {
    std::unique_ptr<FolderOutput>& output = outputs_[name];
    if (!output) {
      output = std::make_unique<FolderOutput>(directory_, format_, name);
      ++report_.folders;
    }
    return *output;
  }

  // A document in two folders is written twice and counts as two messages. Only status errors are
  // caught here; a MailError from Write passes through and ends the export.
  void WriteDocument(NOTEID noteId, FolderOutput& output) {
    OutgoingMessage message;
    try {
      message = MessageOf(db_, noteId);
    } catch (const LNStatusError& error) {
      // A document that fails in several folders is reported once.
      if (failedIds_.insert(noteId).second)
        report_.failed.push_back({"note " + std::to_string(noteId), StatusMessage(error.GetStatus())});
      return;
    }
    output.Write(message.separator, message.bytes, message.maildirFlags);
    ++report_.messagesWritten;
    ++(message.exact ? report_.exactCopies : report_.builtMessages);
    report_.bytesWritten += message.bytes.size();
    if (onMessage_) onMessage_(report_);
  }

  const LNDatabase& db_;
  std::string directory_;
  ExportFormat format_;
  const std::function<void(const ExportReport&)>& onMessage_;
  std::map<std::string, std::unique_ptr<FolderOutput>> outputs_;
  std::vector<NOTEID> filed_;
  std::set<NOTEID> failedIds_;
  ExportReport report_;
};

}  // namespace

ExportReport MailExporter::Export(const std::string& databasePath, const std::string& directory,
                                  ExportFormat format,
                                  const std::function<void(const ExportReport&)>& onMessage) {
  // Declared before db, so the session is destroyed after it.
  LNNotesSession session;
  LNDatabase db;
  try {
    LNSTATUS status = session.Initialize();
    if (status == LNNOERROR) status = session.GetDatabase(databasePath, &db);
    if (status == LNNOERROR) status = db.Open();
    // Caught just below, so a returned status and a thrown one end in the same MailError with the
    // path.
    if (status != LNNOERROR) throw LNStatusError(status);
  } catch (const LNStatusError& error) {
    throw MailError("cannot open " + databasePath + ": " + StatusMessage(error.GetStatus()));
  }
  // Comes after the database is open, so a wrong database path leaves no new directory behind.
  PrepareDirectory(directory);
  Exporter exporter(db, directory, format, onMessage);
  try {
    exporter.Run();
  } catch (const LNStatusError& error) {
    db.Close();
    throw MailError("cannot read " + databasePath + ": " + StatusMessage(error.GetStatus()));
  }
  db.Close();
  return exporter.Report();
}

}  // namespace mail
