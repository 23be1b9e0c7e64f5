#pragma once
// The size split: the taken folders' documents into a chain of databases,
// each file kept within the split size. A document that does not fit in the
// room left starts the next database; one larger than the split size gets a
// database of its own, named in the log and the manifest.

#include <QString>
#include <cstdint>

#include "store/LNStatus.h"

class SizeSplitPage;

// The worker procedure; returns when the run has ended.
void RunSizeSplit(SizeSplitPage& page);
// Makes the next database of the chain; false when it cannot be created.
// `path` receives the database's path either way.
bool StartNextDatabase(SizeSplitPage& page, QString* path);
// Copies one source folder, rolling over to new databases as needed. Returns
// go-on, or stop when a stop was requested or a later database could not be
// created.
bool TransferFolderBySize(SizeSplitPage& page, NOTEID noteId);
