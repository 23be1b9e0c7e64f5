#pragma once
// Where the program finds its files and keeps its run logs.

#include <QString>

namespace AppPaths {

// The folder of the running executable, with a trailing separator.
QString ExecutableFolder();
// Where a data file of the program lies: beside the executable when it is
// there (a run from the build folder), otherwise in the installed data folder
// InstalledDataFolder(ExecutableFolder()). When the file is in neither place
// the installed path is returned, so that callers report it as missing.
QString DataFilePath(const QString& fileName);
// The same rule for a program in `executableFolder`.
QString DataFilePathFor(const QString& executableFolder, const QString& fileName);
// The installed data folder seen from a program in `executableFolder`
// (normally <prefix>/share/tessaro/ beside <prefix>/bin/), with a trailing
// separator. Relative to the program, so a package installs anywhere.
QString InstalledDataFolder(const QString& executableFolder);
// DataFilePath("sample.nsf"): the template of every output database.
QString TemplatePath();
// DataFilePath("Orbelworks Tessaro.html"): the help manual.
QString HelpFilePath();
// The per-user application data folder + "Orbelworks Tessaro" (Linux: the XDG
// data home, $XDG_DATA_HOME or ~/.local/share). Created when missing; the
// result of the creation is not checked. Empty when no folder can be found.
QString LogFolder();

}  // namespace AppPaths
