#include "mail/MessageDigests.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace mail {
namespace {

struct DigestContextFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// Fetched once: EVP_sha256() and EVP_md5() are looked up in the provider
// again on every digest, a cost that counts when messages are small.
const EVP_MD* Method(const char* name) {
  const EVP_MD* method = EVP_MD_fetch(nullptr, name, nullptr);
  if (method == nullptr) throw std::runtime_error(std::string("OpenSSL has no ") + name);
  return method;
}

std::string HexDigest(const EVP_MD* method, std::string_view bytes) {
  // One context per thread, reset by each digest, instead of one made per digest.
  thread_local const std::unique_ptr<EVP_MD_CTX, DigestContextFree> context(EVP_MD_CTX_new());
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!context || EVP_DigestInit_ex2(context.get(), method, nullptr) != 1 ||
      EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) != 1 ||
      EVP_DigestFinal_ex(context.get(), digest, &length) != 1)
    throw std::runtime_error("OpenSSL could not make a digest");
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

std::string Sha256Hex(std::string_view bytes) {
  static const EVP_MD* const kSha256 = Method("SHA256");
  return HexDigest(kSha256, bytes);
}

std::string Md5Hex(std::string_view text) {
  static const EVP_MD* const kMd5 = Method("MD5");
  return text.empty() ? std::string() : HexDigest(kMd5, text);
}

}  // namespace mail
