#pragma once
// Sentences that name why a source could not be opened or an output database
// could not be made, with the paths concerned.

#include <QString>

#include "store/LNStatus.h"

// Why the source at `path` did not open, from the open's status.
QString SourceOpenFailureText(LNSTATUS status, const QString& path);

// Why the output database at `path` was not made, from the creation's status.
// Looks at the template itself to tell its faults from the output's.
QString OutputCreationFailureText(LNSTATUS status, const QString& path);
