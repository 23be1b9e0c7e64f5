#pragma once
// What an LNViewFolder stands for: one view or folder of an open database,
// and its entries while it is open. Shared by copies of the LNViewFolder.

#include <memory>
#include <vector>

#include "store/LNViewFolder.h"
#include "store/detail/DesignNote.h"

namespace store_detail {
class Database;
}

struct LNViewFolder::State {
  std::shared_ptr<store_detail::Database> db;
  store_detail::ViewRecord view;
  bool open = false;
  std::vector<NOTEID> entries;
};
