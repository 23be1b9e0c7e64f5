// Database: reading a note's bodies in pieces, for a hash of its content.

#include "store/detail/ChecksumStream.h"
#include "store/detail/Database.h"

namespace store_detail {

// Hands each body to `sink` in pieces of at most kBodyChunk bytes, in the order of their
// positions. A piece reaches the sink before its body's checksum is known, so a caller must throw
// away what it gathered unless the result is LNNOERROR.
LNSTATUS Database::ReadBodies(NOTEID id, const std::function<void(const void*, std::size_t)>& sink,
                              std::uint32_t* count) {
  if (!IsOpen()) return LNERR_NOT_OPEN;
  constexpr std::int64_t kLastSeq = 0xFFFF;
  // Widened before the shift so that the ID's high bits are not lost. Note 5 covers the keys
  // 0x50000 to 0x5FFFF.
  const std::int64_t first = static_cast<std::int64_t>(id) << 16;
  Statement::Use rows(Stmt(kSelectBodies));
  rows.Bind(1, first);
  rows.Bind(2, first | kLastSeq);
  *count = 0;
  int rc;
  while ((rc = rows.Step()) == SQLITE_ROW) {
    const std::int64_t key = rows.Int(0);
    const auto seq = static_cast<std::uint16_t>(key & kLastSeq);
    const auto checksum = static_cast<std::uint64_t>(rows.Int(1));
    const auto size = static_cast<std::size_t>(rows.Int(2));
    if (seq != *count) return LNERR_NOTE_DAMAGED;  // a body is missing
    LNSTATUS status = OpenBodyReader(key, size);
    ChecksumStream sum(seq);
    for (std::size_t offset = 0; status == LNNOERROR && offset < size; offset += kBodyChunk) {
      const std::size_t piece = std::min(kBodyChunk, size - offset);
      const unsigned char* data = nullptr;
      status = ReadBodyChunk(offset, piece, &data);
      if (status != LNNOERROR) break;
      sum.Add(data, piece);
      sink(data, piece);
    }
    if (status != LNNOERROR) return status;
    // An empty body skips the loop above but is still compared here.
    if (sum.Value() != checksum) return LNERR_NOTE_DAMAGED;
    // Counts verified bodies only, and doubles as the position expected next.
    ++*count;
  }
  return rc == SQLITE_DONE ? LNNOERROR : LNERR_IO;
}

}  // namespace store_detail
