#pragma once
// One folder or view found by the source scan.

#include <QString>

#include "store/LNStatus.h"

struct FolderRecord {
  QString name;          // "\" between nesting levels
  NOTEID noteId = 0;     // the folder's or view's design note
  bool hasDocuments = false;  // it had at least one entry when scanned
};
