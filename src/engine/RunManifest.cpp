#include "engine/RunManifest.h"

#include <QDir>
#include <QJsonDocument>

#include "engine/ContentDigest.h"
#include "engine/SourceIdentity.h"

namespace {

QJsonValue Id(NOTEID id) { return static_cast<qint64>(id); }

}  // namespace

bool RunManifest::Begin(const QString& outputDir, const QString& stamp, const QString& sourcePath,
                        const QString& optionLine, const QJsonObject& selection) {
  if (file_.isOpen()) file_.close();
  pending_.clear();
  output_.clear();
  const QString base = QDir(outputDir).filePath(QStringLiteral("Manifest_") + stamp);
  for (int number = 1; number < 100; ++number) {
    file_.setFileName(number == 1 ? base + QStringLiteral(".jsonl")
                                  : base + QStringLiteral("_%1.jsonl").arg(number));
    if (file_.open(QIODevice::WriteOnly | QIODevice::NewOnly)) break;
  }
  path_.clear();
  if (!file_.isOpen()) return false;
  path_ = file_.fileName();
  QJsonObject options = options_;
  options.insert(QStringLiteral("optionLine"), optionLine);
  Write({{QStringLiteral("record"), QStringLiteral("run")},
         {QStringLiteral("format"), kFormat},
         {QStringLiteral("stamp"), stamp},
         {QStringLiteral("source"), SourceIdentity(sourcePath)},
         {QStringLiteral("options"), options},
         {QStringLiteral("selection"), selection}});
  file_.flush();
  return true;
}

bool RunManifest::Continue(const QString& path, const QString& stamp, const QString& sourcePath) {
  if (file_.isOpen()) file_.close();
  pending_.clear();
  output_.clear();
  path_.clear();
  file_.setFileName(path);
  if (!file_.open(QIODevice::ReadWrite)) return false;
  // A kill can cut the last record short: that copy is found again by its
  // content, so the broken line goes and the resumed run appends after the
  // last whole one.
  const QByteArray written = file_.readAll();
  const qsizetype wholeEnd = written.lastIndexOf('\n') + 1;
  if (wholeEnd != written.size() && !file_.resize(wholeEnd)) return false;
  if (!file_.seek(wholeEnd)) return false;
  path_ = file_.fileName();
  Write({{QStringLiteral("record"), QStringLiteral("resume")},
         {QStringLiteral("stamp"), stamp},
         {QStringLiteral("source"), SourceIdentity(sourcePath)}});
  file_.flush();
  return true;
}

void RunManifest::OutputBegun(const QString& path) {
  output_ = path;
  pending_.clear();
  Write({{QStringLiteral("record"), QStringLiteral("output")}, {QStringLiteral("path"), path}});
  file_.flush();
}

void RunManifest::Copied(DBHANDLE source, NOTEID sourceId, NOTEID newId, const QString& folder) {
  if (!file_.isOpen()) return;
  LNSTATUS status = LNNOERROR;
  const std::optional<NoteDigest> digest = NoteContentSha256(source, sourceId, &status);
  pending_[newId] =
      PendingCopy{sourceId, digest ? digest->unid : QString(), digest ? digest->sha256 : QString(), folder};
}

void RunManifest::PassedOver(NOTEID sourceId, const QString& reason, const QString& folder) {
  Write({{QStringLiteral("record"), QStringLiteral("passed")},
         {QStringLiteral("noteId"), Id(sourceId)},
         {QStringLiteral("output"), output_},
         {QStringLiteral("folder"), folder},
         {QStringLiteral("reason"), reason}});
}

void RunManifest::Oversized(NOTEID sourceId) {
  Write({{QStringLiteral("record"), QStringLiteral("oversized")},
         {QStringLiteral("noteId"), Id(sourceId)},
         {QStringLiteral("output"), output_}});
  file_.flush();
}

void RunManifest::Saved(std::span<const CommitLedger::Copy> copies) {
  for (const CommitLedger::Copy& copy : copies) {
    const auto found = pending_.find(copy.newId);
    if (found == pending_.end()) continue;
    const PendingCopy& pending = found->second;
    Write({{QStringLiteral("record"), QStringLiteral("document")},
           {QStringLiteral("noteId"), Id(pending.sourceId)},
           {QStringLiteral("unid"), pending.unid},
           {QStringLiteral("sha256"), pending.sha256},
           {QStringLiteral("output"), output_},
           {QStringLiteral("outputNoteId"), Id(copy.newId)},
           {QStringLiteral("folder"), pending.folder}});
    pending_.erase(found);
  }
  file_.flush();
}

void RunManifest::Lost(std::span<const CommitLedger::Copy> copies) {
  for (const CommitLedger::Copy& copy : copies) {
    const auto found = pending_.find(copy.newId);
    const QString folder = found == pending_.end() ? QString() : found->second.folder;
    PassedOver(copy.sourceId, QStringLiteral("write failed"), folder);
    if (found != pending_.end()) pending_.erase(found);
  }
  file_.flush();
}

void RunManifest::OutputClosed(const QString& path, std::uint64_t documents, bool removed) {
  QJsonObject record{{QStringLiteral("record"), QStringLiteral("closed")},
                     {QStringLiteral("path"), path},
                     {QStringLiteral("documents"), static_cast<qint64>(documents)}};
  if (removed) {
    record.insert(QStringLiteral("removed"), true);
  } else if (file_.isOpen()) {
    record.insert(QStringLiteral("sha256"), FileSha256(path).value_or(QString()));
  }
  Write(record);
  file_.flush();
  pending_.clear();
}

void RunManifest::End(bool stopped, const QString& writeFailure) {
  if (!file_.isOpen()) return;
  QJsonObject record{{QStringLiteral("record"), QStringLiteral("end")}, {QStringLiteral("stopped"), stopped}};
  if (!writeFailure.isEmpty()) record.insert(QStringLiteral("writeFailure"), writeFailure);
  Write(record);
  file_.close();
}

void RunManifest::Write(const QJsonObject& record) {
  if (!file_.isOpen()) return;
  file_.write(QJsonDocument(record).toJson(QJsonDocument::Compact));
  file_.write("\n", 1);
}
