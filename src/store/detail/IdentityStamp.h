#pragma once
// Writing the store's identity view through SQLite (see StoreIdentity.h).

#include <sqlite3.h>

#include <optional>
#include <string>

namespace store_detail {

// The store identity of the open database; nullopt for a store made before
// identities (it still reads and writes, without the stamp below).
std::optional<std::string> ReadStoreIdentity(sqlite3* conn);

// Inside a write transaction that has already written page 1 (and so opened
// its journal at `journalPath`): writes the journal's nonce beside the store
// identity. The view's text changes in place (the schema itself does not), so
// prepared statements stay valid. Returns an SQLite result code.
int StampJournalNonce(sqlite3* conn, const std::string& storeIdentity, const std::string& journalPath);

}  // namespace store_detail
