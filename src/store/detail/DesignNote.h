#pragma once
// Design notes keep their design in ordinary summary items, so that they are
// copied, checksummed and sized like any other note: a form has "$TITLE"; a
// view or folder has "$TITLE", "$ViewType" and "$Flags" ("F" folder,
// "R" refuses to open for reading its documents).

#include <string>
#include <vector>

#include "store/LNStatus.h"
#include "store/StoreWriter.h"
#include "store/detail/NoteData.h"

namespace store_detail {

// A view or folder as the store lists it; a damaged one has no readable design.
struct ViewRecord {
  NOTEID noteId = 0;
  store::ViewDesign design;
  bool damaged = false;
};

std::vector<store::Item> FormDesignItems(const std::string& name);
std::vector<store::Item> ViewDesignItems(const store::ViewDesign& design);
// False when the note does not hold a view design.
bool ReadViewDesign(const NoteData& note, store::ViewDesign* design);
// The title of a damaged design note, read from its item directory whatever
// its checksum says; empty when even that does not read.
std::string ReadableTitle(const void* summary, std::size_t size);

}  // namespace store_detail
