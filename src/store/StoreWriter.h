#pragma once
// Authoring and inspection beyond the class library's operations: what
// tessaro-store and the tests need to make, read and damage stores.
// Not used by the engine.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "store/LNDatabase.h"
#include "store/LNDatetime.h"
#include "store/LNStatus.h"

namespace store {

enum class ItemType { Text, TextList, Number, Time, RichText, Attachment };

// One item of a note. Text and TextList use `texts`; Number uses `number`;
// Time uses `time`; RichText uses `bytes` (the body); Attachment uses
// `fileName` and `bytes` (the file's content). Text, TextList, Number and
// Time items are summary items, read when the note opens; RichText and
// Attachment items are bodies, read only on demand.
struct Item {
  std::string name;
  ItemType type = ItemType::Text;
  std::vector<std::string> texts;
  double number = 0;
  LNDatetime time;
  std::string fileName;
  std::string bytes;
};

struct ViewDesign {
  std::string name;           // "\" between nesting levels
  int type = 0;               // view type number; 0 = standard outline
  bool isFolder = false;
  bool refusesReadDocumentsOpen = false;  // Open(LNVFOPEN_READ_DOCUMENTS) fails
};

// Writes a new store. All additions go into one transaction, committed by
// Close (which also flushes to disk). Methods throw LNStatusError on failure.
class StoreWriter {
 public:
  // Creates the file; LNERR_FILE_EXISTS when it exists (never overwrites).
  static LNSTATUS Create(const std::string& path, std::unique_ptr<StoreWriter>* writer);
  ~StoreWriter();

  NOTEID AddForm(const std::string& name);
  NOTEID AddView(const ViewDesign& design);
  // `unid` empty: a fresh one is made. The "Form" item is added from `form`.
  // Items passed as an rvalue are not copied (a body may be a message of
  // hundreds of megabytes).
  NOTEID AddDocument(const std::string& form, const LNDatetime& created, std::vector<Item> items,
                     const std::string& unid = std::string());
  // Appends an entry to a view or folder; `noteId` 0 makes a null entry
  // (a category row).
  void AddEntry(NOTEID viewId, NOTEID noteId);
  // Bodies of documents added from now on are stored packed (zstd) where
  // that makes them at least an eighth smaller; they read back as they were.
  void PackBodies();
  LNSTATUS Close();

  class Impl;

 private:
  explicit StoreWriter(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// What a stored item holds, as `tessaro-store show` prints it.
struct ItemInfo {
  std::string name;
  ItemType type = ItemType::Text;
  bool summary = true;
  bool damaged = false;        // its checksum does not match
  std::uint32_t size = 0;      // bytes counted into the note's size
  std::vector<std::string> texts;  // values as text; attachments: the file name
};

struct NoteInfo {
  NOTEID noteId = 0;
  WORD noteClass = 0;
  std::string unid;
  LNDatetime created;
  std::uint32_t size = 0;
  bool headerDamaged = false;
  std::vector<ItemInfo> items;  // empty when the header is damaged
};

// Note IDs of every note of these classes (NOTE_CLASS_*), ascending.
// The database must be open.
std::vector<NOTEID> ListNotes(const LNDatabase& db, WORD noteClassMask);
// Everything stored for one note, damaged parts included. Throws
// LNStatusError(LNERR_NOT_FOUND) for no such note.
NoteInfo InspectNote(const LNDatabase& db, NOTEID noteId);
// The bytes of one body item: a rich-text item's bytes or an attachment's
// file content. Throws LNStatusError: LNERR_NOT_FOUND for no such note or no
// such body item, LNERR_NOTE_DAMAGED when the note or the body is damaged.
std::string ReadBodyItem(const LNDatabase& db, NOTEID noteId, const std::string& itemName);

enum class Damage { Header, Body };
// Damages note `noteId` of the store at `path` in place, as a disk fault
// would: Header makes the note fail to open; Body makes its first body or
// attachment item fail its checksum, so the note opens but cannot be copied.
LNSTATUS DamageNote(const std::string& path, NOTEID noteId, Damage damage);

}  // namespace store
