// Database: reading, writing and copying notes.

#include <algorithm>
#include <cctype>
#include <ctime>
#include <random>

#include "store/LNNote.h"
#include "store/detail/BodyCodec.h"
#include "store/detail/ChecksumStream.h"
#include "store/detail/Database.h"
#include "store/detail/NoteCodec.h"
#include "store/detail/StoreFile.h"

namespace store_detail {
namespace {

constexpr std::size_t kUnidDigits = 32;
constexpr std::int64_t kLastSeq = 0xFFFF;

// A body's row key: the note ID in the high bits, its position in the low 16,
// so that a note's bodies are one key range and need no index of their own.
std::int64_t BodyKey(NOTEID id, std::int64_t seq) { return (static_cast<std::int64_t>(id) << 16) | seq; }

// Extended SQLite codes keep the primary code in their low byte: 267 is 11 + 256, and 267 & 0xFF
// gives 11, SQLITE_CORRUPT. Without the mask such a code would be reported as an I/O error.
LNSTATUS ReadFailure(int rc) {
  switch (rc & 0xFF) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return LNERR_NOTE_DAMAGED;
    default:
      return LNERR_IO;
  }
}

// Each half turns 64 random bits into 16 hex digits, lowest four bits first, which makes the 32
// digits NormalizedUnid demands. The generator is per thread, so concurrent callers share no
// state.
std::string NewUnid() {
  thread_local std::mt19937_64 random{std::random_device{}()};
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string unid;
  for (int half = 0; half < 2; ++half) {
    std::uint64_t bits = random();
    for (int i = 0; i < 16; ++i, bits >>= 4) unid.push_back(kDigits[bits & 0xF]);
  }
  return unid;
}

// 32 hex digits in upper case; empty when `unid` is not one.
std::string NormalizedUnid(const std::string& unid) {
  if (unid.size() != kUnidDigits) return std::string();
  std::string normalized;
  for (char c : unid) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::string();
    normalized.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  }
  return normalized;
}

// Local time to the second. tm_year counts from 1900 and tm_mon from 0, hence the two corrections.
LNDatetime Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return LNDatetime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                    local.tm_sec);
}

// Finds the body at position `seq`, counting only rich text and attachments from 0: in text, rich
// text, attachment, position 1 is the attachment. AddNote uses it to get from a stored item back
// to the authored bytes, so this count must agree with the positions NoteCodec::FromAuthoring
// assigns. Null when there are too few bodies.
store::Item* NthBody(std::vector<store::Item>& items, std::uint16_t seq) {
  std::uint16_t seen = 0;
  for (store::Item& item : items) {
    if (item.type != store::ItemType::RichText && item.type != store::ItemType::Attachment) continue;
    if (seen++ == seq) return &item;
  }
  return nullptr;
}

}  // namespace

// Reads seven consecutive columns starting at `column`: ReadNote passes 0, while Views passes 1
// because its rows begin with the ID. The header is filled in before anything is verified and
// stays filled when the note is damaged, which Damage relies on for the body count; the items stay
// empty then.
LNSTATUS Database::DecodeNoteRow(Statement::Use& row, int column, NOTEID id, NoteData* note) {
  note->noteId = id;
  note->items.clear();
  NoteHeader& header = note->header;
  header.noteClass = static_cast<WORD>(row.Int(column));
  header.unid.assign(row.Text(column + 1));
  header.created = row.Int(column + 2);
  header.size = static_cast<std::uint32_t>(row.Int(column + 3));
  header.bodyCount = static_cast<std::uint32_t>(row.Int(column + 4));
  const auto checksum = static_cast<std::uint64_t>(row.Int(column + 5));
  const void* summary = row.Blob(column + 6);
  const std::size_t summarySize = row.Bytes(column + 6);
  if (NoteCodec::HeaderChecksum(header, summary, summarySize) != checksum) return LNERR_NOTE_DAMAGED;
  // Decoded into a local list, so that a directory which fails half-way leaves no items in the
  // note.
  std::vector<StoredItem> items;
  if (!DirectoryFits(header, summary, summarySize, &items)) return LNERR_NOTE_DAMAGED;
  note->items = std::move(items);
  return LNNOERROR;
}

