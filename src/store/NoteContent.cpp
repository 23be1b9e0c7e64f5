/*
 * Hands a note's stored bytes to a consumer in pieces, either by reading the note alone or while
 * copying it to another database. Both functions first turn handles into shared pointers, which
 * keep the database objects alive until the call returns. Failures come back as statuses, and
 * bytes already fed are not taken back.
 */
#include "store/NoteContent.h"

#include <cstdint>
#include <string>

#include "store/detail/ContentFeed.h"
#include "store/detail/Database.h"
#include "store/detail/HandleRegistry.h"
#include "store/detail/NoteCodec.h"

namespace store {

LNSTATUS ReadNoteContent(DBHANDLE db, NOTEID noteId, const ContentSink& sink, std::string* unid) {
  const std::shared_ptr<store_detail::Database> database = store_detail::HandleRegistry::Instance().Find(db);
  if (!database) return LNERR_INVALID_HANDLE;
  store_detail::NoteData note;
  LNSTATUS status = database->ReadNote(noteId, &note);
  if (status != LNNOERROR) return status;
  const store_detail::NoteHeader& header = note.header;
  // Set before the bodies are read, so the caller has the UNID even when a body then fails.
  if (unid) *unid = header.unid;
  // Encoding the decoded directory gives back the stored bytes exactly.
  const std::string directory = store_detail::NoteCodec::EncodeDirectory(note.items);
  store_detail::FeedNoteHead(sink, header, directory.data(), directory.size());
  // In pieces: a large attachment never lies in memory whole.
  std::uint32_t bodies = 0;
  status = database->ReadBodies(noteId, sink, &bodies);
  // Bodies that each read well can still be too few: a header that says 3 with 2 read makes the
  // note damaged.
  if (status == LNNOERROR && bodies != header.bodyCount) status = LNERR_NOTE_DAMAGED;
  return status;
}

LNSTATUS CopyNoteWithContent(DBHANDLE source, NOTEID noteId, DBHANDLE destination, NOTEID* newNoteId,
                             WORD* noteClass, const ContentSink& sink, std::string* unid) {
  const auto& registry = store_detail::HandleRegistry::Instance();
  const std::shared_ptr<store_detail::Database> from = registry.Find(source);
  const std::shared_ptr<store_detail::Database> to = registry.Find(destination);
  if (!from || !to) return LNERR_INVALID_HANDLE;
  if (!to->IsWritable()) return LNERR_READ_ONLY;
  const store_detail::ContentTap tap{sink, unid};
  return to->CopyNoteFrom(*from, noteId, newNoteId, noteClass, &tap);
}

}  // namespace store
