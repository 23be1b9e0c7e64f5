#pragma once
// The batch commands of tessaro-split: --batch-plan, --batch-run and
// --batch-report.

#include <QStringList>

// The arguments (after the program name) ask for a batch command.
bool IsBatchCommand(const QStringList& args);
// `arguments` as the process got them, program name first; returns the exit code.
int RunBatchCommand(const QStringList& arguments);

extern const char* const kBatchUsage;
