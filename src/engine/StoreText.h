#pragma once
// Text crossing between the engine (UTF-16 QString) and the store (UTF-8).

#include <QString>
#include <cstddef>

#include "store/LNString.h"

// Lossless: the whole text.
LNString ToStoreText(const QString& text);
QString FromStoreText(const LNString& text);
// Through a zero-filled buffer of `bufferBytes` bytes, read up to its first
// zero: what does not fit is cut, as the scan and the sender rule size their
// buffers.
QString FromStoreText(const LNString& text, std::size_t bufferBytes);
