// Applying the journal of an interrupted write, for `tessaro-store recover`.

#include "store/StoreRecovery.h"

#include <sqlite3.h>
#include <unistd.h>

#include "store/detail/JournalCheck.h"
#include "store/detail/StoreFile.h"

namespace store {
namespace {

// SQLite rolls a hot journal back when a connection that may write first
// reads the file.
LNSTATUS RollBack(const std::string& path) {
  sqlite3* writer = nullptr;
  int rc =
      sqlite3_open_v2(store_detail::SqliteFileName(path).c_str(), &writer, SQLITE_OPEN_READWRITE, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_exec(writer, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
  sqlite3_close(writer);
  if (rc != SQLITE_OK) return (rc & 0xFF) == SQLITE_BUSY ? LNERR_LOCKED : LNERR_IO;
  return ::access(store_detail::JournalPath(path).c_str(), F_OK) == 0 ? LNERR_IO : LNNOERROR;
}

}  // namespace

LNSTATUS RecoverJournal(const std::string& path, JournalRecovery* result) {
  using namespace store_detail;
  const std::string journal = JournalPath(path);
  if (::access(journal.c_str(), F_OK) != 0) return LNERR_NOT_FOUND;
  LNSTATUS status = ProbeStoreFile(path);
  if (status != LNNOERROR) return status;
  if (WriterHoldsLock(path)) return LNERR_LOCKED;
  JournalFacts facts;
  status = ReadJournalFacts(journal, &facts);
  if (status != LNNOERROR) return status;
  result->bytesBefore = FileSize(path);
  if (facts.empty) {
    // No page was journaled, so none was written: the file is at its last commit.
    if (::unlink(journal.c_str()) != 0) return LNERR_IO;
    result->journalWasEmpty = true;
    result->bytesAfter = result->bytesBefore;
    return LNNOERROR;
  }
  std::string header;
  status = ReadFileHeader(path, &header);
  if (status == LNNOERROR) status = JudgeJournal(facts, header);
  if (status == LNNOERROR) status = RollBack(path);
  if (status != LNNOERROR) return status;
  result->pagesRestored = facts.records;
  result->bytesAfter = FileSize(path);
  return SyncToDisk(path);
}

}  // namespace store
