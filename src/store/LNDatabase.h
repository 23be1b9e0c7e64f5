#pragma once
// One database file. A value object: copies stand for the same database.
//
// A database bound by LNNotesSession::GetDatabase opens read-only and its file
// stays byte-identical; one bound by CreateDatabaseCopyOrReplica opens for
// writing. Writes go into one large transaction that is committed every few
// thousand notes and at Close, which also flushes the file to disk (fsync).
// A database object is used by one thread at a time.

#include <cstdint>
#include <memory>
#include <vector>

#include "store/LNStatus.h"
#include "store/LNString.h"

namespace store_detail {
class Database;
}
class LNViewFolder;
class LNViewFolderArray;
class LNNotesSession;

class LNDatabase {
 public:
  LNDatabase();
  ~LNDatabase();
  LNDatabase(const LNDatabase&);
  LNDatabase& operator=(const LNDatabase&);

  // Opens the bound file; returns LNNOERROR or throws LNStatusError, as the
  // class library does. A file that is not one of our stores (empty, random,
  // truncated, another program's SQLite file, a newer format, a directory,
  // unreadable, missing) throws its status, never crashes. Opening an open
  // database does nothing.
  LNSTATUS Open();
  bool IsOpen() const;
  // Commits what is pending, closes, and for a written database flushes the
  // file to disk. Safe to call twice. Returns the status of a failed commit or
  // sync, or of an earlier failed write (see GetWriteFailure).
  LNSTATUS Close();
  // Commits what is pending now. Close after it writes nothing more to the
  // file, it only flushes it: what the file holds is final from here on.
  LNSTATUS Commit();

  // LNNOERROR while every write went well. After a write or commit failed
  // (LNERR_DISK_FULL, LNERR_IO) the uncommitted notes are gone, the file
  // stays at its last commit and every further write fails with this status.
  LNSTATUS GetWriteFailure() const;
  // True once note `noteId` of this database is in a committed transaction,
  // and stays true after Close; false for 0 and for notes lost to a failure.
  bool IsNoteCommitted(NOTEID noteId) const;

  // The core handle for NSFDbCopyNote; 0 when not open. `flags` is ignored.
  DBHANDLE GetDatabaseHandle(int flags = 1) const;
  // File size in bytes, 64-bit.
  std::uint64_t GetSize() const;
  const LNString& GetFilePath() const;

  // Views and folders, in the stable order of their note IDs; those whose
  // design note is damaged are passed over (GetDamagedViewFolders names
  // them). Throws LNStatusError when the database is not open.
  LNSTATUS GetViewFolders(LNViewFolderArray* folders, bool includeFolders = true) const;
  // The views and folders that GetViewFolders passes over: a failed checksum
  // or a design that does not read (a $ViewType that is no type number).
  struct DamagedDesign {
    NOTEID noteId = 0;
    LNString name;  // as far as it still reads; empty when it does not
  };
  std::vector<DamagedDesign> GetDamagedViewFolders() const;
  // Binds `folder` to the view or folder with this note ID (not yet open).
  // Throws LNStatusError(LNERR_NOT_FOUND) when there is none.
  LNSTATUS GetViewFolder(NOTEID noteId, LNViewFolder* folder) const;
  // Looks a view or folder up by its exact name; LNERR_NOT_FOUND when absent.
  // Does not throw.
  LNSTATUS GetViewFolder(const LNString& name, LNViewFolder* folder) const;
  // Creates an empty folder of that name, bound in `folder` and open.
  // LNERR_EXISTS when a view or folder of that name exists, LNERR_INVALID_ARGUMENT
  // for an empty name or an empty level ("A\\\\B"), LNERR_READ_ONLY on a source.
  LNSTATUS CreateFolder(const LNString& name, LNViewFolder* folder);

  // For the library itself and its tools; null while unbound.
  const std::shared_ptr<store_detail::Database>& Impl() const { return impl_; }
  explicit LNDatabase(std::shared_ptr<store_detail::Database> impl);

 private:
  std::shared_ptr<store_detail::Database> impl_;
};
