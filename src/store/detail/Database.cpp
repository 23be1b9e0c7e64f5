#include "store/detail/Database.h"

#include "store/detail/HandleRegistry.h"
#include "store/detail/StoreFile.h"

namespace store_detail {
namespace {

// Large pages keep the overflow chains of multi-megabyte bodies short.
constexpr int kPageSize = 16384;
constexpr NOTEID kFirstNoteId = 4;
constexpr int kBusyTimeoutMs = 5000;

constexpr const char* kSchema =
    "CREATE TABLE meta(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE note(id INTEGER PRIMARY KEY, class INTEGER NOT NULL, unid TEXT NOT NULL,"
    " created INTEGER NOT NULL, size INTEGER NOT NULL, bodies INTEGER NOT NULL,"
    " checksum INTEGER NOT NULL, summary BLOB NOT NULL);"
    "CREATE INDEX note_by_class ON note(class);"
    "CREATE TABLE item(key INTEGER PRIMARY KEY, checksum INTEGER NOT NULL, data BLOB NOT NULL);"
    "CREATE TABLE entry(view INTEGER NOT NULL, position INTEGER NOT NULL, note INTEGER NOT NULL,"
    " PRIMARY KEY(view, position)) WITHOUT ROWID;";

constexpr const char* kStatementSql[] = {
    "SELECT value FROM meta WHERE key = 'next_note_id'",
    "UPDATE meta SET value = ?1 WHERE key = 'next_note_id'",
    "BEGIN",
    "COMMIT",
    "SELECT class, unid, created, size, bodies, checksum, summary FROM note WHERE id = ?1",
    "SELECT class FROM note WHERE id = ?1",
    "SELECT id FROM note WHERE (class & ?1) != 0 ORDER BY id",
    "SELECT id, class, unid, created, size, bodies, checksum, summary FROM note WHERE class = ?1 ORDER BY id",
    "INSERT INTO note(id, class, unid, created, size, bodies, checksum, summary) "
    "VALUES(?1,?2,?3,?4,?5,?6,?7,?8)",
    "SELECT key, checksum, length(data) FROM item WHERE key BETWEEN ?1 AND ?2 ORDER BY key",
    "SELECT checksum, data FROM item WHERE key = ?1",
    "INSERT INTO item(key, checksum, data) VALUES(?1, ?2, ?3)",
    "DELETE FROM item WHERE key BETWEEN ?1 AND ?2",
    "SELECT note, position FROM entry WHERE view = ?1 ORDER BY position",
    "INSERT INTO entry(view, position, note) VALUES(?1, ?2, ?3)",
};

LNSTATUS OpenFailure(int rc) {
  switch (rc & 0xFF) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_ERROR:  // a table or column of ours is missing
      return LNERR_NOT_A_DATABASE;
    default:
      return LNERR_IO;
  }
}

}  // namespace

Database::Database(std::string path, Access access, CommitPolicy policy)
    : path_(std::move(path)), access_(access), policy_(policy) {}

Database::~Database() { Close(); }

LNSTATUS Database::Create(const std::string& path, CommitPolicy policy, std::shared_ptr<Database>* db) {
  LNSTATUS status = CreateExclusive(path);
  if (status != LNNOERROR) return status;
  auto created = std::make_shared<Database>(path, Access::Write, policy);
  status = created->InitializeNewFile();
  if (status != LNNOERROR) {
    created->Disconnect();
    RemoveStoreFiles(path);
    return status;
  }
  *db = std::move(created);
  return LNNOERROR;
}

LNSTATUS Database::InitializeNewFile() {
  LNSTATUS status = Connect(SQLITE_OPEN_READWRITE);
  if (status == LNNOERROR) status = Exec(("PRAGMA page_size=" + std::to_string(kPageSize)).c_str());
  if (status == LNNOERROR) status = Configure();
  if (status == LNNOERROR) {
    const std::string stamp =
        "PRAGMA application_id=" + std::to_string(static_cast<std::int32_t>(kApplicationId)) +
        ";PRAGMA user_version=" + std::to_string(kFormatVersion) + ";";
    const std::string meta =
        "INSERT INTO meta(key, value) VALUES('next_note_id', " + std::to_string(kFirstNoteId) + ");";
    status = Exec(("BEGIN;" + stamp + kSchema + meta + "COMMIT;").c_str());
  }
  if (status == LNNOERROR) status = LoadState();
  if (status == LNNOERROR) handle_ = HandleRegistry::Instance().Register(shared_from_this());
  return status;
}

