#include "store/detail/Database.h"

#include "store/detail/HandleRegistry.h"
#include "store/detail/IdentityStamp.h"
#include "store/detail/StoreFile.h"
#include "store/detail/StoreIdentity.h"

#include <unistd.h>

#include <cerrno>

namespace store_detail {
namespace {

// Large pages keep the overflow chains of multi-megabyte bodies short. A
// split's outputs, written once in bulk, take the largest page SQLite allows:
// a quarter of the writes and pages of the smaller one, and no larger files.
// Stores made by StoreWriter (template, demo and imported mailboxes) keep the
// smaller pages their size planning counts with.
int PageSizeFor(CommitPolicy policy) { return policy == CommitPolicy::Batched ? 65536 : 16384; }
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
    "INSERT INTO item(key, checksum, data) VALUES(?1, ?2, zeroblob(?3))",
    "DELETE FROM item WHERE key BETWEEN ?1 AND ?2",
    "SELECT note, position FROM entry WHERE view = ?1 ORDER BY position",
    "INSERT INTO entry(view, position, note) VALUES(?1, ?2, ?3)",
};

LNSTATUS OpenFailure(int rc) {
  switch (rc & 0xFF) {
    case SQLITE_BUSY:
      return LNERR_LOCKED;
    case SQLITE_FULL:
      return LNERR_DISK_FULL;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_ERROR:  // a table or column of ours is missing
      return LNERR_NOT_A_DATABASE;
    default:
      return LNERR_IO;
  }
}

// A write that SQLite refused. A file system without room, or a file that may
// grow no larger, has its own status: SQLite reports only some of those as
// SQLITE_FULL and the others as a plain write error, so the file is asked.
LNSTATUS FailedWriteStatus(const std::string& path, int rc, int systemError) {
  const bool noRoom = systemError == ENOSPC || systemError == EDQUOT || systemError == EFBIG;
  return (rc & 0xFF) == SQLITE_FULL || noRoom || NoRoomToGrow(path) ? LNERR_DISK_FULL : LNERR_IO;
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
  if (status == LNNOERROR)
    status = Exec(("PRAGMA page_size=" + std::to_string(PageSizeFor(policy_))).c_str());
  if (status == LNNOERROR) status = Configure();
  if (status == LNNOERROR) {
    const std::string stamp =
        "PRAGMA application_id=" + std::to_string(static_cast<std::int32_t>(kApplicationId)) +
        ";PRAGMA user_version=" + std::to_string(kFormatVersion) + ";";
    const std::string meta =
        "INSERT INTO meta(key, value) VALUES('next_note_id', " + std::to_string(kFirstNoteId) + ");";
    const std::string identity = IdentityViewSql({NewStoreIdentity(), JournalNonceText(0)}) + ";";
    status = Exec(("BEGIN;" + stamp + kSchema + identity + meta + "COMMIT;").c_str());
  }
  if (status == LNNOERROR) status = LoadState();
  if (status == LNNOERROR) handle_ = HandleRegistry::Instance().Register(shared_from_this());
  return status;
}

LNSTATUS Database::Open() {
  if (IsOpen()) return LNNOERROR;
  LNSTATUS status = ProbeStoreFile(path_.str());
  // Neither a reader nor a writer rolls a journal into the file: the journal
  // may be a killed writer's or may have come from another copy of the file,
  // and only `tessaro-store recover` tells the two apart.
  if (status == LNNOERROR) status = ProbeJournal(path_.str());
  if (status != LNNOERROR) return status;
  status = Connect(IsWritable() ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY);
  if (status == LNNOERROR) status = Configure();
  if (status == LNNOERROR) status = LoadState();
  // A writer killed between the journal probe and the first read.
  if (status == LNERR_READ_ONLY && !IsWritable()) status = LNERR_HOT_JOURNAL;
  // One read transaction for the whole session: each statement then neither
  // begins nor ends one of its own, which cost a single-row read more than
  // the read itself.
  if (status == LNNOERROR && !IsWritable()) status = Exec("BEGIN");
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
  // Caches: a writer's 32 MiB still hold a large body's zero-filled pages when
  // its bytes arrive (16 MiB spilled them and read them back); a reader's
  // 6 MiB, since bodies are read past it and 32 MiB saved few reads (the
  // 2 MiB below the 8 it had go to the manifest's hashing thread). A full
  // writer cache spills dirty pages to the file, and new pages need no
  // journal, so a spill writes nothing a commit would not. A store written
  // in one transaction (an import) takes 16 MiB: it writes its pages in
  // order, and the cache was half of an import's memory.
  if (!IsWritable()) return Exec("PRAGMA locking_mode=EXCLUSIVE;PRAGMA cache_size=-6144");
  return Exec(policy_ == CommitPolicy::AtClose
                  ? "PRAGMA journal_mode=DELETE;PRAGMA synchronous=OFF;PRAGMA cache_size=-16384"
                  : "PRAGMA journal_mode=DELETE;PRAGMA synchronous=OFF;PRAGMA cache_size=-32768");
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
  Statement version;
  if (version.Prepare(conn_, "PRAGMA user_version") != SQLITE_OK) return LNERR_IO;
  Statement::Use versionRow(version);
  if (versionRow.Step() != SQLITE_ROW) return LNERR_IO;
  formatVersion_ = static_cast<std::uint32_t>(versionRow.Int(0));
  committedLimit_ = nextNoteId_;
  writeFailure_ = LNNOERROR;
  if (IsWritable()) storeIdentity_ = ReadStoreIdentity(conn_);
  return LNNOERROR;
}

LNSTATUS Database::Exec(const char* sql) {
  const int rc = sqlite3_exec(conn_, sql, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return LNNOERROR;
  if (rc == SQLITE_READONLY_ROLLBACK) return LNERR_READ_ONLY;
  if ((rc & 0xFF) == SQLITE_IOERR || (rc & 0xFF) == SQLITE_FULL)
    return FailedWriteStatus(path_.str(), rc, sqlite3_system_errno(conn_));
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
  if (IsWritable() && writeFailure_ != LNNOERROR) RollBackOwnJournal();
  if (IsWritable()) {
    const LNSTATUS synced = SyncDirectory(path_.str());
    if (status == LNNOERROR) status = synced;
  }
  return status;
}

// A write that failed inside a commit can leave this database's own journal
// hot, and readers refuse a file with a journal beside it. The journal is
// certainly ours, so it is rolled back here: the file returns to its last
// commit and opens like any other.
void Database::RollBackOwnJournal() {
  if (::access(JournalPath(path_.str()).c_str(), F_OK) != 0) return;
  sqlite3* conn = nullptr;
  if (sqlite3_open_v2(SqliteFileName(path_.str()).c_str(), &conn, SQLITE_OPEN_READWRITE, nullptr) ==
      SQLITE_OK)
    sqlite3_exec(conn, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  sqlite3_close(conn);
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
  CloseBodyWriter();
  for (Statement& statement : statements_) statement.Finalize();
  pageCount_.Finalize();
  pageSize_ = 0;
  sqlite3_close(conn_);  // rolls back whatever was not committed
  conn_ = nullptr;
  inTransaction_ = false;
  pendingNotes_ = 0;
  pendingBytes_ = 0;
  views_.reset();
  filings_.clear();
  lastAdded_ = {};
  lastRead_.id = 0;
}

LNSTATUS Database::EnsureTransaction() {
  if (!IsOpen()) return LNERR_NOT_OPEN;
  if (!IsWritable()) return LNERR_READ_ONLY;
  if (writeFailure_ != LNNOERROR) return writeFailure_;
  if (inTransaction_) return LNNOERROR;
  {
    Statement::Use begin(Stmt(kBegin));
    if (begin.Step() != SQLITE_DONE) return LNERR_IO;
  }
  inTransaction_ = true;
  // Rewriting the format version makes the header page the journal's first
  // record, which is how a recovery tells that a journal belongs to the file;
  // the journal's nonce beside the identity tells, should this transaction
  // write page 1, that the file's page 1 came from this journal's write.
  // The file's own version: an older store written to stays of its format.
  LNSTATUS status = Exec(("PRAGMA user_version=" + std::to_string(formatVersion_)).c_str());
  if (status == LNNOERROR && storeIdentity_) {
    const int rc = StampJournalNonce(conn_, *storeIdentity_, JournalPath(path_.str()));
    if (rc != SQLITE_OK) status = WriteFailed(rc);
  }
  return status;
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
  // An open blob handle is a statement in progress, which COMMIT refuses.
  CloseBodyReader();
  CloseBodyWriter();
  lastAdded_ = {};  // a commit that fails may roll the transaction back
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

LNSTATUS Database::CommitPending() {
  if (!IsOpen() || !IsWritable()) return LNNOERROR;
  if (writeFailure_ != LNNOERROR) return writeFailure_;
  return inTransaction_ ? Commit() : LNNOERROR;
}

// Once a write has failed, the transaction is rolled back and the database
// refuses every further write: what it holds is what was committed before.
LNSTATUS Database::WriteFailed(int rc) {
  if ((rc & 0xFF) == SQLITE_CONSTRAINT) return LNERR_IO;
  // The main file's own last error: SQLite has already rolled back (and shrunk
  // the file below a size limit) by the time the statement returns.
  int systemError = 0;
  if (sqlite3_file_control(conn_, "main", SQLITE_FCNTL_LAST_ERRNO, &systemError) != SQLITE_OK ||
      systemError == 0)
    systemError = sqlite3_system_errno(conn_);
  const LNSTATUS failure = FailedWriteStatus(path_.str(), rc, systemError);
  CloseBodyReader();
  CloseBodyWriter();
  lastAdded_ = {};
  for (Statement& statement : statements_) sqlite3_reset(statement.get());
  // SQLite may have rolled back by itself; a second rollback then fails harmlessly.
  sqlite3_exec(conn_, "ROLLBACK", nullptr, nullptr, nullptr);
  inTransaction_ = false;
  pendingNotes_ = 0;
  pendingBytes_ = 0;
  nextNoteId_ = committedLimit_;
  views_.reset();
  filings_.clear();
  writeFailure_ = failure;
  return writeFailure_;
}

LNSTATUS Database::OpenBodyReader(std::int64_t key, std::size_t size) {
  const int rc = bodyReader_ == nullptr
                     ? sqlite3_blob_open(conn_, "main", "item", "data", key, 0, &bodyReader_)
                     : sqlite3_blob_reopen(bodyReader_, key);
  if (rc != SQLITE_OK) {
    CloseBodyReader();
    return (rc & 0xFF) == SQLITE_CORRUPT ? LNERR_NOTE_DAMAGED : LNERR_IO;
  }
  return sqlite3_blob_bytes(bodyReader_) == static_cast<int>(size) ? LNNOERROR : LNERR_NOTE_DAMAGED;
}

LNSTATUS Database::ReadBodyChunk(std::size_t offset, std::size_t size, const unsigned char** data) {
  if (!bodyBuffer_) bodyBuffer_ = std::make_unique_for_overwrite<unsigned char[]>(kBodyChunk);
  if (size > 0 && sqlite3_blob_read(bodyReader_, bodyBuffer_.get(), static_cast<int>(size),
                                    static_cast<int>(offset)) != SQLITE_OK)
    return LNERR_IO;
  *data = bodyBuffer_.get();
  return LNNOERROR;
}

void Database::CloseBodyReader() {
  sqlite3_blob_close(bodyReader_);
  bodyReader_ = nullptr;
}

void Database::CloseBodyWriter() {
  sqlite3_blob_close(bodyWriter_);
  bodyWriter_ = nullptr;
}

}  // namespace store_detail
