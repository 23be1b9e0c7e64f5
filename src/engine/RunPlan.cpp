/*
 * Simulates a split run by walking the taken folders and booking documents, bytes and duplicates
 * per output. Both Plan functions hand a PlanWalk the RunPlan it fills; an output has to be begun
 * before a folder is walked, since entries are booked on the last one. The set of handled note IDs
 * decides what is a duplicate, and the Plan functions choose when it is emptied. The folders
 * reached through views and the space needed come last, because they are worked out from the
 * walk's results.
 */
#include "engine/RunPlan.h"

#include <QFileInfo>
#include <map>
#include <set>

#include "app/AppPaths.h"
#include "app/TessaroApp.h"
#include "engine/FolderTransfer.h"
#include "engine/FolderTree.h"
#include "engine/FreeSpace.h"
#include "engine/OutputDatabase.h"
#include "engine/SelectionRules.h"
#include "engine/SplitPage.h"
#include "store/LNDocument.h"
#include "store/LNNote.h"
#include "store/LNViewFolder.h"

namespace {

const QString kStamp = QStringLiteral("<stamp>");

// Walks the taken folders as the run does, deciding per entry what the run
// would do with it.
class PlanWalk {
 public:
  PlanWalk(const FolderTree& tree, RunPlan& plan) : tree_(tree), plan_(plan) {}

  // folder_ is set only while a folder is being walked, so an output begun in the middle of one
  // lists that folder too. The handled IDs stay: a caller that wants the same documents considered
  // again must call ForgetHandled.
  void BeginOutput(const QString& name) {
    plan_.outputs.push_back(PlannedOutput{name, {}, 0, 0, 0, {}});
    currentSize_ = 0;
    if (!folder_.isEmpty()) plan_.outputs.back().folders << folder_;
  }
  void ForgetHandled() { handled_.clear(); }

  // Every taken item below the root, depth-first, each folder before its subfolders.
  void Walk(const std::function<void(TreeItem)>& visit) {
    const TreeItem root = tree_.GetRootItem();
    const TreeItem first = root == FolderTree::kNoItem ? FolderTree::kNoItem : tree_.GetChildItem(root);
    if (first == FolderTree::kNoItem) return;
    WalkFolders(tree_, first, [&visit](TreeItem item) {
      visit(item);
      return true;
    });
  }

  // The entries of source folder `noteId`, as TransferFolder takes them.
  // `beforeEntry` runs before each entry, as the size split's roll-over does.
  void Folder(NOTEID noteId, const SelectionRule& rule, const std::function<void()>& beforeEntry = {}) {
    folder_ = DestinationFolderName(noteId);
    if (!plan_.outputs.empty() && !plan_.outputs.back().folders.contains(folder_))
      plan_.outputs.back().folders << folder_;
    try {
      LNViewFolder source;
      TessaroApp().m_sourceDb.GetViewFolder(noteId, &source);
      if (source.Open(LNVFOPEN_READ_DOCUMENTS) != LNNOERROR) source.Open(0);
      const bool isView = !source.IsFolder();
      const std::uint32_t count = source.GetEntryCount();
      for (std::uint32_t i = 0; i < count; ++i) {
        // Has to run before Entry takes its reference to the last output, because the callback may
        // add an output and so move the vector's elements.
        if (beforeEntry) beforeEntry();
        // An entry that throws is counted and the loop goes on; an error outside this inner try
        // ends the whole folder.
        try {
          Entry(source[i], rule, isView);
        } catch (const LNStatusError&) {
          ++plan_.notOpened;
        }
      }
      source.Close();
    } catch (const LNStatusError&) {
      // A folder that cannot be read adds nothing, as in the run.
    }
    // Reached after a failure as well; if the name stayed, an output begun before the next folder
    // would list this one.
    folder_.clear();
  }

  std::uint64_t CurrentSize() const { return currentSize_; }
  const std::set<NOTEID>& ThroughViews() const { return throughViews_; }

