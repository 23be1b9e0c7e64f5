/*
 * Moves losses from saved to notSaved, counting only those the ledger has added since the last
 * correction.
 */
#include "engine/ShownFolders.h"

#include "engine/CommitLedger.h"

std::vector<ShownFolders::Shown> ShownFolders::Correct(const CommitLedger& ledger) {
  std::vector<Shown> corrected;
  for (Shown& shown : shown_) {
    const std::uint64_t lost = ledger.LostFrom(shown.ledgerFolder);
    if (lost <= shown.lostCounted) continue;
    // With 10 saved, ledger totals of 2 and later 5 take off 2, then 3.
    const std::uint64_t newlyLost = lost - shown.lostCounted;
    shown.counts.saved -= newlyLost;
    shown.counts.notSaved += newlyLost;
    shown.lostCounted = lost;
    corrected.push_back(shown);
  }
  return corrected;
}
