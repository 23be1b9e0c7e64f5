/*
 * Collects note IDs per view index, then writes them out view by view through the store writer.
 * Add files each ID under either the plain or the categorized list, and WriteTo expects all Add
 * calls to be done. Both index by position, so neither may go past the count given to the
 * constructor.
 */
#include "ViewEntryLists.h"

#include <algorithm>

#include "DemoCast.h"
#include "DemoLayout.h"

void ViewEntryLists::Add(std::uint16_t view, NOTEID noteId, const PlannedDocument& document) {
  // The folders a larger demo adds come after the layout's views and are plain.
  if (view >= DemoLayout::Views().size() || !DemoLayout::IsCategorized(DemoLayout::Views()[view].name)) {
    plain_[view].push_back(noteId);
    return;
  }
  const std::string& name = DemoLayout::Views()[view].name;
  const std::string category =
      name == "By Author" ? DemoCast::SenderAt(document.sender).name : document.category;
  categorized_[view].emplace_back(category, noteId);
}

void ViewEntryLists::WriteTo(store::StoreWriter& writer, const std::vector<NOTEID>& viewIds) {
  for (std::size_t view = 0; view < viewIds.size(); ++view) {
    for (NOTEID noteId : plain_[view]) writer.AddEntry(viewIds[view], noteId);
    std::vector<std::pair<std::string, NOTEID>>& rows = categorized_[view];
    // Stability keeps documents of one category in the order they were added.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // Rows (A, 10), (A, 12), (B, 11) are written as 0, 10, 12, 0, 11.
      if (i == 0 || rows[i].first != rows[i - 1].first) writer.AddEntry(viewIds[view], 0);
      writer.AddEntry(viewIds[view], rows[i].second);
    }
  }
}