// May leave `items` partly or wholly filled when it returns false, so callers must not use them
// then.
bool Database::DirectoryFits(const NoteHeader& header, const void* summary, std::size_t summarySize,
                             std::vector<StoredItem>* items) {
  if (!NoteCodec::DecodeDirectory(summary, summarySize, items)) return false;
  // Bodies sit at positions 0, 1, 2... in item order; a directory that names
  // another position points at a body the note does not have.
  std::uint32_t bodies = 0;
  for (const StoredItem& item : *items) {
    if (!item.IsBody()) continue;
    // Positions 0 and 2 fail at the second body, where 1 is expected.
    if (item.seq != bodies) return false;
    ++bodies;
  }
  // Catches a directory that is in order but too short or too long: two bodies against a header
  // count of 3 is damage.
  return bodies == header.bodyCount;
}

// Checks the header and directory but not the bodies, which are verified when they are read.
LNSTATUS Database::ReadNote(NOTEID id, NoteData* note) {
  if (!IsOpen()) return LNERR_NOT_OPEN;
  Statement::Use row(Stmt(kSelectNote));
  row.Bind(1, id);
  const int rc = row.Step();
  if (rc == SQLITE_DONE) return LNERR_NOT_FOUND;
  if (rc != SQLITE_ROW) return ReadFailure(rc);
  const LNSTATUS status = DecodeNoteRow(row, 0, id, note);
  // On a store that cannot be written, the verified row is kept so that a CopyNoteFrom of the same
  // note can skip the query and the checks. A writable store keeps none, since its row could
  // change afterwards. The bytes are copied because the row's pointers end with the statement.
  if (status == LNNOERROR && !IsWritable()) {
    lastRead_.id = id;
    lastRead_.header = note->header;
    lastRead_.checksum = static_cast<std::uint64_t>(row.Int(5));
    lastRead_.summary.assign(static_cast<const char*>(row.Blob(6)), row.Bytes(6));
  }
  return status;
}

// Returns a body's content, unpacked if it was stored packed. The checksum covers the bytes as
// stored, so it is verified before unpacking. When verification or unpacking fails, `data` still
// holds the stored bytes and must not be taken for content.
LNSTATUS Database::ReadBody(NOTEID id, std::uint16_t seq, std::string* data) {
  if (!IsOpen()) return LNERR_NOT_OPEN;
  Statement::Use row(Stmt(kSelectBody));
  row.Bind(1, BodyKey(id, seq));
  const int rc = row.Step();
  if (rc == SQLITE_DONE) return LNERR_NOTE_DAMAGED;  // the directory names a body that is gone
  if (rc != SQLITE_ROW) return ReadFailure(rc);
  const auto checksum = static_cast<std::uint64_t>(row.Int(0));
  const void* bytes = row.Blob(1);
  const std::size_t size = row.Bytes(1);
  // SQLite gives a null pointer for a zero-length blob; the empty literal stands in for it.
  data->assign(static_cast<const char*>(bytes ? bytes : ""), size);
  if (NoteCodec::BodyChecksum(seq, bytes, size) != checksum) return LNERR_NOTE_DAMAGED;
  // Stores older than kFirstPackingVersion hold no frames, so bytes there that merely look packed
  // are content and are returned unchanged.
  if (formatVersion_ < kFirstPackingVersion || !BodyCodec::IsPacked(data->data(), data->size()))
    return LNNOERROR;
  std::string body;
  const LNSTATUS status = BodyCodec::Unpack(data->data(), data->size(), &body);
  if (status == LNNOERROR) *data = std::move(body);
  return status;
}

LNSTATUS Database::NoteClass(NOTEID id, WORD* noteClass) {
  if (!IsOpen()) return LNERR_NOT_OPEN;
  // ID 0 is never answered from the remembered note; it goes to the query.
  if (id != 0 && id == lastAdded_.id) {
    *noteClass = lastAdded_.noteClass;  // a copy filed at once into its folder: no query
    return LNNOERROR;
  }
  Statement::Use row(Stmt(kSelectNoteClass));
  row.Bind(1, id);
  const int rc = row.Step();
  if (rc == SQLITE_DONE) return LNERR_NOT_FOUND;
  if (rc != SQLITE_ROW) return ReadFailure(rc);
  *noteClass = static_cast<WORD>(row.Int(0));
  return LNNOERROR;
}

// On a read failure `ids` keeps the rows read so far, so only the status tells whether the list is
// complete.
LNSTATUS Database::ListNotes(WORD classMask, std::vector<NOTEID>* ids) {
  if (!IsOpen()) return LNERR_NOT_OPEN;
  ids->clear();
  Statement::Use rows(Stmt(kSelectNoteIds));
  rows.Bind(1, classMask);
  int rc;
  while ((rc = rows.Step()) == SQLITE_ROW) ids->push_back(static_cast<NOTEID>(rows.Int(0)));
  return rc == SQLITE_DONE ? LNNOERROR : ReadFailure(rc);
}

