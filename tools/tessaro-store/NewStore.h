#pragma once
// A store being written by this command. Refuses a path where any file
// exists (creation never overwrites), and removes what it wrote unless the
// writing finished: a failed run leaves no half-made store behind.

#include <memory>
#include <string>

#include "store/StoreWriter.h"

class NewStore {
 public:
  // Throws ToolError when `path` exists or the store cannot be created.
  explicit NewStore(const std::string& path);
  ~NewStore();
  NewStore(const NewStore&) = delete;
  NewStore& operator=(const NewStore&) = delete;

  store::StoreWriter& Writer() { return *writer_; }
  // Commits and flushes the store; from then on it stays. Throws ToolError.
  void Finish();

 private:
  std::string path_;
  std::unique_ptr<store::StoreWriter> writer_;
  bool finished_ = false;
};
