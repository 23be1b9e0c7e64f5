#pragma once
// One store file: its SQLite connection, the statements prepared for it, the
// write transaction and the note-ID counter. Everything the public classes do
// to a file goes through here.
//
// A database bound for reading opens the file read-only and never writes it.
// One bound for writing keeps a transaction open while it is filled and
// commits it in batches (or only at Close, for StoreWriter); Close commits,
// closes and flushes the file and its directory to disk.
//
// Thread safety: one thread at a time per object; different objects may be
// used on different threads at once.

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "store/LNDatetime.h"
#include "store/LNStatus.h"
#include "store/LNString.h"
#include "store/NoteIdSet.h"
#include "store/StoreWriter.h"
#include "store/detail/ContentFeed.h"
#include "store/detail/DesignNote.h"
#include "store/detail/NoteData.h"
#include "store/detail/Statement.h"

namespace store_detail {

enum class Access { Read, Write };
// Batched: commit every few thousand notes or tens of megabytes, so that a
// killed process keeps what it had committed. AtClose: one transaction.
enum class CommitPolicy { Batched, AtClose };

class Database : public std::enable_shared_from_this<Database> {
 public:
  Database(std::string path, Access access, CommitPolicy policy = CommitPolicy::Batched);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Makes a new, empty store under `path` and leaves it open for writing.
  // Never overwrites (LNERR_FILE_EXISTS); a failure leaves no file behind.
  static LNSTATUS Create(const std::string& path, CommitPolicy policy, std::shared_ptr<Database>* db);

  const LNString& Path() const { return path_; }
  bool IsWritable() const { return access_ == Access::Write; }
  bool IsOpen() const { return conn_ != nullptr; }
  DBHANDLE Handle() const { return handle_; }

  LNSTATUS Open();
  // Commits, closes and, when written, flushes to disk. Harmless when closed.
  // After a failed write it only closes (the file stays at its last commit)
  // and returns that write's status.
  LNSTATUS Close();

  // A write that failed for want of space or by an I/O error rolls back the
  // uncommitted transaction and leaves the database refusing every further
  // write with the same status (LNERR_DISK_FULL or LNERR_IO); LNNOERROR while
  // all writes went well. Kept after Close.
  LNSTATUS WriteFailure() const { return writeFailure_; }
  // True once the transaction that wrote note `id` has been committed.
  bool IsCommitted(NOTEID id) const { return id != 0 && id < committedLimit_; }
  // Commits the open transaction, if any, now; the earlier write failure
  // when there was one.
  LNSTATUS CommitPending();
  // Lists every document written from now on in the view "($All)", when the
  // database has one: the upkeep of an output's all-documents index.
  void KeepAllDocumentsView() { keepAllDocumentsView_ = true; }
  // Stores the bodies of notes added from now on as zstd frames where that
  // makes them at least an eighth smaller (docs/store-format.md).
  void PackBodies() { packBodies_ = true; }

  // ---- Notes (DatabaseNotes.cpp)

  // Header and directory of a note. LNERR_NOTE_DAMAGED when the header
  // checksum fails; the header fields are filled all the same.
  LNSTATUS ReadNote(NOTEID id, NoteData* note);
  // One body's bytes. LNERR_NOTE_DAMAGED when its checksum fails (the bytes
  // are filled all the same) or the body is missing.
  LNSTATUS ReadBody(NOTEID id, std::uint16_t seq, std::string* data);
  // Every body of note `id` in position order, each in pieces of at most
  // kBodyChunk bytes (DatabaseBodies.cpp), each checksum verified;
  // `*count` gets the number of bodies read.
  LNSTATUS ReadBodies(NOTEID id, const std::function<void(const void*, std::size_t)>& sink,
                      std::uint32_t* count);
  LNSTATUS NoteClass(NOTEID id, WORD* noteClass);
  LNSTATUS ListNotes(WORD classMask, std::vector<NOTEID>* ids);
  // `unid` empty: a fresh one. `created` null: now. Each body's bytes are
  // let go once written.
  LNSTATUS AddNote(WORD noteClass, const LNDatetime& created, std::vector<store::Item> items,
                   const std::string& unid, NOTEID* id);
  // Copies note `id` of `source` into this database under a new note ID, row
  // by row, after checking every checksum; a damaged note copies nothing.
  // `tap` (when given) gets the note's content as the copy reads it.
  LNSTATUS CopyNoteFrom(Database& source, NOTEID id, NOTEID* newId, WORD* noteClass,
                        const ContentTap* tap = nullptr);
  LNSTATUS Damage(NOTEID id, store::Damage damage);