// Writes the bodies first, then the note row that counts them, then the entry in the all-documents
// view. The ID is taken from nextNoteId_ but used up only in NoteAdded, so a note that fails
// before that leaves its ID for the next one. A failure after that point returns an error although
// the row exists and `id` is set.
LNSTATUS Database::AddNote(WORD noteClass, const LNDatetime& created, std::vector<store::Item> items,
                           const std::string& unid, NOTEID* id) {
  LNSTATUS status = EnsureTransaction();
  if (status != LNNOERROR) return status;
  std::vector<StoredItem> stored;
  status = NoteCodec::FromAuthoring(items, &stored);
  if (status != LNNOERROR) return status;
  NoteHeader header;
  header.noteClass = noteClass;
  // An empty `unid` asks for a new one; a malformed one normalizes to an empty string and is
  // refused below, before any row is written.
  header.unid = unid.empty() ? NewUnid() : NormalizedUnid(unid);
  if (header.unid.empty()) return LNERR_INVALID_ARGUMENT;
  header.created = (created.IsNull() ? Now() : created).Ticks();
  header.size = NoteCodec::NoteSize(stored);
  const NOTEID target = nextNoteId_;
  for (const StoredItem& item : stored) {
    if (!item.IsBody()) continue;
    std::string& bytes = NthBody(items, item.seq)->bytes;
    status = WriteNewBody(BodyKey(target, item.seq), item.seq, bytes);
    std::string().swap(bytes);  // written: the next body is packed without it in memory
    if (status != LNNOERROR) {
      // Removes the earlier bodies of this note as well as one that was only partly written.
      DiscardBodies(target);
      return status;
    }
    ++header.bodyCount;
  }
  const std::string summary = NoteCodec::EncodeDirectory(stored);
  // The checksum is computed from the header, so size and body count must be final here.
  // DecodeNoteRow computes it again from the stored row, and a difference makes the note read as
  // damaged.
  const std::uint64_t checksum = NoteCodec::HeaderChecksum(header, summary.data(), summary.size());
  status = InsertNoteRow(target, header, summary.data(), summary.size(), checksum, false);
  if (status != LNNOERROR) return status;
  *id = target;
  NoteAdded(target, noteClass);
  status = ListInAllDocumentsView(target, noteClass);
  if (status != LNNOERROR) return status;
  return NoteWritten(header.size);
}

// Expects the note's bodies to be stored already and removes them itself when the insert fails, so
// callers can simply return the status.
LNSTATUS Database::InsertNoteRow(NOTEID id, const NoteHeader& header, const void* summary,
                                 std::size_t summarySize, std::uint64_t checksum, bool copySummary) {
  Statement::Use insert(Stmt(kInsertNote));
  insert.Bind(1, id);
  insert.Bind(2, header.noteClass);
  insert.BindText(3, header.unid);
  insert.Bind(4, header.created);
  insert.Bind(5, header.size);
  insert.Bind(6, header.bodyCount);
  insert.Bind(7, static_cast<std::int64_t>(checksum));
  if (copySummary) {
    insert.BindBlobCopy(8, summary, summarySize);
  } else {
    insert.BindBlob(8, summary, summarySize);
  }
  const int rc = insert.Step();
  if (rc == SQLITE_DONE) return LNNOERROR;
  // Reported before the bodies are discarded, because DiscardBodies looks at writeFailure_ to
  // decide whether it may still write.
  const LNSTATUS status = WriteFailed(rc);
  DiscardBodies(id);
  return status;
}

void Database::NoteAdded(NOTEID id, WORD noteClass) {
  // IDs advance in steps of 4: after note 8 comes 12.
  nextNoteId_ = id + 4;
  lastAdded_ = {id, noteClass};
  // Only a new view makes the cached list stale; adding documents or forms leaves it in place.
  if (noteClass == NOTE_CLASS_VIEW) views_.reset();
}

