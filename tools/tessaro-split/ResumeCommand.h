#pragma once
// tessaro-split --resume: goes on with the interrupted run of a manifest.

#include "SplitOptions.h"

// Checks that the run can go on (stopped or killed, not ended by a failed
// write; the source unchanged; no journal beside an output) and runs it with the manifest's options; returns
// the exit code of that run, or of the refusal.
int RunResumeCommand(const SplitOptions& options);
