/*
 * Turns the counts of a split run into a status line, and finds beforehand how many entries the
 * taken folders hold. Begin zeroes the counters and so must come before the first count of a walk.
 * StatusText loads the atomics one by one, so its figures may be a moment apart.
 */
#include "engine/RunProgress.h"

#include <vector>

#include "app/TessaroApp.h"
#include "engine/FolderTree.h"
#include "store/LNViewFolder.h"

void RunProgress::Begin(std::uint64_t total) {
  handled_ = 0;
  bytes_ = 0;
  ended_ = false;
  total_ = total;
  startTicks_ = Clock::now().time_since_epoch().count();
}

QString RunProgress::StatusText(Clock::time_point now) const {
  const std::uint64_t total = total_.load();
  // Capped, so that total - handled below cannot wrap around if more entries are handled than were
  // counted.
  const std::uint64_t handled = std::min(handled_.load(), total);
  // The documents' own bytes: the files add their folders and indexes.
  QString text = QStringLiteral("%1 of %2 folder entries, %3 MB of documents copied")
                     .arg(handled)
                     .arg(total)
                     .arg(static_cast<double>(bytes_.load()) / (1024.0 * 1024.0), 0, 'f', 1);
  const auto elapsed = now - Clock::time_point(Clock::duration(startTicks_.load()));
  const double seconds = std::chrono::duration<double>(elapsed).count();
  // Less than a second or a handful of documents gives no pace worth telling.
  if (ended_.load() || handled < 10 || seconds < 1.0 || handled >= total) return text;
  // With 100 of 300 entries handled in 20 s, 20 * 200 / 100 leaves 40 s, shown as 0:40. Hours are
  // not split off: 3700 s reads 61:40.
  const auto left = static_cast<std::int64_t>(seconds * static_cast<double>(total - handled) /
                                              static_cast<double>(handled));
  return text + QStringLiteral(", about %1:%2 left").arg(left / 60).arg(left % 60, 2, 10, QLatin1Char('0'));
}

std::uint64_t CountTakenEntries(const FolderTree& tree) {
  const TreeItem root = tree.GetRootItem();
  if (root == FolderTree::kNoItem) return 0;
  std::uint64_t total = 0;
  std::vector<TreeItem> pending;
  if (const TreeItem first = tree.GetChildItem(root); first != FolderTree::kNoItem) pending.push_back(first);
  while (!pending.empty()) {
    const TreeItem item = pending.back();
    pending.pop_back();
    // Sibling and child are pushed before the taken check, since an unticked item can have taken
    // ones below it. The child goes on last and is popped first.
    if (const TreeItem next = tree.GetNextSiblingItem(item); next != FolderTree::kNoItem) pending.push_back(next);
    if (const TreeItem child = tree.GetChildItem(item); child != FolderTree::kNoItem) pending.push_back(child);
    if (!tree.IsTaken(item)) continue;
    try {
      LNViewFolder folder;
      TessaroApp().m_sourceDb.GetViewFolder(tree.GetItemData(item), &folder);
      folder.Open(0);
      total += folder.GetEntryCount();
      folder.Close();
    } catch (const LNStatusError&) {
      // A folder that cannot be read adds nothing; the walk reports it.
    }
  }
  return total;
}
