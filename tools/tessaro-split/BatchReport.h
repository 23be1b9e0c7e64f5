#pragma once
// --batch-report: how every job of a job file went, from the reports in their
// output folders, as one table or as JSON.

#include <QString>

// Exit code: 0 when every job finished with 0, 9 when every job finished but
// some with losses, 1 when a job failed or did not run (2 for a job file
// that cannot be read).
int PrintBatchReport(const QString& jobFile, bool json);
