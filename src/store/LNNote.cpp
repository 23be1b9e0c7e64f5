/*
 * Binds a database and a note ID and turns the stored note into typed values. Open loads the
 * header and summary items into one NoteData behind a shared pointer, and that pointer being set
 * is what counts as open. The getters reach it through OpenedNote, which throws while it is empty.
 * GetItem answers small items from this data but goes back to the database for bodies.
 */
#include "store/LNNote.h"

#include "store/detail/Database.h"
#include "store/detail/NoteCodec.h"
#include "store/detail/NoteData.h"

namespace {

const store_detail::NoteData& OpenedNote(const std::shared_ptr<store_detail::NoteData>& data) {
  if (!data) throw LNStatusError(LNERR_NOT_OPEN);
  return *data;
}

std::vector<LNString> ToStrings(std::vector<std::string> texts) {
  return std::vector<LNString>(std::make_move_iterator(texts.begin()), std::make_move_iterator(texts.end()));
}

}  // namespace

LNNote::LNNote(std::shared_ptr<store_detail::Database> db, NOTEID noteId)
    : db_(std::move(db)), noteId_(noteId) {}
LNNote::~LNNote() = default;
LNNote::LNNote(const LNNote&) = default;
LNNote& LNNote::operator=(const LNNote&) = default;

LNSTATUS LNNote::Open(std::uint32_t) {
  if (IsOpen()) return LNNOERROR;
  if (!db_) return LNERR_NOT_OPEN;
  // Reading goes into a fresh object that is kept only on success, so a failed read leaves the
  // note closed, never half filled.
  auto data = std::make_shared<store_detail::NoteData>();
  const LNSTATUS status = db_->ReadNote(noteId_, data.get());
  if (status == LNNOERROR) data_ = std::move(data);
  return status;
}

bool LNNote::IsOpen() const { return data_ != nullptr; }

// Drops this object's reference only; copies made while the note was open hold their own and stay
// open.
void LNNote::Close() { data_.reset(); }

// Notes are not changed through this interface, so an open note has nothing to write.
LNSTATUS LNNote::Save(std::uint32_t) { return IsOpen() ? LNNOERROR : LNERR_NOT_OPEN; }

std::uint32_t LNNote::GetSize() const { return OpenedNote(data_).header.size; }

WORD LNNote::GetNoteClass() const { return OpenedNote(data_).header.noteClass; }

LNDatetime LNNote::GetCreated() const { return LNDatetime::FromTicks(OpenedNote(data_).header.created); }

LNString LNNote::GetUniversalID() const { return LNString(OpenedNote(data_).header.unid); }

bool LNNote::HasItem(const LNString& name) const { return OpenedNote(data_).FindItem(name.str()) != nullptr; }

// Bodies are read here, on demand, and checked against their checksum; a
// rich-text item reads as its text, an attachment as its file name.
LNSTATUS LNNote::GetItem(const LNString& name, LNText* text) const {
  // The closed check and the lookup come first, so a missing item gives LNERR_NOT_FOUND even when
  // `text` is null.
  const store_detail::StoredItem* item = OpenedNote(data_).FindItem(name.str());
  if (item == nullptr) throw LNStatusError(LNERR_NOT_FOUND);
  if (text == nullptr) throw LNStatusError(LNERR_INVALID_ARGUMENT);
  if (!item->IsBody()) {
    *text = LNText(ToStrings(store_detail::NoteCodec::SummaryTexts(*item)));
    return LNNOERROR;
  }
  std::string body;
  const LNSTATUS status = db_->ReadBody(noteId_, item->seq, &body);
  if (status != LNNOERROR) throw LNStatusError(status);
  *text = LNText(
      {item->type == store::ItemType::RichText ? LNString(std::move(body)) : LNString(item->fileName)});
  return LNNOERROR;
}
