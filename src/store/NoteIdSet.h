#pragma once
// A set of note IDs as a bitmap: one bit per possible note ID, in pages of
// 4 KiB made when a note ID in their range first arrives. A store hands out
// note IDs as multiples of 4 counting up from 4, so a mailbox of N documents
// takes about N / 32 bytes however it is walked (about 53 KB for 418,000
// documents), where a tree of nodes took about 48 bytes a document.
//
// Note IDs that are not multiples of 4 (a foreign or damaged file) are held
// exactly as well, in a small ordered set of their own.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "store/LNStatus.h"

class NoteIdSet {
 public:
  bool contains(NOTEID id) const;
  // True when `id` was not in the set before.
  bool insert(NOTEID id);
  void clear();
  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }

 private:
  static constexpr unsigned kPageBits = 15;  // 32,768 note IDs a page
  static constexpr std::size_t kPageWords = (std::size_t{1} << kPageBits) / 64;

  std::vector<std::unique_ptr<std::uint64_t[]>> pages_;
  std::set<NOTEID> unaligned_;
  std::size_t size_ = 0;
};
