/*
 * Moves each copy from pending to saved or lost. Copied queues it under the current folder number,
 * Settle takes the committed front of the queue into both saved counts, and LosePending puts
 * whatever is left on the lost list. The observer hears of both outcomes.
 */
#include "engine/CommitLedger.h"

#include <algorithm>

#include "store/LNDatabase.h"

void CommitLedger::BeginRun(Observer* observer) {
  *this = CommitLedger();
  observer_ = observer;
}

void CommitLedger::BeginDatabase(std::uint64_t alreadySaved) {
  // Copies still pending are dropped uncounted here, so Settle or LosePending has to come first.
  pending_.clear();
  savedInDatabase_ = alreadySaved;
}

std::uint64_t CommitLedger::BeginFolder() { return ++folder_; }

void CommitLedger::Copied(NOTEID sourceId, NOTEID newId) { pending_.push_back({sourceId, newId, folder_}); }

void CommitLedger::Settle(const LNDatabase& db) {
  // Note IDs grow with every note written, so the committed copies are the
  // front of the pending list.
  const auto firstPending = std::partition_point(
      pending_.begin(), pending_.end(), [&db](const Copy& copy) { return db.IsNoteCommitted(copy.newId); });
  const auto committed = static_cast<std::uint64_t>(firstPending - pending_.begin());
  if (committed == 0) return;
  savedInDatabase_ += committed;
  savedInRun_ += committed;
  // The span points into pending_, so the observer is told before the erase and must not keep it.
  if (observer_) observer_->Saved(std::span<const Copy>(pending_.data(), committed));
  pending_.erase(pending_.begin(), firstPending);
}

std::vector<CommitLedger::Copy> CommitLedger::LosePending() {
  std::vector<Copy> lost;
  lost.swap(pending_);
  lost_.insert(lost_.end(), lost.begin(), lost.end());
  if (observer_ && !lost.empty()) observer_->Lost(lost);
  return lost;
}

std::uint64_t CommitLedger::LostFrom(std::uint64_t folder) const {
  return static_cast<std::uint64_t>(std::count_if(
      lost_.begin(), lost_.end(), [folder](const Copy& copy) { return copy.folder == folder; }));
}
