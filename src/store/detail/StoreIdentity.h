#pragma once
// The store's identity, kept where a rollback journal's copy of the header
// page carries it.
//
// Every store gets 128 random bits when it is made. They sit in the text of a
// view, `store_identity`, whose schema row lives on page 1 together with the
// nonce of the journal of the write transaction that last wrote page 1 (SQLite's
// random `cksumInit`, bytes 12 to 15 of the journal). So a journal's image of
// page 1 names the store it was written for, and a file whose page 1 differs
// from that image names the journal whose transaction wrote it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace store_detail {

struct StoreIdentity {
  std::string store;    // 32 upper-case hex digits
  std::string journal;  // 8 upper-case hex digits; "00000000" before any journal
};

// 32 random upper-case hex digits.
std::string NewStoreIdentity();
// The journal nonce as the identity view writes it.
std::string JournalNonceText(std::uint32_t nonce);

// The statement that makes the identity view (creating a store).
std::string IdentityViewSql(const StoreIdentity& identity);

// The identity found in the bytes of a page 1; nullopt when the page holds
// none (a store made before identities, another program's file).
std::optional<StoreIdentity> FindIdentity(std::string_view page1);

}  // namespace store_detail
