#pragma once
// A run manifest read back: what it claims of each output and document.

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

#include "store/LNStatus.h"

struct ManifestDocument {
  NOTEID noteId = 0;        // in the source
  NOTEID outputNoteId = 0;  // in the output
  QString unid;
  QString sha256;
  QString folder;  // where the output lists it; empty: in no folder
};

struct ManifestOutput {
  QString path;
  std::vector<ManifestDocument> documents;  // committed, in manifest order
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
  std::vector<QJsonObject> passedOver;  // the "passed" records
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

  QJsonObject Source() const { return run.value(QStringLiteral("source")).toObject(); }
  QJsonObject Options() const { return run.value(QStringLiteral("options")).toObject(); }
};

// Reads the manifest at `path`; nullopt when the file cannot be read or does
// not begin with a run record.
std::optional<ManifestContents> ReadManifest(const QString& path);
