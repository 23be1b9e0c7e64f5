/*
 * Reads a run manifest, one JSON record per line, back into a ManifestContents. ReadManifest
 * checks the first line through RunRecord and passes later lines to TakeRecord, which files each
 * under the output it names, while TextTable turns repeated texts into indices. Records look up
 * outputs that earlier lines made, so the lines must be taken in file order. A line that cannot be
 * used becomes an entry in faults and reading goes on, so a damaged manifest still yields what its
 * other lines say.
 */
#include "engine/ManifestContents.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>

namespace {

// Numbers each text the records repeat, in the contents' table of texts.
class TextTable {
 public:
  // Takes in what the list already holds: the contents start with the empty text, so a missing
  // folder, which reads as an empty string, gets index 0.
  explicit TextTable(QStringList& texts) : texts_(texts) {
    for (qsizetype i = 0; i < texts_.size(); ++i) indices_.insert(texts_[i], static_cast<std::uint32_t>(i));
  }
  // After the empty text at 0, a first "Inbox" is appended as 1, and a second "Inbox" gets 1
  // again.
  std::uint32_t Index(const QString& text) {
    const auto found = indices_.constFind(text);
    if (found != indices_.cend()) return *found;
    const auto index = static_cast<std::uint32_t>(texts_.size());
    texts_.append(text);
    indices_.insert(text, index);
    return index;
  }

 private:
  QStringList& texts_;
  QHash<QString, std::uint32_t> indices_;
};

// A key that is absent or not a number gives 0.
NOTEID IdOf(const QJsonObject& record, const char* key) {
  return static_cast<NOTEID>(record.value(QLatin1String(key)).toInteger());
}

// An absent key stays nullopt, so that an output without a range is not taken for the one of range
// 0.
std::optional<int> RangeOf(const QJsonObject& record) {
  const QJsonValue range = record.value(QStringLiteral("range"));
  if (range.isUndefined()) return std::nullopt;
  return range.toInt();
}

// Searches from the newest output back, so a record for the output made last is found at the first
// step. The pointer goes into the vector and holds only until the next push_back.
ManifestOutput* OutputNamed(ManifestContents& contents, const QString& path) {
  for (auto it = contents.outputs.rbegin(); it != contents.outputs.rend(); ++it) {
    if (it->path == path) return &*it;
  }
  return nullptr;
}

// Files one record; false when it does not fit what came before.
bool TakeRecord(ManifestContents& contents, const QJsonObject& record, ManifestDetail detail,
                TextTable& texts) {
  const QString kind = record.value(QStringLiteral("record")).toString();
  if (kind == QLatin1String("output")) {
    if (ManifestOutput* earlier = OutputNamed(contents, record.value(QStringLiteral("path")).toString())) {
      earlier->closed = false;  // opened again by a resumed run, or made at last
      earlier->notMade = false;
      // A range already known is kept; the repeated record only fills in a missing one.
      if (!earlier->range) earlier->range = RangeOf(record);
      return true;
    }
    ManifestOutput output;
    output.path = record.value(QStringLiteral("path")).toString();
    output.range = RangeOf(record);
    contents.outputs.push_back(output);
    return true;
  }
  if (kind == QLatin1String("passed")) {
    // For Placement the record is accepted but dropped, so that it does not count as a fault.
    if (detail == ManifestDetail::Whole) {
      contents.passedOver.push_back({IdOf(record, "noteId"),
                                     texts.Index(record.value(QStringLiteral("output")).toString()),
                                     texts.Index(record.value(QStringLiteral("reason")).toString())});
    }
    return true;
  }
  if (kind == QLatin1String("end")) {
    contents.ended = true;
    contents.stopped = record.value(QStringLiteral("stopped")).toBool();
    contents.writeFailure = record.value(QStringLiteral("writeFailure")).toString();
    return true;
  }
  // "closed" and "notMade" name their output under "path", the other kinds under "output". A path
  // with no output record before it makes the line a fault.
  ManifestOutput* output = OutputNamed(
      contents,
      record.value(kind == QLatin1String("closed") || kind == QLatin1String("notMade") ? QStringLiteral("path")
                                                                                      : QStringLiteral("output"))
          .toString());
  if (!output) return false;
  if (kind == QLatin1String("document")) {
    output->documents.push_back({IdOf(record, "noteId"), IdOf(record, "outputNoteId")});
    // Pushed together with the document, so that both vectors share one index; for Placement,
    // details stays empty.
    if (detail == ManifestDetail::Whole) {
      output->details.push_back({HexBytes<16>(record.value(QStringLiteral("unid")).toString()),
                                 HexBytes<32>(record.value(QStringLiteral("sha256")).toString()),
                                 texts.Index(record.value(QStringLiteral("folder")).toString())});
    }
    return true;
  }
  if (kind == QLatin1String("notMade")) {
    output->notMade = true;
    output->notMadeReason = record.value(QStringLiteral("reason")).toString();
    if (!output->range) output->range = RangeOf(record);
    return true;
  }
  if (kind == QLatin1String("oversized")) {
    output->holdsOversized = true;
    return true;
  }
  if (kind == QLatin1String("closed")) {
    output->closed = true;
    output->removed = record.value(QStringLiteral("removed")).toBool();
    output->closedDocuments =
        static_cast<std::uint64_t>(record.value(QStringLiteral("documents")).toInteger());
    output->sha256 = record.value(QStringLiteral("sha256")).toString();
    return true;
  }
  return false;
}

// The run record a manifest begins with; nullopt when `line` is not a whole one.
std::optional<QJsonObject> RunRecord(const QByteArray& line) {
  const QJsonObject record = QJsonDocument::fromJson(line).object();
  // A first line without its newline is refused even if its JSON parses, since the write may have
  // been cut off there.
  if (!line.endsWith('\n') || record.value(QStringLiteral("record")).toString() != QLatin1String("run"))
    return std::nullopt;
  return record;
}

}  // namespace

