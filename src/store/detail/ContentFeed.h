#pragma once
// The head of a note's content as store::ReadNoteContent and a hashing copy
// both feed it, so that the two give the same bytes in the same order.

#include <cstddef>
#include <functional>
#include <string>

#include "store/detail/NoteData.h"

namespace store_detail {

using ContentSink = std::function<void(const void* data, std::size_t size)>;

// What a copy hands on of the note it copies: its content to `sink`, its UNID
// to `*unid` (when not null).
struct ContentTap {
  const ContentSink& sink;
  std::string* unid = nullptr;
};

// The note class (2 bytes little-endian), the UNID (32 ASCII hex digits), the
// created time in ticks (8 bytes), the size (4 bytes) and the item directory
// as stored. The bodies follow, each whole, in position order.
void FeedNoteHead(const ContentSink& sink, const NoteHeader& header, const void* directory,
                  std::size_t directorySize);

}  // namespace store_detail
