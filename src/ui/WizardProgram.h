#pragma once
// The wizard from start to end, once the single-instance guard, the Qt
// application and the application object exist (in that order, see main).

#include <QString>

class InstanceGuard;

namespace WizardProgram {

// When another copy runs: says so in a message box with no owner (on standard
// error when no box can be shown) and returns true; the program then ends
// without showing a page.
bool RefuseSecondInstance(const InstanceGuard& guard);
// Refuses a second copy (exit code 1), or runs the first page until it ends
// (Close on any page ends it; exit code 0). A `sourceFile` (tessaro FILE)
// is opened at once, as if browsed to and Next pressed.
int Run(const InstanceGuard& guard, const QString& sourceFile = QString());

// Before the Qt application exists: false when the environment offers no
// display (no X or Wayland display, or an offscreen platform), where a
// message box could never be answered.
bool DisplayAvailable();
// A second copy that cannot show its box says so on standard error; returns
// the exit code.
int RefuseOnTerminal();

}  // namespace WizardProgram
