/*
 * Keeps a tree in one flat vector, where an item's handle is its position plus one and the shape
 * lives in parent, child and sibling links. A check change runs downwards first, giving a whole
 * subtree one state, then upwards, where each ancestor derives its state from counters of its
 * children. Both directions go through SetState, which keeps the parent's counters in step and
 * tells the listener. Items are appended or dropped all at once, so a handle stays good until
 * Clear.
 */
#include "engine/FolderTree.h"

// Gives null for kNoItem and for a handle past the end. The pointer goes stale once InsertItem
// grows the vector.
FolderTree::Node* FolderTree::Find(TreeItem item) {
  return item != kNoItem && item <= items_.size() ? &items_[item - 1] : nullptr;
}

const FolderTree::Node* FolderTree::Find(TreeItem item) const {
  return item != kNoItem && item <= items_.size() ? &items_[item - 1] : nullptr;
}

TreeItem FolderTree::InsertItem(TreeItem parent, const QString& text, int picture) {
  if (parent != kNoItem && Find(parent) == nullptr) return kNoItem;
  // Read before linking, because the parent's lastChild is about to become the new item.
  const TreeItem previous = parent == kNoItem ? LastTopLevelItem() : Find(parent)->lastChild;
  Node node;
  node.text = text;
  node.picture = picture;
  node.parent = parent;
  items_.push_back(std::move(node));
  // The size after the push is the handle: the first item gets 1, which leaves 0 free for kNoItem.
  const auto item = static_cast<TreeItem>(items_.size());
  if (previous != kNoItem) Find(previous)->nextSibling = item;
  if (parent != kNoItem) {
    // Looked up after the push, which may have moved the nodes.
    Node& parentNode = *Find(parent);
    if (parentNode.firstChild == kNoItem) parentNode.firstChild = item;
    parentNode.lastChild = item;
    ++parentNode.childCount;
    // A new node starts unchecked and is counted so. The parent's own state is not recomputed
    // until a SetCheck below it.
    ++parentNode.uncheckedChildren;
  }
  Notify(kNoItem);
  return item;
}

void FolderTree::Clear() {
  items_.clear();
  Notify(kNoItem);
}

// A parent always exists before its children, so item 1 is the first top-level item.
TreeItem FolderTree::GetRootItem() const { return items_.empty() ? kNoItem : 1; }

TreeItem FolderTree::GetChildItem(TreeItem item) const {
  const Node* node = Find(item);
  return node != nullptr ? node->firstChild : kNoItem;
}

TreeItem FolderTree::GetNextSiblingItem(TreeItem item) const {
  const Node* node = Find(item);
  return node != nullptr ? node->nextSibling : kNoItem;
}

TreeItem FolderTree::GetParentItem(TreeItem item) const {
  const Node* node = Find(item);
  return node != nullptr ? node->parent : kNoItem;
}

QString FolderTree::GetItemText(TreeItem item) const {
  const Node* node = Find(item);
  return node != nullptr ? node->text : QString();
}

int FolderTree::GetItemImage(TreeItem item) const {
  const Node* node = Find(item);
  return node != nullptr ? node->picture : 0;
}

bool FolderTree::IsItemBold(TreeItem item) const {
  const Node* node = Find(item);
  return node != nullptr && node->bold;
}

void FolderTree::SetItemBold(TreeItem item, bool bold) {
  Node* node = Find(item);
  if (node == nullptr || node->bold == bold) return;
  node->bold = bold;
  Notify(item);
}

std::uint32_t FolderTree::GetItemData(TreeItem item) const {
  const Node* node = Find(item);
  return node != nullptr ? node->data : 0;
}

// Unlike the bold flag, new data is not reported to the listener.
void FolderTree::SetItemData(TreeItem item, std::uint32_t data) {
  if (Node* node = Find(item)) node->data = data;
}

bool FolderTree::IsExpanded(TreeItem item) const {
  const Node* node = Find(item);
  return node != nullptr && node->expanded;
}

bool FolderTree::Expand(TreeItem item) {
  Node* node = Find(item);
  if (node == nullptr || node->firstChild == kNoItem || node->expanded) return false;
  node->expanded = true;
  Notify(item);
  return true;
}

int FolderTree::GetCheckState(TreeItem item) const {
  const Node* node = Find(item);
  return node != nullptr ? node->state : kUnchecked;
}

void FolderTree::SetCheck(TreeItem item, bool checked) {
  const Node* node = Find(item);
  if (node == nullptr) return;
  const TreeItem parent = node->parent;
  // The subtree goes first: it updates the parent's counters, which UpdateAncestors then reads.
  ApplyToSubtree(item, checked);
  UpdateAncestors(parent);
}

void FolderTree::ClickCheckBox(TreeItem item) {
  const Node* node = Find(item);
  if (node != nullptr) SetCheck(item, !node->ownChecked);
}

// Top-level items have no parent node to remember the last one, so the sibling chain is walked.
TreeItem FolderTree::LastTopLevelItem() const {
  TreeItem last = GetRootItem();
  while (last != kNoItem && Find(last)->nextSibling != kNoItem) last = Find(last)->nextSibling;
  return last;
}

void FolderTree::ApplyToSubtree(TreeItem item, bool checked) {
  // Without recursion: a deep folder tree must not exhaust the stack.
  std::vector<TreeItem> pending{item};
  while (!pending.empty()) {
    const TreeItem current = pending.back();
    pending.pop_back();
    Find(current)->ownChecked = checked;
    // An item gets its final state before its children do; its counters catch up as each child is
    // popped.
    SetState(current, checked ? kChecked : kUnchecked);
    for (TreeItem child = Find(current)->firstChild; child != kNoItem; child = Find(child)->nextSibling) {
      pending.push_back(child);
    }
  }
}

void FolderTree::UpdateAncestors(TreeItem item) {
  for (TreeItem current = item; current != kNoItem; current = Find(current)->parent) {
    Node& node = *Find(current);
    const int state = StateFromChildren(node);
    // A shown state that stays leaves the own flag and everything above as they are.
    if (state == node.state) return;
    // A partly checked item keeps its last definite flag, which is what ClickCheckBox flips.
    if (state != kPartlyChecked) node.ownChecked = state == kChecked;
    SetState(current, state);
  }
}

// A partly checked child is in neither counter: with three children, two checked and one partly,
// checkedChildren is 2, not 3, so the parent is partly checked.
int FolderTree::StateFromChildren(const Node& node) const {
  if (node.childCount == 0 || node.uncheckedChildren == node.childCount) return kUnchecked;
  return node.checkedChildren == node.childCount ? kChecked : kPartlyChecked;
}

void FolderTree::SetState(TreeItem item, int state) {
  Node& node = *Find(item);
  // Leaving early on an equal state keeps a child from being counted twice.
  if (node.state == state) return;
  if (Node* parent = Find(node.parent)) {
    if (node.state == kChecked) --parent->checkedChildren;
    if (node.state == kUnchecked) --parent->uncheckedChildren;
    if (state == kChecked) ++parent->checkedChildren;
    if (state == kUnchecked) ++parent->uncheckedChildren;
  }
  node.state = state;
  Notify(item);
}

// Runs in the middle of a check change, so a listener may still see ancestors in their old state.
void FolderTree::Notify(TreeItem item) const {
  if (listener_) listener_(item);
}
