#pragma once
// Runs one tessaro-split command: the same scan, tree, engine and run log as
// the wizard, without a display.

#include <optional>

#include "SplitOptions.h"
#include "engine/RunPlan.h"

// Returns the process exit code; messages go to standard error, the report
// to standard output.
int RunSplitCommand(const SplitOptions& options);
// The plan of the split `options` describes, with the session started and the
// source open; nullopt (and why on standard error) when the source or an
// option is refused.
std::optional<RunPlan> PlanOfSplit(const SplitOptions& options);
