#include "ResumeCommand.h"

#include <QFileInfo>
#include <cstdio>
#include <variant>

#include "Refusal.h"
#include "SplitRunner.h"
#include "engine/ManifestContents.h"
#include "engine/SourceIdentity.h"

namespace {

int Refuse(const QString& message, int exitCode) {
  std::fprintf(stderr, "tessaro-split: %s\n", qPrintable(message));
  NoteRefusal(message);
  return exitCode;
}

// The options of the run to go on from, or the exit code of a refusal.
std::variant<SplitOptions, int> ResumableOptions(const SplitOptions& given, const QString& manifest) {
  const std::optional<ManifestContents> contents = ReadManifest(manifest, ManifestDetail::Placement);
  if (!contents)
    return Refuse(QStringLiteral("'%1' cannot be read as a run manifest").arg(given.manifest),
                  kExitSourceMissing);
  if (contents->ended && !contents->stopped && contents->writeFailure.isEmpty()) {
    return Refuse(QStringLiteral("the run of '%1' finished: there is nothing to resume").arg(given.manifest),
                  kExitBadValue);
  }
  // An output that failed may have been removed, or may fail again: that run
  // is made anew once there is room, not continued.
  if (!contents->writeFailure.isEmpty()) {
    return Refuse(QStringLiteral("the run of '%1' ended because an output could not be written (%2); run the "
                                 "split again once there is room")
                      .arg(given.manifest, contents->writeFailure),
                  kExitBadValue);
  }
  const QJsonObject recorded = contents->Source();
  if (SourceIdentity(recorded.value(QStringLiteral("path")).toString()) != recorded) {
    return Refuse(
        QStringLiteral("the source %1 has changed since the run (or is gone): going on would not give "
                       "the run's outputs")
            .arg(recorded.value(QStringLiteral("path")).toString()),
        kExitSourceRefused);
  }
  for (const ManifestOutput& output : contents->outputs) {
    if (output.notMade) continue;  // what lies under its name is not the run's
    if (QFileInfo::exists(output.path + QStringLiteral("-journal"))) {
      return Refuse(
          QStringLiteral("a journal lies beside the output %1: the run was killed while writing it; "
                         "roll it back with 'tessaro-store recover %1', then resume")
              .arg(output.path),
          kExitSourceRefused);
    }
    if (output.MustExist() && !QFileInfo::exists(output.path)) {
      return Refuse(QStringLiteral("the output %1 is missing: the run cannot go on into it").arg(output.path),
                    kExitOutputDirMissing);
    }
  }
  return SplitOptionsFromJson(contents->Options());
}

}  // namespace

int RunResumeCommand(const SplitOptions& given) {
  const QString manifest = QFileInfo(given.manifest).absoluteFilePath();
  // The manifest read here is let go before the run, which reads what it needs again.
  std::variant<SplitOptions, int> resumable = ResumableOptions(given, manifest);
  if (const int* refused = std::get_if<int>(&resumable)) return *refused;
  SplitOptions& options = std::get<SplitOptions>(resumable);
  options.json = given.json;
  options.resumeManifest = manifest;
  return RunSplitCommand(options);
}
