/*
 * Records a run as one JSON object per line, each document following the commit of its output.
 * CopyNote leaves its result in made_, Copied moves it to pending_, and the ledger's Saved or Lost
 * turns it into a record. Outputs run alongside: OutputBegun sets the current one, OutputCommitted
 * starts its file hash, and OutputClosed queues a closing record until that hash is ready. Hashes
 * are made by the DigestWorker and fetched by ticket, so it has to outlive the tickets still to be
 * taken; End therefore drops it last.
 */
#include "engine/RunManifest.h"

#include <QDir>
#include <QJsonDocument>
#include <algorithm>

#include "engine/ContentDigest.h"
#include "engine/SourceIdentity.h"
#include "store/CoreApi.h"
#include "store/NoteContent.h"

namespace {

// Widened to a signed 64-bit value, which QJsonValue takes directly and which keeps a large
// unsigned ID positive.
QJsonValue Id(NOTEID id) { return static_cast<qint64>(id); }

// Where the file's last whole line ends (0: none is whole); -1 when it
// cannot be read. Only its tail is read, backwards in pieces: the manifest
// of a large run is hundreds of megabytes.
qint64 EndOfLastWholeLine(QFile& file) {
  constexpr qint64 kPiece = 64 * 1024;
  for (qint64 end = file.size(); end > 0;) {
    const qint64 begin = std::max<qint64>(0, end - kPiece);
    if (!file.seek(begin)) return -1;
    const QByteArray piece = file.read(end - begin);
    // A short read counts as unreadable: a newline might be in the part not seen.
    if (piece.size() != end - begin) return -1;
    // With the last newline at offset 89 of a 100-byte file this gives 90, and Continue cuts the
    // 10 bytes after it. Compact JSON escapes line breaks inside strings, so a raw newline can be
    // trusted to end a record.
    if (const qsizetype newline = piece.lastIndexOf('\n'); newline >= 0) return begin + newline + 1;
    end = begin;
  }
  return 0;
}

}  // namespace

bool RunManifest::Begin(const QString& outputDir, const QString& stamp, const QString& sourcePath,
                        const QString& optionLine, const QJsonObject& selection) {
  if (file_.isOpen()) file_.close();
  endedStopped_.reset();
  // Dropped before the file is tried. If none can be opened, the null worker makes CopyNote do a
  // plain copy and the output hashing do nothing.
  digests_.reset();
  pending_.clear();
  output_.clear();
  const QString base = QDir(outputDir).filePath(QStringLiteral("Manifest_") + stamp);
  // NewOnly refuses a name that exists, so the names tried are the plain one, then "_2" up to
  // "_99". When all are refused, Begin gives up and returns false.
  for (int number = 1; number < 100; ++number) {
    file_.setFileName(number == 1 ? base + QStringLiteral(".jsonl")
                                  : base + QStringLiteral("_%1.jsonl").arg(number));
    if (file_.open(QIODevice::WriteOnly | QIODevice::NewOnly)) break;
  }
  path_.clear();
  if (!file_.isOpen()) return false;
  path_ = file_.fileName();
  Opened();
  // Works on a copy, since options_ serves later runs too and must not keep this run's option
  // line.
  QJsonObject options = options_;
  options.insert(QStringLiteral("optionLine"), optionLine);
  Write({{QStringLiteral("record"), QStringLiteral("run")},
         {QStringLiteral("format"), kFormat},
         {QStringLiteral("stamp"), stamp},
         {QStringLiteral("source"), SourceIdentity(sourcePath)},
         {QStringLiteral("options"), options},
         {QStringLiteral("selection"), selection}});
  // Flushed now so that the run record is in the file before any output is named.
  file_.flush();
  return true;
}

bool RunManifest::Continue(const QString& path, const QString& stamp, const QString& sourcePath) {
  if (file_.isOpen()) file_.close();
  endedStopped_.reset();
  digests_.reset();
  pending_.clear();
  output_.clear();
  path_.clear();
  file_.setFileName(path);
  if (!file_.open(QIODevice::ReadWrite)) return false;
  // A kill can cut the last record short: that copy is found again by its
  // content, so the broken line goes and the resumed run appends after the
  // last whole one.
  const qint64 wholeEnd = EndOfLastWholeLine(file_);
  if (wholeEnd < 0) return false;
  if (wholeEnd != file_.size() && !file_.resize(wholeEnd)) return false;
  // Looking for the last line moved the read position, and ReadWrite does not append by itself.
  // Without this seek the new record could overwrite old ones.
  if (!file_.seek(wholeEnd)) return false;
  path_ = file_.fileName();
  Opened();
  Write({{QStringLiteral("record"), QStringLiteral("resume")},
         {QStringLiteral("stamp"), stamp},
         {QStringLiteral("source"), SourceIdentity(sourcePath)}});
  file_.flush();
  return true;
}

