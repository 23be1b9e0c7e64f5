#pragma once
// What the manifest of an interrupted run says its outputs hold, for the run
// that goes on from it. The resumed run walks the source as the first one
// did (the same options on the same, unchanged source give the same order):
// it opens the first run's outputs again in the order they were made instead
// of making new ones, and passes over every document the manifest records as
// saved there. Copies that an output committed after the manifest's last
// record (a kill between the commit and its record) are the output's highest
// note IDs, so they are the next copies of the walk: they are taken as made.
// A split by size asks besides where the interrupted run ended each part,
// since a reopened part's file no longer says where it once stood. One
// database per range finds each range's output by the range the manifest
// names with it, since a range whose database could not be made has none.

#include <QString>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "store/LNStatus.h"
#include "store/NoteIdSet.h"

struct ManifestContents;

class RunResume {
 public:
  struct Earlier {
    enum class Kind { None, Recorded, Unrecorded };
    Kind kind = Kind::None;
    NOTEID outputNoteId = 0;  // the copy in the current output
  };

  void Load(const QString& manifestPath, const ManifestContents& contents);
  bool Active() const { return !manifestPath_.isEmpty(); }
  const QString& ManifestPath() const { return manifestPath_; }

  // The path of the first run's next output while there is one; nullopt
  // once the resumed run makes outputs of its own.
  std::optional<QString> NextOutput();
  // The path of the output that NextOutput will give, without taking it.
  std::optional<QString> UpcomingOutput() const;
  // The next range's database, which the interrupted run could not make
  // (its name was taken): passed over, with the path and the reason
  // recorded then, so the range stays skipped as it was. nullopt, and
  // nothing passed over, otherwise.
  struct NotMade {
    QString path;
    QString reason;
  };
  std::optional<NotMade> PassOutputNotMade();
  // The current output may never have been made, or been left half made:
  // the first run named it and recorded nothing in it (killed meanwhile).
  // What lies under its name, holding no document, is made anew.
  bool CurrentMayBeUnmade() const;
  // The documents that the reopened output holds (its ($All) entries).
  void OutputOpened(const std::vector<NOTEID>& held);
  // Documents the manifest records in the current output.
  std::uint64_t RecordedInCurrent() const;
  // What the first run did with source document `sourceId` in the current
  // output. The next unrecorded copy is handed out, once, when `isCopyOf`
  // finds it a copy of the document: a document whose copy failed (damaged)
  // took no place among them.
  Earlier Find(NOTEID sourceId, const std::function<bool(NOTEID copy)>& isCopyOf);

  // The current output is one of the interrupted run's and holds copies
  // that the walk has not reached yet: the interrupted run put the documents
  // up to them here, so no part may end before them.
  bool CurrentHoldsUnreached() const;
  // The interrupted run put nothing more into the current output than it
  // holds: it went on to a later one, or met a document larger than a part there.
  bool CurrentTakesNoMore() const;
  // The interrupted run saved document `sourceId` in an output after the
  // current one.
  bool SavedInLaterOutput(NOTEID sourceId) const;

 private:
  struct Output {
    QString path;  // empty: a range the resumed run makes its database for
    // (source note ID, output note ID), sorted by source note ID: eight bytes
    // a document of a large run, where a hash map took six times that.
    std::vector<std::pair<NOTEID, NOTEID>> saved;
    bool takesNoMore = false;
    bool mayBeUnmade = false;
    std::optional<QString> notMadeReason;  // the interrupted run could not make it

    // The interrupted run made it: the resumed run opens it again.
    bool GoesOnInto() const { return !path.isEmpty() && !notMadeReason; }
    // Its copy of source document `sourceId`, if the manifest records one.
    std::optional<NOTEID> CopyOf(NOTEID sourceId) const;
  };
  const Output* Current() const;
  const Output* Upcoming() const;
  // One output per range, at the range's index.
  void LoadByRange(const ManifestContents& contents);

  QString manifestPath_;
  std::vector<Output> outputs_;
  std::size_t taken_ = 0;               // outputs begun by the resumed run
  std::deque<NOTEID> unrecorded_;       // of the current output, ascending
  NoteIdSet reached_;                   // recorded documents of the current output met so far
};
