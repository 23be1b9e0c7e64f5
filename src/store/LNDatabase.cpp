/*
 * Forwards calls to a shared store_detail::Database and wraps its view records as LNViewFolder
 * objects. An object without a database is allowed: simple queries then give a neutral value,
 * while Open and the view methods report an error. Errors travel in two ways: Open,
 * GetViewFolders, GetDamagedViewFolders and the lookup by note ID throw LNStatusError, whereas the
 * lookup by name and CreateFolder return the status, so callers of those must check it.
 */
#include "store/LNDatabase.h"

#include "store/LNViewFolderArray.h"
#include "store/detail/Database.h"
#include "store/detail/StoreFile.h"
#include "store/detail/ViewFolderState.h"

namespace {

void ThrowIfFailed(LNSTATUS status) {
  if (status != LNNOERROR) throw LNStatusError(status);
}

// Each level of "A\B" must be non-empty.
bool IsValidFolderName(const std::string& name) {
  // For "A\B" the backslash at 1 moves start to 2, and 2 < 3 accepts the last level. "A\" also
  // ends with start 2, but its size is 2, so it is refused; "\A" fails in the loop because the
  // backslash is at start itself.
  if (name.empty()) return false;
  std::size_t start = 0;
  for (std::size_t slash; (slash = name.find('\\', start)) != std::string::npos; start = slash + 1)
    if (slash == start) return false;
  return start < name.size();
}

// The record goes into a state of the folder's own, since callers pass locals and elements of the
// database's list.
LNViewFolder Bind(const std::shared_ptr<store_detail::Database>& db, const store_detail::ViewRecord& view) {
  auto state = std::make_shared<LNViewFolder::State>();
  state->db = db;
  state->view = view;
  return LNViewFolder(std::move(state));
}

}  // namespace

LNDatabase::LNDatabase() = default;
LNDatabase::~LNDatabase() = default;
// Copies share one database, so closing it through one copy closes it for the others.
LNDatabase::LNDatabase(const LNDatabase&) = default;
LNDatabase& LNDatabase::operator=(const LNDatabase&) = default;
LNDatabase::LNDatabase(std::shared_ptr<store_detail::Database> impl) : impl_(std::move(impl)) {}

LNSTATUS LNDatabase::Open() {
  // Failure leaves by exception, so the only value returned is LNNOERROR.
  ThrowIfFailed(impl_ ? impl_->Open() : LNERR_NOT_OPEN);
  return LNNOERROR;
}

bool LNDatabase::IsOpen() const { return impl_ && impl_->IsOpen(); }

LNSTATUS LNDatabase::Close() { return impl_ ? impl_->Close() : LNNOERROR; }

LNSTATUS LNDatabase::Commit() { return impl_ ? impl_->CommitPending() : LNNOERROR; }

LNSTATUS LNDatabase::GetWriteFailure() const { return impl_ ? impl_->WriteFailure() : LNNOERROR; }

bool LNDatabase::IsNoteCommitted(NOTEID noteId) const { return impl_ && impl_->IsCommitted(noteId); }

DBHANDLE LNDatabase::GetDatabaseHandle(int) const { return impl_ ? impl_->Handle() : 0; }

// Measured by path, so the database need not be open.
std::uint64_t LNDatabase::GetSize() const { return impl_ ? store_detail::FileSize(impl_->Path().str()) : 0; }

const LNString& LNDatabase::GetFilePath() const {
  // A reference is returned, so the empty name must outlive the call.
  static const LNString unbound;
  return impl_ ? impl_->Path() : unbound;
}

LNSTATUS LNDatabase::GetViewFolders(LNViewFolderArray* folders, bool includeFolders) const {
  if (folders == nullptr) throw LNStatusError(LNERR_INVALID_ARGUMENT);
  if (!IsOpen()) throw LNStatusError(LNERR_NOT_OPEN);
  const std::vector<store_detail::ViewRecord>* views = nullptr;
  ThrowIfFailed(impl_->Views(&views));
  // Cleared only once the views are known: on an earlier failure the caller's array keeps its
  // contents.
  folders->Clear();
  for (const store_detail::ViewRecord& view : *views)
    if (!view.damaged && (includeFolders || !view.design.isFolder)) folders->Append(Bind(impl_, view));
  return LNNOERROR;
}

// Reports the entries GetViewFolders leaves out as damaged, folders as well as views, by note ID
// and name.
std::vector<LNDatabase::DamagedDesign> LNDatabase::GetDamagedViewFolders() const {
  if (!IsOpen()) throw LNStatusError(LNERR_NOT_OPEN);
  const std::vector<store_detail::ViewRecord>* views = nullptr;
  ThrowIfFailed(impl_->Views(&views));
  std::vector<DamagedDesign> damaged;
  for (const store_detail::ViewRecord& view : *views)
    if (view.damaged) damaged.push_back({view.noteId, LNString(view.design.name)});
  return damaged;
}

LNSTATUS LNDatabase::GetViewFolder(NOTEID noteId, LNViewFolder* folder) const {
  if (folder == nullptr) throw LNStatusError(LNERR_INVALID_ARGUMENT);
  if (!IsOpen()) throw LNStatusError(LNERR_NOT_OPEN);
  store_detail::ViewRecord view;
  // Throws before the assignment below, so a failed lookup leaves the caller's folder as it was.
  ThrowIfFailed(impl_->FindView(noteId, &view));
  *folder = Bind(impl_, view);
  return LNNOERROR;
}

LNSTATUS LNDatabase::GetViewFolder(const LNString& name, LNViewFolder* folder) const {
  if (folder == nullptr) return LNERR_INVALID_ARGUMENT;
  if (!IsOpen()) return LNERR_NOT_OPEN;
  const std::vector<store_detail::ViewRecord>* views = nullptr;
  const LNSTATUS status = impl_->Views(&views);
  if (status != LNNOERROR) return status;
  for (const store_detail::ViewRecord& view : *views) {
    // Names must match exactly. A damaged entry is passed over, so a name that only such an entry
    // bears gives LNERR_NOT_FOUND.
    if (view.damaged || view.design.name != name.str()) continue;
    *folder = Bind(impl_, view);
    return LNNOERROR;
  }
  return LNERR_NOT_FOUND;
}

LNSTATUS LNDatabase::CreateFolder(const LNString& name, LNViewFolder* folder) {
  if (folder == nullptr) return LNERR_INVALID_ARGUMENT;
  if (!IsOpen()) return LNERR_NOT_OPEN;
  if (!impl_->IsWritable()) return LNERR_READ_ONLY;
  if (!IsValidFolderName(name.str())) return LNERR_INVALID_ARGUMENT;
  LNViewFolder existing;
  // The lookup covers views too, so a folder cannot take the name of a readable view.
  if (GetViewFolder(name, &existing) == LNNOERROR) return LNERR_EXISTS;
  store_detail::ViewRecord view;
  view.design.name = name.str();
  view.design.isFolder = true;
  // AddView fills in the note ID, so the record can be bound only afterwards.
  const LNSTATUS status = impl_->AddView(view.design, &view.noteId);
  if (status != LNNOERROR) return status;
  LNViewFolder created = Bind(impl_, view);
  created.GetState()->open = true;  // new and empty: nothing to read
  *folder = std::move(created);
  return LNNOERROR;
}