// Tickets belong to the worker that gave them, so whatever may still hold one is cleared before
// the new worker is made.
void RunManifest::Opened() {
  pending_.clear();
  made_.reset();
  closing_.clear();
  committed_.reset();
  digests_ = std::make_unique<DigestWorker>();
}

void RunManifest::OutputBegun(const QString& path, std::optional<int> range) {
  output_ = path;
  outputRange_ = range;
  // pending_ is keyed by the note ID in the output, which is unique within one database. An entry
  // left from the last output could be mistaken for a copy in this one.
  ForgetPending();
  QJsonObject record{{QStringLiteral("record"), QStringLiteral("output")}, {QStringLiteral("path"), path}};
  if (range) record.insert(QStringLiteral("range"), *range);
  Write(record);
  file_.flush();
}

void RunManifest::OutputNotMade(const QString& path, const QString& reason) {
  QJsonObject record{{QStringLiteral("record"), QStringLiteral("notMade")},
                     {QStringLiteral("path"), path},
                     {QStringLiteral("reason"), reason}};
  // The range belongs to the current output, so it is added if the path matches, and before the
  // block below resets it.
  if (output_ == path && outputRange_) record.insert(QStringLiteral("range"), *outputRange_);
  if (output_ == path) {
    output_.clear();
    outputRange_.reset();
  }
  Write(record);
  file_.flush();
}

// Feeds the bytes to the digest worker while the store copies them, which saves a second read of
// the note. made_ is emptied first, so after a failed copy it does not offer an older one.
STATUS RunManifest::CopyNote(DBHANDLE source, NOTEID noteId, DBHANDLE output, NOTEID* newNoteId,
                             WORD* noteClass) {
  made_.reset();
  if (!digests_) return NSFDbCopyNote(source, noteId, output, newNoteId, noteClass);
  DigestWorker& digests = *digests_;
  const DigestWorker::Ticket ticket = digests.BeginContent();
  std::string unid;
  NOTEID newId = 0;
  const LNSTATUS status = store::CopyNoteWithContent(
      source, noteId, output, &newId, noteClass,
      [&digests](const void* data, std::size_t size) { digests.AddContent(data, size); }, &unid);
  // Called on failure as well, so the content begun above is closed either way and the worker is
  // told whether it counts.
  digests.EndContent(status == LNNOERROR);
  if (status != LNNOERROR) return static_cast<STATUS>(status);
  // The copy fills a local ID because made_ needs it even when the caller passes null. The
  // caller's variable is left alone on failure.
  if (newNoteId) *newNoteId = newId;
  made_ = MadeCopy{noteId, newId, QString::fromStdString(unid), ticket};
  return 0;
}

void RunManifest::Copied(DBHANDLE source, NOTEID sourceId, NOTEID newId, const QString& folder) {
  if (!file_.isOpen()) return;
  PendingCopy pending{sourceId, QString(), std::nullopt, QString(), folder};
  // Both IDs must agree, since made_ holds just the latest copy and may be of another document.
  if (made_ && made_->sourceId == sourceId && made_->newId == newId) {
    pending.unid = made_->unid;
    pending.digest = made_->digest;
  } else {
    // A copy an earlier run made: read again.
    LNSTATUS status = LNNOERROR;
    const std::optional<NoteDigest> digest = NoteContentSha256(source, sourceId, &status);
    // If the note cannot be read, its UNID and hash stay empty and the document is still recorded.
    if (digest) {
      pending.unid = digest->unid;
      pending.sha256 = digest->sha256;
    }
  }
  // Used up here, so that one ticket cannot end up in two pending entries.
  made_.reset();
  pending_[newId] = std::move(pending);
}

QString RunManifest::TakeDigest(const PendingCopy& pending) {
  // Without a ticket the hash was already computed in Copied. With one, a hash the worker could
  // not supply becomes an empty string.
  if (!pending.digest) return pending.sha256;
  return digests_->Take(*pending.digest).value_or(QString());
}

void RunManifest::ForgetPending() {
  // The results are fetched just to be thrown away, so that the worker does not keep them.
  for (const auto& [newId, pending] : pending_) TakeDigest(pending);
  pending_.clear();
  made_.reset();
}

void RunManifest::PassedOver(NOTEID sourceId, const QString& reason, const QString& folder) {
  if (!file_.isOpen()) return;
  // Written at once, as there is no copy whose commit it would have to wait for. It is not flushed
  // here and goes out with the next record that is.
  Write(records_.Passed(output_, sourceId, folder, reason));
}

