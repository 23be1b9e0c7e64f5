/*
 * Maps numeric handles to open databases under one mutex. The table holds weak pointers, so
 * registering a database does not keep it alive.
 */
#include "store/detail/HandleRegistry.h"

namespace store_detail {

HandleRegistry& HandleRegistry::Instance() {
  static HandleRegistry registry;
  return registry;
}

DBHANDLE HandleRegistry::Register(const std::shared_ptr<Database>& db) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (++lastHandle_ == 0) ++lastHandle_;  // 0 means "not open"
  databases_[lastHandle_] = db;
  return lastHandle_;
}

void HandleRegistry::Unregister(DBHANDLE handle) {
  std::lock_guard<std::mutex> lock(mutex_);
  databases_.erase(handle);
}

std::shared_ptr<Database> HandleRegistry::Find(DBHANDLE handle) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto it = databases_.find(handle);
  // An expired entry gives null just as an unknown handle does. A non-null result shares
  // ownership, so the database outlives a concurrent Unregister while the caller holds it.
  return it == databases_.end() ? nullptr : it->second.lock();
}

}  // namespace store_detail
