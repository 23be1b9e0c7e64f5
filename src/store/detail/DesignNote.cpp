/*
 * Turns form and view designs into note items and reads them back. ViewDesignItems and
 * ReadViewDesign are two halves of one format, so an item or flag letter added to one needs its
 * match in the other. ReadableTitle takes raw directory bytes instead of a decoded NoteData and
 * looks only for the title.
 */
#include "store/detail/DesignNote.h"

#include "store/detail/NoteCodec.h"

namespace store_detail {
namespace {

constexpr char kTitleItem[] = "$TITLE";
constexpr char kViewTypeItem[] = "$ViewType";
constexpr char kFlagsItem[] = "$Flags";
constexpr char kFolderFlag = 'F';
constexpr double kMaxViewType = 0xFFFF;
constexpr char kRefusesReadDocumentsFlag = 'R';

store::Item TextItem(const std::string& name, const std::string& value) {
  store::Item item;
  item.name = name;
  item.type = store::ItemType::Text;
  item.texts = {value};
  return item;
}

}  // namespace

std::vector<store::Item> FormDesignItems(const std::string& name) { return {TextItem(kTitleItem, name)}; }

std::vector<store::Item> ViewDesignItems(const store::ViewDesign& design) {
  std::string flags;
  if (design.isFolder) flags += kFolderFlag;
  if (design.refusesReadDocumentsOpen) flags += kRefusesReadDocumentsFlag;
  store::Item type;
  type.name = kViewTypeItem;
  type.type = store::ItemType::Number;
  type.number = design.type;
  // The flags item goes in even when its text is empty, because ReadViewDesign rejects a note
  // lacking any of the three items. A folder that also refuses reading gives "FR".
  return {TextItem(kTitleItem, design.name), type, TextItem(kFlagsItem, flags)};
}

bool ReadViewDesign(const NoteData& note, store::ViewDesign* design) {
  const StoredItem* title = note.FindItem(kTitleItem);
  const StoredItem* type = note.FindItem(kViewTypeItem);
  const StoredItem* flags = note.FindItem(kFlagsItem);
  if (title == nullptr || type == nullptr || flags == nullptr) return false;
  if (title->type != store::ItemType::Text || type->type != store::ItemType::Number ||
      flags->type != store::ItemType::Text)
    return false;
  // Written as a negated range so that NaN, which fails both comparisons, is rejected too. The
  // bound also keeps the cast to int below defined: 65535 passes, 65536 does not, and 2.5 passes
  // and becomes 2.
  if (!(type->number >= 0 && type->number <= kMaxViewType)) return false;
  // Nothing is written to the design before this point, so a false return leaves the caller's
  // value as it was. A decoded Text item holds exactly one value, which at(0) relies on.
  design->name = title->texts.at(0);
  design->type = static_cast<int>(type->number);
  const std::string& letters = flags->texts.at(0);
  design->isFolder = letters.find(kFolderFlag) != std::string::npos;
  design->refusesReadDocumentsOpen = letters.find(kRefusesReadDocumentsFlag) != std::string::npos;
  return true;
}

std::string ReadableTitle(const void* summary, std::size_t size) {
  std::vector<StoredItem> items;
  if (!NoteCodec::DecodeDirectory(summary, size, &items)) return std::string();
  for (const StoredItem& item : items) {
    if (item.name == kTitleItem && item.type == store::ItemType::Text && !item.texts.empty())
      return item.texts[0];
  }
  return std::string();
}

}  // namespace store_detail
