#pragma once
// The mailbox of the scan figures: 100,000 small documents in 2,000 folders,
// 500 distinct senders, written once through the store's own writer.

#include <string>

// Writes it under `path` unless a file is there; false on failure.
bool WriteFolderMailbox(const std::string& path);