void RunManifest::Oversized(NOTEID sourceId) {
  Write({{QStringLiteral("record"), QStringLiteral("oversized")},
         {QStringLiteral("noteId"), Id(sourceId)},
         {QStringLiteral("output"), output_}});
  file_.flush();
}

void RunManifest::Saved(std::span<const CommitLedger::Copy> copies) {
  for (const CommitLedger::Copy& copy : copies) {
    const auto found = pending_.find(copy.newId);
    // A copy without a pending entry is skipped, since there is nothing to describe it with.
    if (found == pending_.end()) continue;
    const PendingCopy& pending = found->second;
    Write(records_.Document(output_, pending.sourceId, pending.unid, TakeDigest(pending), copy.newId,
                            pending.folder));
    // Erased after the write, because pending refers into this entry.
    pending_.erase(found);
  }
  // A commit is also a chance to write closing records whose hashes have become ready, without
  // waiting for the others.
  WriteClosings(false);
  file_.flush();
}

void RunManifest::Lost(std::span<const CommitLedger::Copy> copies) {
  for (const CommitLedger::Copy& copy : copies) {
    const auto found = pending_.find(copy.newId);
    // Unlike in Saved, a copy without an entry is still recorded, with an empty folder: its source
    // ID comes from the ledger.
    const QString folder = found == pending_.end() ? QString() : found->second.folder;
    PassedOver(copy.sourceId, QStringLiteral("write failed"), folder);
    if (found == pending_.end()) continue;
    TakeDigest(found->second);
    pending_.erase(found);
  }
  file_.flush();
}

void RunManifest::OutputCommitted(const QString& path) {
  if (!digests_) return;
  // The count of 0 is a placeholder. OutputClosed takes just the ticket from here and brings the
  // real number of documents.
  committed_ = Closing{path, 0, digests_->HashFile(path)};
}

void RunManifest::OutputClosed(const QString& path, std::uint64_t documents, bool removed) {
  if (!digests_) return;
  ForgetPending();
  std::optional<DigestWorker::Ticket> digest;
  // A hash begun at the last commit is reused if it is for this path; otherwise a file that was
  // kept is hashed below.
  if (committed_ && committed_->path == path) digest = committed_->digest;
  committed_.reset();
  if (removed && digest) digests_->Take(*digest);  // of a file that is gone now
  if (removed) {
    digest.reset();
  } else if (!digest) {
    digest = digests_->HashFile(path);
  }
  closing_.push_back({path, documents, digest});
  WriteClosings(false);
  file_.flush();
}

void RunManifest::WriteClosings(bool wait) {
  while (!closing_.empty()) {
    const Closing& closing = closing_.front();
    // Returns instead of moving on to the next, which keeps the records in closing order. If A is
    // still being hashed and B was removed after it, B waits although it needs no hash.
    if (closing.digest && !wait && !digests_->Ready(*closing.digest)) return;
    QJsonObject record{{QStringLiteral("record"), QStringLiteral("closed")},
                       {QStringLiteral("path"), closing.path},
                       {QStringLiteral("documents"), static_cast<qint64>(closing.documents)}};
    if (closing.digest) {
      record.insert(QStringLiteral("sha256"), digests_->Take(*closing.digest).value_or(QString()));
    } else {
      // OutputClosed leaves the ticket out for removed outputs alone, so its absence is enough to
      // tell.
      record.insert(QStringLiteral("removed"), true);
    }
    Write(record);
    closing_.pop_front();
  }
}

void RunManifest::End(bool stopped, const QString& writeFailure) {
  // Set before the check for an open file, so that EndedStopped also answers for a run without a
  // manifest.
  endedStopped_ = stopped;
  if (!file_.isOpen()) return;
  ForgetPending();
  // Waits for the outstanding hashes, so the end record is the last line and the worker can be
  // dropped afterwards.
  WriteClosings(true);
  QJsonObject record{{QStringLiteral("record"), QStringLiteral("end")}, {QStringLiteral("stopped"), stopped}};
  if (!writeFailure.isEmpty()) record.insert(QStringLiteral("writeFailure"), writeFailure);
  Write(record);
  file_.close();
  digests_.reset();
}

void RunManifest::Write(const QJsonObject& record) {
  if (!file_.isOpen()) return;
  // Compact output has no line breaks of its own, which keeps one record to one line;
  // EndOfLastWholeLine depends on that.
  file_.write(QJsonDocument(record).toJson(QJsonDocument::Compact));
  file_.write("\n", 1);
}
