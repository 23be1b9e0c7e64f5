#pragma once
// The manifest of a split run: a JSON Lines file beside the outputs that
// names the source, the options and, per selected document, the output and
// folder it was saved in or why it was not. Document records are written as
// the output commits them and the file is flushed then, so that the manifest
// of a killed run says what its outputs hold. docs/manifest.md describes it.

#include <QFile>
#include <QJsonObject>
#include <QString>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>

#include "engine/CommitLedger.h"
#include "engine/DigestWorker.h"
#include "engine/DocumentRecords.h"
#include "store/LNStatus.h"

class RunManifest : public CommitLedger::Observer {
 public:
  static constexpr int kFormat = 1;

  // What the caller knows of the run's options beyond the option line (the
  // tool's command line); kept for every following run.
  void SetOptions(const QJsonObject& options) { options_ = options; }
  // Makes a new manifest "Manifest_<stamp>.jsonl" in `outputDir` (never over
  // an existing file) and writes the run record. False when it cannot be
  // made; the run goes on without one and Path() is empty.
  // `selection` (RunSelection) tells a later run whether it may go on with this one.
  bool Begin(const QString& outputDir, const QString& stamp, const QString& sourcePath,
             const QString& optionLine, const QJsonObject& selection);
  // Goes on writing the manifest of an interrupted run at `path`: a resume
  // record, then the records of this run. False when it cannot be written.
  bool Continue(const QString& path, const QString& stamp, const QString& sourcePath);
  // The manifest of the last run begun, also after its end.
  QString Path() const { return path_; }

  // Names the output at `path` before it is made or opened again, so that
  // no output of a killed run lies beside the manifest unnamed. `range`: the
  // date range it is for (one database per range), so that a resumed run
  // finds each range's output also when one range's could not be made.
  void OutputBegun(const QString& path, std::optional<int> range = std::nullopt);
  // The output named last could not be made; whatever lies under its name
  // is not this run's.
  void OutputNotMade(const QString& path, const QString& reason);
  // NSFDbCopyNote of `noteId` from `source` into `output`, the content hash
  // of the note made from the bytes the copy reads (on the digest thread).
  STATUS CopyNote(DBHANDLE source, NOTEID noteId, DBHANDLE output, NOTEID* newNoteId, WORD* noteClass);
  // Source note `sourceId` of the open source `source` was copied into the
  // current output as `newId` (by CopyNote, or by an earlier run) and filed
  // in `folder` (empty: in none). Its record waits for the commit.
  void Copied(DBHANDLE source, NOTEID sourceId, NOTEID newId, const QString& folder);
  // A document met in `folder` that was not copied there, and why.
  void PassedOver(NOTEID sourceId, const QString& reason, const QString& folder);
  // Source note `sourceId` is larger than a part of a split by size: it is
  // given the current output alone, and the output takes no second document.
  void Oversized(NOTEID sourceId);
  // The current output at `path` is committed for the last time: its file
  // holds what it will hold once closed, and its hash is begun.
  void OutputCommitted(const QString& path);
  // The current output is closed: its saved documents and, unless it was
  // removed, the SHA-256 of the file. That hash is made on the digest thread
  // while the run goes on, so the record may follow records of the next
  // output; it is written at a later commit or close, or before the end.
  void OutputClosed(const QString& path, std::uint64_t documents, bool removed);
  // The closing record, after every closed record; the manifest is closed.
  void End(bool stopped, const QString& writeFailure);
  // Whether the run ended stopped, as End was told (also without a manifest
  // file); nullopt until then. What happens after the end changes nothing.
  std::optional<bool> EndedStopped() const { return endedStopped_; }

  void Saved(std::span<const CommitLedger::Copy> copies) override;
  void Lost(std::span<const CommitLedger::Copy> copies) override;

 private:
  struct PendingCopy {
    NOTEID sourceId = 0;
    QString unid;
    std::optional<DigestWorker::Ticket> digest;  // the hash being made; else in sha256
    QString sha256;
    QString folder;
  };
  // The copy CopyNote made last, until Copied records it.
  struct MadeCopy {
    NOTEID sourceId = 0;
    NOTEID newId = 0;
    QString unid;
    DigestWorker::Ticket digest = 0;
  };
  // An output closed whose record waits for its file hash (in the order
  // closed, so a removed one waits for those closed before it).
  struct Closing {
    QString path;
    std::uint64_t documents = 0;
    std::optional<DigestWorker::Ticket> digest;  // nullopt: removed
  };

  // A manifest file was opened: nothing pending, a fresh digest thread.
  void Opened();
  QString TakeDigest(const PendingCopy& pending);
  // Drops the copies waiting for a commit, and their hashes.
  void ForgetPending();
  // Writes the closed records whose hashes are made, in the order closed;
  // with `wait`, all of them.
  void WriteClosings(bool wait);
  void Write(const QJsonObject& record);

  QFile file_;
  QString path_;
  QJsonObject options_;
  QString output_;                                   // the output being written
  std::optional<int> outputRange_;                   // its date range, for one database per range
  std::unordered_map<NOTEID, PendingCopy> pending_;  // by note ID in the output
  std::optional<MadeCopy> made_;
  std::deque<Closing> closing_;
  std::optional<Closing> committed_;  // OutputCommitted's, until OutputClosed
  std::unique_ptr<DigestWorker> digests_;  // while the manifest is open
  std::optional<bool> endedStopped_;
  DocumentRecords records_;
};
