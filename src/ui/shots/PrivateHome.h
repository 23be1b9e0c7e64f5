#pragma once
// Pictures of the wizard show the paths it works with. So that they show the
// same plain paths on every machine, and never a random temporary folder or
// a real user's files, the picture makers work in /home/user/Mail of a
// private /home: an empty in-memory file system that only this process and
// the programs it starts see, and that goes away with them.

#include <QString>

namespace PrivateHome {

// The neutral home that the pictures show.
inline const QString kHome = QStringLiteral("/home/user");

// Lays a private, empty /home over the real one for this process and its
// children, through a user and mount namespace of its own. Call before any
// thread starts. False when the system does not allow it (nothing changed
// that anyone else sees).
bool Enter();

// Points HOME and the XDG data and config folders into `home`, so that the
// run log and the remembered folders stay there.
void UseAsHome(const QString& home);

}  // namespace PrivateHome
