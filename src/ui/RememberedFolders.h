#pragma once
// The folders the user last took the source from and saved the outputs to,
// kept between runs of the program, so that the pickers open there again.
// Per user, in the settings file "Orbelworks/OrbelTessaroV1.conf" of the
// user's configuration folder (XDG_CONFIG_HOME).

#include <QString>

namespace RememberedFolders {

QString SourceFolder();
// Remembers the folder of the source file `path`.
void RememberSource(const QString& path);
QString OutputFolder();
void RememberOutput(const QString& folder);

}  // namespace RememberedFolders
