#pragma once
// Digests an import manifest keeps per message (OpenSSL libcrypto).

#include <string>
#include <string_view>

namespace mail {

// Lower-case hex SHA-256 of `bytes`.
std::string Sha256Hex(std::string_view bytes);
// Lower-case hex MD5 of `text`, the message-identification hash of a
// Message-ID; empty for empty text.
std::string Md5Hex(std::string_view text);

}  // namespace mail
