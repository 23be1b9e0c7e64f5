/*
 * Decides in two steps whether a rollback journal may be applied to a store file. ParseJournal
 * checks the journal on its own and fills JournalFacts; JudgeJournal then compares those facts
 * with the file's first page. The second step makes sense only after the first returned Applies,
 * and the journal's bytes must stay in memory until it is done, because the facts hold a view into
 * them.
 */
#include "store/detail/JournalCheck.h"

#include <algorithm>
#include <array>
#include <string>

#include "store/detail/StoreFile.h"
#include "store/detail/StoreIdentity.h"

namespace store_detail {
namespace {

constexpr std::array<unsigned char, 8> kJournalMagic = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
constexpr std::size_t kJournalHeaderBytes = 28;
constexpr std::size_t kFileHeaderBytes = 100;
constexpr std::uint32_t kRecordsUnknown = 0xFFFFFFFF;  // not synced: count by the file's size
constexpr std::uint32_t kLargestSector = 65536;

// Does no bounds check, so callers must know that four bytes exist at the offset. Going through
// unsigned char keeps bytes of 0x80 and above from being sign-extended. Bytes 00 00 10 00 give
// 4096.
std::uint32_t BigEndian32(std::string_view bytes, std::size_t at) {
  const auto byte = [&](std::size_t i) { return std::uint32_t{static_cast<unsigned char>(bytes[at + i])}; };
  return (byte(0) << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3);
}

// The header's page size field: two bytes, where 1 stands for 65536.
std::uint32_t HeaderPageSize(std::string_view header) {
  const std::uint32_t value =
      (std::uint32_t{static_cast<unsigned char>(header[16])} << 8) | static_cast<unsigned char>(header[17]);
  return value == 1 ? 65536 : value;
}

// A power of two shares no bit with the number below it: 4096 & 4095 is 0, while 1000 & 999 is
// not.
bool IsPageSize(std::uint32_t size) { return size >= 512 && size <= 65536 && (size & (size - 1)) == 0; }

// Compares only as many bytes as there are, so a journal ending inside the magic still matches and
// ParseJournal can call it CutShort instead of NotAJournal.
bool StartsWithMagic(std::string_view bytes) {
  const std::size_t n = std::min(bytes.size(), kJournalMagic.size());
  return std::equal(kJournalMagic.begin(), kJournalMagic.begin() + static_cast<std::ptrdiff_t>(n),
                    bytes.begin(),
                    [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); });
}

// SQLite's checksum of a page image: its seed plus every 200th byte, counted
// back from the end of the page.
std::uint32_t ImageChecksum(std::uint32_t nonce, std::string_view image) {
  std::uint32_t sum = nonce;
  // The index is unsigned, so stepping below zero wraps to a huge value and the second condition
  // ends the loop. For 1024 bytes it visits 824, 624, 424, 224 and 24. The start does not wrap
  // because IsPageSize has ruled out pages under 512 bytes.
  for (std::size_t i = image.size() - 200; i > 0 && i < image.size(); i -= 200)
    sum += static_cast<unsigned char>(image[i]);
  return sum;
}

}  // namespace

