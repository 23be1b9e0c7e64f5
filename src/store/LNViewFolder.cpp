/*
 * Gives access to one view or folder through a State that copies of the object share, so opening,
 * closing or adding through one copy shows in the others. Open loads the entry note IDs into
 * memory, and counting and indexing work on that list alone. Adding writes to the database first
 * and then extends the list if it is open. An object without a State is unbound.
 */
#include "store/LNViewFolder.h"

#include "store/LNDatabase.h"
#include "store/detail/Database.h"
#include "store/detail/ViewFolderState.h"

LNViewFolder::LNViewFolder() = default;
LNViewFolder::~LNViewFolder() = default;
LNViewFolder::LNViewFolder(const LNViewFolder&) = default;
LNViewFolder& LNViewFolder::operator=(const LNViewFolder&) = default;
LNViewFolder::LNViewFolder(std::shared_ptr<State> state) : state_(std::move(state)) {}

LNSTATUS LNViewFolder::Open(std::uint32_t flags) {
  if (!state_ || !state_->db->IsOpen()) return LNERR_NOT_OPEN;
  // Compared with the whole constant rather than with zero, so the flag counts only when all its
  // bits are set.
  const bool readDocuments = (flags & LNVFOPEN_READ_DOCUMENTS) == LNVFOPEN_READ_DOCUMENTS;
  if (readDocuments && state_->view.design.refusesReadDocumentsOpen) return LNERR_FOLDER_OPEN_REFUSED;
  // Filled apart from the state, so a failed read leaves an earlier list and the open mark as they
  // were.
  std::vector<NOTEID> entries;
  const LNSTATUS status = state_->db->ReadEntries(state_->view.noteId, &entries);
  if (status != LNNOERROR) return status;
  state_->entries = std::move(entries);
  state_->open = true;
  return LNNOERROR;
}

LNSTATUS LNViewFolder::Open(std::uint32_t flags, const LNDatabase& db) {
  // Compares the database objects themselves, not their paths: a second object bound to the same
  // file is refused. An unbound folder passes on to Open, which returns LNERR_NOT_OPEN.
  if (state_ && db.Impl() != state_->db) return LNERR_INVALID_ARGUMENT;
  return Open(flags);
}

bool LNViewFolder::IsOpen() const { return state_ && state_->open; }

// Filed documents are written to the database as they are added, so there is
// nothing left to write here.
LNSTATUS LNViewFolder::Save(std::uint32_t) { return state_ ? LNNOERROR : LNERR_NOT_OPEN; }

void LNViewFolder::Close() {
  if (!state_) return;
  state_->open = false;
  // Assigning a new vector gives the memory back, which clear() need not do.
  state_->entries = std::vector<NOTEID>();
}

LNString LNViewFolder::GetName() const { return state_ ? LNString(state_->view.design.name) : LNString(); }
NOTEID LNViewFolder::GetNoteID() const { return state_ ? state_->view.noteId : 0; }
int LNViewFolder::GetType() const { return state_ ? state_->view.design.type : 0; }
bool LNViewFolder::IsFolder() const { return state_ && state_->view.design.isFolder; }

std::uint32_t LNViewFolder::GetEntryCount() const {
  if (!IsOpen()) throw LNStatusError(LNERR_NOT_OPEN);
  return static_cast<std::uint32_t>(state_->entries.size());
}

LNVFEntry LNViewFolder::operator[](std::uint32_t index) const {
  if (!IsOpen()) throw LNStatusError(LNERR_NOT_OPEN);
  // With 3 entries, indexes 0 to 2 are valid and 3 throws.
  if (index >= state_->entries.size()) throw LNStatusError(LNERR_INVALID_ARGUMENT);
  return LNVFEntry(state_->db, state_->entries[index]);
}

LNSTATUS LNViewFolder::FolderAddDocument(NOTEID noteId) {
  if (!state_ || !state_->db->IsOpen()) return LNERR_NOT_OPEN;
  if (!state_->db->IsWritable()) return LNERR_READ_ONLY;
  if (!state_->view.design.isFolder) return LNERR_INVALID_ARGUMENT;
  if (noteId == 0) return LNERR_NOT_FOUND;
  const LNSTATUS status = state_->db->AppendEntry(state_->view, noteId);
  // A closed folder keeps no list, so it shows the new entry only after its next Open.
  if (status == LNNOERROR && state_->open) state_->entries.push_back(noteId);
  return status;
}

// Takes views as well as folders, unlike FolderAddDocument.
LNSTATUS LNViewFolder::IndexDocument(NOTEID noteId) {
  if (!state_ || !state_->db->IsOpen()) return LNERR_NOT_OPEN;
  if (!state_->db->IsWritable()) return LNERR_READ_ONLY;
  const LNSTATUS status = state_->db->ListInView(state_->view, noteId);
  if (status == LNNOERROR && state_->open) state_->entries.push_back(noteId);
  return status;
}
