/*
 * Converts notes between authored items, directory entries and directory bytes, and computes their
 * checksums and counted sizes. Authored items pass through FromAuthoring, which enforces the
 * limits, before EncodeDirectory, which narrows lengths and counts without checking them.
 * DecodeDirectory assumes nothing about its input and checks each length against the bytes left.
 * EncodeValue and DecodeValue must agree field by field, since the bytes carry no field names.
 */
#include "store/detail/NoteCodec.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <set>

#include "store/detail/Checksum.h"

namespace store_detail {
namespace {

// Stands for a null time in the stored bytes, so a real time with this tick value would read back
// as null.
constexpr std::int64_t kNullTime = std::numeric_limits<std::int64_t>::min();
// The largest value of a 16-bit field; it bounds item counts as well as name and file name
// lengths.
constexpr std::size_t kMaxCount = 0xFFFF;
constexpr std::size_t kMaxLength = 0xFFFFFFFFu;

void PutBytes(std::string* out, const void* data, std::size_t size) {
  out->append(static_cast<const char*>(data), size);
}

template <typename T>
void Put(std::string* out, T value) {
  unsigned char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));  // little-endian machines only, as the format says
  PutBytes(out, bytes, sizeof(T));
}

// A text above 65535 bytes would get a truncated length in front of its full bytes and shift
// everything after it. FitsFormat keeps such names out.
void PutString16(std::string* out, const std::string& text) {
  Put<std::uint16_t>(out, static_cast<std::uint16_t>(text.size()));
  out->append(text);
}

void PutString32(std::string* out, const std::string& text) {
  Put<std::uint32_t>(out, static_cast<std::uint32_t>(text.size()));
  out->append(text);
}

// Bounds-checked reading of a directory.
class Reader {
 public:
  Reader(const void* data, std::size_t size) : p_(static_cast<const unsigned char*>(data)), left_(size) {}

  // A failed read moves nothing and leaves the value unset. Copying with memcpy lets fields start
  // at unaligned addresses.
  template <typename T>
  bool Get(T* value) {
    if (left_ < sizeof(T)) return false;
    std::memcpy(value, p_, sizeof(T));
    Skip(sizeof(T));
    return true;
  }

  // The length is tested before the string is filled, so a corrupt length cannot cause a large
  // allocation.
  bool GetBytes(std::size_t size, std::string* out) {
    if (left_ < size) return false;
    out->assign(reinterpret_cast<const char*>(p_), size);
    Skip(size);
    return true;
  }

  template <typename Length>
  bool GetString(std::string* out) {
    Length length;
    return Get(&length) && GetBytes(length, out);
  }

  bool AtEnd() const { return left_ == 0; }
  // False when fewer bytes are left than `count` entries of `smallest` bytes
  // need: a count is checked against the bytes before anything is made for it.
  bool Holds(std::size_t count, std::size_t smallest) const { return count <= left_ / smallest; }

 private:
  void Skip(std::size_t size) {
    p_ += size;
    left_ -= size;
  }
  const unsigned char* p_;
  std::size_t left_;
};

bool DecodeValue(Reader* in, StoredItem* item) {
  switch (item->type) {
    case store::ItemType::Text:
      // A decoded Text item has one value even when that value is empty; ReadViewDesign depends on
      // it.
      item->texts.resize(1);
      return in->GetString<std::uint32_t>(&item->texts[0]);
    case store::ItemType::TextList: {
      std::uint16_t count;
      constexpr std::size_t kSmallestValue = 4;  // its length alone
      if (!in->Get(&count) || !in->Holds(count, kSmallestValue)) return false;
      item->texts.resize(count);
      for (std::string& text : item->texts)
        if (!in->GetString<std::uint32_t>(&text)) return false;
      return true;
    }
    case store::ItemType::Number:
      // Any bit pattern is accepted, NaN included, so users of the number check its range
      // themselves.
      return in->Get(&item->number);
    case store::ItemType::Time: {
      std::int64_t ticks;
      if (!in->Get(&ticks)) return false;
      item->time = ticks == kNullTime ? LNDatetime() : LNDatetime::FromTicks(ticks);
      return true;
    }
    case store::ItemType::RichText:
      return in->Get(&item->seq) && in->Get(&item->length);
    case store::ItemType::Attachment:
      return in->Get(&item->seq) && in->GetString<std::uint16_t>(&item->fileName) && in->Get(&item->length);
  }
  return false;
}

