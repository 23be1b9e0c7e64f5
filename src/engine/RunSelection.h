#pragma once
// What a run selects, as its manifest keeps it, and the search for an
// interrupted run that a new one could go on with instead.

#include <QJsonObject>
#include <QString>
#include <optional>

class SplitPage;

// The taken folders (note IDs, in tree order), the way to split, the date
// ranges, the senders and the split size. Two runs of one unchanged source
// with the same selection walk the same documents in the same order.
QJsonObject RunSelection(const SplitPage& page);

// The newest manifest in `outputDir` of a run that was stopped or killed
// before its end, on the source at `sourcePath` as it is now, with this
// `selection`, whose outputs are all there without a journal beside them:
// a run that can be resumed. nullopt when there is none.
std::optional<QString> FindResumableRun(const QString& outputDir, const QString& sourcePath,
                                        const QJsonObject& selection);
