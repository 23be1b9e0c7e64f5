#pragma once
// Which copies an output database holds for good. A copy counts as saved only
// once the transaction that wrote it is committed; until then it is pending,
// and a failed write, commit or close of the output loses it.

#include <cstdint>
#include <span>
#include <vector>

#include "store/LNStatus.h"

class LNDatabase;

class CommitLedger {
 public:
  struct Copy {
    NOTEID sourceId = 0;
    NOTEID newId = 0;
    std::uint64_t folder = 0;  // the folder transfer that made it
  };

  // Told of the copies as they are saved for good or lost.
  class Observer {
   public:
    virtual ~Observer() = default;
    virtual void Saved(std::span<const Copy> copies) = 0;
    virtual void Lost(std::span<const Copy> copies) = 0;
  };

  // A run begins: nothing saved, pending or lost; `observer` (may be null)
  // is told of this run's copies.
  void BeginRun(Observer* observer = nullptr);
  // A new output database begins; its saved count starts at `alreadySaved`
  // (what an earlier, interrupted run saved in it).
  void BeginDatabase(std::uint64_t alreadySaved = 0);
  // A folder transfer begins; returns its number for LostFrom.
  std::uint64_t BeginFolder();
  void Copied(NOTEID sourceId, NOTEID newId);
  // Moves the pending copies that `db` has committed to the saved ones.
  void Settle(const LNDatabase& db);
  // The output failed: every pending copy is lost. Returns those copies.
  std::vector<Copy> LosePending();

  std::uint64_t LostFrom(std::uint64_t folder) const;
  std::uint64_t SavedInDatabase() const { return savedInDatabase_; }
  // Copies into the current database, saved or still pending.
  std::uint64_t CopiedInDatabase() const { return savedInDatabase_ + pending_.size(); }
  std::uint64_t SavedInRun() const { return savedInRun_; }
  std::uint64_t LostInRun() const { return lost_.size(); }

 private:
  std::vector<Copy> pending_;  // in the order written, so by growing new note ID
  std::vector<Copy> lost_;
  std::uint64_t folder_ = 0;
  std::uint64_t savedInDatabase_ = 0;
  std::uint64_t savedInRun_ = 0;
  Observer* observer_ = nullptr;
};
