#pragma once
// Who a source file is, for a run manifest: enough to tell later whether it
// is still the file that was split.

#include <QJsonObject>
#include <QString>

// {"path", "size", "modified" (ISO 8601, milliseconds, UTC), "fingerprint"}.
// The fingerprint is the SHA-256 (hex) of the size, the modification time in
// nanoseconds and the file's first 100 bytes (the store header, whose change
// counter grows with every commit): it changes whenever the file is written,
// without reading the whole file. Empty object when the file is unreadable.
QJsonObject SourceIdentity(const QString& path);
