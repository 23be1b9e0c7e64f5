#pragma once
// The real mouse on the test's X server, moved with xdotool: presses,
// drags and releases that go through the window manager as a user's do.
// Points are in the X server's pixels.

#include <QPoint>

namespace XPointer {

// False when xdotool is not installed (scripts/setup.sh installs it).
bool Available();
// Moves to `at` and presses the left button.
bool Press(QPoint at);
// Moves from `from` by `by` in small steps, at about a hand's pace, with the button held.
bool Glide(QPoint from, QPoint by);
// Releases the left button where the pointer is.
bool Release();
// A left click at `at`.
bool Click(QPoint at);

}  // namespace XPointer