LNSTATUS Database::Open() {
  if (IsOpen()) return LNNOERROR;
  LNSTATUS status = ProbeStoreFile(path_.str());
  if (status != LNNOERROR) return status;
  status = Connect(IsWritable() ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY);
  if (status == LNNOERROR) status = Configure();
  if (status == LNNOERROR) status = LoadState();
  if (status == LNERR_READ_ONLY && !IsWritable()) {
    // A writer was killed inside a transaction: its journal must be rolled
    // back before the file reads consistently, which a read-only connection
    // cannot do.
    Disconnect();
    status = RecoverInterruptedWrite();
    if (status == LNNOERROR) status = Connect(SQLITE_OPEN_READONLY);
    if (status == LNNOERROR) status = Configure();
    if (status == LNNOERROR) status = LoadState();
  }
  if (status != LNNOERROR) {
    Disconnect();
    return status;
  }
  handle_ = HandleRegistry::Instance().Register(shared_from_this());
  return LNNOERROR;
}

LNSTATUS Database::Connect(int flags) {
  const int rc =
      sqlite3_open_v2(SqliteFileName(path_.str()).c_str(), &conn_, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    Disconnect();
    return OpenFailure(rc);
  }
  sqlite3_extended_result_codes(conn_, 1);
  // Another process may hold the file's lock for a moment (a commit); wait
  // for it rather than fail.
  sqlite3_busy_timeout(conn_, kBusyTimeoutMs);
  return LNNOERROR;
}

LNSTATUS Database::Configure() {
  // Writing: rollback journal (never WAL: no side files beside a store a
  // reader opens), no syncs during the bulk because Close flushes the file.
  // Reading: one shared lock held for the whole session, so that the many
  // small reads of a split do not lock and unlock the file each time.
  return Exec(IsWritable() ? "PRAGMA journal_mode=DELETE;PRAGMA synchronous=OFF;PRAGMA cache_size=-32768"
                           : "PRAGMA locking_mode=EXCLUSIVE;PRAGMA cache_size=-16384");
}

LNSTATUS Database::LoadState() {
  for (int i = 0; i < kSqlCount; ++i) {
    const int rc = statements_[i].Prepare(conn_, kStatementSql[i]);
    if (rc == SQLITE_READONLY_ROLLBACK) return LNERR_READ_ONLY;
    if (rc != SQLITE_OK) return OpenFailure(rc);
  }
  Statement::Use next(Stmt(kSelectNextNoteId));
  const int rc = next.Step();
  if (rc == SQLITE_READONLY_ROLLBACK) return LNERR_READ_ONLY;
  if (rc == SQLITE_DONE) return LNERR_NOT_A_DATABASE;
  if (rc != SQLITE_ROW) return OpenFailure(rc);
  nextNoteId_ = static_cast<NOTEID>(next.Int(0));
  committedLimit_ = nextNoteId_;
  writeFailure_ = LNNOERROR;
  return LNNOERROR;
}

