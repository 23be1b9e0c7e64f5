/*
 * Keeps IDs that are multiples of 4 as bits in pages and the others in an ordered set. A null page
 * means that no ID in its range was inserted. The shared count rises only when an insert adds
 * something.
 */
#include "store/NoteIdSet.h"

bool NoteIdSet::contains(NOTEID id) const {
  if (id % 4 != 0) return unaligned_.count(id) != 0;
  // ID 131,080 gives slot 32,770, which is page 1, bit 2, in that page's word 0.
  const std::uint32_t slot = id / 4;
  const std::size_t page = slot >> kPageBits;
  if (page >= pages_.size() || !pages_[page]) return false;
  const std::uint32_t bit = slot & ((1u << kPageBits) - 1);
  return (pages_[page][bit / 64] >> (bit % 64)) & 1u;
}

bool NoteIdSet::insert(NOTEID id) {
  if (id % 4 != 0) {
    const bool added = unaligned_.insert(id).second;
    size_ += added ? 1 : 0;
    return added;
  }
  const std::uint32_t slot = id / 4;
  const std::size_t page = slot >> kPageBits;
  if (page >= pages_.size()) pages_.resize(page + 1);
  if (!pages_[page]) pages_[page] = std::make_unique<std::uint64_t[]>(kPageWords);  // zero-filled
  const std::uint32_t bit = slot & ((1u << kPageBits) - 1);
  std::uint64_t& word = pages_[page][bit / 64];
  const std::uint64_t mask = std::uint64_t{1} << (bit % 64);
  if ((word & mask) != 0) return false;
  word |= mask;
  ++size_;
  return true;
}

void NoteIdSet::clear() {
  pages_.clear();
  pages_.shrink_to_fit();
  unaligned_.clear();
  size_ = 0;
}
