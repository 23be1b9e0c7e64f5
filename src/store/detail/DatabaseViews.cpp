// Database: views, folders and their entries.

#include <algorithm>

#include "store/LNNote.h"
#include "store/detail/Database.h"

namespace store_detail {

// Loads the list on first use and then hands out a pointer to the cache, which holds only until a
// view is added. Damaged views stay in the list, marked and with whatever title can be read, so
// that one bad note does not hide the others.
LNSTATUS Database::Views(const std::vector<ViewRecord>** views) {
  if (!IsOpen()) return LNERR_NOT_OPEN;
  if (!views_) {
    std::vector<ViewRecord> loaded;
    Statement::Use rows(Stmt(kSelectNotesOfClass));
    rows.Bind(1, NOTE_CLASS_VIEW);
    int rc;
    while ((rc = rows.Step()) == SQLITE_ROW) {
      NoteData note;
      ViewRecord view;
      view.noteId = static_cast<NOTEID>(rows.Int(0));
      view.damaged =
          DecodeNoteRow(rows, 1, view.noteId, &note) != LNNOERROR || !ReadViewDesign(note, &view.design);
      // The ID takes column 0 and the note's fields start at 1, which puts the summary at 1 + 6 =
      // 7.
      if (view.damaged) view.design.name = ReadableTitle(rows.Blob(7), rows.Bytes(7));
      loaded.push_back(std::move(view));
    }
    // A list cut short by an error is not cached, so the next call reads it again.
    if (rc != SQLITE_DONE) return LNERR_IO;
    views_ = std::move(loaded);
  }
  *views = &*views_;
  return LNNOERROR;
}

// Fills in `view` for a damaged one too, but returns LNERR_NOTE_DAMAGED with it.
LNSTATUS Database::FindView(NOTEID id, ViewRecord* view) {
  const std::vector<ViewRecord>* views = nullptr;
  const LNSTATUS status = Views(&views);
  if (status != LNNOERROR) return status;
  for (const ViewRecord& candidate : *views) {
    if (candidate.noteId != id) continue;
    *view = candidate;
    return candidate.damaged ? LNERR_NOTE_DAMAGED : LNNOERROR;
  }
  return LNERR_NOT_FOUND;
}

LNSTATUS Database::AddView(const store::ViewDesign& design, NOTEID* id) {
  if (design.name.empty()) return LNERR_INVALID_ARGUMENT;
  // Adding a view drops the cached list; a list read before only needs the
  // new view at its end, since note IDs only grow.
  std::optional<std::vector<ViewRecord>> cached = std::move(views_);
  views_.reset();
  const LNSTATUS status = AddNote(NOTE_CLASS_VIEW, LNDatetime(), ViewDesignItems(design), std::string(), id);
  // After a failure the cache stays empty and the next Views call reloads it.
  if (status == LNNOERROR && cached) {
    cached->push_back(ViewRecord{*id, design, false});
    views_ = std::move(cached);
  }
  return status;
}

LNSTATUS Database::ReadEntries(NOTEID viewId, std::vector<NOTEID>* entries) {
  if (!IsOpen()) return LNERR_NOT_OPEN;
  entries->clear();
  Statement::Use rows(Stmt(kSelectEntries));
  rows.Bind(1, viewId);
  int rc;
  while ((rc = rows.Step()) == SQLITE_ROW) entries->push_back(static_cast<NOTEID>(rows.Int(0)));
  return rc == SQLITE_DONE ? LNNOERROR : LNERR_IO;
}

// Reads a view's entries once and keeps them, so that later inserts need no query for duplicates
// or for the next position. InsertEntry keeps the record in step with the table.
Database::Filing* Database::FilingOf(NOTEID viewId, LNSTATUS* status) {
  auto found = filings_.find(viewId);
  if (found != filings_.end()) return &found->second;
  Filing filing;
  Statement::Use rows(Stmt(kSelectEntries));
  rows.Bind(1, viewId);
  int rc;
  while ((rc = rows.Step()) == SQLITE_ROW) {
    filing.Add(static_cast<NOTEID>(rows.Int(0)));
    // The last row decides, which needs the rows in ascending position: 0, 1, 5 leads to 6.
    filing.nextPosition = rows.Int(1) + 1;
  }
  if (rc != SQLITE_DONE) {
    *status = LNERR_IO;
    return nullptr;
  }
  return &filings_.emplace(viewId, std::move(filing)).first->second;
}

LNSTATUS Database::AppendEntry(const ViewRecord& view, NOTEID noteId) {
  LNSTATUS status = EnsureTransaction();
  if (status == LNNOERROR && noteId != 0) status = CheckDocument(noteId);
  if (status != LNNOERROR) return status;
  // A folder takes a document once; a view may list it repeatedly here.
  return InsertEntry(view, noteId, view.design.isFolder);
}

// Unlike AppendEntry, refuses folders and null entries, and lists a document at most once in a
// view.
LNSTATUS Database::ListInView(const ViewRecord& view, NOTEID noteId) {
  if (view.design.isFolder || noteId == 0) return LNERR_INVALID_ARGUMENT;
  LNSTATUS status = EnsureTransaction();
  if (status == LNNOERROR) status = CheckDocument(noteId);
  if (status != LNNOERROR) return status;
  return InsertEntry(view, noteId, true);
}

LNSTATUS Database::CheckDocument(NOTEID noteId) {
  WORD noteClass = 0;
  const LNSTATUS status = NoteClass(noteId, &noteClass);
  // A form or view counts as not found, since only documents can be entries.
  if (status == LNNOERROR && noteClass != NOTE_CLASS_DOCUMENT) return LNERR_NOT_FOUND;
  return status;
}

LNSTATUS Database::InsertEntry(const ViewRecord& view, NOTEID noteId, bool once) {
  LNSTATUS status = LNNOERROR;
  Filing* filing = FilingOf(view.noteId, &status);
  if (filing == nullptr) return status;
  // Null entries are exempt and may repeat.
  if (once && noteId != 0 && filing->Holds(noteId)) return LNERR_EXISTS;
  Statement::Use insert(Stmt(kInsertEntry));
  insert.Bind(1, view.noteId);
  insert.Bind(2, filing->nextPosition);
  insert.Bind(3, noteId);
  const int rc = insert.Step();
  if (rc != SQLITE_DONE) return WriteFailed(rc);
  // Advanced only after the insert succeeded, or the record would claim an entry the table lacks.
  ++filing->nextPosition;
  filing->Add(noteId);
  return LNNOERROR;
}

// Only the first intact view of that name gets the entry; having none is not an error. It skips
// CheckDocument because the class is already known from the caller.
LNSTATUS Database::ListInAllDocumentsView(NOTEID id, WORD noteClass) {
  if (!keepAllDocumentsView_ || noteClass != NOTE_CLASS_DOCUMENT) return LNNOERROR;
  const std::vector<ViewRecord>* views = nullptr;
  const LNSTATUS status = Views(&views);
  if (status != LNNOERROR) return status;
  for (const ViewRecord& view : *views) {
    if (!view.damaged && !view.design.isFolder && view.design.name == kAllDocumentsView)
      return InsertEntry(view, id, true);
  }
  return LNNOERROR;
}

}  // namespace store_detail
