/*
 * Feeds a note's head to the sink in five consecutive calls, so the sink must append or hash
 * incrementally.
 */
#include "store/detail/ContentFeed.h"

#include <cstdint>

namespace store_detail {
namespace {

template <class Number>
void FeedLittleEndian(const ContentSink& sink, Number value) {
  unsigned char bytes[sizeof(Number)];
  // Shifting makes the order independent of the host: a two-byte 0x0102 goes out as 02 01.
  auto bits = static_cast<std::uint64_t>(value);
  for (unsigned char& byte : bytes) {
    byte = static_cast<unsigned char>(bits & 0xFF);
    bits >>= 8;
  }
  sink(bytes, sizeof bytes);
}

}  // namespace

void FeedNoteHead(const ContentSink& sink, const NoteHeader& header, const void* directory,
                  std::size_t directorySize) {
  // The field's declared type sets how many bytes go out.
  FeedLittleEndian(sink, header.noteClass);
  sink(header.unid.data(), header.unid.size());
  FeedLittleEndian(sink, header.created);
  FeedLittleEndian(sink, header.size);
  sink(directory, directorySize);
}

}  // namespace store_detail
