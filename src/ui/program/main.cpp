// tessaro: the wizard; "tessaro FILE" opens FILE at once (the desktop entry
// passes the file opened with it). With TESSARO_TEST_HOOK set in its
// environment, the real-display test drives it through its standard input.

#include <QApplication>
#include <QCommandLineParser>
#include <csignal>
#include <memory>

#include "app/InstanceGuard.h"
#include "app/TessaroApp.h"
#include "ui/ResourceImages.h"
#include "ui/TestHook.h"
#include "ui/WizardProgram.h"

int main(int argc, char** argv) {
  // A file size limit (ulimit -f) then fails the write with EFBIG, which the
  // store reports as a full disk, instead of killing the process mid-write.
  std::signal(SIGXFSZ, SIG_IGN);
  // The guard comes first and goes last: a copy started while this one shuts
  // down is refused until everything else is gone.
  InstanceGuard guard;
  // Without a display the Qt application could not even start to say so.
  if (guard.AnotherInstanceRuns() && !WizardProgram::DisplayAvailable())
    return WizardProgram::RefuseOnTerminal();
  QApplication qtApp(argc, argv);
  QApplication::setStyle(QStringLiteral("Fusion"));
  QApplication::setWindowIcon(ResourceImages::AppIcon());
  QCommandLineParser arguments;
  arguments.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The mail database to open."),
                                  QStringLiteral("[file]"));
  arguments.addHelpOption();
  arguments.process(qtApp);
  const QStringList files = arguments.positionalArguments();
  CTessaroApp app;
  std::unique_ptr<TestHook> hook;
  if (qEnvironmentVariableIsSet("TESSARO_TEST_HOOK")) hook = std::make_unique<TestHook>();
  return WizardProgram::Run(guard, files.isEmpty() ? QString() : files.front());
}
