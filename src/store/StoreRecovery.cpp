// Applying the journal of an interrupted write, for `tessaro-store recover`.

#include "store/StoreRecovery.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>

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

// Up to `limit` bytes from the start of a file.
bool ReadStart(const std::string& path, std::size_t limit, std::string* bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bytes->clear();
  char buffer[65536];
  bool ok = true;
  while (bytes->size() < limit) {
    const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, limit - bytes->size()));
    if (n < 0) {
      ok = false;
      break;
    }
    if (n == 0) break;
    bytes->append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return ok;
}

LNSTATUS Refuse(store_detail::JournalVerdict verdict, JournalRecovery* result) {
  result->refusal = store_detail::JournalVerdictText(verdict);
  return LNERR_JOURNAL_MISMATCH;
}

}  // namespace

LNSTATUS RecoverJournal(const std::string& path, JournalRecovery* result) {
  using namespace store_detail;
  const std::string journalPath = JournalPath(path);
  if (::access(journalPath.c_str(), F_OK) != 0) return LNERR_NOT_FOUND;
  LNSTATUS status = ProbeStoreFile(path);
  if (status != LNNOERROR) return status;
  if (WriterHoldsLock(path)) return LNERR_LOCKED;
  std::string journal;
  if (!ReadStart(journalPath, FileSize(journalPath), &journal)) return LNERR_IO;
  JournalFacts facts;
  JournalVerdict verdict = ParseJournal(journal, &facts);
  result->bytesBefore = FileSize(path);
  if (verdict == JournalVerdict::HoldsNothing) {
    // No page was journaled, so none of the file's pages was written: the
    // file is at its last commit.
    if (::unlink(journalPath.c_str()) != 0) return LNERR_IO;
    result->journalWasEmpty = true;
    result->bytesAfter = result->bytesBefore;
    return LNNOERROR;
  }
  if (verdict != JournalVerdict::Applies) return Refuse(verdict, result);
  std::string page1;
  if (!ReadStart(path, facts.pageSize, &page1)) return LNERR_IO;
  verdict = JudgeJournal(facts, page1);
  if (verdict != JournalVerdict::Applies) return Refuse(verdict, result);
  status = RollBack(path);
  if (status != LNNOERROR) return status;
  result->pagesRestored = facts.records;
  result->bytesAfter = FileSize(path);
  return SyncToDisk(path);
}

}  // namespace store
