#pragma once
// One entry of a view or folder: a document, or null (a category row).

#include <memory>

#include "store/LNStatus.h"

class LNDocument;
namespace store_detail {
class Database;
}

class LNVFEntry {
 public:
  LNVFEntry() = default;
  LNVFEntry(std::shared_ptr<store_detail::Database> db, NOTEID noteId) : db_(std::move(db)), noteId_(noteId) {}

  bool IsNull() const { return noteId_ == 0; }
  NOTEID GetNoteID() const { return noteId_; }
  // Binds `doc` to the entry's document, closed. Throws LNStatusError
  // (LNERR_NOT_FOUND) for a null entry.
  LNSTATUS GetDocument(LNDocument* doc) const;

 private:
  std::shared_ptr<store_detail::Database> db_;
  NOTEID noteId_ = 0;
};
