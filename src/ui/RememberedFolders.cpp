/*
 * Keeps two folder paths in an INI file through a fresh QSettings for each call, so nothing is
 * cached here; a path never stored reads back as an empty string.
 */
#include "ui/RememberedFolders.h"

#include <QFileInfo>
#include <QSettings>

namespace {

const QString kSourceKey = QStringLiteral("folders/source");
const QString kOutputKey = QStringLiteral("folders/output");

QSettings Settings() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Orbelworks"),
                   QStringLiteral("OrbelTessaroV1"));
}

}  // namespace

namespace RememberedFolders {

QString SourceFolder() { return Settings().value(kSourceKey).toString(); }

// Cuts the file name off: /mail/big.nsf is stored as /mail.
void RememberSource(const QString& path) { Settings().setValue(kSourceKey, QFileInfo(path).absolutePath()); }

QString OutputFolder() { return Settings().value(kOutputKey).toString(); }

void RememberOutput(const QString& folder) { Settings().setValue(kOutputKey, folder); }

}  // namespace RememberedFolders
