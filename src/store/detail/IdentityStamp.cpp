/*
 * Reads the store identity out of the schema text of the store_identity view, and rewrites that
 * text to add the current journal's nonce. The nonce comes from the journal file itself, so the
 * journal must already have its header when StampJournalNonce runs. JudgeJournal later looks for
 * the same nonce in the file's first page.
 */
#include "store/detail/IdentityStamp.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>

#include "store/detail/StoreIdentity.h"

namespace store_detail {
namespace {

// The nonce follows the 8-byte magic and the 4-byte record count; ParseJournal reads it at the
// same place.
constexpr off_t kJournalNonceOffset = 12;

bool ReadJournalNonce(const std::string& journalPath, std::uint32_t* nonce) {
  const int fd = ::open(journalPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  unsigned char bytes[4];
  // A short read counts as failure, and the caller uses the nonce only when this is true.
  const bool read = ::pread(fd, bytes, sizeof bytes, kJournalNonceOffset) == sizeof bytes;
  ::close(fd);
  *nonce = (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | bytes[3];
  return read;
}

}  // namespace

std::optional<std::string> ReadStoreIdentity(sqlite3* conn) {
  sqlite3_stmt* query = nullptr;
  std::optional<std::string> identity;
  if (sqlite3_prepare_v2(conn, "SELECT sql FROM sqlite_schema WHERE type='view' AND name='store_identity'",
                         -1, &query, nullptr) == SQLITE_OK &&
      sqlite3_step(query) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
    if (text != nullptr) {
      if (const auto found = FindIdentity(text)) identity = found->store;
    }
  }
  // Runs on every path: finalizing a null statement, as after a failed prepare, does nothing.
  sqlite3_finalize(query);
  return identity;
}

int StampJournalNonce(sqlite3* conn, const std::string& storeIdentity, const std::string& journalPath) {
  std::uint32_t nonce = 0;
  // Without the nonce a recovery cannot prove that page 1 was written by this
  // transaction and refuses the journal: the safe side.
  if (!ReadJournalNonce(journalPath, &nonce)) return SQLITE_OK;
  // The whole view text is rebuilt, so the identity must be passed in again or it would be lost
  // from the schema.
  const std::string sql = IdentityViewSql({storeIdentity, JournalNonceText(nonce)});
  char* update = sqlite3_mprintf(
      "PRAGMA writable_schema=ON;"
      "UPDATE sqlite_schema SET sql=%Q WHERE type='view' AND name='store_identity';"
      "PRAGMA writable_schema=OFF;",
      sql.c_str());
  const int rc = sqlite3_exec(conn, update, nullptr, nullptr, nullptr);
  sqlite3_free(update);
  return rc;
}

}  // namespace store_detail
