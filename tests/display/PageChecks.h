#pragma once
// What the real-display test checks on a window as the test hook describes
// it: no two controls overlap (a group box holds its controls inside its
// frame, below its title), no fixed text is cut, and the Tab order.

#include <QJsonObject>
#include <QStringList>

namespace PageChecks {

// Each problem as a sentence naming the window and the controls.
QStringList LayoutProblems(const QJsonObject& window);

// The controls of a window that Tab stops at, in the order the page lists
// them: focusable and enabled, and of a group of radio buttons the chosen one.
QStringList FocusableControls(const QJsonObject& window);

}  // namespace PageChecks
