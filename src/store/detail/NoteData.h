#pragma once
// A note as read from its header row: the header fields and the item
// directory (summary items with their values; body and attachment items
// with their names and lengths only).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/LNDatetime.h"
#include "store/LNStatus.h"
#include "store/StoreWriter.h"

namespace store_detail {

struct StoredItem {
  std::string name;
  store::ItemType type = store::ItemType::Text;
  std::vector<std::string> texts;  // Text (one value), TextList
  double number = 0;
  LNDatetime time;
  std::string fileName;      // Attachment
  std::uint16_t seq = 0;     // RichText, Attachment: position among the note's bodies
  std::uint32_t length = 0;  // RichText, Attachment: bytes of the body

  bool IsBody() const { return type == store::ItemType::RichText || type == store::ItemType::Attachment; }
};

struct NoteHeader {
  WORD noteClass = 0;
  std::string unid;          // 32 upper-case hex digits
  std::int64_t created = 0;  // LNDatetime ticks
  std::uint32_t size = 0;    // as NoteCodec::NoteSize counts it
  std::uint32_t bodyCount = 0;
};

struct NoteData {
  NOTEID noteId = 0;
  NoteHeader header;
  std::vector<StoredItem> items;

  const StoredItem* FindItem(std::string_view name) const {
    for (const StoredItem& item : items)
      if (item.name == name) return &item;
    return nullptr;
  }
};

}  // namespace store_detail
