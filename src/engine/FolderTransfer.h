#pragma once
// The folder walk shared by every split, and the transfer of one folder's
// documents into the current output database.

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/FolderTree.h"
#include "store/LNStatus.h"

class LNDatabase;
class LNDocument;
class LNViewFolder;
class SplitPage;

// Decides per document whether it is copied.
using SelectionRule = std::function<bool(const LNDocument&)>;

// Per-folder counts; saved is derived.
struct FolderCounts {
  std::uint64_t found = 0;       // documents opened
  std::uint64_t duplicates = 0;  // already handled in this output database
  std::uint64_t notSaved = 0;    // not selected, or the copy failed
  std::uint64_t Saved() const { return found - notSaved - duplicates; }
};

// Visits `item`, its following siblings and their subtrees depth-first
// (a folder before its subfolders), calling `processTaken` for each taken
// item. Returns false (stop) as soon as a call does or a stop is requested
// when a level begins.
bool WalkFolders(const FolderTree& tree, TreeItem item, const std::function<bool(TreeItem)>& processTaken);

// N for the progress bar (the taken items of the whole tree, root included),
// then the bar set up; the position starts at 1 when the root is taken.
void SetUpProgress(SplitPage& page);

// The name of the destination folder of source folder `noteId`: its name in
// m_folderNames (empty when it has none), or the source folder's whole name
// where the scan's record had to cut it at 511 code units.
QString DestinationFolderName(NOTEID noteId);

// Finds the folder `name` in `db` or creates it; failing that, creates
// `fallbackName()` (asked only then). Returns the name it is ready under, or
// nullopt when no folder could be made.
std::optional<QString> MakeDestinationFolder(LNDatabase& db, const QString& name,
                                             const std::function<QString()>& fallbackName,
                                             LNViewFolder* folder);

// Copies the selected documents of source folder `noteId` into the page's
// output database and files them in `destination` (Person and Group copies
// that cannot be filed there go into the "Contact Folder"). `onCopyTried`
// gets the document's size after each copy attempt and may be empty.
// `beforeEntry` runs before each entry and may end the loop by returning
// false. Writes the folder summary. Returns m_continue at its end.
bool TransferFolder(SplitPage& page, LNViewFolder& destination, NOTEID noteId, const SelectionRule& rule,
                    const std::function<void(std::uint32_t)>& onCopyTried = {},
                    const std::function<bool()>& beforeEntry = {});
