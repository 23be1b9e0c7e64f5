/*
 * Describes a run's choices as a JSON object and searches an output folder for an unfinished run
 * with equal ones. The object is compared as a whole, so a change to a key or to the form of a
 * value makes manifests written before it stop matching.
 */
#include "engine/RunSelection.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <algorithm>

#include "app/TessaroApp.h"
#include "engine/FolderTree.h"
#include "engine/ManifestContents.h"
#include "engine/SourceIdentity.h"
#include "engine/SplitPage.h"

QJsonObject RunSelection(const SplitPage& page) {
  const CTessaroApp& app = TessaroApp();
  QJsonArray taken;
  if (const FolderTree* tree = page.m_folderTree) {
    for (TreeItem item = 1; item <= tree->GetCount(); ++item) {
      if (tree->IsTaken(item)) taken.append(static_cast<qint64>(tree->GetItemData(item)));
    }
  }
  QJsonArray ranges;
  for (const DateRange& range : app.m_dateRanges) {
    ranges.append(range.start.Format("%Y-%m-%dT%H:%M:%S") + QStringLiteral("..") +
                  range.end.Format("%Y-%m-%dT%H:%M:%S"));
  }
  QStringList senders;
  for (const QString& sender : app.m_selectedSenders) senders << sender;
  // JSON arrays compare in order, so the senders are sorted: the same choice then gives the same
  // array whatever order the container yields.
  senders.sort();
  // A size page is recognised by its type and written as 134 whatever m_savePageFrom holds; other
  // pages get a split size of 0.
  const auto* sizePage = dynamic_cast<const SizeSplitPage*>(&page);
  return {{QStringLiteral("taken"), taken},
          {QStringLiteral("page"), sizePage ? 134 : static_cast<int>(app.m_savePageFrom)},
          {QStringLiteral("singleOutput"), static_cast<int>(app.m_singleOutput)},
          {QStringLiteral("ranges"), ranges},
          {QStringLiteral("senders"), QJsonArray::fromStringList(senders)},
          {QStringLiteral("splitSize"), sizePage ? static_cast<qint64>(sizePage->m_splitSize) : 0}};
}

std::optional<QString> FindResumableRun(const QString& outputDir, const QString& sourcePath,
                                        const QJsonObject& selection) {
  const QJsonObject source = SourceIdentity(sourcePath);
  const QFileInfoList manifests =
      QDir(outputDir).entryInfoList({QStringLiteral("Manifest_*.jsonl")}, QDir::Files, QDir::Time);
  // QDir::Time lists the newest first, so the first manifest that passes is the answer; one that
  // fails only sends the search on to an older one.
  for (const QFileInfo& manifest : manifests) {
    // The first record tells another file's or other choices' run: the rest,
    // which may be large, is read only for a run of these.
    const std::optional<QJsonObject> run = ReadManifestRun(manifest.absoluteFilePath());
    if (!run || run->value(QStringLiteral("source")).toObject() != source ||
        run->value(QStringLiteral("selection")).toObject() != selection)
      continue;
    const std::optional<ManifestContents> contents =
        ReadManifest(manifest.absoluteFilePath(), ManifestDetail::Placement);
    // A killed run has no end and passes, a stopped one has ended but passes as stopped; a run
    // that ended otherwise or recorded a write failure is left out.
    if (!contents || (contents->ended && !contents->stopped) || !contents->writeFailure.isEmpty()) continue;
    const bool outputsReady =
        std::all_of(contents->outputs.begin(), contents->outputs.end(), [](const ManifestOutput& output) {
          if (output.notMade) return true;
          return (QFileInfo::exists(output.path) || !output.MustExist()) &&
                 !QFileInfo::exists(output.path + QStringLiteral("-journal"));
        });
    if (outputsReady) return manifest.absoluteFilePath();
  }
  return std::nullopt;
}
