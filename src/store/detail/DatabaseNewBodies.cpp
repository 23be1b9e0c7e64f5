// Database: the bodies of a note made here (not copied from another store).

#include "store/detail/BodyCodec.h"
#include "store/detail/Database.h"
#include "store/detail/NoteCodec.h"

namespace store_detail {

LNSTATUS Database::WriteNewBody(std::int64_t key, std::uint16_t seq, const std::string& bytes) {
  const bool mustPack = BodyCodec::IsPacked(bytes.data(), bytes.size());
  const BodyCodec::Frame frame =
      packBodies_ || mustPack ? BodyCodec::Pack(bytes.data(), bytes.size()) : BodyCodec::Frame();
  if (mustPack && frame.size == 0) return LNERR_IO;
  const char* data = frame.size != 0 ? frame.bytes.get() : bytes.data();
  const std::size_t size = frame.size != 0 ? frame.size : bytes.size();
  const std::uint64_t checksum = NoteCodec::BodyChecksum(seq, data, size);
  return size > kBodyChunk ? InsertBodyInPieces(key, checksum, data, size)
                           : InsertBody(key, checksum, data, size);
}

// Bound to an insert, a large value is copied whole into the record SQLite
// builds; a zero-filled row written in pieces through the blob writer is not.
LNSTATUS Database::InsertBodyInPieces(std::int64_t key, std::uint64_t checksum, const char* data,
                                      std::size_t size) {
  {
    Statement::Use insert(Stmt(kInsertEmptyBody));
    insert.Bind(1, key);
    insert.Bind(2, static_cast<std::int64_t>(checksum));
    insert.Bind(3, static_cast<std::int64_t>(size));
    if (const int inserted = insert.Step(); inserted != SQLITE_DONE) return WriteFailed(inserted);
  }
  const int rc = bodyWriter_ == nullptr
                     ? sqlite3_blob_open(conn_, "main", "item", "data", key, 1, &bodyWriter_)
                     : sqlite3_blob_reopen(bodyWriter_, key);
  if (rc != SQLITE_OK) {
    CloseBodyWriter();
    return LNERR_IO;
  }
  for (std::size_t offset = 0; offset < size; offset += kBodyChunk) {
    const std::size_t piece = std::min(kBodyChunk, size - offset);
    if (const int written =
            sqlite3_blob_write(bodyWriter_, data + offset, static_cast<int>(piece), static_cast<int>(offset));
        written != SQLITE_OK) {
      CloseBodyWriter();
      return WriteFailed(written);
    }
  }
  return LNNOERROR;
}

}  // namespace store_detail