// Called on the target. The note comes either from the row the source's last ReadNote kept, which
// was verified then, or from a fresh query verified here; both end in CopyCheckedNote. With a
// `tap`, the content is also passed on while it is copied, which calls for the stricter checks of
// a content read.
LNSTATUS Database::CopyNoteFrom(Database& source, NOTEID id, NOTEID* newId, WORD* noteClass,
                                const ContentTap* tap) {
  if (!source.IsOpen()) return LNERR_NOT_OPEN;
  LNSTATUS status = EnsureTransaction();
  if (status != LNNOERROR) return status;
  const NoteRow& opened = source.lastRead_;
  if (id != 0 && opened.id == id) {
    return CopyCheckedNote(source, id, opened.header, opened.checksum, opened.summary.data(),
                           opened.summary.size(), newId, noteClass, tap);
  }
  // Must stay in use until CopyCheckedNote returns: `summary` points into this row, and SQLite
  // drops the memory when the statement is stepped or reset.
  Statement::Use row(source.Stmt(kSelectNote));
  row.Bind(1, id);
  const int rc = row.Step();
  if (rc == SQLITE_DONE) return LNERR_NOT_FOUND;
  if (rc != SQLITE_ROW) return ReadFailure(rc);
  // A member reused from copy to copy; its values hold only until the next copy into this store.
  NoteHeader& header = copyHeader_;
  header.noteClass = static_cast<WORD>(row.Int(0));
  header.unid.assign(row.Text(1));
  header.created = row.Int(2);
  header.size = static_cast<std::uint32_t>(row.Int(3));
  header.bodyCount = static_cast<std::uint32_t>(row.Int(4));
  const auto checksum = static_cast<std::uint64_t>(row.Int(5));
  const void* summary = row.Blob(6);
  const std::size_t summarySize = row.Bytes(6);
  if (NoteCodec::HeaderChecksum(header, summary, summarySize) != checksum) return LNERR_NOTE_DAMAGED;
  // A note just opened was decoded then; this one is checked as a read of
  // its content would check it, so that what the tap gets is that content.
  if (tap && !DirectoryFits(header, summary, summarySize, &copyItems_)) return LNERR_NOTE_DAMAGED;
  return CopyCheckedNote(source, id, header, checksum, summary, summarySize, newId, noteClass, tap);
}

// Expects a header and summary that were already verified. Both are stored unchanged, UNID and
// creation time included, so the source's checksum still fits and is stored with them.
LNSTATUS Database::CopyCheckedNote(Database& source, NOTEID id, const NoteHeader& header,
                                   std::uint64_t checksum, const void* summary, std::size_t summarySize,
                                   NOTEID* newId, WORD* noteClass, const ContentTap* tap) {
  const NOTEID target = nextNoteId_;
  if (tap) {
    // The tap gets the head first and then the bodies in order. It may have received part of a
    // note when the copy fails, so its result counts only on success.
    FeedNoteHead(tap->sink, header, summary, summarySize);
    if (tap->unid) *tap->unid = header.unid;
  }
  LNSTATUS status = CopyBodies(source, id, target, header.bodyCount, tap ? &tap->sink : nullptr);
  // No cleanup is needed here: CopyBodies and InsertNoteRow each discard the copied bodies when
  // they fail.
  if (status != LNNOERROR) return status;
  // Within one connection our own inserts may move the page the summary
  // points into, so it is copied there; between two it is passed as it lies.
  status = InsertNoteRow(target, header, summary, summarySize, checksum, &source == this);
  if (status != LNNOERROR) return status;
  if (newId) *newId = target;
  if (noteClass) *noteClass = header.noteClass;
  NoteAdded(target, header.noteClass);
  status = ListInAllDocumentsView(target, header.noteClass);
  if (status != LNNOERROR) return status;
  return NoteWritten(header.size);
}

// Verifies and copies each body in one pass; a damaged one undoes the bodies
// already copied, so that a failed copy leaves nothing behind.
LNSTATUS Database::CopyBodies(Database& source, NOTEID from, NOTEID to, std::uint32_t expected,
                              const ContentSink* sink) {
  Statement::Use rows(source.Stmt(kSelectBodies));
  rows.Bind(1, BodyKey(from, 0));
  rows.Bind(2, BodyKey(from, kLastSeq));
  LNSTATUS status = LNNOERROR;
  std::uint32_t copied = 0;
  int rc;
  while (status == LNNOERROR && (rc = rows.Step()) == SQLITE_ROW) {
    BodyRow body;
    body.key = rows.Int(0);
    body.seq = static_cast<std::uint16_t>(body.key & kLastSeq);
    body.checksum = static_cast<std::uint64_t>(rows.Int(1));
    body.size = static_cast<std::size_t>(rows.Int(2));
    // A content read needs the bodies at positions 0, 1, 2... with none missing.
    const bool inPlace = body.seq == copied;
    ++copied;  // counted before it is written: a body that fails half-way is undone too
    // With bodies at 0 and 2, the second arrives while one has been copied, so a content read
    // fails at once. Without a sink the gap itself is not examined and only the total is compared
    // with `expected` below.
    status = sink && !inPlace ? LNERR_NOTE_DAMAGED : CopyBody(source, body, BodyKey(to, body.seq), sink);
  }
  // `rc` is set whenever the status is still good, since the loop can then only have ended through
  // Step.
  if (status == LNNOERROR && rc != SQLITE_DONE) status = ReadFailure(rc);
  if (status == LNNOERROR && copied != expected) status = LNERR_NOTE_DAMAGED;
  if (status != LNNOERROR && copied > 0) DiscardBodies(to);
  return status;
}

