#pragma once
// The folder tree of the option page as a plain model: items with text,
// picture, bold flag, item data (a folder note ID) and linked three-state
// check boxes. The wizard shows it in a tree view; the sender scan and every
// split walk it.
//
// Check states are state-image numbers: 1 unchecked, 2 checked, 3 partly
// checked. An item is taken when its state is not 1.
//
// Thread safety: changed only on the UI thread, and never while a worker
// walks it (the option page is hidden then); concurrent reads are safe.

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

using TreeItem = std::uint32_t;  // 0 is no item

class FolderTree {
 public:
  static constexpr TreeItem kNoItem = 0;
  enum CheckState : int { kUnchecked = 1, kChecked = 2, kPartlyChecked = 3 };

  // Appends an item as the last child of `parent` (kNoItem: at the top
  // level). The new item is unchecked, not bold, data 0, not expanded.
  TreeItem InsertItem(TreeItem parent, const QString& text, int picture);
  void Clear();

  TreeItem GetRootItem() const;                // the first top-level item
  TreeItem GetChildItem(TreeItem item) const;  // first child
  TreeItem GetNextSiblingItem(TreeItem item) const;
  TreeItem GetParentItem(TreeItem item) const;
  bool ItemHasChildren(TreeItem item) const { return GetChildItem(item) != kNoItem; }
  std::size_t GetCount() const { return items_.size(); }

  QString GetItemText(TreeItem item) const;
  int GetItemImage(TreeItem item) const;
  bool IsItemBold(TreeItem item) const;
  void SetItemBold(TreeItem item, bool bold);
  std::uint32_t GetItemData(TreeItem item) const;
  void SetItemData(TreeItem item, std::uint32_t data);
  bool IsExpanded(TreeItem item) const;
  // Marks the item expanded; returns true when it was not marked before and has children.
  bool Expand(TreeItem item);

  int GetCheckState(TreeItem item) const;
  bool IsTaken(TreeItem item) const { return GetCheckState(item) != kUnchecked; }
  // Sets the item's own flag and state, applies it to every item below it,
  // and updates the items above it (all children checked: checked; none:
  // unchecked; otherwise partly checked).
  void SetCheck(TreeItem item, bool checked);
  // A user's click on the check box: flips the item's own flag (which for a
  // partly checked item may differ from what it shows) and applies it as SetCheck does.
  // An item above a change takes its own flag from its new state when that is
  // checked or unchecked and keeps it when partly checked, so a click on a
  // partly checked item clears everything below it when the item had been
  // checked before, and checks everything below it when it had been clear.
  void ClickCheckBox(TreeItem item);

  // Called after any change of text, bold, state or structure, with the item
  // changed (kNoItem for a structural change). The tree view repaints from it.
  void SetChangeListener(std::function<void(TreeItem)> listener) { listener_ = std::move(listener); }

 private:
  struct Node {
    QString text;
    int picture = 0;
    bool bold = false;
    std::uint32_t data = 0;
    bool expanded = false;
    bool ownChecked = false;
    int state = kUnchecked;
    TreeItem parent = kNoItem, firstChild = kNoItem, lastChild = kNoItem, nextSibling = kNoItem;
    // Children by state, so that a change updates its ancestors without
    // scanning their children: a root with thousands of folders stays quick.
    std::uint32_t childCount = 0, checkedChildren = 0, uncheckedChildren = 0;
  };
  Node* Find(TreeItem item);
  const Node* Find(TreeItem item) const;
  TreeItem LastTopLevelItem() const;
  void ApplyToSubtree(TreeItem item, bool checked);
  void UpdateAncestors(TreeItem item);
  int StateFromChildren(const Node& node) const;
  void SetState(TreeItem item, int state);
  void Notify(TreeItem item) const;

  std::vector<Node> items_;  // item n is items_[n - 1]
  std::function<void(TreeItem)> listener_;
};
