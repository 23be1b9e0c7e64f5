#include "engine/ContentDigest.h"

#include <openssl/evp.h>

#include <QFile>
#include <memory>

#include "store/NoteContent.h"

namespace {

class Sha256 {
 public:
  Sha256() : context_(EVP_MD_CTX_new(), EVP_MD_CTX_free) {
    EVP_DigestInit_ex(context_.get(), EVP_sha256(), nullptr);
  }
  void Add(const void* data, std::size_t size) { EVP_DigestUpdate(context_.get(), data, size); }
  QString HexDigest() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(context_.get(), digest, &length);
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(digest), static_cast<qsizetype>(length)).toHex());
  }

 private:
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context_;
};

}  // namespace

std::optional<NoteDigest> NoteContentSha256(DBHANDLE db, NOTEID noteId, LNSTATUS* status) {
  Sha256 hash;
  std::string unid;
  *status = store::ReadNoteContent(
      db, noteId, [&hash](const void* data, std::size_t size) { hash.Add(data, size); }, &unid);
  if (*status != LNNOERROR) return std::nullopt;
  return NoteDigest{QString::fromStdString(unid), hash.HexDigest()};
}

bool SameNoteContent(DBHANDLE db, NOTEID noteId, DBHANDLE copyDb, NOTEID copyId) {
  LNSTATUS status = LNNOERROR;
  const std::optional<NoteDigest> original = NoteContentSha256(db, noteId, &status);
  const std::optional<NoteDigest> copy = NoteContentSha256(copyDb, copyId, &status);
  return original && copy && original->sha256 == copy->sha256;
}

std::optional<QString> FileSha256(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  constexpr qint64 kChunk = qint64{1} << 20;
  Sha256 hash;
  QByteArray buffer(kChunk, Qt::Uninitialized);
  for (;;) {
    const qint64 got = file.read(buffer.data(), kChunk);
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    hash.Add(buffer.constData(), static_cast<std::size_t>(got));
  }
  return hash.HexDigest();
}
