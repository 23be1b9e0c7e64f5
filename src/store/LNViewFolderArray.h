#pragma once
// The views and folders of a database, as LNDatabase::GetViewFolders lists them.

#include <cstdint>
#include <vector>

#include "store/LNViewFolder.h"

class LNViewFolderArray {
 public:
  std::uint32_t GetCount() const { return static_cast<std::uint32_t>(items_.size()); }
  // Each element is bound and closed; open it before reading its entries.
  LNViewFolder operator[](std::uint32_t index) const { return items_.at(index); }

  void Append(LNViewFolder folder) { items_.push_back(std::move(folder)); }
  void Clear() { items_.clear(); }

 private:
  std::vector<LNViewFolder> items_;
};
