#pragma once
// The process-wide table of core handles: which open database a DBHANDLE
// names. Thread-safe; databases on different threads register and look up
// at the same time.

#include <map>
#include <memory>
#include <mutex>

#include "store/LNStatus.h"

namespace store_detail {

class Database;

class HandleRegistry {
 public:
  static HandleRegistry& Instance();

  // A handle never given out before in this process.
  DBHANDLE Register(const std::shared_ptr<Database>& db);
  void Unregister(DBHANDLE handle);
  // Null when the handle names no open database.
  std::shared_ptr<Database> Find(DBHANDLE handle) const;

 private:
  mutable std::mutex mutex_;
  std::map<DBHANDLE, std::weak_ptr<Database>> databases_;
  DBHANDLE lastHandle_ = 0;
};

}  // namespace store_detail
