#pragma once
// The stored form of a note: its item directory (the `summary` column), the
// checksums of its header and bodies, and its size. docs/store-format.md
// describes the bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "store/LNStatus.h"
#include "store/StoreWriter.h"
#include "store/detail/NoteData.h"

namespace store_detail {

class NoteCodec {
 public:
  // Size counted for the header of every note.
  static constexpr std::uint32_t kHeaderSize = 64;
  // Size counted for each item besides its name and value.
  static constexpr std::uint32_t kItemOverhead = 8;

  // Turns authored items into directory entries, numbering the bodies in
  // order. LNERR_INVALID_ARGUMENT for an empty or repeated name or a value
  // beyond the format's limits.
  static LNSTATUS FromAuthoring(const std::vector<store::Item>& items, std::vector<StoredItem>* stored);

  static std::string EncodeDirectory(const std::vector<StoredItem>& items);
  // False when the bytes do not form a directory.
  static bool DecodeDirectory(const void* data, std::size_t size, std::vector<StoredItem>* items);

  static std::uint64_t HeaderChecksum(const NoteHeader& header, const void* summary, std::size_t summarySize);
  static std::uint64_t BodyChecksum(std::uint16_t seq, const void* data, std::size_t size);

  static std::uint32_t ItemSize(const StoredItem& item);
  static std::uint32_t NoteSize(const std::vector<StoredItem>& items);

  // A summary item's values as text: numbers in their shortest exact form,
  // times as "YYYY-MM-DD HH:MM:SS".
  static std::vector<std::string> SummaryTexts(const StoredItem& item);
};

}  // namespace store_detail
