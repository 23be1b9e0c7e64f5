/*
 * Keeps an interrupted run's outputs in a list and steps through it as the resumed run begins its
 * own. Load fills the list; NextOutput moves to the next entry, and OutputOpened then tells which
 * copies in that output have no record. Find answers per source document from the recorded pairs
 * first and the unrecorded copies second. The queries about the current output rest on what Find
 * has handed out since NextOutput.
 */
#include "engine/RunResume.h"

#include <algorithm>

#include "engine/ManifestContents.h"

namespace {

// The output's (source, copy) pairs, sorted by source; a document recorded
// twice keeps its last copy, as the records were read.
std::vector<std::pair<NOTEID, NOTEID>> SavedIn(const ManifestOutput& output) {
  std::vector<std::pair<NOTEID, NOTEID>> saved;
  saved.reserve(output.documents.size());
  for (const ManifestDocument& document : output.documents)
    saved.emplace_back(document.noteId, document.outputNoteId);
  // The stable sort keeps reading order among equal sources, and unique run backwards keeps the
  // last of them, packed at the end. From (5,20), (7,21), (5,30) the result is (5,30), (7,21);
  // CopyOf's binary search needs this order.
  std::stable_sort(saved.begin(), saved.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  const auto last = std::unique(saved.rbegin(), saved.rend(),
                                [](const auto& a, const auto& b) { return a.first == b.first; });
  saved.erase(saved.begin(), last.base());
  return saved;
}

}  // namespace

std::optional<NOTEID> RunResume::Output::CopyOf(NOTEID sourceId) const {
  const auto found = std::lower_bound(saved.begin(), saved.end(), sourceId,
                                      [](const auto& entry, NOTEID id) { return entry.first < id; });
  if (found == saved.end() || found->first != sourceId) return std::nullopt;
  return found->second;
}

void RunResume::Load(const QString& manifestPath, const ManifestContents& contents) {
  *this = RunResume();
  manifestPath_ = manifestPath;
  if (contents.RangesNamed()) {
    LoadByRange(contents);
    return;
  }
  for (const ManifestOutput& output : contents.outputs) {
    // A stopped run removes the output it had begun when nothing was saved
    // in it yet: the resumed run makes that one anew.
    if (output.removed) continue;
    // A name that could not be made gave way to the next one (another run
    // took it meanwhile): what lies under it is not this run's.
    if (output.notMade) continue;
    Output earlier{output.path, SavedIn(output), output.holdsOversized, output.MayBeUnmade(), std::nullopt};
    // A later output shows that the run was done with the one before: of three, the first two take
    // no more, and the last only if it holds an oversized document.
    if (!outputs_.empty()) outputs_.back().takesNoMore = true;
    outputs_.push_back(std::move(earlier));
  }
}

void RunResume::LoadByRange(const ManifestContents& contents) {
  for (const ManifestOutput& output : contents.outputs) {
    // Left empty by a stop and removed: the resumed run makes it anew.
    if (output.removed || !output.range || *output.range < 0) continue;
    const auto range = static_cast<std::size_t>(*output.range);
    // Ranges without a record keep an empty slot, so index and range stay in step: with records
    // for ranges 0 and 2, slot 1 has no path and NextOutput gives nullopt for it.
    if (range >= outputs_.size()) outputs_.resize(range + 1);
    Output& slot = outputs_[range];
    slot = Output{output.path, SavedIn(output), false, output.MayBeUnmade(), std::nullopt};
    if (output.notMade) slot.notMadeReason = output.notMadeReason;
  }
}

const RunResume::Output* RunResume::Current() const {
  return taken_ == 0 || taken_ > outputs_.size() ? nullptr : &outputs_[taken_ - 1];
}

const RunResume::Output* RunResume::Upcoming() const {
  return taken_ < outputs_.size() ? &outputs_[taken_] : nullptr;
}

// Must be called once for each output, also for those the resumed run makes itself, since taken_
// is the position in the list. The two sets describe the current output only and are emptied
// before moving on.
std::optional<QString> RunResume::NextOutput() {
  unrecorded_.clear();
  reached_.clear();
  ++taken_;
  const Output* output = Current();
  if (output && output->GoesOnInto()) return output->path;
  return std::nullopt;
}

std::optional<QString> RunResume::UpcomingOutput() const {
  const Output* output = Upcoming();
  if (output && output->GoesOnInto()) return output->path;
  return std::nullopt;
}

// To be asked before NextOutput, which would step onto such an entry and return the same nullopt
// as for an output still to be made.
std::optional<RunResume::NotMade> RunResume::PassOutputNotMade() {
  const Output* output = Upcoming();
  if (!output || !output->notMadeReason) return std::nullopt;
  NotMade notMade{output->path, *output->notMadeReason};
  NextOutput();
  return notMade;
}

bool RunResume::CurrentMayBeUnmade() const {
  const Output* output = Current();
  return output && output->mayBeUnmade;
}

void RunResume::OutputOpened(const std::vector<NOTEID>& held) {
  const Output* output = Current();
  if (!output) return;
  NoteIdSet recorded;
  for (const auto& [source, copy] : output->saved) recorded.insert(copy);
  std::vector<NOTEID> unrecorded;
  for (const NOTEID id : held) {
    if (!recorded.contains(id)) unrecorded.push_back(id);
  }
  // Find hands these out from the front, lowest ID first. With copies 10 and 14 recorded and 10,
  // 14, 18 and 22 held, 18 and 22 remain.
  std::sort(unrecorded.begin(), unrecorded.end());
  unrecorded_.assign(unrecorded.begin(), unrecorded.end());
}

std::uint64_t RunResume::RecordedInCurrent() const {
  const Output* output = Current();
  return output ? output->saved.size() : 0;
}

RunResume::Earlier RunResume::Find(NOTEID sourceId, const std::function<bool(NOTEID copy)>& isCopyOf) {
  const Output* output = Current();
  if (!output) return {};
  if (const std::optional<NOTEID> copy = output->CopyOf(sourceId)) {
    reached_.insert(sourceId);
    return {Earlier::Kind::Recorded, *copy};
  }
  // Only the lowest unrecorded copy is tested; if it does not match, it stays in front for the
  // next document.
  if (unrecorded_.empty() || !isCopyOf(unrecorded_.front())) return {};
  const NOTEID copy = unrecorded_.front();
  unrecorded_.pop_front();
  return {Earlier::Kind::Unrecorded, copy};
}

bool RunResume::CurrentHoldsUnreached() const {
  const Output* output = Current();
  // The sizes can be compared because saved holds each source once and reached_ takes only IDs
  // found in it.
  return output && (reached_.size() < output->saved.size() || !unrecorded_.empty());
}

bool RunResume::CurrentTakesNoMore() const {
  const Output* output = Current();
  return output && output->takesNoMore;
}

bool RunResume::SavedInLaterOutput(NOTEID sourceId) const {
  for (std::size_t later = taken_; later < outputs_.size(); ++later) {
    if (outputs_[later].CopyOf(sourceId)) return true;
  }
  return false;
}
