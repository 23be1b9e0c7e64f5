/*
 * Feeds note content or file bytes piece by piece into a SHA-256 hash and returns the hex digest.
 * A read error gives no digest rather than one of partial data.
 */
#include "engine/ContentDigest.h"

#include <QFile>

#include "engine/Sha256.h"
#include "store/NoteContent.h"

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
  // Two notes that cannot be read do not count as the same. The UNIDs are not compared, only the
  // content digests.
  return original && copy && original->sha256 == copy->sha256;
}

std::optional<QString> FileSha256(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  // Reading in pieces of 1 MiB keeps memory use independent of the file's size.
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
