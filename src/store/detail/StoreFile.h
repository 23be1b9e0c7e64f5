#pragma once
// File-system steps around a store file that SQLite does not take: checking
// that a file is one of our stores before SQLite reads it, creating without
// ever overwriting, and flushing to disk after SQLite closed.

#include <cstdint>
#include <string>

#include "store/LNStatus.h"

namespace store_detail {

// Stamped into every store's header.
constexpr std::uint32_t kApplicationId = 0x54455353;  // "TESS"
constexpr std::uint32_t kFormatVersion = 1;

// What the file under `path` is, judged from the file system and the first
// 100 bytes: LNNOERROR for one of our stores of a known format version,
// otherwise LNERR_FILE_NOT_FOUND, LNERR_IO (unreadable), LNERR_NOT_A_DATABASE
// (directory, empty, another format, another program's SQLite file) or
// LNERR_NEWER_FORMAT.
LNSTATUS ProbeStoreFile(const std::string& path);

// Creates an empty file under `path`, failing with LNERR_FILE_EXISTS when
// anything exists there, so that a store is never written over a file.
LNSTATUS CreateExclusive(const std::string& path);

// Removes a store file we created and its journal.
void RemoveStoreFiles(const std::string& path);

// Flushes the directory entry of the file at `path` to disk.
LNSTATUS SyncDirectory(const std::string& path);

// Size in bytes; 0 when the file cannot be examined.
std::uint64_t FileSize(const std::string& path);

// The name to hand SQLite: this SQLite build reads names starting with
// "file:" as URIs, whose query part could change how the file is opened.
std::string SqliteFileName(const std::string& path);

}  // namespace store_detail
