#include "store/NoteContent.h"

#include <cstdint>
#include <string>

#include "store/detail/Database.h"
#include "store/detail/HandleRegistry.h"
#include "store/detail/NoteCodec.h"

namespace store {
namespace {

template <class Number>
void FeedLittleEndian(const ContentSink& sink, Number value) {
  unsigned char bytes[sizeof(Number)];
  auto bits = static_cast<std::uint64_t>(value);
  for (unsigned char& byte : bytes) {
    byte = static_cast<unsigned char>(bits & 0xFF);
    bits >>= 8;
  }
  sink(bytes, sizeof bytes);
}

}  // namespace

LNSTATUS ReadNoteContent(DBHANDLE db, NOTEID noteId, const ContentSink& sink, std::string* unid) {
  const std::shared_ptr<store_detail::Database> database = store_detail::HandleRegistry::Instance().Find(db);
  if (!database) return LNERR_INVALID_HANDLE;
  store_detail::NoteData note;
  LNSTATUS status = database->ReadNote(noteId, &note);
  if (status != LNNOERROR) return status;
  const store_detail::NoteHeader& header = note.header;
  if (unid) *unid = header.unid;
  FeedLittleEndian(sink, header.noteClass);
  sink(header.unid.data(), header.unid.size());
  FeedLittleEndian(sink, header.created);
  FeedLittleEndian(sink, header.size);
  const std::string directory = store_detail::NoteCodec::EncodeDirectory(note.items);
  sink(directory.data(), directory.size());
  // In pieces: a large attachment never lies in memory whole.
  std::uint32_t bodies = 0;
  status = database->ReadBodies(noteId, sink, &bodies);
  if (status == LNNOERROR && bodies != header.bodyCount) status = LNERR_NOTE_DAMAGED;
  return status;
}

}  // namespace store