  // ---- Views and folders (DatabaseViews.cpp)

  // Every view and folder in note-ID order. The list stays valid until the
  // next view is added.
  LNSTATUS Views(const std::vector<ViewRecord>** views);
  LNSTATUS FindView(NOTEID id, ViewRecord* view);
  LNSTATUS AddView(const store::ViewDesign& design, NOTEID* id);
  LNSTATUS ReadEntries(NOTEID viewId, std::vector<NOTEID>* entries);
  // Appends an entry (0: a null entry) to a view or folder. The note must be
  // a document; a folder holds a document once (LNERR_EXISTS).
  LNSTATUS AppendEntry(const ViewRecord& view, NOTEID noteId);
  // Lists a document in a view (not a folder), as the store's upkeep of a
  // view's index; a view lists a document once (LNERR_EXISTS).
  LNSTATUS ListInView(const ViewRecord& view, NOTEID noteId);

  static constexpr const char* kAllDocumentsView = "($All)";

  // ---- Sizes in the file (DatabaseSizing.cpp)

  // The bytes the file holds once what is written so far is committed.
  std::uint64_t StoredBytes();
  std::uint32_t PageSize();
  // The stored bytes of note `id`: its summary and each body as kept.
  LNSTATUS StoredNoteBytes(NOTEID id, std::uint64_t* summaryBytes, std::vector<std::uint64_t>* bodyBytes);

 private:
  // Bodies up to this size are copied in one piece; larger ones are streamed
  // through a buffer of this size, so that the memory a copy needs does not
  // grow with the largest attachment of a mailbox.
  static constexpr std::size_t kBodyChunk = std::size_t{1} << 20;

  enum Sql {
    kSelectNextNoteId,
    kUpdateNextNoteId,
    kBegin,
    kCommit,
    kSelectNote,
    kSelectNoteClass,
    kSelectNoteIds,
    kSelectNotesOfClass,
    kInsertNote,
    kSelectBodies,
    kSelectBody,
    kInsertBody,
    kInsertEmptyBody,
    kDeleteBodies,
    kSelectEntries,
    kInsertEntry,
    kSqlCount
  };

  // The documents of a folder being filed into, kept while the database is
  // open so that a repeated document is refused without a query: a bitmap by
  // note ID, about an eighth of a byte a note of the database however many
  // documents the folder holds.
  struct Filing {
    NoteIdSet notes;
    std::int64_t nextPosition = 0;

    bool Holds(NOTEID id) const { return notes.contains(id); }
    void Add(NOTEID id) { notes.insert(id); }
  };

  Statement& Stmt(Sql sql) { return statements_[sql]; }
  LNSTATUS Connect(int flags);
  LNSTATUS Configure();
  LNSTATUS LoadState();
  LNSTATUS InitializeNewFile();
  LNSTATUS Exec(const char* sql);
  void Disconnect();

  LNSTATUS EnsureTransaction();
  LNSTATUS NoteWritten(std::uint32_t size);
  LNSTATUS Commit();
  // The status of a failed write statement; for a lack of space or an I/O
  // error (anything but a constraint) it also rolls back and remembers the
  // failure, since SQLite may already have ended the transaction.
  LNSTATUS WriteFailed(int rc);
  LNSTATUS SyncMainFile();
  void RollBackOwnJournal();
  LNSTATUS ListInAllDocumentsView(NOTEID id, WORD noteClass);
  LNSTATUS CheckDocument(NOTEID noteId);
  // `once`: refuse a note the view or folder lists already.
  LNSTATUS InsertEntry(const ViewRecord& view, NOTEID noteId, bool once);

  // One stored body as the copy lists it, before its bytes are read.
  struct BodyRow {
    std::int64_t key = 0;
    std::uint16_t seq = 0;
    std::uint64_t checksum = 0;
    std::size_t size = 0;
  };

