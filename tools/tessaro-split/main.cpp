// tessaro-split: the wizard's splits without a display, for scripts, servers
// and large jobs.

#include <QCoreApplication>
#include <cstdio>

#include "BatchCommand.h"
#include "SplitOptions.h"
#include "SplitRunner.h"
#include "app/TessaroApp.h"

int main(int argc, char** argv) {
  QCoreApplication qtApp(argc, argv);
  if (IsBatchCommand(qtApp.arguments().mid(1))) return RunBatchCommand(qtApp.arguments());
  QString error;
  const std::optional<SplitOptions> options = ParseSplitOptions(qtApp.arguments().mid(1), &error);
  if (!options) {
    std::fprintf(stderr, "tessaro-split: %s\n\n%s", qPrintable(error), kSplitUsage);
    return kExitUsage;
  }
  if (options->action == SplitOptions::Action::Help) {
    std::fputs(kSplitUsage, stdout);
    return kExitOk;
  }
  CTessaroApp app;
  return RunSplitCommand(*options);
}