LNSTATUS Database::RecoverInterruptedWrite() {
  sqlite3* writer = nullptr;
  int rc = sqlite3_open_v2(SqliteFileName(path_.str()).c_str(), &writer, SQLITE_OPEN_READWRITE, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_exec(writer, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
  sqlite3_close(writer);
  return rc == SQLITE_OK ? LNNOERROR : LNERR_IO;
}

LNSTATUS Database::Exec(const char* sql) {
  const int rc = sqlite3_exec(conn_, sql, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return LNNOERROR;
  if (rc == SQLITE_READONLY_ROLLBACK) return LNERR_READ_ONLY;
  return OpenFailure(rc);
}

LNSTATUS Database::Close() {
  if (!IsOpen()) return LNNOERROR;
  LNSTATUS status = writeFailure_;
  if (status == LNNOERROR && inTransaction_) status = Commit();
  if (IsWritable()) {
    // Commits ran without syncs; the file goes to the disk here, also after a
    // failed write, so that what was committed before it is kept.
    const LNSTATUS synced = SyncMainFile();
    if (status == LNNOERROR) status = synced;
  }
  Disconnect();
  if (IsWritable()) {
    const LNSTATUS synced = SyncDirectory(path_.str());
    if (status == LNNOERROR) status = synced;
  }
  return status;
}

// Through SQLite's own file object, so that a file system seam of its VFS
// sees the sync as it sees every write.
LNSTATUS Database::SyncMainFile() {
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(conn_, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || file == nullptr ||
      file->pMethods == nullptr)
    return LNERR_IO;
  const int rc = file->pMethods->xSync(file, SQLITE_SYNC_FULL);
  if (rc == SQLITE_OK) return LNNOERROR;
  return (rc & 0xFF) == SQLITE_FULL ? LNERR_DISK_FULL : LNERR_IO;
}

void Database::Disconnect() {
  if (handle_ != 0) HandleRegistry::Instance().Unregister(handle_);
  handle_ = 0;
  CloseBodyReader();
  for (Statement& statement : statements_) statement.Finalize();
  sqlite3_close(conn_);  // rolls back whatever was not committed
  conn_ = nullptr;
  inTransaction_ = false;
  pendingNotes_ = 0;
  pendingBytes_ = 0;
  views_.reset();
  filings_.clear();
}

LNSTATUS Database::EnsureTransaction() {
  if (!IsOpen()) return LNERR_NOT_OPEN;
  if (!IsWritable()) return LNERR_READ_ONLY;
  if (writeFailure_ != LNNOERROR) return writeFailure_;
  if (inTransaction_) return LNNOERROR;
  Statement::Use begin(Stmt(kBegin));
  if (begin.Step() != SQLITE_DONE) return LNERR_IO;
  inTransaction_ = true;
  return LNNOERROR;
}

LNSTATUS Database::NoteWritten(std::uint32_t size) {
  constexpr std::uint32_t kNotesPerCommit = 4000;
  constexpr std::uint64_t kBytesPerCommit = 64ull << 20;
  ++pendingNotes_;
  pendingBytes_ += size;
  if (policy_ == CommitPolicy::AtClose) return LNNOERROR;
  if (pendingNotes_ < kNotesPerCommit && pendingBytes_ < kBytesPerCommit) return LNNOERROR;
  return Commit();
}

LNSTATUS Database::Commit() {
  CloseBodyReader();  // an open blob handle would keep the commit waiting
  {
    Statement::Use update(Stmt(kUpdateNextNoteId));
    update.Bind(1, nextNoteId_);
    const int rc = update.Step();
    if (rc != SQLITE_DONE) return WriteFailed(rc);
  }
  {
    Statement::Use commit(Stmt(kCommit));
    const int rc = commit.Step();
    if (rc != SQLITE_DONE) return WriteFailed(rc);
  }
  inTransaction_ = false;
  pendingNotes_ = 0;
  pendingBytes_ = 0;
  committedLimit_ = nextNoteId_;
  return LNNOERROR;
}

LNSTATUS Database::WriteFailed(int rc) {
  if ((rc & 0xFF) == SQLITE_CONSTRAINT) return LNERR_IO;
  CloseBodyReader();
  for (Statement& statement : statements_) sqlite3_reset(statement.get());
  // SQLite may have rolled back by itself; a second rollback then fails harmlessly.
  sqlite3_exec(conn_, "ROLLBACK", nullptr, nullptr, nullptr);
  inTransaction_ = false;
  pendingNotes_ = 0;
  pendingBytes_ = 0;
  nextNoteId_ = committedLimit_;
  views_.reset();
  filings_.clear();
  writeFailure_ = (rc & 0xFF) == SQLITE_FULL ? LNERR_DISK_FULL : LNERR_IO;
  return writeFailure_;
}

LNSTATUS Database::ReadBodyInto(std::int64_t key, std::size_t size, const unsigned char** data) {
  if (size > bodyCapacity_) {
    bodyBuffer_ = std::make_unique_for_overwrite<unsigned char[]>(size);
    bodyCapacity_ = size;
  }
  const int rc = bodyReader_ == nullptr
                     ? sqlite3_blob_open(conn_, "main", "item", "data", key, 0, &bodyReader_)
                     : sqlite3_blob_reopen(bodyReader_, key);
  if (rc != SQLITE_OK) {
    CloseBodyReader();
    return (rc & 0xFF) == SQLITE_CORRUPT ? LNERR_NOTE_DAMAGED : LNERR_IO;
  }
  if (sqlite3_blob_bytes(bodyReader_) != static_cast<int>(size)) return LNERR_NOTE_DAMAGED;
  if (size > 0 && sqlite3_blob_read(bodyReader_, bodyBuffer_.get(), static_cast<int>(size), 0) != SQLITE_OK)
    return LNERR_IO;
  *data = bodyBuffer_.get();
  return LNNOERROR;
}

void Database::TrimBodyBuffer() {
  constexpr std::size_t kKeptCapacity = 16u << 20;
  if (bodyCapacity_ <= kKeptCapacity) return;
  bodyBuffer_.reset();
  bodyCapacity_ = 0;
}

void Database::CloseBodyReader() {
  sqlite3_blob_close(bodyReader_);
  bodyReader_ = nullptr;
}

}  // namespace store_detail