// Copies the stored bytes as they are, packed or not, so the old checksum stays valid. A body of
// up to kBodyChunk bytes is read whole and verified before the sink or the target sees it; a
// larger one goes through StreamBody, which can verify only at the end.
LNSTATUS Database::CopyBody(Database& source, const BodyRow& body, std::int64_t targetKey,
                            const ContentSink* sink) {
  LNSTATUS status = source.OpenBodyReader(body.key, body.size);
  if (status != LNNOERROR) return status;
  if (body.size > kBodyChunk) return StreamBody(source, body, targetKey, sink);
  const unsigned char* data = nullptr;
  status = source.ReadBodyChunk(0, body.size, &data);
  if (status != LNNOERROR) return status;
  if (NoteCodec::BodyChecksum(body.seq, data, body.size) != body.checksum) return LNERR_NOTE_DAMAGED;
  // Content of an older store that happens to look like a frame would be unpacked by ReadBody in a
  // store from kFirstPackingVersion on, so it is wrapped in a real frame.
  if (source.formatVersion_ < kFirstPackingVersion && BodyCodec::IsPacked(data, body.size))
    return CopyBodyAsFrame(source, body, targetKey, sink);
  if (sink) (*sink)(data, body.size);
  return InsertBody(targetKey, body.checksum, data, body.size);
}

// Does not undo anything on failure; AddNote and CopyBodies discard the whole note's bodies.
LNSTATUS Database::InsertBody(std::int64_t key, std::uint64_t checksum, const void* data, std::size_t size) {
  Statement::Use insert(Stmt(kInsertBody));
  insert.Bind(1, key);
  insert.Bind(2, static_cast<std::int64_t>(checksum));
  insert.BindBlob(3, data, size);
  const int rc = insert.Step();
  return rc == SQLITE_DONE ? LNNOERROR : WriteFailed(rc);
}

// Holds the whole body and its frame in memory, even when called from StreamBody. ReadBody
// verifies the checksum and, for a store this old, returns the bytes unchanged. Shifting the key
// right by 16 recovers the note ID: 0x50002 gives note 5.
LNSTATUS Database::CopyBodyAsFrame(Database& source, const BodyRow& body, std::int64_t targetKey,
                                   const ContentSink* sink) {
  std::string bytes;
  const LNSTATUS status = source.ReadBody(static_cast<NOTEID>(body.key >> 16), body.seq, &bytes);
  if (status != LNNOERROR) return status;
  if (sink) (*sink)(bytes.data(), bytes.size());  // an older store's body: as stored
  const std::string frame = BodyCodec::Pack(bytes.data(), bytes.size(), true);
  // Storing the plain bytes instead is no way out, since they would be read as a frame.
  if (frame.empty()) return LNERR_IO;
  // The stored bytes differ from the source's, so they need a checksum of their own.
  return InsertBody(targetKey, NoteCodec::BodyChecksum(body.seq, frame.data(), frame.size()), frame.data(),
                    frame.size());
}

