#pragma once
// Running a program from a benchmark and what it cost: wall time, CPU time
// (user + system, which a busy machine does not stretch) and peak memory.

#include <sys/resource.h>

#include <string>
#include <vector>

struct ChildRun {
  double seconds = 0;
  double cpuSeconds = 0;
  long peakKb = 0;
  int exitCode = 0;  // 127: it could not be started; -1: a signal ended it
};

// Runs args[0] with `args`, its standard output written to `stdoutPath`
// ("/dev/null" to drop it), with `extraEnvironment` (NAME=VALUE) added to this
// process's own.
ChildRun RunChild(const std::vector<std::string>& args, const std::string& stdoutPath,
                  const std::vector<std::string>& extraEnvironment = {});

double CpuSeconds(const rusage& usage);
// CPU time this process has used so far.
double OwnCpuSeconds();