 private:
  void Entry(const LNVFEntry& entry, const SelectionRule& rule, bool isView) {
    if (entry.IsNull() || plan_.outputs.empty()) return;
    PlannedOutput& output = plan_.outputs.back();
    if (handled_.count(entry.GetNoteID()) != 0) {
      ++output.duplicates;
      return;
    }
    LNDocument doc;
    entry.GetDocument(&doc);
    doc.Open(0);
    if (!doc.IsOpen()) {
      ++plan_.notOpened;
      return;
    }
    if (doc.GetNoteClass() != NOTE_CLASS_DOCUMENT) {
      ++plan_.notDocuments;
      doc.Close();
      return;
    }
    const NOTEID noteId = doc.GetNoteID();
    // Inserted before the rule is asked, so a document the rule turns down counts as handled too:
    // a mail outside the range that lies in two folders gives 0 documents and 1 duplicate.
    if (!handled_.insert(noteId).second) {
      ++output.duplicates;
      doc.Close();
      return;
    }
    if (rule(doc)) {
      const std::uint32_t size = doc.GetSize();
      ++output.documents;
      output.documentIds.push_back(noteId);
      output.bytes += size;
      currentSize_ += size;
      // Only a document's first meeting gets this far, so one met earlier in a plain folder is not
      // noted here unless the handled IDs were forgotten in between.
      if (isView) throughViews_.insert(noteId);
    }
    doc.Close();
  }

  const FolderTree& tree_;
  RunPlan& plan_;
  std::set<NOTEID> handled_;       // what the run keeps in m_copiedNoteIds
  std::set<NOTEID> throughViews_;  // documents that a ticked view brings in
  std::uint64_t currentSize_ = 0;  // bytes planned into the current output
  QString folder_;                 // the destination folder being filled, while a folder is walked
};

// The unticked folders (not views) that hold documents a ticked view brings in.
void FindFoldersReachedThroughViews(const FolderTree& tree, const std::set<NOTEID>& throughViews,
                                    RunPlan& plan) {
  if (throughViews.empty()) return;
  std::set<NOTEID> seen;
  for (TreeItem item = 1; item <= tree.GetCount(); ++item) {
    const NOTEID folderId = tree.GetItemData(item);
    if (tree.IsTaken(item) || !seen.insert(folderId).second) continue;
    try {
      LNViewFolder folder;
      TessaroApp().m_sourceDb.GetViewFolder(folderId, &folder);
      if (folder.Open(LNVFOPEN_READ_DOCUMENTS) != LNNOERROR) folder.Open(0);
      if (!folder.IsFolder()) continue;
      std::uint64_t reached = 0;
      for (std::uint32_t i = 0; i < folder.GetEntryCount(); ++i) {
        if (throughViews.count(folder[i].GetNoteID()) != 0) ++reached;
      }
      folder.Close();
      if (reached != 0) plan.reachedThroughViews.push_back({DestinationFolderName(folderId), reached});
    } catch (const LNStatusError&) {
      // Unreadable: the run reads nothing of it either.
    }
  }
}

void AddFreeSpace(const QString& outputDir, RunPlan& plan) {
  const auto templateSize = static_cast<std::uint64_t>(QFileInfo(AppPaths::TemplatePath()).size());
  // Needs the finished outputs. With 10 MB of documents in 3 outputs and a template of 1 MB, this
  // gives 10 + 1 * 3 = 13 MB.
  plan.needed = plan.Bytes() + templateSize * plan.outputs.size();
  plan.available = FreeSpace::Available(outputDir);
}

}  // namespace

std::uint64_t RunPlan::Documents() const {
  std::uint64_t total = 0;
  for (const PlannedOutput& output : outputs) total += output.documents;
  return total;
}

std::uint64_t RunPlan::Bytes() const {
  std::uint64_t total = 0;
  for (const PlannedOutput& output : outputs) total += output.bytes;
  return total;
}

std::uint64_t RunPlan::Duplicates() const {
  std::uint64_t total = 0;
  for (const PlannedOutput& output : outputs) total += output.duplicates;
  return total;
}

