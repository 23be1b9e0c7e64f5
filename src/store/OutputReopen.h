#pragma once
// Opening an output of an earlier, interrupted split again to go on filling it.

#include <string>

#include "store/LNDatabase.h"
#include "store/LNStatus.h"

namespace store {

// Binds `db` (letting go of what it stood for, committed and closed) to the
// existing store at `path` for writing, as CreateDatabaseCopyOrReplica binds a
// new output: ($All) lists every document written from now on. Refuses with
// LNERR_HOT_JOURNAL when a journal lies beside the file: an interrupted write
// is rolled back by `tessaro-store recover` only. The database is not opened.
LNSTATUS BindOutputForWriting(const std::string& path, LNDatabase* db);

}  // namespace store
