#pragma once
// The entries of every view and folder of a demo mailbox, gathered while the
// documents are written and added at the end, when every note ID is known.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "PlannedDocument.h"
#include "store/StoreWriter.h"

class ViewEntryLists {
 public:
  explicit ViewEntryLists(std::size_t views) : plain_(views), categorized_(views) {}

  // Lists `noteId` in the view with this index into DemoLayout::Views().
  void Add(std::uint16_t view, NOTEID noteId, const PlannedDocument& document);
  // Plain views and folders list their documents in the order they were
  // added. Categorized views list each category as a null entry (its row)
  // followed by its documents, categories in name order.
  void WriteTo(store::StoreWriter& writer, const std::vector<NOTEID>& viewIds);

 private:
  std::vector<std::vector<NOTEID>> plain_;
  std::vector<std::vector<std::pair<std::string, NOTEID>>> categorized_;
};
