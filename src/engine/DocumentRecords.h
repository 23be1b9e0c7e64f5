#pragma once
// The manifest's records of single documents (`document`, `passed`), made
// from a template per output: a copy of an object that holds every key
// already is one allocation, where building the object anew is one per key,
// and a run writes one such record for every document it meets.

#include <QJsonObject>
#include <QString>

#include "store/LNStatus.h"

class DocumentRecords {
 public:
  // `sourceId` was copied into `output` as `outputId` and filed in `folder`.
  QJsonObject Document(const QString& output, NOTEID sourceId, const QString& unid, const QString& sha256,
                       NOTEID outputId, const QString& folder);
  // `sourceId`, met in `folder`, was not copied into `output`, for `reason`.
  QJsonObject Passed(const QString& output, NOTEID sourceId, const QString& folder, const QString& reason);

 private:
  // Makes the templates for `output` unless they are for it already.
  void UseOutput(const QString& output);

  bool made_ = false;
  QString output_;
  QJsonObject document_;
  QJsonObject passed_;
};
