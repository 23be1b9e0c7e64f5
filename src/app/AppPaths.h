#pragma once
// Where the program finds its files and keeps its run logs.

#include <QString>

namespace AppPaths {

// The folder of the running executable, with a trailing separator.
QString ExecutableFolder();
// ExecutableFolder() + "sample.nsf": the template of every output database.
QString TemplatePath();
// ExecutableFolder() + "Orbelworks Tessaro.html": the help manual.
QString HelpFilePath();
// The per-user application data folder + "Orbelworks Tessaro" (Linux: the XDG
// data home, $XDG_DATA_HOME or ~/.local/share). Created when missing; the
// result of the creation is not checked. Empty when no folder can be found.
QString LogFolder();

}  // namespace AppPaths
