/*
 * Probes the store file and its journal before touching the caller's database, so a refusal leaves
 * that binding as it was.
 */
#include "store/OutputReopen.h"

#include "store/detail/Database.h"
#include "store/detail/StoreFile.h"

namespace store {

LNSTATUS BindOutputForWriting(const std::string& path, LNDatabase* db) {
  LNSTATUS status = store_detail::ProbeStoreFile(path);
  if (status == LNNOERROR) status = store_detail::ProbeJournal(path);
  if (status != LNNOERROR) return status;
  auto output = std::make_shared<store_detail::Database>(path, store_detail::Access::Write);
  output->KeepAllDocumentsView();
  // A database bound to nothing has no Impl to close.
  if (db->Impl()) db->Impl()->Close();
  *db = LNDatabase(std::move(output));
  return LNNOERROR;
}

}  // namespace store
