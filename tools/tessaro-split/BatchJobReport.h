#pragma once
// The report a batch job writes into its output folder as it ends: the job,
// what went in and came out, its exit code and why, and the split's own
// report as printed (with every field a later version adds, such as a
// "manifest").

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

#include "BatchJob.h"

struct BatchJobReport {
  BatchJob job;
  QDateTime startedAt, finishedAt;
  int exitCode = 0;
  QString result;           // the split's own sentence for its exit code
  QString reason;           // why it did not end with 0
  QString setAside;         // where an earlier unfinished run's outputs went
  qint64 documentsIn = -1;  // -1: the source could not be read
  qint64 documentsOut = 0;
  qint64 bytesIn = 0;
  qint64 bytesOut = 0;
  QJsonObject run;  // the split's report; empty when it printed none

  // The split went to its end: every document was handled, even if some
  // could not be saved (exit code 9). A re-run passes such a job over.
  bool Finished() const;
  // "done", "finished with losses" or "failed".
  QString Status() const;
  // The split's run manifest, when its report names one.
  QString Manifest() const;
  double Seconds() const;
  // The report was written by this job, not by an earlier plan's job that
  // had the same output folder.
  bool IsFor(const BatchJob& other) const;

  QJsonObject Json() const;
  static std::optional<BatchJobReport> FromJson(const QJsonObject& object);
};

// nullopt when there is no report at `path` or it cannot be read as one.
std::optional<BatchJobReport> ReadJobReport(const QString& path);
