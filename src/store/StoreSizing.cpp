#include "store/StoreSizing.h"

#include <vector>

#include "store/LNDatabase.h"
#include "store/detail/Database.h"

namespace store {
namespace {

// A row's own header and key, generously.
constexpr std::uint64_t kRowOverhead = 64;
// New pages that a note's rows, index entry and view and folder entries can
// take in the worst case: a leaf split in each of the note, body, index and
// entry trees, and an interior split above two of them.
constexpr std::uint64_t kTreeGrowthPages = 6;

std::uint64_t PagesFor(std::uint64_t bytes, std::uint64_t usable) { return (bytes + usable - 1) / usable; }

}  // namespace

std::uint64_t StoredBytes(const LNDatabase& db) { return db.Impl() ? db.Impl()->StoredBytes() : 0; }

std::uint64_t CopyGrowthBound(const LNDatabase& source, NOTEID id, const LNDatabase& target) {
  if (!source.Impl() || !target.Impl()) return 0;
  std::uint64_t summary = 0;
  std::vector<std::uint64_t> bodies;
  if (source.Impl()->StoredNoteBytes(id, &summary, &bodies) != LNNOERROR) return 0;
  const std::uint64_t page = target.Impl()->PageSize();
  if (page == 0) return 0;
  const std::uint64_t usable = page - kRowOverhead;  // overflow pages keep 4 bytes, leaves a header
  std::uint64_t pages = kTreeGrowthPages + PagesFor(summary + kRowOverhead, usable);
  // A body's row starts in a leaf page and runs on in overflow pages of its own.
  for (const std::uint64_t body : bodies) pages += 1 + PagesFor(body + kRowOverhead, usable);
  return pages * page;
}

std::uint64_t NewFolderGrowthBound(const LNDatabase& target) {
  // Its design note's row and the trees it joins.
  return target.Impl() ? (kTreeGrowthPages + 2) * std::uint64_t{target.Impl()->PageSize()} : 0;
}

}  // namespace store