void EncodeValue(const StoredItem& item, std::string* out) {
  switch (item.type) {
    case store::ItemType::Text:
      // A Text item without a value is stored as an empty one, and so reads back with one empty
      // text.
      PutString32(out, item.texts.empty() ? std::string() : item.texts[0]);
      break;
    case store::ItemType::TextList:
      Put<std::uint16_t>(out, static_cast<std::uint16_t>(item.texts.size()));
      for (const std::string& text : item.texts) PutString32(out, text);
      break;
    case store::ItemType::Number:
      Put<double>(out, item.number);
      break;
    case store::ItemType::Time:
      Put<std::int64_t>(out, item.time.IsNull() ? kNullTime : item.time.Ticks());
      break;
    case store::ItemType::RichText:
      Put<std::uint16_t>(out, item.seq);
      Put<std::uint32_t>(out, item.length);
      break;
    case store::ItemType::Attachment:
      Put<std::uint16_t>(out, item.seq);
      PutString16(out, item.fileName);
      Put<std::uint32_t>(out, item.length);
      break;
  }
}

bool FitsFormat(const store::Item& item) {
  if (item.name.empty() || item.name.size() > kMaxCount) return false;
  // Only one text would be encoded for this type, so more are refused here instead of being
  // dropped silently.
  if (item.type == store::ItemType::Text && item.texts.size() > 1) return false;
  if (item.texts.size() > kMaxCount || item.fileName.size() > kMaxCount) return false;
  if (item.bytes.size() > kMaxLength) return false;
  for (const std::string& text : item.texts)
    if (text.size() > kMaxLength) return false;
  return true;
}

// Gives the counted size, not the encoded one: a list value adds 2 bytes here but has a 4-byte
// length in the directory. The list "ab", "c" counts (2 + 2) + (1 + 2) = 7.
std::uint64_t ValueSize(const StoredItem& item) {
  std::uint64_t size = 0;
  switch (item.type) {
    case store::ItemType::Text:
    case store::ItemType::TextList:
      for (const std::string& text : item.texts)
        size += text.size() + (item.type == store::ItemType::TextList ? 2 : 0);
      return size;
    case store::ItemType::Number:
    case store::ItemType::Time:
      return 8;
    case store::ItemType::RichText:
      return item.length;
    case store::ItemType::Attachment:
      return item.fileName.size() + item.length;
  }
  return 0;
}