// A large body gets its row first, zero-filled at its final length, and its
// bytes then chunk by chunk through an incremental blob writer: neither side
// ever holds the whole body. The checksum is verified once all chunks passed;
// the caller removes the row when it does not match.
LNSTATUS Database::StreamBody(Database& source, const BodyRow& body, std::int64_t targetKey,
                              const ContentSink* sink) {
  // Decided before the row is inserted, because CopyBodyAsFrame inserts its own row under the same
  // key.
  if (source.formatVersion_ < kFirstPackingVersion) {
    const unsigned char* head = nullptr;
    const LNSTATUS status = source.ReadBodyChunk(0, 4, &head);
    if (status != LNNOERROR) return status;
    if (BodyCodec::IsPacked(head, 4)) return CopyBodyAsFrame(source, body, targetKey, sink);
  }
  {
    // The enclosing block ends the use of this statement before the blob writer opens the new row.
    Statement::Use insert(Stmt(kInsertEmptyBody));
    insert.Bind(1, targetKey);
    insert.Bind(2, static_cast<std::int64_t>(body.checksum));
    insert.Bind(3, static_cast<std::int64_t>(body.size));
    if (const int inserted = insert.Step(); inserted != SQLITE_DONE) return WriteFailed(inserted);
  }
  // One writer serves many bodies: it is opened for the first and then moved from row to row.
  const int rc = bodyWriter_ == nullptr
                     ? sqlite3_blob_open(conn_, "main", "item", "data", targetKey, 1, &bodyWriter_)
                     : sqlite3_blob_reopen(bodyWriter_, targetKey);
  // SQLite leaves a handle unusable after a failed reopen, so it is closed rather than kept for
  // the next body.
  if (rc != SQLITE_OK) {
    CloseBodyWriter();
    return LNERR_IO;
  }
  ChecksumStream checksum(body.seq);
  for (std::size_t offset = 0; offset < body.size; offset += kBodyChunk) {
    // A body of 2 * kBodyChunk + 10 bytes passes as two full pieces and one of 10.
    const std::size_t size = std::min(kBodyChunk, body.size - offset);
    const unsigned char* data = nullptr;
    const LNSTATUS status = source.ReadBodyChunk(offset, size, &data);
    // Leaves a partly filled row behind; CopyBodies counted this body already and so removes it
    // too.
    if (status != LNNOERROR) return status;
    checksum.Add(data, size);
    if (sink) (*sink)(data, size);
    if (const int written =
            sqlite3_blob_write(bodyWriter_, data, static_cast<int>(size), static_cast<int>(offset));
        written != SQLITE_OK) {
      CloseBodyWriter();
      return WriteFailed(written);
    }
  }
  return checksum.Value() == body.checksum ? LNNOERROR : LNERR_NOTE_DAMAGED;
}

void Database::DiscardBodies(NOTEID id) {
  CloseBodyWriter();  // it may point at a row that goes now
  if (writeFailure_ != LNNOERROR) return;  // rolled back already, and no write may follow
  Statement::Use remove(Stmt(kDeleteBodies));
  remove.Bind(1, BodyKey(id, 0));
  remove.Bind(2, BodyKey(id, kLastSeq));
  // The result is ignored: the caller already has a failure to report, and deleting no rows is not
  // an error.
  remove.Step();
}

// Changes a stored value without its counterpart, so that the next read finds a mismatch: the
// creation time for a header, the checksum of the first body for a body. The expression (x | 1) -
// (x & 1) flips the lowest bit: 6 gives 7 - 0 = 7, and 7 gives 7 - 1 = 6.
LNSTATUS Database::Damage(NOTEID id, store::Damage damage) {
  NoteData note;
  LNSTATUS status = ReadNote(id, &note);
  // A note that is already damaged may be damaged again; its header was filled in despite the
  // error.
  if (status != LNNOERROR && status != LNERR_NOTE_DAMAGED) return status;
  // Checked before the transaction begins, which already writes the header.
  if (damage == store::Damage::Body && note.header.bodyCount == 0) return LNERR_NOT_FOUND;
  status = EnsureTransaction();
  if (status != LNNOERROR) return status;
  // Flips the lowest bit of a stored value, as a failing disk would.
  const char* sql = damage == store::Damage::Header
                        ? "UPDATE note SET created = (created | 1) - (created & 1) WHERE id = ?1"
                        : "UPDATE item SET checksum = (checksum | 1) - (checksum & 1) WHERE key = "
                          "(SELECT min(key) FROM item WHERE key BETWEEN ?1 * 65536 AND ?1 * 65536 + 65535)";
  Statement update;
  if (update.Prepare(conn_, sql) != SQLITE_OK) return LNERR_IO;
  Statement::Use use(update);
  use.Bind(1, id);
  if (use.Step() != SQLITE_DONE) return LNERR_IO;
  // An update that matches no row still succeeds in SQLite, so the number of changed rows tells
  // whether there was anything to damage.
  return sqlite3_changes(conn_) == 1 ? LNNOERROR : LNERR_NOT_FOUND;
}

}  // namespace store_detail
