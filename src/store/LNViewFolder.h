#pragma once
// A view or a folder of a database, with its ordered entries.
//
// A view lists entries that the store keeps for it; a folder holds the
// documents filed into it. An entry may be null (a category row of a view).
// The entries are read when the folder is opened.

#include <cstdint>
#include <memory>
#include <vector>

#include "store/LNStatus.h"
#include "store/LNString.h"
#include "store/LNVFEntry.h"

class LNDatabase;
namespace store_detail {
class Database;
}

// Open flags. A folder opened to read its documents passes
// LNVFOPEN_READ_DOCUMENTS; a folder marked as refusing it (the store's
// "refuses full open" flag) answers LNERR_FOLDER_OPEN_REFUSED and opens with 0.
constexpr std::uint32_t LNVFOPEN_READ_DOCUMENTS = 0x10001;

class LNViewFolder {
 public:
  LNViewFolder();
  ~LNViewFolder();
  LNViewFolder(const LNViewFolder&);
  LNViewFolder& operator=(const LNViewFolder&);

  // Reads the entries. Returns a status; does not throw.
  LNSTATUS Open(std::uint32_t flags = 0);
  LNSTATUS Open(std::uint32_t flags, const LNDatabase& db);  // the class library's form; `db` must be the one bound
  bool IsOpen() const;
  // Writes pending changes of a folder (its filed documents). Returns a status.
  LNSTATUS Save(std::uint32_t flags = 0);
  // Saves nothing; forgets the entries. Safe on a closed folder.
  void Close();

  // Name with "\" between nesting levels.
  LNString GetName() const;
  NOTEID GetNoteID() const;
  // The view's type number as the design stores it (0 = standard outline).
  int GetType() const;
  bool IsFolder() const;
  // Throws LNStatusError(LNERR_NOT_OPEN) when not open.
  std::uint32_t GetEntryCount() const;
  // Entry `index` (0-based). Throws LNStatusError(LNERR_INVALID_ARGUMENT) when
  // out of range or LNERR_NOT_OPEN when not open.
  LNVFEntry operator[](std::uint32_t index) const;

  // Files the document with this note ID into the folder (kept until Save or
  // Close of the database). LNERR_NOT_FOUND for no such document,
  // LNERR_INVALID_ARGUMENT on a view, LNERR_EXISTS when already filed,
  // LNERR_READ_ONLY on a source database.
  LNSTATUS FolderAddDocument(NOTEID noteId);
  // Lists the document with this note ID in a view: the store keeps views'
  // entries itself rather than computing them by formula. A view lists a
  // document once (LNERR_EXISTS); LNERR_INVALID_ARGUMENT on a folder (filing
  // is FolderAddDocument's), LNERR_NOT_FOUND for no such document,
  // LNERR_READ_ONLY on a source database.
  LNSTATUS IndexDocument(NOTEID noteId);

  struct State;  // private to the library
  explicit LNViewFolder(std::shared_ptr<State> state);
  const std::shared_ptr<State>& GetState() const { return state_; }

 private:
  std::shared_ptr<State> state_;
};
