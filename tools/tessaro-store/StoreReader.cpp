/*
 * Turns an open store into plain summaries for the reports. To list documents it first collects
 * note IDs, from one view's entries or from the whole store, then maps each note to its folders
 * once, and then summarizes note by note. A summary joins two readings: the inspection gives size,
 * creation time and damage, and the document calls give form, subject and sender. The session and
 * the database live as long as the reader, and the methods share them.
 */
#include "StoreReader.h"

#include <algorithm>

#include "StatusText.h"
#include "ToolError.h"
#include "store/LNDocument.h"
#include "store/LNMailMessage.h"
#include "store/LNText.h"
#include "store/LNViewFolder.h"
#include "store/LNViewFolderArray.h"

namespace {

// Opens a view or folder to read its entries. Reports whether it refused the
// open that reads documents (it then opens plainly, as the splits retry).
LNSTATUS OpenForEntries(LNViewFolder& view, bool* refusedFullOpen) {
  // Only this one refusal leads to a second try; another failure goes back to the caller
  // unchanged. When the plain open then works, the result is LNNOERROR and just the flag tells of
  // the refusal.
  LNSTATUS status = view.Open(LNVFOPEN_READ_DOCUMENTS);
  *refusedFullOpen = status == LNERR_FOLDER_OPEN_REFUSED;
  if (*refusedFullOpen) status = view.Open(0);
  return status;
}

DocumentDamage DamageOf(const store::NoteInfo& info) {
  if (info.headerDamaged) return DocumentDamage::Header;
  // A damaged summary item keeps the note from opening, as a damaged header does.
  const auto damaged = [&](bool summary) {
    return std::any_of(info.items.begin(), info.items.end(),
                       [&](const store::ItemInfo& item) { return item.damaged && item.summary == summary; });
  };
  // The worse damage wins: a note with both a damaged summary item and a damaged body item is
  // reported as Header, because it will not open at all.
  if (damaged(true)) return DocumentDamage::Header;
  if (damaged(false)) return DocumentDamage::Body;
  return DocumentDamage::None;
}

// The sender address rule of the sender split: only a document with a
// "Subject" has one; it is the "INetFrom" values joined with ";", or when
// that is empty, the mail message's sender (the "From" item). Taken as it
// stands: no trimming, no case folding.
std::string SenderAddress(const LNDocument& document) {
  if (!document.HasItem("Subject")) return std::string();
  std::string address;
  if (document.HasItem("INetFrom")) {
    LNText inetFrom;
    document.GetItem("INetFrom", &inetFrom);
    address = inetFrom.GetText(";").str();
  }
  // An "INetFrom" that is present but empty falls through to the message's sender, just like a
  // missing one.
  if (!address.empty()) return address;
  LNMailMessage message;
  message = document;
  if (message.Open(0) != LNNOERROR) return std::string();
  address = message.GetSender().str();
  message.Close();
  return address;
}

}  // namespace

StoreReader::StoreReader(const std::string& path) : path_(path) {
  try {
    LNSTATUS status = session_.Initialize();
    if (status == LNNOERROR) status = session_.GetDatabase(path, &db_);
    if (status == LNNOERROR) status = db_.Open();
    // Thrown into the handler below, so that a returned status and a thrown one end in the same
    // message. The chain above stops at the first failure, and its status is the one reported.
    if (status != LNNOERROR) throw LNStatusError(status);
  } catch (const LNStatusError& error) {
    std::string message = "cannot open " + path + ": " + StatusText(error.GetStatus());
    if (error.GetStatus() == LNERR_HOT_JOURNAL) {
      message += "; the journal " + path + "-journal must be rolled back first: tessaro-store recover " + path;
    }
    throw ToolError::Failure(message);
  }
}

StoreReader::~StoreReader() {
  // Close the database while its session is still running.
  db_.Close();
  session_.Term();
}

std::size_t StoreReader::DocumentCount() const { return store::ListNotes(db_, NOTE_CLASS_DOCUMENT).size(); }

std::vector<ViewSummary> StoreReader::Views() const {
  LNViewFolderArray views;
  db_.GetViewFolders(&views, true);
  std::vector<ViewSummary> summaries;
  for (std::uint32_t i = 0; i < views.GetCount(); ++i) {
    LNViewFolder view = views[i];
    ViewSummary summary;
    summary.name = view.GetName().str();
    summary.noteId = view.GetNoteID();
    summary.type = view.GetType();
    summary.isFolder = view.IsFolder();
    const LNSTATUS status = OpenForEntries(view, &summary.refusesFullOpen);
    if (status != LNNOERROR) {
      throw ToolError::Failure("cannot open \"" + summary.name + "\" of " + path_ + ": " +
                               StatusText(status));
    }
    // Counts every row, null ones included: 12 entries of which 2 are null mean 10 rows that point
    // to documents.
    summary.entries = view.GetEntryCount();
    for (std::uint32_t entry = 0; entry < summary.entries; ++entry) {
      if (view[entry].IsNull()) ++summary.nullEntries;
    }
    view.Close();
    summaries.push_back(summary);
  }
  return summaries;
}

