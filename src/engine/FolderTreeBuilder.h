#pragma once
// Fills the option page's folder tree from the source scan's folder list.

#include <QString>
#include <map>
#include <vector>

#include "app/FolderRecord.h"

class FolderTree;

// The picture of a folder item: the first name fragment of the folder
// picture table that `text` contains (exact, case-sensitive), else 10.
int FolderPicture(const QString& text);

// Clears `tree` and builds it: a root named after the file part of
// `sourcePath` (after its last '\' or '/'), then one item per level of each
// folder name, every item checked and bold when its record has documents.
// A nested name is inserted level by level (empty levels left out), reusing
// an existing item of the same text for the levels above its last; a level
// that does not exist yet is created with the note ID and bold state of the
// deeper record that needed it, so a parent record listed after its child
// gets a second item. The last level is always an item of the record's own,
// so every folder is reached; a name of empty levels alone ("\\") is one item
// under the root. Each record's note ID goes into `folderNames`; an existing
// key keeps its name.
void BuildFolderTree(const QString& sourcePath, const std::vector<FolderRecord>& folders,
                     std::map<NOTEID, QString>& folderNames, FolderTree& tree);

// The items a split takes (state not unchecked): the root and everything below it.
int CountTakenItems(const FolderTree& tree);
