#pragma once
// Reading SQLite's rollback journal and the store's header, to decide whether
// a journal was written for the file beside it.
//
// Every write transaction of the store first rewrites the header page (see
// Database::EnsureTransaction), so a journal of ours begins with the file's
// first page as it was before the transaction. That image must name the same
// application, page size and change counter as the file (the counter one
// higher once the interrupted commit had written the header).

#include <cstdint>
#include <string>

#include "store/LNStatus.h"

namespace store_detail {

struct JournalFacts {
  bool empty = false;  // no header or a zeroed one: nothing to roll back
  std::uint32_t pageSize = 0;
  std::uint32_t records = 0;     // page images in the journal
  std::uint32_t firstPage = 0;   // page number of the first image
  std::string firstImageHeader;  // the first 100 bytes of the first image
};

// Reads the journal at `journalPath`; LNERR_JOURNAL_MISMATCH when it is not a
// rollback journal at all, LNERR_IO when it cannot be read.
LNSTATUS ReadJournalFacts(const std::string& journalPath, JournalFacts* facts);

// LNNOERROR when the journal can be applied to the store whose first 100
// bytes are `fileHeader`, else LNERR_JOURNAL_MISMATCH.
LNSTATUS JudgeJournal(const JournalFacts& facts, const std::string& fileHeader);

// The first 100 bytes of a file; LNERR_IO when it has fewer.
LNSTATUS ReadFileHeader(const std::string& path, std::string* header);

}  // namespace store_detail
