#pragma once
// Progress bars of the wizard's pages.

class QProgressBar;

namespace ProgressBars {

// Sets the bar to run from 0 to `upper`. With nothing to do (0) the bar shows
// empty: a range of 0 to 0 would make it an endless busy animation.
void SetRange(QProgressBar& bar, int upper);

}  // namespace ProgressBars
