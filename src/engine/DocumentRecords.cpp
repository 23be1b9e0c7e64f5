/*
 * Builds the JSON records of copied and passed-over documents by copying a ready template and
 * overwriting the fields that differ. UseOutput runs first in both methods and rebuilds both
 * templates when the output changes, so consecutive calls for one output share them, while
 * alternating between outputs rebuilds them at each call.
 */
#include "engine/DocumentRecords.h"

namespace {

QJsonValue Id(NOTEID id) { return static_cast<qint64>(id); }

}  // namespace

QJsonObject DocumentRecords::Document(const QString& output, NOTEID sourceId, const QString& unid,
                                      const QString& sha256, NOTEID outputId, const QString& folder) {
  UseOutput(output);
  // The copy shares the template's data until the first insert detaches it, so document_ keeps its
  // placeholders.
  QJsonObject record = document_;
  record.insert(QLatin1StringView("noteId"), Id(sourceId));
  record.insert(QLatin1StringView("unid"), unid);
  record.insert(QLatin1StringView("sha256"), sha256);
  record.insert(QLatin1StringView("outputNoteId"), Id(outputId));
  record.insert(QLatin1StringView("folder"), folder);
  return record;
}

QJsonObject DocumentRecords::Passed(const QString& output, NOTEID sourceId, const QString& folder,
                                    const QString& reason) {
  UseOutput(output);
  QJsonObject record = passed_;
  record.insert(QLatin1StringView("noteId"), Id(sourceId));
  record.insert(QLatin1StringView("folder"), folder);
  record.insert(QLatin1StringView("reason"), reason);
  return record;
}

void DocumentRecords::UseOutput(const QString& output) {
  // made_ is needed because output_ starts out empty and would match an empty output before the
  // templates exist.
  if (made_ && output == output_) return;
  made_ = true;
  output_ = output;
  document_ = {{QStringLiteral("record"), QStringLiteral("document")},
               {QStringLiteral("noteId"), 0},
               {QStringLiteral("unid"), QString()},
               {QStringLiteral("sha256"), QString()},
               {QStringLiteral("output"), output},
               {QStringLiteral("outputNoteId"), 0},
               {QStringLiteral("folder"), QString()}};
  passed_ = {{QStringLiteral("record"), QStringLiteral("passed")},
             {QStringLiteral("noteId"), 0},
             {QStringLiteral("output"), output},
             {QStringLiteral("folder"), QString()},
             {QStringLiteral("reason"), QString()}};
}
