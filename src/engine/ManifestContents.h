#pragma once
// A run manifest read back: what it claims of each output and document.

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "store/LNStatus.h"

// A document's UNID and content hash kept as bytes, not as hex text: the
// manifest of a large mailbox holds hundreds of thousands of each. Hex that
// is missing or malformed reads as all zeros, which no real one is.
using UnidBytes = std::array<std::uint8_t, 16>;
using Sha256Bytes = std::array<std::uint8_t, 32>;

struct ManifestDocument {
  NOTEID noteId = 0;        // in the source
  NOTEID outputNoteId = 0;  // in the output
};

// What a check of the outputs compares of a document besides where it is.
struct ManifestDocumentDetail {
  UnidBytes unid{};
  Sha256Bytes sha256{};
  std::uint32_t folder = 0;  // where the output lists it, in ManifestContents::texts; 0: in no folder
};

// How much of a manifest to read: all of it to check the outputs against
// it; where each document was saved, to go on from it (a fraction of the
// memory for a large run).
enum class ManifestDetail { Whole, Placement };

// A "passed" record: a document not copied into an output, and why.
struct ManifestPassed {
  NOTEID noteId = 0;
  std::uint32_t output = 0;  // its path, in ManifestContents::texts
  std::uint32_t reason = 0;
};

// Hex text as the bytes it stands for; all zeros when it is not N bytes of hex.
template <std::size_t N>
std::array<std::uint8_t, N> HexBytes(const QString& hex) {
  std::array<std::uint8_t, N> bytes{};
  const QByteArray text = hex.toLatin1();
  const QByteArray decoded = QByteArray::fromHex(text);
  if (text.size() != static_cast<qsizetype>(2 * N) || decoded.size() != static_cast<qsizetype>(N))
    return bytes;
  std::copy(decoded.begin(), decoded.end(), bytes.begin());
  return bytes;
}
// An UNID as the store writes it: upper-case hex.
QString UnidText(const UnidBytes& unid);

struct ManifestOutput {
  QString path;
  std::vector<ManifestDocument> documents;  // committed, in manifest order
  std::vector<ManifestDocumentDetail> details;  // one per document, when read whole
  bool closed = false;                      // a "closed" record was written
  bool removed = false;                     // closed holding nothing, and removed
  bool holdsOversized = false;              // a size part given a document larger than a part
  bool notMade = false;                     // named, then could not be made: the name is not the run's
  QString notMadeReason;
  // One database per range: the index of the range it was made for. Older
  // manifests do not name it: their outputs follow the ranges in order.
  std::optional<int> range;
  std::uint64_t closedDocuments = 0;
  QString sha256;  // of the file after close

  // Named before it was made and nothing recorded in it since: a run killed
  // meanwhile may have left no file, or one that holds nothing, half made.
  bool MayBeUnmade() const { return !closed && !removed && !notMade && documents.empty(); }
  // The run made a file under the path and left it there.
  bool MustExist() const { return !removed && !notMade && !MayBeUnmade(); }
};

struct ManifestContents {
  QJsonObject run;                      // the run record: stamp, source, options
  std::vector<ManifestOutput> outputs;  // one per path, in the order first made
  std::vector<ManifestPassed> passedOver;  // when read whole
  // The folder names, output paths and reasons the records repeat, each
  // once; the first is the empty text.
  QStringList texts{QString()};
  bool ended = false;                   // an "end" record closes it
  bool stopped = false;
  QString writeFailure;
  int resumes = 0;  // runs that went on from where this one was interrupted
  // Lines that are not records, and records out of place: a manifest cut
  // short mid-line or damaged.
  QStringList faults;

  // Every output that was not removed names its range (one database per
  // range): the outputs are found by range, not by the order they were made.
  bool RangesNamed() const;

  const QString& Text(std::uint32_t index) const { return texts[static_cast<qsizetype>(index)]; }
  QJsonObject Source() const { return run.value(QStringLiteral("source")).toObject(); }
  QJsonObject Options() const { return run.value(QStringLiteral("options")).toObject(); }
};

// Reads the manifest at `path`; nullopt when the file cannot be read or does
// not begin with a run record.
std::optional<ManifestContents> ReadManifest(const QString& path,
                                             ManifestDetail detail = ManifestDetail::Whole);
// Only its first record, the run's (source, options, selection): enough to
// tell whether the rest is worth reading.
std::optional<QJsonObject> ReadManifestRun(const QString& path);