  LNSTATUS DecodeNoteRow(Statement::Use& row, int firstColumn, NOTEID id, NoteData* note);
  // The copy once the source's header row is read and checked.
  // False when the directory does not decode or does not name the bodies at
  // positions 0, 1, 2... that `header` counts; `items` gets it decoded.
  static bool DirectoryFits(const NoteHeader& header, const void* summary, std::size_t summarySize,
                            std::vector<StoredItem>* items);
  LNSTATUS CopyCheckedNote(Database& source, NOTEID id, const NoteHeader& header, std::uint64_t checksum,
                           const void* summary, std::size_t summarySize, NOTEID* newId, WORD* noteClass,
                           const ContentTap* tap);
  // `sink` (may be null) gets each body's stored bytes.
  LNSTATUS CopyBodies(Database& source, NOTEID from, NOTEID to, std::uint32_t expected,
                      const ContentSink* sink);
  LNSTATUS CopyBody(Database& source, const BodyRow& body, std::int64_t targetKey, const ContentSink* sink);
  LNSTATUS StreamBody(Database& source, const BodyRow& body, std::int64_t targetKey, const ContentSink* sink);
  // A body of an older store that begins with the frame magic: stored here
  // as a frame, so that it is not read as one it is not.
  LNSTATUS CopyBodyAsFrame(Database& source, const BodyRow& body, std::int64_t targetKey,
                           const ContentSink* sink);
  LNSTATUS InsertBody(std::int64_t key, std::uint64_t checksum, const void* data, std::size_t size);
  // A body of a note written here, packed where that pays (DatabaseNewBodies.cpp).
  LNSTATUS WriteNewBody(std::int64_t key, std::uint16_t seq, const std::string& bytes);
  LNSTATUS InsertBodyInPieces(std::int64_t key, std::uint64_t checksum, const char* data, std::size_t size);
  LNSTATUS InsertNoteRow(NOTEID id, const NoteHeader& header, const void* summary, std::size_t summarySize,
                         std::uint64_t checksum, bool copySummary);
  void DiscardBodies(NOTEID id);
  // Points this database's one incremental blob reader at a body and checks
  // its length, so that copying a body prepares and allocates nothing per row.
  LNSTATUS OpenBodyReader(std::int64_t key, std::size_t size);
  // Reads up to kBodyChunk bytes of that body into the reusable buffer;
  // `*data` stays valid until the next call.
  LNSTATUS ReadBodyChunk(std::size_t offset, std::size_t size, const unsigned char** data);
  void CloseBodyReader();
  void CloseBodyWriter();
  Filing* FilingOf(NOTEID viewId, LNSTATUS* status);
  void NoteAdded(NOTEID id, WORD noteClass);

  LNString path_;
  Access access_;
  CommitPolicy policy_;
  sqlite3* conn_ = nullptr;
  DBHANDLE handle_ = 0;
  std::array<Statement, kSqlCount> statements_;

  NOTEID nextNoteId_ = 0;
  NOTEID committedLimit_ = 0;  // every note below this ID is committed
  LNSTATUS writeFailure_ = LNNOERROR;
  bool keepAllDocumentsView_ = false;
  bool packBodies_ = false;
  std::uint32_t formatVersion_ = 0;  // the file's, read when it opens
  bool inTransaction_ = false;
  std::optional<std::string> storeIdentity_;  // a writer's, see StoreIdentity.h
  Statement pageCount_;                       // prepared on first use, see DatabaseSizing.cpp
  std::uint32_t pageSize_ = 0;
  std::uint32_t pendingNotes_ = 0;
  std::uint64_t pendingBytes_ = 0;

  sqlite3_blob* bodyReader_ = nullptr;
  sqlite3_blob* bodyWriter_ = nullptr;
  std::unique_ptr<unsigned char[]> bodyBuffer_;  // kBodyChunk bytes once a body was read
  // The note written last in the open transaction, so that filing a copy
  // right after it needs no look-up of its class.
  struct AddedNote {
    NOTEID id = 0;
    WORD noteClass = 0;
  } lastAdded_;
  NoteHeader copyHeader_;  // reused by every copy, to spare an allocation per note
  std::vector<StoredItem> copyItems_;  // the directory a hashing copy checks, reused likewise
  // The checked header row of the note read last from a database open for
  // reading, which cannot change under it: copying the document just opened
  // then reads its row once, not twice.
  struct NoteRow {
    NOTEID id = 0;
    NoteHeader header;
    std::uint64_t checksum = 0;
    std::string summary;
  } lastRead_;
  std::optional<std::vector<ViewRecord>> views_;
  std::map<NOTEID, Filing> filings_;
};

}  // namespace store_detail
