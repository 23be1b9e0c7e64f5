// tessaro: the wizard. Reads no arguments.

#include <QApplication>

#include "app/InstanceGuard.h"
#include "app/TessaroApp.h"
#include "ui/ResourceImages.h"
#include "ui/WizardProgram.h"

int main(int argc, char** argv) {
  // The guard comes first and goes last: a copy started while this one shuts
  // down is refused until everything else is gone.
  InstanceGuard guard;
  // Without a display the Qt application could not even start to say so.
  if (guard.AnotherInstanceRuns() && !WizardProgram::DisplayAvailable())
    return WizardProgram::RefuseOnTerminal();
  QApplication qtApp(argc, argv);
  QApplication::setStyle(QStringLiteral("Fusion"));
  QApplication::setWindowIcon(ResourceImages::AppIcon());
  CTessaroApp app;
  return WizardProgram::Run(guard);
}
