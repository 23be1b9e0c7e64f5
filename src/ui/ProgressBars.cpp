/*
 * Sets a bar's limits; zero and negative ones give an empty one-step bar.
 */
#include "ui/ProgressBars.h"

#include <QProgressBar>

namespace ProgressBars {

void SetRange(QProgressBar& bar, int upper) {
  if (upper > 0) {
    bar.setRange(0, upper);
    return;
  }
  bar.setRange(0, 1);
  bar.setValue(0);
}

}  // namespace ProgressBars