// Fills in only name and note ID; the other fields keep their defaults, so an entry count of 0
// here does not mean that the view is empty.
std::vector<ViewSummary> StoreReader::DamagedViews() const {
  std::vector<ViewSummary> summaries;
  for (const LNDatabase::DamagedDesign& design : db_.GetDamagedViewFolders()) {
    ViewSummary summary;
    summary.name = design.name.str();
    summary.noteId = design.noteId;
    summaries.push_back(summary);
  }
  return summaries;
}

std::vector<DocumentSummary> StoreReader::Documents(const std::optional<std::string>& viewName) const {
  const std::vector<NOTEID> noteIds =
      viewName ? EntriesOf(*viewName) : store::ListNotes(db_, NOTE_CLASS_DOCUMENT);
  // Built once before the loop, since it opens every folder of the store. It is needed for a
  // single view too, as a document listed there may also lie in other folders.
  const std::map<NOTEID, std::vector<std::string>> memberships = FolderMemberships();
  std::vector<DocumentSummary> documents;
  documents.reserve(noteIds.size());
  for (NOTEID noteId : noteIds) {
    DocumentSummary summary = Summarize(noteId);
    const auto found = memberships.find(noteId);
    if (found != memberships.end()) summary.folders = found->second;
    documents.push_back(std::move(summary));
  }
  return documents;
}

std::map<NOTEID, std::string> StoreReader::DocumentUnids() const {
  std::map<NOTEID, std::string> unids;
  for (NOTEID noteId : store::ListNotes(db_, NOTE_CLASS_DOCUMENT)) {
    LNDocument document(db_.Impl(), noteId);
    // A document that does not open is left out, so the map can hold fewer entries than
    // DocumentCount() reports.
    if (document.Open(0) != LNNOERROR) continue;
    unids.emplace(noteId, document.GetUniversalID().str());
    document.Close();
  }
  return unids;
}

store::NoteInfo StoreReader::Note(NOTEID noteId) const {
  try {
    return store::InspectNote(db_, noteId);
  } catch (const LNStatusError& error) {
    // A missing note is most likely a mistyped ID, so it gets a message of its own without a
    // status number.
    if (error.GetStatus() == LNERR_NOT_FOUND) {
      throw ToolError::Failure("no note with ID " + std::to_string(noteId) + " in " + path_);
    }
    throw ToolError::Failure("cannot read note " + std::to_string(noteId) + " of " + path_ + ": " +
                             StatusText(error.GetStatus()));
  }
}

std::vector<NOTEID> StoreReader::EntriesOf(const std::string& viewName) const {
  LNViewFolder view;
  if (db_.GetViewFolder(LNString(viewName), &view) != LNNOERROR) {
    throw ToolError::Failure("no view or folder named \"" + viewName + "\" in " + path_);
  }
  bool refused = false;
  const LNSTATUS status = OpenForEntries(view, &refused);
  if (status != LNNOERROR) {
    throw ToolError::Failure("cannot open \"" + viewName + "\" of " + path_ + ": " + StatusText(status));
  }
  std::vector<NOTEID> noteIds;
  for (std::uint32_t entry = 0; entry < view.GetEntryCount(); ++entry) {
    // Null entries have no document behind them and must not reach Summarize(), which would fail
    // on their note ID.
    if (!view[entry].IsNull()) noteIds.push_back(view[entry].GetNoteID());
  }
  view.Close();
  return noteIds;
}

std::map<NOTEID, std::vector<std::string>> StoreReader::FolderMemberships() const {
  std::map<NOTEID, std::vector<std::string>> memberships;
  LNViewFolderArray views;
  db_.GetViewFolders(&views, true);
  for (std::uint32_t i = 0; i < views.GetCount(); ++i) {
    LNViewFolder view = views[i];
    if (!view.IsFolder()) continue;
    const std::string name = view.GetName().str();
    // Folders are visited in listing order, so a note filed in A and then B gets the list A, B. A
    // note in no folder has no key in the map.
    for (NOTEID noteId : EntriesOf(name)) memberships[noteId].push_back(name);
  }
  return memberships;
}

DocumentSummary StoreReader::Summarize(NOTEID noteId) const {
  const store::NoteInfo info = Note(noteId);
  DocumentSummary summary;
  summary.noteId = noteId;
  summary.unid = info.unid;
  summary.created = info.created;
  summary.size = info.size;
  summary.damage = DamageOf(info);
  // Must come after noteId is set, because it opens the document by that field.
  ReadAsSplitsDo(summary);
  return summary;
}

// Form, subject and sender through the same calls the splits make, so that
// what this command reports is what a split will see.
void StoreReader::ReadAsSplitsDo(DocumentSummary& summary) const {
  LNDocument document(db_.Impl(), summary.noteId);
  // A note that does not open keeps an empty form and sender and no subject, and still appears in
  // the list with its size and damage.
  if (document.Open(0) != LNNOERROR) return;
  try {
    // Each field is stored as soon as it is read, so a throw at the subject still leaves the form
    // in the summary.
    summary.form = document.GetFormName().str();
    if (document.HasItem("Subject")) {
      LNText subject;
      document.GetItem("Subject", &subject);
      summary.subject = subject.GetText(";").str();
    }
    summary.sender = SenderAddress(document);
  } catch (const LNStatusError&) {
    // A damaged summary item: the note reads as far as it goes, and its
    // damage is reported from the inspection.
  }
  document.Close();
}
