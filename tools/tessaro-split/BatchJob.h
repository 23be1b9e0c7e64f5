#pragma once
// One line of a batch job file: a mailbox, its output folder and the exact
// tessaro-split arguments that split it. Line N (0-based) is job N.

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

struct BatchJob {
  int index = 0;
  QString name;    // the mailbox's name, also its output folder's name
  QString source;  // absolute path of the mailbox
  QString output;  // absolute path of the job's own output folder
  QStringList arguments;

  QJsonObject Json() const;
  // nullopt when the object lacks a field or holds one of the wrong type.
  static std::optional<BatchJob> FromJson(const QJsonObject& object);
};

// What a finished job leaves in its output folder, written as the job ends.
inline constexpr const char* kJobReportName = "tessaro-job.json";
// Where a re-run moves the outputs of a run that did not finish, below the root.
inline constexpr const char* kSetAsideFolderName = ".partial";

QString JobReportPath(const BatchJob& job);

// Every job of a job file; on error returns nullopt and sets `error`.
std::optional<std::vector<BatchJob>> ReadJobFile(const QString& path, QString* error);
