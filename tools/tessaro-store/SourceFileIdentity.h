#pragma once
// Size and modification time of a source file, which change when it is written.

#include <sys/stat.h>

#include <QJsonObject>
#include <QString>
#include <string>

inline QJsonObject SourceFileIdentity(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return QJsonObject{{"missing", true}};
  const qint64 nanoseconds = static_cast<qint64>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
  return QJsonObject{{"size", static_cast<qint64>(info.st_size)},
                     {"modifiedNs", QString::number(nanoseconds)}};
}
