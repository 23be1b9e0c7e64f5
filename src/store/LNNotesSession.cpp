#include "store/LNNotesSession.h"

#include "store/LNCreateDatabaseOptions.h"
#include "store/LNDatabase.h"
#include "store/detail/Database.h"
#include "store/detail/DatabaseCopy.h"
#include "store/detail/StoreFile.h"

namespace {

constexpr int kLowestVersion = 800;

// A database object bound anew lets go of what it stood for; when that is
// still open it is committed and closed here, so that reusing one object for
// a chain of databases never leaves one of them unfinished.
void Rebind(LNDatabase* db, std::shared_ptr<store_detail::Database> impl) {
  if (db->Impl()) db->Impl()->Close();
  *db = LNDatabase(std::move(impl));
}

}  // namespace

LNNotesSession::~LNNotesSession() = default;

LNSTATUS LNNotesSession::Initialize(int version, int, char**, bool, const char*) {
  if (version < kLowestVersion) return LNERR_INVALID_ARGUMENT;
  initialized_ = true;
  return LNNOERROR;
}

LNSTATUS LNNotesSession::Term(int) {
  initialized_ = false;
  return LNNOERROR;
}

// The store keeps no per-thread state; these mark where a thread's store work
// begins and ends, as the class library wants.
LNSTATUS LNNotesSession::InitThread() { return LNNOERROR; }
LNSTATUS LNNotesSession::TermThread() { return LNNOERROR; }

LNSTATUS LNNotesSession::GetDatabase(const LNString& path, LNDatabase* db, const LNString& server) {
  if (!initialized_) return LNERR_NOT_INITIALIZED;
  if (db == nullptr || path.IsNull() || !server.IsNull()) return LNERR_INVALID_ARGUMENT;
  Rebind(db, std::make_shared<store_detail::Database>(path.str(), store_detail::Access::Read));
  return LNNOERROR;
}

LNSTATUS LNNotesSession::CreateDatabaseCopyOrReplica(const LNString& sourcePath, const LNString& sourceServer,
                                                     const LNString& newPath, const LNString& newServer,
                                                     const LNCreateDatabaseOptions& options, LNDatabase* db,
                                                     int) {
  using store_detail::Database;
  if (!initialized_) return LNERR_NOT_INITIALIZED;
  if (db == nullptr || sourcePath.IsNull() || newPath.IsNull() || !sourceServer.IsNull() ||
      !newServer.IsNull())
    return LNERR_INVALID_ARGUMENT;
  auto source = std::make_shared<Database>(sourcePath.str(), store_detail::Access::Read);
  LNSTATUS status = source->Open();
  if (status != LNNOERROR) return status;
  std::shared_ptr<Database> created;
  status = Database::Create(newPath.str(), store_detail::CommitPolicy::Batched, &created);
  if (status != LNNOERROR) return status;
  status = store_detail::CopyDatabaseContent(*source, *created, options.GetCopyDesignOnly());
  const LNSTATUS closed = created->Close();
  if (status == LNNOERROR) status = closed;
  if (status != LNNOERROR) {
    store_detail::RemoveStoreFiles(newPath.str());
    return status;
  }
  auto output = std::make_shared<Database>(newPath.str(), store_detail::Access::Write);
  // A design-only copy is a new output: its ($All) lists every document it
  // will hold. A full copy brought its entries along.
  if (options.GetCopyDesignOnly()) output->KeepAllDocumentsView();
  Rebind(db, std::move(output));
  return LNNOERROR;
}
