// Sizes as the file holds them, for splits that keep files within a size.

#include "store/detail/Database.h"

namespace store_detail {
namespace {

std::int64_t PragmaValue(sqlite3* conn, const char* sql) {
  sqlite3_stmt* query = nullptr;
  std::int64_t value = 0;
  if (sqlite3_prepare_v2(conn, sql, -1, &query, nullptr) == SQLITE_OK && sqlite3_step(query) == SQLITE_ROW)
    value = sqlite3_column_int64(query, 0);
  sqlite3_finalize(query);
  return value;
}

}  // namespace

// Asked before every copy of a size split: the statement is kept.
std::uint64_t Database::StoredBytes() {
  if (!IsOpen()) return 0;
  if (pageCount_.get() == nullptr && pageCount_.Prepare(conn_, "PRAGMA page_count") != SQLITE_OK) return 0;
  Statement::Use count(pageCount_);
  // The page count includes the pages of the open transaction.
  return count.Step() == SQLITE_ROW ? static_cast<std::uint64_t>(count.Int(0)) * PageSize() : 0;
}

std::uint32_t Database::PageSize() {
  if (!IsOpen()) return 0;
  if (pageSize_ == 0) pageSize_ = static_cast<std::uint32_t>(PragmaValue(conn_, "PRAGMA page_size"));
  return pageSize_;
}

LNSTATUS Database::StoredNoteBytes(NOTEID id, std::uint64_t* summaryBytes,
                                   std::vector<std::uint64_t>* bodyBytes) {
  if (!IsOpen()) return LNERR_NOT_OPEN;
  {
    Statement::Use row(Stmt(kSelectNote));
    row.Bind(1, id);
    const int rc = row.Step();
    if (rc == SQLITE_DONE) return LNERR_NOT_FOUND;
    if (rc != SQLITE_ROW) return LNERR_IO;
    *summaryBytes = row.Bytes(6) + row.Bytes(1);
  }
  bodyBytes->clear();
  Statement::Use bodies(Stmt(kSelectBodies));
  bodies.Bind(1, static_cast<std::int64_t>(id) * 65536);
  bodies.Bind(2, static_cast<std::int64_t>(id) * 65536 + 65535);
  int rc = SQLITE_ROW;
  while ((rc = bodies.Step()) == SQLITE_ROW) bodyBytes->push_back(static_cast<std::uint64_t>(bodies.Int(2)));
  return rc == SQLITE_DONE ? LNNOERROR : LNERR_IO;
}

}  // namespace store_detail
