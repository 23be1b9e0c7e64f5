// tessaro-split: the wizard's splits without a display, for scripts, servers
// and large jobs.

#include <QCoreApplication>
#include <csignal>
#include <cstdio>

#include "BatchCommand.h"
#include "ManifestVerify.h"
#include "Refusal.h"
#include "ResumeCommand.h"
#include "SplitOptions.h"
#include "SplitRunner.h"
#include "app/TessaroApp.h"

int main(int argc, char** argv) {
  // A file size limit (ulimit -f) then fails the write with EFBIG, which the
  // store reports as a full disk, instead of killing the process mid-write.
  std::signal(SIGXFSZ, SIG_IGN);
  QCoreApplication qtApp(argc, argv);
  if (IsBatchCommand(qtApp.arguments().mid(1))) return RunBatchCommand(qtApp.arguments());
  QString error;
  const std::optional<SplitOptions> options = ParseSplitOptions(qtApp.arguments().mid(1), &error);
  if (!options) {
    std::fprintf(stderr, "tessaro-split: %s\n\n%s", qPrintable(error), kSplitUsage);
    NoteRefusal(error);
    if (qtApp.arguments().contains(QStringLiteral("--json"))) PrintRefusalJson(kExitUsage);
    return kExitUsage;
  }
  if (options->action == SplitOptions::Action::Help) {
    std::fputs(kSplitUsage, stdout);
    return kExitOk;
  }
  CTessaroApp app;
  int exitCode = 0;
  if (options->action == SplitOptions::Action::Verify) {
    exitCode = RunVerifyCommand(*options);
  } else if (options->action == SplitOptions::Action::Resume) {
    exitCode = RunResumeCommand(*options);
  } else {
    exitCode = RunSplitCommand(*options);
  }
  if (options->json && IsRefusalExit(exitCode)) PrintRefusalJson(exitCode);
  return exitCode;
}
