// libFuzzer target: the design of a view or folder, read from an item
// directory fed as bytes, and the title of a damaged design note.

#include <cstddef>
#include <cstdint>

#include "store/detail/DesignNote.h"
#include "store/detail/NoteCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)store_detail::ReadableTitle(data, size);
  store_detail::NoteData note;
  if (!store_detail::NoteCodec::DecodeDirectory(data, size, &note.items)) return 0;
  store::ViewDesign design;
  if (store_detail::ReadViewDesign(note, &design)) (void)design.name.size();
  return 0;
}
