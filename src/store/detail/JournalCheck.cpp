#include "store/detail/JournalCheck.h"

#include <algorithm>
#include <array>
#include <fstream>

namespace store_detail {
namespace {

constexpr std::array<unsigned char, 8> kJournalMagic = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
constexpr std::size_t kJournalHeaderBytes = 28;
constexpr std::size_t kFileHeaderBytes = 100;
constexpr std::uint32_t kRecordsUnknown = 0xFFFFFFFF;  // not synced: count by the file's size

std::uint32_t BigEndian32(const std::string& bytes, std::size_t at) {
  const auto byte = [&](std::size_t i) { return std::uint32_t{static_cast<unsigned char>(bytes[at + i])}; };
  return (byte(0) << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3);
}

// The header's page size field: two bytes, where 1 stands for 65536.
std::uint32_t HeaderPageSize(const std::string& header) {
  const std::uint32_t value =
      (std::uint32_t{static_cast<unsigned char>(header[16])} << 8) | static_cast<unsigned char>(header[17]);
  return value == 1 ? 65536 : value;
}

bool ReadAt(std::ifstream& in, std::uint64_t offset, std::size_t size, std::string* bytes) {
  bytes->assign(size, '\0');
  in.seekg(static_cast<std::streamoff>(offset));
  return static_cast<bool>(in.read(bytes->data(), static_cast<std::streamsize>(size)));
}

}  // namespace

LNSTATUS ReadJournalFacts(const std::string& journalPath, JournalFacts* facts) {
  std::ifstream in(journalPath, std::ios::binary | std::ios::ate);
  if (!in) return LNERR_IO;
  const std::uint64_t size = static_cast<std::uint64_t>(in.tellg());
  std::string header;
  if (!ReadAt(in, 0, std::min<std::uint64_t>(size, kJournalHeaderBytes), &header)) return LNERR_IO;
  // A journal that was never begun (empty or zeroed) holds nothing to roll back.
  if (std::all_of(header.begin(), header.end(), [](char c) { return c == 0; })) {
    facts->empty = true;
    return LNNOERROR;
  }
  if (header.size() < kJournalHeaderBytes ||
      !std::equal(kJournalMagic.begin(), kJournalMagic.end(), header.begin(),
                  [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); })) {
    return LNERR_JOURNAL_MISMATCH;
  }
  const std::uint32_t declared = BigEndian32(header, 8);
  const std::uint32_t sectorSize = BigEndian32(header, 20);
  facts->pageSize = BigEndian32(header, 24);
  if (facts->pageSize < 512 || sectorSize < kJournalHeaderBytes) return LNERR_JOURNAL_MISMATCH;
  const std::uint64_t recordBytes = facts->pageSize + 8ull;  // page number, image, checksum
  const std::uint64_t inFile = size > sectorSize ? (size - sectorSize) / recordBytes : 0;
  facts->records = static_cast<std::uint32_t>(
      declared == kRecordsUnknown ? inFile : std::min<std::uint64_t>(declared, inFile));
  facts->empty = facts->records == 0;
  if (facts->empty) return LNNOERROR;
  std::string first;
  if (!ReadAt(in, sectorSize, 4 + kFileHeaderBytes, &first)) return LNERR_IO;
  facts->firstPage = BigEndian32(first, 0);
  facts->firstImageHeader = first.substr(4);
  return LNNOERROR;
}

LNSTATUS JudgeJournal(const JournalFacts& facts, const std::string& fileHeader) {
  const std::string& image = facts.firstImageHeader;
  if (facts.firstPage != 1 || image.size() != kFileHeaderBytes) return LNERR_JOURNAL_MISMATCH;
  const bool sameStore =
      image.compare(0, 16, fileHeader, 0, 16) == 0 && BigEndian32(image, 68) == BigEndian32(fileHeader, 68) &&
      HeaderPageSize(image) == HeaderPageSize(fileHeader) && HeaderPageSize(fileHeader) == facts.pageSize;
  const std::uint32_t before = BigEndian32(image, 24);
  const std::uint32_t now = BigEndian32(fileHeader, 24);
  return sameStore && (now == before || now == before + 1) ? LNNOERROR : LNERR_JOURNAL_MISMATCH;
}

LNSTATUS ReadFileHeader(const std::string& path, std::string* header) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return LNERR_IO;
  return ReadAt(in, 0, kFileHeaderBytes, header) ? LNNOERROR : LNERR_IO;
}

}  // namespace store_detail
