#pragma once
// One note of a database: a document or a design note, bound by note ID.
//
// A bound note is closed; Open reads its header and summary items (Form,
// Subject, From, INetFrom, dates and the other small items) without touching
// bodies or attachments, which are read only on demand. A note whose header
// or summary checksum does not match does not open. A value object: copies
// share the same opened note.

#include <cstdint>
#include <memory>

#include "store/LNDatetime.h"
#include "store/LNStatus.h"
#include "store/LNString.h"
#include "store/LNText.h"

namespace store_detail {
class Database;
struct NoteData;
}

// Note classes, as NSFDbCopyNote reports them.
enum : WORD {
  NOTE_CLASS_DOCUMENT = 0x0001,
  NOTE_CLASS_FORM = 0x0004,
  NOTE_CLASS_VIEW = 0x0008,
};

class LNNote {
 public:
  LNNote() = default;
  LNNote(std::shared_ptr<store_detail::Database> db, NOTEID noteId);
  virtual ~LNNote();
  LNNote(const LNNote&);
  LNNote& operator=(const LNNote&);

  // Returns LNNOERROR, or a status when the note cannot be opened (damaged
  // header or summary, no such note); then IsOpen() stays false. Does not throw.
  LNSTATUS Open(std::uint32_t flags = 0);
  bool IsOpen() const;
  void Close();
  // Writes a changed note; a no-op for unchanged ones. Returns a status.
  LNSTATUS Save(std::uint32_t flags = 0);

  NOTEID GetNoteID() const { return noteId_; }
  // The remaining members throw LNStatusError(LNERR_NOT_OPEN) on a closed note.
  // Size in bytes as docs/store-format.md counts it (header, every item's
  // name and value). 32-bit, as the class library reports it.
  std::uint32_t GetSize() const;
  // NOTE_CLASS_DOCUMENT, or the class of a design note reached as a document.
  WORD GetNoteClass() const;
  LNDatetime GetCreated() const;
  // 32 hex digits, kept when the note is copied to another database.
  LNString GetUniversalID() const;
  bool HasItem(const LNString& name) const;
  // Reads a text or text-list item (a number or time item reads as its text
  // form). Throws LNStatusError(LNERR_NOT_FOUND) when the item is absent and
  // LNERR_NOTE_DAMAGED when its checksum does not match.
  LNSTATUS GetItem(const LNString& name, LNText* text) const;

 protected:
  std::shared_ptr<store_detail::Database> db_;
  NOTEID noteId_ = 0;
  std::shared_ptr<store_detail::NoteData> data_;  // set while open
};
