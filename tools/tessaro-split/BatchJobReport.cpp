/*
 * Writes a job's report as JSON, reads it back, and answers questions about the run from the
 * stored fields. The exit code is the one source for both Finished() and Status(); the status text
 * goes into the JSON, but FromJson does not read it back. ReadJobReport draws no line between a
 * missing, an unreadable and a malformed report: its callers get nullopt for each.
 */
#include "BatchJobReport.h"

#include <QFile>
#include <QJsonDocument>

#include "SplitOptions.h"

bool BatchJobReport::Finished() const { return exitCode == kExitOk || exitCode == kExitLosses; }

QString BatchJobReport::Status() const {
  return exitCode == kExitOk       ? QStringLiteral("done")
         : exitCode == kExitLosses ? QStringLiteral("finished with losses")
                                   : QStringLiteral("failed");
}

QString BatchJobReport::Manifest() const {
  // The field may be a string, an object with a path, or another object, which is returned whole
  // as compact JSON. Anything else gives an empty string, which callers take as no manifest.
  const QJsonValue manifest = run.value(QStringLiteral("manifest"));
  if (manifest.isString()) return manifest.toString();
  if (!manifest.isObject()) return {};
  const QJsonObject object = manifest.toObject();
  if (object.value(QStringLiteral("path")).isString()) return object.value(QStringLiteral("path")).toString();
  return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// 1500 ms between the two times gives 1.5; when either time is invalid, msecsTo() returns 0.
double BatchJobReport::Seconds() const { return static_cast<double>(startedAt.msecsTo(finishedAt)) / 1000.0; }

bool BatchJobReport::IsFor(const BatchJob& other) const {
  // The index and the name are left out, so a report still counts when a new plan puts the same
  // job on another line. Changed split options make the arguments differ, and the report then
  // belongs to another job.
  return job.source == other.source && job.output == other.output && job.arguments == other.arguments;
}

QJsonObject BatchJobReport::Json() const {
  // Empty texts are written as null, which toString() in FromJson turns back into an empty string.
  const auto orNull = [](const QString& text) { return text.isEmpty() ? QJsonValue() : QJsonValue(text); };
  return {{QStringLiteral("job"), job.Json()},
          {QStringLiteral("startedAt"), startedAt.toString(Qt::ISODateWithMs)},
          {QStringLiteral("finishedAt"), finishedAt.toString(Qt::ISODateWithMs)},
          {QStringLiteral("exitCode"), exitCode},
          {QStringLiteral("status"), Status()},
          {QStringLiteral("result"), orNull(result)},
          {QStringLiteral("reason"), orNull(reason)},
          {QStringLiteral("setAside"), orNull(setAside)},
          {QStringLiteral("documentsIn"), documentsIn < 0 ? QJsonValue() : QJsonValue(documentsIn)},
          {QStringLiteral("documentsOut"), documentsOut},
          {QStringLiteral("bytesIn"), bytesIn},
          {QStringLiteral("bytesOut"), bytesOut},
          {QStringLiteral("run"), run.isEmpty() ? QJsonValue() : QJsonValue(run)}};
}

std::optional<BatchJobReport> BatchJobReport::FromJson(const QJsonObject& object) {
  const std::optional<BatchJob> job = BatchJob::FromJson(object.value(QStringLiteral("job")).toObject());
  const QJsonValue exitCode = object.value(QStringLiteral("exitCode"));
  // Only the job and a numeric exit code are required; the other fields fall back to empty values
  // or 0.
  if (!job || !exitCode.isDouble()) return std::nullopt;
  BatchJobReport report;
  report.job = *job;
  report.startedAt =
      QDateTime::fromString(object.value(QStringLiteral("startedAt")).toString(), Qt::ISODateWithMs);
  report.finishedAt =
      QDateTime::fromString(object.value(QStringLiteral("finishedAt")).toString(), Qt::ISODateWithMs);
  report.exitCode = exitCode.toInt();
  report.result = object.value(QStringLiteral("result")).toString();
  report.reason = object.value(QStringLiteral("reason")).toString();
  report.setAside = object.value(QStringLiteral("setAside")).toString();
  // An unknown count is written as null, and null comes back here as -1, not as a mailbox with 0
  // documents.
  report.documentsIn = object.value(QStringLiteral("documentsIn")).toInteger(-1);
  report.documentsOut = object.value(QStringLiteral("documentsOut")).toInteger();
  report.bytesIn = object.value(QStringLiteral("bytesIn")).toInteger();
  report.bytesOut = object.value(QStringLiteral("bytesOut")).toInteger();
  report.run = object.value(QStringLiteral("run")).toObject();
  return report;
}

std::optional<BatchJobReport> ReadJobReport(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
  return document.isObject() ? BatchJobReport::FromJson(document.object()) : std::nullopt;
}
