// Inspection and damage of stores, for tessaro-store and the tests.

#include "store/LNNote.h"
#include "store/StoreWriter.h"
#include "store/detail/Database.h"
#include "store/detail/NoteCodec.h"

namespace store {
namespace {

// The reference does not own the database, so callers must keep `db` bound while they use it.
store_detail::Database& OpenDatabase(const LNDatabase& db) {
  if (!db.IsOpen()) throw LNStatusError(LNERR_NOT_OPEN);
  return *db.Impl();
}

// Summary items get their texts from the decoded directory alone. A body is read whole, even for
// an attachment that shows only its file name, because reading it is what reveals damage.
ItemInfo DescribeItem(store_detail::Database& db, NOTEID noteId, const store_detail::StoredItem& item) {
  ItemInfo info;
  info.name = item.name;
  info.type = item.type;
  info.summary = !item.IsBody();
  info.size = store_detail::NoteCodec::ItemSize(item);
  if (info.summary) {
    info.texts = store_detail::NoteCodec::SummaryTexts(item);
    return info;
  }
  std::string body;
  // A failed read marks this item instead of throwing, so the note's other items are still
  // described.
  info.damaged = db.ReadBody(noteId, item.seq, &body) != LNNOERROR;
  info.texts = {item.type == ItemType::RichText ? std::move(body) : item.fileName};
  return info;
}

}  // namespace

std::vector<NOTEID> ListNotes(const LNDatabase& db, WORD noteClassMask) {
  std::vector<NOTEID> ids;
  const LNSTATUS status = OpenDatabase(db).ListNotes(noteClassMask, &ids);
  if (status != LNNOERROR) throw LNStatusError(status);
  return ids;
}

NoteInfo InspectNote(const LNDatabase& db, NOTEID noteId) {
  store_detail::Database& database = OpenDatabase(db);
  store_detail::NoteData note;
  const LNSTATUS status = database.ReadNote(noteId, &note);
  // Damage becomes a flag rather than an exception, so the caller still gets what ReadNote could
  // fill in; other failures throw.
  if (status != LNNOERROR && status != LNERR_NOTE_DAMAGED) throw LNStatusError(status);
  NoteInfo info;
  info.noteId = noteId;
  info.noteClass = note.header.noteClass;
  info.unid = note.header.unid;
  info.created = LNDatetime::FromTicks(note.header.created);
  info.size = note.header.size;
  info.headerDamaged = status == LNERR_NOTE_DAMAGED;
  for (const store_detail::StoredItem& item : note.items)
    info.items.push_back(DescribeItem(database, noteId, item));
  return info;
}

// Stricter than InspectNote: a damaged note throws here, since the caller wants exact bytes.
// `item` points into `note`, which must therefore outlive the body read.
std::string ReadBodyItem(const LNDatabase& db, NOTEID noteId, const std::string& itemName) {
  store_detail::Database& database = OpenDatabase(db);
  store_detail::NoteData note;
  LNSTATUS status = database.ReadNote(noteId, &note);
  if (status != LNNOERROR) throw LNStatusError(status);
  const store_detail::StoredItem* item = note.FindItem(itemName);
  // A summary item of that name counts as not found, because it has no body to return.
  if (item == nullptr || !item->IsBody()) throw LNStatusError(LNERR_NOT_FOUND);
  std::string bytes;
  status = database.ReadBody(noteId, item->seq, &bytes);
  if (status != LNNOERROR) throw LNStatusError(status);
  return bytes;
}

LNSTATUS DamageNote(const std::string& path, NOTEID noteId, Damage damage) {
  auto db = std::make_shared<store_detail::Database>(path, store_detail::Access::Write,
                                                     store_detail::CommitPolicy::AtClose);
  LNSTATUS status = db->Open();
  if (status == LNNOERROR) status = db->Damage(noteId, damage);
  // Close runs even after a failed Open or Damage, and the earlier error wins. With the commit
  // left to Close, a change that could not be kept shows up only in this status.
  const LNSTATUS closed = db->Close();
  return status != LNNOERROR ? status : closed;
}

}  // namespace store
