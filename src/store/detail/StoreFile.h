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
constexpr std::uint32_t kFormatVersion = 2;
// The oldest format version still read, and the first whose bodies may be
// packed (docs/store-format.md, "Format versions").
constexpr std::uint32_t kOldestFormatVersion = 1;
constexpr std::uint32_t kFirstPackingVersion = 2;

// What the file under `path` is, judged from the file system and the first
// 100 bytes: LNNOERROR for one of our stores of a known format version,
// otherwise LNERR_FILE_NOT_FOUND, LNERR_IO (unreadable), LNERR_NOT_A_DATABASE
// (directory, empty, another format, another program's SQLite file) or
// LNERR_NEWER_FORMAT.
LNSTATUS ProbeStoreFile(const std::string& path);

// Creates an empty file under `path`, failing with LNERR_FILE_EXISTS when
// anything exists there, so that a store is never written over a file;
// LNERR_ACCESS_DENIED, LNERR_DISK_FULL or LNERR_FILE_NOT_FOUND (no such
// folder) name the other usual causes.
LNSTATUS CreateExclusive(const std::string& path);

// The journal SQLite keeps beside a store while it is written.
std::string JournalPath(const std::string& path);
// True when another process holds SQLite's write lock on the file (its
// reserved, pending or exclusive lock). Locks of this process are not seen.
bool WriterHoldsLock(const std::string& path);
// What a journal beside `path` means for a reader: LNNOERROR when there is
// none, LNERR_LOCKED while a writer holds the file, else LNERR_HOT_JOURNAL
// (a killed writer's journal, or one that came from elsewhere).
LNSTATUS ProbeJournal(const std::string& path);

// Removes a store file we created and its journal.
void RemoveStoreFiles(const std::string& path);

// Flushes the directory entry of the file at `path` to disk.
LNSTATUS SyncDirectory(const std::string& path);
// Flushes the file at `path` and its directory entry to disk.
LNSTATUS SyncToDisk(const std::string& path);

// After a failed write: true when the file system of `path` has (almost) no
// room left, or the file or its journal reached the process's file size limit.
bool NoRoomToGrow(const std::string& path);

// Size in bytes; 0 when the file cannot be examined.
std::uint64_t FileSize(const std::string& path);

// The name to hand SQLite: this SQLite build reads names starting with
// "file:" as URIs, whose query part could change how the file is opened.
std::string SqliteFileName(const std::string& path);

}  // namespace store_detail
