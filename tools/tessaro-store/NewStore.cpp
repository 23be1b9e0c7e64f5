/*
 * Creates a store file and ties its survival to Finish(): unless that call succeeds, the
 * destructor deletes the file and its side files.
 */
#include "NewStore.h"

#include <filesystem>
#include <system_error>

#include "StatusText.h"
#include "ToolError.h"

namespace {

bool Exists(const std::string& path) {
  std::error_code error;
  // symlink_status: a dangling link is still a file that would be overwritten.
  return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
}

}  // namespace

NewStore::NewStore(const std::string& path) : path_(path) {
  // A throw from the constructor skips the destructor, so the file found here is not removed.
  if (Exists(path)) throw ToolError::Failure(path + " exists; a new store never overwrites a file");
  const LNSTATUS status = store::StoreWriter::Create(path, &writer_);
  // A file can still appear between the check above and the creation.
  if (status == LNERR_FILE_EXISTS)
    throw ToolError::Failure(path + " exists; a new store never overwrites a file");
  if (status != LNNOERROR) throw ToolError::Failure("cannot create " + path + ": " + StatusText(status));
}

NewStore::~NewStore() {
  // Let go of the writer before its files are removed.
  writer_.reset();
  if (finished_) return;
  std::error_code ignored;
  for (const char* suffix : {"", "-journal", "-wal", "-shm"})
    std::filesystem::remove(path_ + suffix, ignored);
}

void NewStore::Finish() {
  const LNSTATUS status = writer_->Close();
  if (status != LNNOERROR) throw ToolError::Failure("cannot write " + path_ + ": " + StatusText(status));
  finished_ = true;
}
