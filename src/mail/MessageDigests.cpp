#include "mail/MessageDigests.h"

#include <openssl/evp.h>

namespace mail {
namespace {

std::string HexDigest(const EVP_MD* method, std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, method, nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * length);
  for (unsigned int i = 0; i < length; ++i) {
    hex.push_back(kHex[digest[i] >> 4]);
    hex.push_back(kHex[digest[i] & 0x0f]);
  }
  return hex;
}

}  // namespace

std::string Sha256Hex(std::string_view bytes) { return HexDigest(EVP_sha256(), bytes); }

std::string Md5Hex(std::string_view text) {
  return text.empty() ? std::string() : HexDigest(EVP_md5(), text);
}

}  // namespace mail
