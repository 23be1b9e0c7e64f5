#pragma once
// The views and folders of the demo mailbox: the mail design, then views the
// user made and the user's folders, in the order they are written (the
// store's listing order). Their indices in Views() stand for them in a plan.

#include <cstdint>
#include <string>
#include <vector>

#include "store/StoreWriter.h"

class DemoLayout {
 public:
  static const std::vector<store::ViewDesign>& Views();
  // The folders of the layout (views not counted).
  static std::size_t FolderCount();
  // Folder `n` (0, 1, ...) of the folders a larger demo adds after Views(),
  // all below one parent: "Clients\\Client 0001" and so on. Its index in a
  // plan is Views().size() + n.
  static store::ViewDesign ExtraFolder(std::size_t n);
  // Index of the view or folder of that name; throws std::out_of_range for
  // names the layout does not have.
  static std::uint16_t Index(const std::string& name);

  // Views listing entries by category, each category opened by a null entry.
  static bool IsCategorized(const std::string& viewName);
};
