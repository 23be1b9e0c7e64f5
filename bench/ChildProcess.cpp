/*
 * Runs a command as a child process and reports what it cost. The argument and environment arrays
 * are completed before the fork, so the child only redirects its output and execs. The parent then
 * collects the exit status and resource usage in one wait and fills the result from them. One
 * conversion from usage to CPU seconds serves both the child's figures and this process's own.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

extern char** environ;

namespace {

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

}  // namespace

double CpuSeconds(const rusage& usage) { return Seconds(usage.ru_utime) + Seconds(usage.ru_stime); }

double OwnCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return CpuSeconds(usage);
}

ChildRun RunChild(const std::vector<std::string>& args, const std::string& stdoutPath,
                  const std::vector<std::string>& extraEnvironment) {
  std::vector<char*> envp;
  for (char** entry = environ; *entry != nullptr; ++entry) envp.push_back(*entry);
  // These pointers borrow the caller's strings, which stay alive throughout the call.
  for (const std::string& entry : extraEnvironment) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  ChildRun run;
  const auto start = std::chrono::steady_clock::now();
  // fork, not posix_spawn: a child that shares this process's memory until it
  // execs reports this process's peak as its own.
  const pid_t pid = fork();
  if (pid == 0) {
    const int out = open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, STDOUT_FILENO);
    execve(argv[0], argv.data(), envp.data());
    // Reached only when execve fails. _exit skips the stdio flush, which would write the parent's
    // buffered output twice.
    _exit(127);
  }
  if (pid < 0) {
    std::fprintf(stderr, "cannot start %s\n", argv[0]);
    run.exitCode = -1;
    return run;
  }
  int status = 0;
  rusage usage{};
  // wait4 returns the usage of this one child, while RUSAGE_CHILDREN would add up earlier children
  // too.
  wait4(pid, &status, 0, &usage);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.cpuSeconds = CpuSeconds(usage);
  run.peakKb = usage.ru_maxrss;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}
