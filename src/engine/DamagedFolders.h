#pragma once
// Damaged folders of the source that a run's selection covers. Such a folder
// is not in the tree (its design cannot be read), so its documents reach an
// output only through another folder or view: the run says so and counts it
// as a loss.

#include <QStringList>

class FolderTree;
class SplitPage;

// The damaged folders whose nearest readable parent in `tree` (the root for a
// top-level one) is wholly checked: those the selection would have taken.
QStringList SelectedDamagedFolders(const FolderTree& tree, const QStringList& damagedNames);

// For each damaged folder the run's selection covers: a warning line in the
// run log, a row on the page and one warning more. Returns their names.
QStringList WarnOfDamagedFolders(SplitPage& page);

extern const char* const kDamagedFolderRow;  // the row's text before the folder's name
