#pragma once
// Rolling back the journal of an interrupted write, on request only. Readers
// and writers refuse a store with a journal beside it (LNERR_HOT_JOURNAL);
// this is the one way to apply that journal, after proving that it belongs to
// the file in its current state (docs/store-format.md, "Store identity and
// recovery"). Not used by the engine.

#include <cstdint>
#include <string>

#include "store/LNStatus.h"

namespace store {

struct JournalRecovery {
  std::uint32_t pagesRestored = 0;  // page images the journal put back
  std::uint64_t bytesBefore = 0;    // the file's size before and after
  std::uint64_t bytesAfter = 0;
  bool journalWasEmpty = false;  // it held no page: removed, the file untouched
  std::string refusal;           // why, when the journal was refused (LNERR_JOURNAL_MISMATCH)
};

// Applies the journal beside the store at `path` and removes it. Refuses,
// changing nothing, with LNERR_NOT_FOUND (no journal), LNERR_LOCKED (a writer
// still holds the file), the file's open status (not a store, newer format)
// or LNERR_JOURNAL_MISMATCH (a journal that cannot be proven to belong to
// this file in its current state; `result->refusal` says why).
LNSTATUS RecoverJournal(const std::string& path, JournalRecovery* result);

}  // namespace store
