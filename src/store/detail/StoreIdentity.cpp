/*
 * Writes the identity into the text of a view and reads it back out of raw page bytes.
 * IdentityViewSql and FindIdentity share the prefix, the separator and the digit counts, so what
 * one writes the other finds at fixed offsets, without parsing SQL.
 */
#include "store/detail/StoreIdentity.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <random>

namespace store_detail {
namespace {

// SQLite keeps the text of a CREATE VIEW as it was given (with this prefix),
// so the page carries these bytes verbatim.
constexpr std::string_view kPrefix = "CREATE VIEW store_identity(store,journal) AS SELECT '";
constexpr std::string_view kSeparator = "','";
constexpr std::size_t kStoreDigits = 32;
constexpr std::size_t kJournalDigits = 8;

bool AllHex(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) && !std::islower(c); });
}

}  // namespace

std::string NewStoreIdentity() {
  std::random_device random;
  std::string identity;
  static constexpr char kDigits[] = "0123456789ABCDEF";
  while (identity.size() < kStoreDigits) {
    // Each 32-bit draw gives eight digits, lowest four bits first, so four draws fill the 32:
    // 0x1234ABCD becomes "DCBA4321".
    for (unsigned bits = random(), i = 0; i < 8; ++i, bits >>= 4) identity.push_back(kDigits[bits & 0xF]);
  }
  return identity;
}

std::string JournalNonceText(std::uint32_t nonce) {
  char text[kJournalDigits + 1];
  // Zero padding keeps the fixed width FindIdentity relies on: 0x1A2B becomes "00001A2B".
  std::snprintf(text, sizeof text, "%08X", nonce);
  return text;
}

std::string IdentityViewSql(const StoreIdentity& identity) {
  return std::string(kPrefix) + identity.store + std::string(kSeparator) + identity.journal + "'";
}

std::optional<StoreIdentity> FindIdentity(std::string_view page1) {
  const std::size_t at = page1.find(kPrefix);
  if (at == std::string_view::npos) return std::nullopt;
  const std::string_view rest = page1.substr(at + kPrefix.size());
  // 32 + 3 + 8 + 1 = 44 bytes, the last being the closing quote. The size test must precede the
  // substr calls, which throw when they start past the end.
  const std::size_t length = kStoreDigits + kSeparator.size() + kJournalDigits + 1;
  if (rest.size() < length) return std::nullopt;
  StoreIdentity identity{std::string(rest.substr(0, kStoreDigits)),
                         std::string(rest.substr(kStoreDigits + kSeparator.size(), kJournalDigits))};
  if (rest.substr(kStoreDigits, kSeparator.size()) != kSeparator || rest[length - 1] != '\'' ||
      !AllHex(identity.store) || !AllHex(identity.journal))
    return std::nullopt;
  return identity;
}

}  // namespace store_detail