std::uint32_t Saturate(std::uint64_t value) {
  return static_cast<std::uint32_t>(
      std::min<std::uint64_t>(value, std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace

// On failure the output may already hold the entries before the bad item, so callers should use it
// only on LNNOERROR.
LNSTATUS NoteCodec::FromAuthoring(const std::vector<store::Item>& items, std::vector<StoredItem>* stored) {
  if (items.size() > kMaxCount) return LNERR_INVALID_ARGUMENT;
  std::set<std::string> names;
  // Cannot wrap, because at most 65535 items get past the check above.
  std::uint16_t bodies = 0;
  stored->clear();
  for (const store::Item& item : items) {
    // Names are compared byte for byte, so two that differ only in case are distinct.
    if (!FitsFormat(item) || !names.insert(item.name).second) return LNERR_INVALID_ARGUMENT;
    StoredItem out;
    out.name = item.name;
    out.type = item.type;
    out.texts = item.texts;
    out.number = item.number;
    out.time = item.time;
    if (out.IsBody()) {
      // Bodies are numbered among themselves: in Text, RichText, Attachment the last two get 0 and
      // 1. The entry records a body's length, not its bytes.
      out.seq = bodies++;
      out.length = static_cast<std::uint32_t>(item.bytes.size());
      if (item.type == store::ItemType::Attachment) out.fileName = item.fileName;
    }
    stored->push_back(std::move(out));
  }
  return LNNOERROR;
}

// Writes the count, then type, name and value for each item. One Text item "A" with value "hi"
// takes 2 + 1 + (2 + 1) + (4 + 2) = 12 bytes.
std::string NoteCodec::EncodeDirectory(const std::vector<StoredItem>& items) {
  std::string out;
  Put<std::uint16_t>(&out, static_cast<std::uint16_t>(items.size()));
  for (const StoredItem& item : items) {
    Put<std::uint8_t>(&out, static_cast<std::uint8_t>(item.type));
    PutString16(&out, item.name);
    EncodeValue(item, &out);
  }
  return out;
}

bool NoteCodec::DecodeDirectory(const void* data, std::size_t size, std::vector<StoredItem>* items) {
  Reader in(data, size);
  std::uint16_t count;
  constexpr std::size_t kSmallestItem = 3;  // type and name length
  // Checked before the entries are allocated: a count of 65535 in a ten-byte directory fails here.
  // Later failures leave the output partly filled.
  if (!in.Get(&count) || !in.Holds(count, kSmallestItem)) return false;
  items->assign(count, StoredItem());
  for (StoredItem& item : *items) {
    std::uint8_t type;
    // The range is checked before the cast, so Attachment must remain the highest item type; one
    // added after it would be rejected here.
    if (!in.Get(&type) || type > static_cast<std::uint8_t>(store::ItemType::Attachment)) return false;
    item.type = static_cast<store::ItemType>(type);
    if (!in.GetString<std::uint16_t>(&item.name) || !DecodeValue(&in, &item)) return false;
  }
  // Leftover bytes mean that the count or some length is wrong, so they make the directory
  // invalid.
  return in.AtEnd();
}

std::uint64_t NoteCodec::HeaderChecksum(const NoteHeader& header, const void* summary,
                                        std::size_t summarySize) {
  // Fixed fields first, then the UNID, then the directory, each hash seeding
  // the next; built on the stack because every copy checks it.
  unsigned char fixed[20];
  const std::uint16_t reserved = 0;
  // Fields are copied one at a time to fixed offsets, so struct padding never enters the hash.
  // Changing the order or widths would change the checksum of notes already stored.
  std::memcpy(fixed, &header.noteClass, 2);
  std::memcpy(fixed + 2, &reserved, 2);
  std::memcpy(fixed + 4, &header.size, 4);
  std::memcpy(fixed + 8, &header.created, 8);
  std::memcpy(fixed + 16, &header.bodyCount, 4);
  const std::uint64_t seed =
      Checksum64(header.unid.data(), header.unid.size(), Checksum64(fixed, sizeof fixed));
  return Checksum64(summary, summarySize, seed);
}

std::uint64_t NoteCodec::BodyChecksum(std::uint16_t seq, const void* data, std::size_t size) {
  // The body's position is the seed, which ties the checksum to its place in the note as well as
  // to its bytes.
  return Checksum64(data, size, seq);
}

// A Text item "Subject" with value "Hello" counts 8 + 7 + 5 = 20.
std::uint32_t NoteCodec::ItemSize(const StoredItem& item) {
  return Saturate(kItemOverhead + item.name.size() + ValueSize(item));
}

std::uint32_t NoteCodec::NoteSize(const std::vector<StoredItem>& items) {
  // Summed in 64 bits and capped only at the end, so a huge note reports the 32-bit maximum
  // instead of wrapping to a small size. A note with just the 20-byte item above counts 64 + 20 =
  // 84.
  std::uint64_t size = kHeaderSize;
  for (const StoredItem& item : items) size += ItemSize(item);
  return Saturate(size);
}

std::vector<std::string> NoteCodec::SummaryTexts(const StoredItem& item) {
  switch (item.type) {
    case store::ItemType::Number: {
      char buffer[64];
      const auto result = std::to_chars(buffer, buffer + sizeof buffer, item.number);
      // to_chars writes no terminating zero, so the end pointer sets the length. It also ignores
      // the locale: 0.5 gives "0.5" everywhere.
      return {std::string(buffer, result.ptr)};
    }
    case store::ItemType::Time: {
      // A null time gives one empty text, not an empty list.
      if (item.time.IsNull()) return {std::string()};
      int year, month, day, hour, minute, second;
      item.time.GetDate(&month, &day, &year);
      item.time.GetTime(&hour, &minute, &second);
      char buffer[64];
      std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute,
                    second);
      return {buffer};
    }
    default:
      // Text values pass through unchanged; a body item decoded from a directory has no texts, so
      // its list is empty.
      return item.texts;
  }
}

}  // namespace store_detail
