#include "app/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString WithTrailingSlash(const QString& folder) {
  return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

}  // namespace

namespace AppPaths {

QString ExecutableFolder() {
  // The tools and tests may run without an application object; the kernel's
  // link to the running image gives the same folder.
  if (QCoreApplication::instance() != nullptr) {
    return WithTrailingSlash(QCoreApplication::applicationDirPath());
  }
  const QString executable = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
  return executable.isEmpty() ? QString() : WithTrailingSlash(QFileInfo(executable).absolutePath());
}

QString InstalledDataFolder(const QString& executableFolder) {
  return WithTrailingSlash(QDir::cleanPath(executableFolder + QStringLiteral("/" TESSARO_DATA_FROM_BINDIR)));
}

QString DataFilePathFor(const QString& executableFolder, const QString& fileName) {
  const QString besideProgram = WithTrailingSlash(executableFolder) + fileName;
  if (QFileInfo::exists(besideProgram)) return besideProgram;
  return InstalledDataFolder(executableFolder) + fileName;
}

QString DataFilePath(const QString& fileName) { return DataFilePathFor(ExecutableFolder(), fileName); }

QString TemplatePath() { return DataFilePath(QStringLiteral("sample.nsf")); }

QString HelpFilePath() { return DataFilePath(QStringLiteral("Orbelworks Tessaro.html")); }

QString LogFolder() {
  const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (dataHome.isEmpty()) return {};
  const QString folder = WithTrailingSlash(dataHome) + QStringLiteral("Orbelworks Tessaro");
  QDir().mkpath(folder);  // normally there already; a failure shows when the log is opened
  return folder;
}

}  // namespace AppPaths
