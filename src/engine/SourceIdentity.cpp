/*
 * Combines file metadata with a hash over that metadata and the start of the file, so the cost
 * does not grow with the file's size.
 */
#include "engine/SourceIdentity.h"

#include <openssl/evp.h>
#include <sys/stat.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <array>

namespace {

constexpr qint64 kHeaderBytes = 100;

QString Fingerprint(std::int64_t size, std::int64_t modifiedNs, const QByteArray& header) {
  QByteArray input;
  // The colons keep the numbers apart: without them, size 12 with time 3 and size 1 with time 23
  // would both give 123.
  input.append(QByteArray::number(size)).append(':').append(QByteArray::number(modifiedNs)).append(':');
  input.append(header);
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  EVP_Digest(input.constData(), static_cast<std::size_t>(input.size()), digest.data(), &length, EVP_sha256(),
             nullptr);
  return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest.data()), length).toHex());
}

}  // namespace

QJsonObject SourceIdentity(const QString& path) {
  struct stat info {};
  QFile file(path);
  if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !file.open(QIODevice::ReadOnly)) return {};
  const std::int64_t modifiedNs =
      static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  // Drops what is below a millisecond for display only; the fingerprint takes the full nanosecond
  // value, so 1500000 ns shows as 1 ms but is hashed whole.
  const QDateTime modified = QDateTime::fromMSecsSinceEpoch(modifiedNs / 1000000, Qt::UTC);
  return {{QStringLiteral("path"), QFileInfo(path).absoluteFilePath()},
          {QStringLiteral("size"), static_cast<qint64>(info.st_size)},
          {QStringLiteral("modified"), modified.toString(Qt::ISODateWithMs)},
          {QStringLiteral("fingerprint"), Fingerprint(info.st_size, modifiedNs, file.read(kHeaderBytes))}};
}
