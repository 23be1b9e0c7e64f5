/*
 * Turns batch jobs into JSON objects and back, and loads a job file into a vector in which a job's
 * position is its index. ReadJobFile parses one line at a time, has FromJson check the fields, and
 * gives up at the first line that does not hold the job expected there, so callers get the
 * complete list or none.
 */
#include "BatchJob.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

QJsonObject BatchJob::Json() const {
  return {{QStringLiteral("index"), index},
          {QStringLiteral("name"), name},
          {QStringLiteral("source"), source},
          {QStringLiteral("output"), output},
          {QStringLiteral("arguments"), QJsonArray::fromStringList(arguments)}};
}

std::optional<BatchJob> BatchJob::FromJson(const QJsonObject& object) {
  const QJsonValue index = object.value(QStringLiteral("index"));
  const QJsonValue arguments = object.value(QStringLiteral("arguments"));
  BatchJob job;
  // toString() gives an empty string both for a missing field and for one that is not a string, so
  // the isEmpty() tests below refuse either.
  job.name = object.value(QStringLiteral("name")).toString();
  job.source = object.value(QStringLiteral("source")).toString();
  job.output = object.value(QStringLiteral("output")).toString();
  if (!index.isDouble() || !arguments.isArray() || job.name.isEmpty() || job.source.isEmpty() ||
      job.output.isEmpty()) {
    return std::nullopt;
  }
  // A number that is not whole, such as 1.5, becomes -1, which ReadJobFile refuses because no line
  // has that position.
  job.index = index.toInt(-1);
  for (const QJsonValue& argument : arguments.toArray()) {
    if (!argument.isString()) return std::nullopt;
    job.arguments.append(argument.toString());
  }
  return job;
}

QString JobReportPath(const BatchJob& job) {
  return QDir(job.output).filePath(QLatin1String(kJobReportName));
}

std::optional<std::vector<BatchJob>> ReadJobFile(const QString& path, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    *error = QStringLiteral("cannot read the job file '%1': %2").arg(path, file.errorString());
    return std::nullopt;
  }
  std::vector<BatchJob> jobs;
  for (int lineNumber = 1; !file.atEnd(); ++lineNumber) {
    // A blank line is no JSON object and is refused like a damaged one; the newline that ends the
    // last job starts no further line.
    const QByteArray line = file.readLine().trimmed();
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(line, &parseError);
    const std::optional<BatchJob> job =
        document.isObject() ? BatchJob::FromJson(document.object()) : std::nullopt;
    // Job N must be line N: an engine's index names a line, not a job number.
    if (!job || job->index != static_cast<int>(jobs.size())) {
      *error = QStringLiteral("%1, line %2: not job %3 of a job file made by --batch-plan")
                   .arg(path)
                   .arg(lineNumber)
                   .arg(jobs.size());
      return std::nullopt;
    }
    jobs.push_back(*job);
  }
  return jobs;
}
