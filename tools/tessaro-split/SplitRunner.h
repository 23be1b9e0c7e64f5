#pragma once
// Runs one tessaro-split command: the same scan, tree, engine and run log as
// the wizard, without a display.

#include "SplitOptions.h"

// Returns the process exit code; messages go to standard error, the report
// to standard output.
int RunSplitCommand(const SplitOptions& options);
