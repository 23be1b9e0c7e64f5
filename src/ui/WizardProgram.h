#pragma once
// The wizard from start to end, once the single-instance guard, the Qt
// application and the application object exist (in that order, see main).

class InstanceGuard;

namespace WizardProgram {

// When another copy runs: says so in a message box with no owner and returns
// true; the program then ends without showing a page.
bool RefuseSecondInstance(const InstanceGuard& guard);
// Refuses a second copy, or runs the first page until it ends (Close on any
// page ends it). Returns the exit code.
int Run(const InstanceGuard& guard);

}  // namespace WizardProgram
