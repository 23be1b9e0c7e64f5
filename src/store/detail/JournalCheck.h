#pragma once
// Reading SQLite's rollback journal and judging whether it belongs to the
// file beside it in that file's current state (see StoreIdentity.h).
//
// Every write transaction of the store first rewrites the header page (see
// Database::EnsureTransaction), so a journal of ours begins with the image of
// page 1 as it was before the transaction, and that image carries the store's
// identity. The file's own page 1 is then either still that image (the write
// had not reached page 1) or carries the nonce of this very journal (the write
// reached page 1 in its commit). Anything else is refused.
//
// Both steps work on bytes in memory, so that they can be fuzzed directly.

#include <cstdint>
#include <string>
#include <string_view>

namespace store_detail {

enum class JournalVerdict {
  Applies,          // written for this file in its current state
  HoldsNothing,     // no page image: no page of the file was written
  NotAJournal,      // no journal magic, or an impossible header
  Zeroed,           // its header is zeroed: whatever it held is lost
  CutShort,         // it ends before its first page image, or before its declared count
  DamagedImage,     // a page image fails its checksum or names page 0
  NoHeaderPage,     // its first image is not of page 1
  PageSizeDiffers,  // the journal's pages are not the file's size
  OtherStore,       // its page 1 is of another store or another program's file
  NoIdentity,       // the file was made before stores carried an identity
  FileMovedOn,      // the file was written since the journal's write began
};

struct JournalFacts {
  std::uint32_t pageSize = 0;
  std::uint32_t nonce = 0;      // SQLite's random checksum seed of this journal
  std::uint32_t records = 0;    // complete page images
  std::string_view firstImage;  // page 1 as it was before the write; points into the journal's bytes
};

// Reads the journal's header and checks every complete page image.
// Applies means "a well-formed journal holding page images"; HoldsNothing,
// NotAJournal, Zeroed, CutShort, DamagedImage and NoHeaderPage end the judging.
JournalVerdict ParseJournal(std::string_view journal, JournalFacts* facts);

// Whether a well-formed journal belongs to the file whose first page (as many
// of its first bytes as the file has, up to the journal's page size) is `filePage1`.
JournalVerdict JudgeJournal(const JournalFacts& facts, std::string_view filePage1);

// Why a journal is refused, for the user.
const char* JournalVerdictText(JournalVerdict verdict);

}  // namespace store_detail
