#pragma once
// --batch-run: runs one job of a job file and writes its report into the
// job's output folder as it ends.

#include <QString>
#include <optional>

// `index` nullopt: the index comes from the engine that started us
// (JOB_COMPLETION_INDEX of a Kubernetes Indexed Job, SLURM_ARRAY_TASK_ID of a
// Slurm job array). Returns the job's exit code.
int RunBatchJob(const QString& jobFile, std::optional<int> index);
