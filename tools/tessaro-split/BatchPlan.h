#pragma once
// --batch-plan: one job per mailbox, written as a job file that GNU parallel,
// a Kubernetes Indexed Job or a Slurm job array runs line by line.

#include <QString>
#include <QStringList>

struct BatchPlanRequest {
  QString jobFile;
  QString outputRoot;          // each job's output folder lies below it, named after the mailbox
  QStringList sources;         // mailboxes, or folders searched for *.nsf below them
  QStringList sourceLists;     // files of mailbox paths, one a line
  QStringList splitArguments;  // the split options every job runs with
};

// Writes the job file, or refuses and says why on standard error; returns
// the process exit code.
int WriteBatchPlan(const BatchPlanRequest& request);