QString UnidText(const UnidBytes& unid) {
  return QString::fromLatin1(
      QByteArray(reinterpret_cast<const char*>(unid.data()), static_cast<qsizetype>(unid.size()))
          .toHex()
          .toUpper());
}

// One remaining output without a range makes this false, and so does having no output left once
// the removed ones are skipped.
bool ManifestContents::RangesNamed() const {
  bool named = false;
  for (const ManifestOutput& output : outputs) {
    if (output.removed) continue;
    if (!output.range) return false;
    named = true;
  }
  return named;
}

std::optional<ManifestContents> ReadManifest(const QString& path, ManifestDetail detail) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  ManifestContents contents;
  std::optional<QJsonObject> run = RunRecord(file.readLine());
  if (!run) return std::nullopt;
  contents.run = std::move(*run);
  // The table appends straight into contents.texts, so contents has to stay in place while lines
  // are read.
  TextTable texts(contents.texts);
  for (int lineNumber = 2; !file.atEnd(); ++lineNumber) {
    const QByteArray line = file.readLine();
    const QJsonObject record = QJsonDocument::fromJson(line).object();
    const bool whole = line.endsWith('\n') && !record.isEmpty();
    // Tested before the ended check because a resume is the one record that may follow an end. It
    // clears that end's outcome, so the flags describe the last run.
    if (record.value(QStringLiteral("record")).toString() == QLatin1String("resume") && whole) {
      contents.ended = false;
      contents.stopped = false;
      contents.writeFailure.clear();
      ++contents.resumes;
    } else if (contents.ended) {
      contents.faults << QStringLiteral("line %1 follows the end record").arg(lineNumber);
    } else if (!whole) {
      contents.faults << QStringLiteral("line %1 is cut short or is not a record").arg(lineNumber);
    } else if (!TakeRecord(contents, record, detail, texts)) {
      contents.faults << QStringLiteral("line %1 does not fit the records before it").arg(lineNumber);
    }
  }
  return contents;
}

std::optional<QJsonObject> ReadManifestRun(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return RunRecord(file.readLine());
}
