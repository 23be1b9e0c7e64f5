/*
 * Copies notes first and records in a map which new ID each old ID received, then rebuilds the
 * entries of views and folders through that map. The order matters: an entry can only be
 * translated once its view and its document have been copied. The first failure ends either pass
 * and is returned, with what was already written left in the target.
 */
#include "store/detail/DatabaseCopy.h"

#include <unordered_map>
#include <vector>

#include "store/LNNote.h"
#include "store/detail/Database.h"

namespace store_detail {
namespace {

using IdMap = std::unordered_map<NOTEID, NOTEID>;

// A failed copy is recorded with ID 0, but the loop then ends and its status keeps CopyEntries
// from using the map.
LNSTATUS CopyNotes(Database& source, Database& target, WORD classMask, IdMap* newIds) {
  std::vector<NOTEID> ids;
  LNSTATUS status = source.ListNotes(classMask, &ids);
  for (std::size_t i = 0; status == LNNOERROR && i < ids.size(); ++i) {
    NOTEID newId = 0;
    WORD noteClass = 0;
    status = target.CopyNoteFrom(source, ids[i], &newId, &noteClass);
    (*newIds)[ids[i]] = newId;
  }
  return status;
}

// Entries follow their notes to their new IDs; null entries stay null and
// entries that name no copied document are dropped.
LNSTATUS CopyEntries(Database& source, Database& target, const IdMap& newIds) {
  const std::vector<ViewRecord>* views = nullptr;
  LNSTATUS status = source.Views(&views);
  for (std::size_t i = 0; status == LNNOERROR && i < views->size(); ++i) {
    ViewRecord targetView;
    // `at` relies on the class mask of the first pass including views, so each listed view has a
    // new ID.
    status = target.FindView(newIds.at((*views)[i].noteId), &targetView);
    std::vector<NOTEID> entries;
    if (status == LNNOERROR) status = source.ReadEntries((*views)[i].noteId, &entries);
    for (std::size_t e = 0; status == LNNOERROR && e < entries.size(); ++e) {
      const auto copied = newIds.find(entries[e]);
      if (entries[e] == 0) {
        status = target.AppendEntry(targetView, 0);
      } else if (copied != newIds.end()) {
        status = target.AppendEntry(targetView, copied->second);
      }
    }
  }
  return status;
}

}  // namespace

LNSTATUS CopyDatabaseContent(Database& source, Database& target, bool designOnly) {
  const WORD designClasses = NOTE_CLASS_FORM | NOTE_CLASS_VIEW;
  IdMap newIds;
  LNSTATUS status =
      CopyNotes(source, target, designOnly ? designClasses : designClasses | NOTE_CLASS_DOCUMENT, &newIds);
  if (status == LNNOERROR && !designOnly) status = CopyEntries(source, target, newIds);
  return status;
}

}  // namespace store_detail