RunPlan PlanOutputPageRun(const OutputSplitPage& page) {
  const CTessaroApp& app = TessaroApp();
  const FolderTree& tree = *page.m_folderTree;
  RunPlan plan;
  PlanWalk walk(tree, plan);
  const bool perRange = app.m_savePageFrom == 132 && app.m_singleOutput == 0;
  const bool perFolder = app.m_savePageFrom == 130 && app.m_singleOutput == 0;
  if (perRange) {
    for (std::size_t i = 0; i < app.m_dateRanges.size(); ++i) {
      const int index = static_cast<int>(i);
      walk.BeginOutput(QStringLiteral("SplitDaterange") + QString::number(i) + kStamp +
                       QStringLiteral(".nsf"));
      const SelectionRule rule = [&app, index](const LNDocument& doc) {
        return SelectByRange(doc, app.m_dateRanges, index);
      };
      walk.Walk([&](TreeItem item) { walk.Folder(tree.GetItemData(item), rule); });
      // Documents that this range turned down count as handled too; without this they would be
      // duplicates in the next range instead of being tested against it.
      walk.ForgetHandled();
    }
  } else if (perFolder) {
    std::set<NOTEID> foldersWithDatabase;
    walk.Walk([&](TreeItem item) {
      const NOTEID noteId = tree.GetItemData(item);
      if (foldersWithDatabase.count(noteId) != 0) return;
      // A folder missing from m_folderNames begins no output: its documents go into the database
      // begun last, or are not counted while there is none. A new database forgets the handled
      // IDs, so a mail filed in two named folders is planned into both.
      if (app.m_folderNames.count(noteId) != 0) {
        walk.BeginOutput(QStringLiteral("Database_") + FileNameSafe(DestinationFolderName(noteId)) + kStamp +
                         QStringLiteral(".nsf"));
        walk.ForgetHandled();
        foldersWithDatabase.insert(noteId);
      }
      walk.Folder(noteId, SelectAll);
    });
  } else {
    const QString prefix = app.m_savePageFrom == 133   ? QStringLiteral("SplitEmailIdBased")
                           : app.m_savePageFrom == 130 ? QStringLiteral("SelectedfolderBased")
                                                       : QStringLiteral("SplitDateBased");
    // One output takes the whole walk and the handled IDs are kept, so a document in three taken
    // folders gives at most 1 document, and 2 duplicates.
    walk.BeginOutput(prefix + kStamp + QStringLiteral(".nsf"));
    const SelectionRule rule = OutputPageSpaceRule();
    walk.Walk([&](TreeItem item) { walk.Folder(tree.GetItemData(item), rule); });
  }
  FindFoldersReachedThroughViews(tree, walk.ThroughViews(), plan);
  AddFreeSpace(page.m_outputDir, plan);
  return plan;
}

RunPlan PlanSizeRun(const SizeSplitPage& page) {
  const FolderTree& tree = *page.m_folderTree;
  RunPlan plan;
  plan.partsEstimated = true;
  PlanWalk walk(tree, plan);
  std::int32_t number = page.m_databaseNumber;
  const auto begin = [&] {
    walk.BeginOutput(QStringLiteral("splitsizebased") + QString::number(number++) + kStamp +
                     QStringLiteral(".nsf"));
  };
  begin();
  walk.Walk([&](TreeItem item) {
    walk.Folder(tree.GetItemData(item), SelectAll, [&] {
      // Asked before each entry, so a part ends after the document that reaches the size: with a
      // split size of 100 and documents of 60, 50 and 30, the first part holds 110 and the third
      // document begins the next. The split size must be above 0, or every entry would begin a
      // part. The handled IDs are kept across parts, so no document is planned into two.
      if (walk.CurrentSize() >= page.m_splitSize) begin();
    });
  });
  FindFoldersReachedThroughViews(tree, walk.ThroughViews(), plan);
  AddFreeSpace(page.m_outputDir, plan);
  return plan;
}
