#pragma once
// The per-folder counts a run has shown, so that a failed write, which loses
// copies of folders already shown, can show their committed counts after all.

#include <cstdint>
#include <vector>

#include "store/LNStatus.h"

class CommitLedger;

class ShownFolders {
 public:
  struct Counts {
    std::uint64_t found = 0;
    std::uint64_t saved = 0;
    std::uint64_t duplicates = 0;
    std::uint64_t notSaved = 0;
  };
  struct Shown {
    std::uint64_t ledgerFolder = 0;  // CommitLedger::BeginFolder's number
    NOTEID folderNoteId = 0;         // the source folder
    Counts counts;
    std::uint64_t lostCounted = 0;  // the folder's losses its counts already hold
  };

  void Clear() { shown_.clear(); }
  void Add(const Shown& shown) { shown_.push_back(shown); }
  // The shown folders whose copies were lost since they were shown, with the
  // counts made the committed ones (and kept so, for a later correction).
  std::vector<Shown> Correct(const CommitLedger& ledger);

 private:
  std::vector<Shown> shown_;
};
