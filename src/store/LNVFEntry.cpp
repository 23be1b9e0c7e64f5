/*
 * Hands the entry's database and note ID to a new LNDocument, reading nothing yet.
 */
#include "store/LNVFEntry.h"

#include "store/LNDocument.h"

LNSTATUS LNVFEntry::GetDocument(LNDocument* doc) const {
  if (IsNull()) throw LNStatusError(LNERR_NOT_FOUND);
  if (doc == nullptr) throw LNStatusError(LNERR_INVALID_ARGUMENT);
  *doc = LNDocument(db_, noteId_);
  return LNNOERROR;
}
