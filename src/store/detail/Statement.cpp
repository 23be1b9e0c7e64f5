/*
 * Prepares and releases one SQLite statement; preparing again first finalizes the old one, so it
 * does not leak.
 */
#include "store/detail/Statement.h"

namespace store_detail {

Statement::~Statement() { Finalize(); }

int Statement::Prepare(sqlite3* db, const char* sql) {
  Finalize();
  return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
}

void Statement::Finalize() {
  sqlite3_finalize(stmt_);
  // Cleared so that a repeated Finalize, such as the destructor's, does nothing.
  stmt_ = nullptr;
}

}  // namespace store_detail
