#pragma once
// What a split would do, found without writing anything: the outputs it would
// make, the documents and bytes of each, the duplicates it would pass over,
// the unticked folders whose documents still come in through a ticked view,
// and the room it needs. The walk follows the run's own rules entry by entry,
// reading each document's header only: a body or attachment that is damaged
// shows in the run, not here.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "store/LNStatus.h"

class OutputSplitPage;
class SizeSplitPage;

struct PlannedOutput {
  QString name;         // the file name, with "<stamp>" where the run's time stamp goes
  QStringList folders;  // destination folders, in the order they are filled
  std::uint64_t documents = 0;
  std::uint64_t bytes = 0;          // the documents' sizes
  std::uint64_t duplicates = 0;     // entries passed over as already handled in this output
  std::vector<NOTEID> documentIds;  // the source documents to be copied, in walk order
};

struct FolderReachedThroughView {
  QString folder;               // an unticked folder
  std::uint64_t documents = 0;  // of its documents that a ticked view brings in
};

struct RunPlan {
  std::vector<PlannedOutput> outputs;
  std::uint64_t notOpened = 0;     // entries whose document cannot be opened (the run warns)
  std::uint64_t notDocuments = 0;  // entries that name a design note (the run warns)
  std::vector<FolderReachedThroughView> reachedThroughViews;
  std::uint64_t needed = 0;  // bytes: the documents and a template per output
  std::uint64_t available = 0;
  // The size split measures each part's file as it is written, so the plan
  // can only estimate where one part ends and the next begins (by the
  // documents' sizes); which documents go out, and how many, is exact.
  bool partsEstimated = false;

  std::uint64_t Documents() const;
  std::uint64_t Bytes() const;
  std::uint64_t Duplicates() const;
  // Documents whose bodies were not read: a damaged one is found by the run only.
  std::uint64_t Unchecked() const { return Documents(); }
};

// The plan of the run that RunChosenSplit would make of `page`.
RunPlan PlanOutputPageRun(const OutputSplitPage& page);
// The plan of RunSizeSplit on `page` (its split size set).
RunPlan PlanSizeRun(const SizeSplitPage& page);
