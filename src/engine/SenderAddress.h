#pragma once
// The sender address of a mail, as the sender scan lists it and the sender
// split matches it.

#include <QString>
#include <optional>

class LNDocument;

// For an open document: nullopt when it has no "Subject" item. Otherwise the
// values of "INetFrom" joined with ";", or, when that is empty, the mail's
// sender; used exactly as stored (no trimming, no case folding).
std::optional<QString> SenderAddressOf(const LNDocument& doc);
