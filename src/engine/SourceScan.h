#pragma once
// Opening the chosen source database and listing its folders and the
// well-known views, for the file information page.

#include <QStringList>
#include <cstdint>

#include "store/LNStatus.h"

class FileInfoPage;

// Opens TessaroApp().m_sourcePath as m_sourceDb and takes its handle.
// Returns true when open, false when anything failed; `failure` (may be
// null) then gets the store's status.
bool OpenSourceDatabase(LNSTATUS* failure = nullptr);
// Fills m_folders (the ($All) view last) and returns the total of the entry
// counts of every accepted folder and view except ($All). A view or folder
// that is damaged or fails to read is passed over (DamagedFolderNames names
// the damaged ones); the others are all listed.
std::uint64_t ScanSourceFolders();
// The views and folders of m_sourceDb whose design note is damaged, by name
// where it still reads, else as "note ID " + the note ID.
QStringList DamagedFolderNames();
// The page's worker: open, scan, read the size, fill the page's labels and
// enable its buttons whatever the outcome. A source that did not open is
// reported in a message and its status kept in page.m_openStatus.
void RunOpenAndScan(FileInfoPage& page);
