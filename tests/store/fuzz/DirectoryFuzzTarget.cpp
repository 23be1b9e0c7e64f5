// libFuzzer target: a note's item directory (the `summary` column) and its
// summary values, fed as bytes. Any input must decode or be refused without a
// crash; a directory that decodes encodes back to the same bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "store/detail/NoteCodec.h"

using store_detail::NoteCodec;
using store_detail::StoredItem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<StoredItem> items;
  if (!NoteCodec::DecodeDirectory(data, size, &items)) return 0;
  for (const StoredItem& item : items) {
    for (const std::string& text : NoteCodec::SummaryTexts(item)) (void)text.size();
    (void)NoteCodec::ItemSize(item);
  }
  (void)NoteCodec::NoteSize(items);
  store_detail::NoteHeader header;
  header.size = NoteCodec::NoteSize(items);
  (void)NoteCodec::HeaderChecksum(header, data, size);
  const std::string again = NoteCodec::EncodeDirectory(items);
  if (again.size() != size || again.compare(0, size, reinterpret_cast<const char*>(data), size) != 0) std::abort();
  return 0;
}