JournalVerdict ParseJournal(std::string_view journal, JournalFacts* facts) {
  if (journal.empty()) return JournalVerdict::HoldsNothing;
  const std::string_view header = journal.substr(0, kJournalHeaderBytes);
  // Tested before the magic, since a zeroed header would otherwise be reported as NotAJournal.
  if (std::all_of(header.begin(), header.end(), [](char c) { return c == 0; })) return JournalVerdict::Zeroed;
  if (!StartsWithMagic(header)) return JournalVerdict::NotAJournal;
  if (header.size() < kJournalHeaderBytes) return JournalVerdict::CutShort;
  const std::uint32_t declared = BigEndian32(header, 8);
  const std::uint32_t sectorSize = BigEndian32(header, 20);
  facts->nonce = BigEndian32(header, 12);
  facts->pageSize = BigEndian32(header, 24);
  // Both sizes come from the file and drive all offsets below, so they are checked before use. The
  // first record starts at sectorSize, which therefore cannot lie inside the 28-byte header.
  if (!IsPageSize(facts->pageSize) || sectorSize < kJournalHeaderBytes || sectorSize > kLargestSector)
    return JournalVerdict::NotAJournal;
  // The 64-bit constant makes the offsets computed from this 64-bit as well, so i * recordBytes
  // does not wrap at 32 bits.
  const std::uint64_t recordBytes = facts->pageSize + 8ull;  // page number, image, checksum
  // Integer division leaves out an unfinished last record. With a 512-byte sector and 4096-byte
  // pages, a journal of 8720 bytes holds (8720 - 512) / 4104 = 2 records.
  const std::uint64_t inFile = journal.size() > sectorSize ? (journal.size() - sectorSize) / recordBytes : 0;
  // Only too few records is an error here; bytes beyond the declared count are not examined.
  if (declared != kRecordsUnknown && declared > inFile) return JournalVerdict::CutShort;
  facts->records = static_cast<std::uint32_t>(declared == kRecordsUnknown ? inFile : declared);
  if (facts->records == 0) {
    // A writer killed while journaling its first page leaves that record
    // unfinished: its page number alone, or the number and the image without
    // the checksum (three writes). No page of the file is written before its
    // record is whole, so such a journal holds nothing, as one with its header
    // alone does. Any other length is a journal cut short by something else.
    const std::size_t partial = journal.size() > sectorSize ? journal.size() - sectorSize : 0;
    // With 4096-byte pages the accepted lengths are 4 and 4100. The length test must come before
    // the page number is read, as it proves that those four bytes exist.
    const bool killedMidRecord = declared == kRecordsUnknown &&
                                 (partial == 4 || partial == 4 + facts->pageSize) &&
                                 BigEndian32(journal, sectorSize) == 1;
    return partial == 0 || declared == 0 || killedMidRecord ? JournalVerdict::HoldsNothing
                                                            : JournalVerdict::CutShort;
  }
  // Every image is verified before any verdict on page 1, so a damaged record anywhere is reported
  // ahead of NoHeaderPage.
  for (std::uint32_t i = 0; i < facts->records; ++i) {
    const std::string_view record = journal.substr(sectorSize + i * recordBytes, recordBytes);
    const std::string_view image = record.substr(4, facts->pageSize);
    if (BigEndian32(record, 0) == 0 ||
        ImageChecksum(facts->nonce, image) != BigEndian32(record, 4 + facts->pageSize))
      return JournalVerdict::DamagedImage;
    if (i == 0) facts->firstImage = image;
  }
  return BigEndian32(journal, sectorSize) == 1 ? JournalVerdict::Applies : JournalVerdict::NoHeaderPage;
}

JournalVerdict JudgeJournal(const JournalFacts& facts, std::string_view filePage1) {
  const std::string_view image = facts.firstImage;
  // The length test comes first because HeaderPageSize reads bytes 16 and 17 unchecked. An empty
  // or very short file therefore ends here, as PageSizeDiffers.
  if (filePage1.size() < kFileHeaderBytes || HeaderPageSize(filePage1) != facts.pageSize)
    return JournalVerdict::PageSizeDiffers;
  // The size comparison guards the reads after it, and also turns away facts whose firstImage was
  // never set. The first 16 bytes are SQLite's header string; offset 68 holds the application id.
  if (image.size() != facts.pageSize || image.compare(0, 16, filePage1.substr(0, 16)) != 0 ||
      BigEndian32(image, 68) != kApplicationId)
    return JournalVerdict::OtherStore;
  const auto journalOf = FindIdentity(image);
  const auto file = FindIdentity(filePage1);
  if (!journalOf && !file) return JournalVerdict::NoIdentity;
  // One side having an identity and the other none is a mismatch, unlike both lacking it. After
  // this line both optionals hold a value, which the next test needs.
  if (!journalOf || !file || journalOf->store != file->store) return JournalVerdict::OtherStore;
  // Page 1 untouched since the write began, or written by this journal's write.
  if (filePage1 == image || file->journal == JournalNonceText(facts.nonce)) return JournalVerdict::Applies;
  return JournalVerdict::FileMovedOn;
}

const char* JournalVerdictText(JournalVerdict verdict) {
  switch (verdict) {
    case JournalVerdict::Applies:
      return "the journal belongs to the file";
    case JournalVerdict::HoldsNothing:
      return "the journal holds no page";
    case JournalVerdict::NotAJournal:
      return "it is not a rollback journal";
    case JournalVerdict::Zeroed:
      return "its header is zeroed, so the pages it held cannot be trusted";
    case JournalVerdict::CutShort:
      return "it is cut short: it ends before the pages it must hold";
    case JournalVerdict::DamagedImage:
      return "a page image in it is damaged (its checksum does not match)";
    case JournalVerdict::NoHeaderPage:
      return "it does not begin with the file's header page, as every journal of a store does";
    case JournalVerdict::PageSizeDiffers:
      return "its page size is not the file's";
    case JournalVerdict::OtherStore:
      return "it was written for another file (its header page names another store or program)";
    case JournalVerdict::NoIdentity:
      return "the file was made before stores carried an identity, so the journal cannot be proven to be its "
             "own";
    case JournalVerdict::FileMovedOn:
      return "the file was written since that journal's write began (a journal of a copy, or an older one)";
  }
  // Reached only for a value outside the enum; the switch has no default, so compilers can warn
  // when a new verdict lacks its text.
  return "unknown";
}

}  // namespace store_detail
