#pragma once
// tessaro-split --verify: reads the source and the outputs of a run again and
// checks every claim of its manifest.

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "SplitOptions.h"

struct ManifestDifference {
  QString kind;  // a short key: "output missing", "document differs", ...
  QString text;  // the whole difference, for a person
};

struct VerifyOutcome {
  QString manifest;
  QString source;
  bool sourceChanged = false;
  std::uint64_t outputsChecked = 0;
  std::uint64_t documentsChecked = 0;
  std::vector<ManifestDifference> differences;

  int ExitCode() const { return differences.empty() ? kExitOk : kExitLosses; }
  QJsonObject Json() const;
  QString Text() const;
};

struct RunPlan;

// Checks the manifest at `path`; false when it cannot be read as a manifest
// (then `error` says why). With `plan`, the plan of the manifest's options on
// its source, every document the plan selects must be accounted for: saved in
// its output, or recorded as not copied and why.
bool VerifyManifest(const QString& path, const RunPlan* plan, VerifyOutcome* outcome, QString* error);

// The --verify command: prints the outcome, returns the exit code (0 when
// every claim holds, 9 with the differences listed).
int RunVerifyCommand(const SplitOptions& options);
