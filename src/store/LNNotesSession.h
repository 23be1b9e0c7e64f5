#pragma once
// The store session: the entry to databases. One process-wide session is
// initialised on the UI thread; each worker thread brackets its store work with
// InitThread and TermThread on a session object of its own.
//
// Thread safety: a session may be used from any thread; the databases it binds
// are used by one thread at a time.

#include "store/LNStatus.h"
#include "store/LNString.h"

class LNCreateDatabaseOptions;
class LNDatabase;

class LNNotesSession {
 public:
  LNNotesSession() = default;
  ~LNNotesSession();
  LNNotesSession(const LNNotesSession&) = delete;
  LNNotesSession& operator=(const LNNotesSession&) = delete;

  // `version` must be 800 or more; the other arguments are accepted for the
  // class library's signature and ignored.
  LNSTATUS Initialize(int version = 800, int argc = 0, char** argv = nullptr, bool initThread = true,
                      const char* configFile = nullptr);
  LNSTATUS Term(int flags = 0);
  bool IsInitialized() const { return initialized_; }

  LNSTATUS InitThread();
  LNSTATUS TermThread();

  // Binds `db` to the database file `path` on the local machine (`server`
  // must be empty) for reading. The file is not touched until LNDatabase::Open.
  LNSTATUS GetDatabase(const LNString& path, LNDatabase* db, const LNString& server = LNString());

  // Makes a new database at `newPath` from `sourcePath`: with design-only
  // options, every design note (forms, views, folders) and no document; folders
  // and views are copied empty. Never overwrites: an existing `newPath` gives
  // LNERR_FILE_EXISTS. On success `db` stands for the new database, bound for
  // writing and not yet open. A failed creation leaves no file behind.
  LNSTATUS CreateDatabaseCopyOrReplica(const LNString& sourcePath, const LNString& sourceServer,
                                       const LNString& newPath, const LNString& newServer,
                                       const LNCreateDatabaseOptions& options, LNDatabase* db,
                                       int flags = 0);

 private:
  bool initialized_ = false;
};
