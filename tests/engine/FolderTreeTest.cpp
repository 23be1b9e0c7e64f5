/*
 * Pins down the behaviour of FolderTree: links between items, stored values, linked check boxes,
 * expand marks and change notices. Most checks run on a five-item fixture that SetUp fills and
 * then checks from the root, and States() reads its check states back in a fixed order. A check
 * state travels down to all items below and is then worked out again for the parents above, which
 * the table in CheckStatesAreLinked covers step by step. A separate test without the fixture does
 * the same on a very deep chain.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/FolderTree.h"

namespace {

// Declared as int so that they can stand in the same vectors that States() returns.
constexpr int U = FolderTree::kUnchecked;
constexpr int C = FolderTree::kChecked;
constexpr int P = FolderTree::kPartlyChecked;

// root
// +- A
// |  +- A1
// |  +- A2
// +- B
// all checked, as the option page leaves a fresh tree.
class FolderTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = tree_.InsertItem(FolderTree::kNoItem, QStringLiteral("mail.nsf"), 0);
    a_ = tree_.InsertItem(root_, QStringLiteral("A"), 10);
    a1_ = tree_.InsertItem(a_, QStringLiteral("A1"), 10);
    a2_ = tree_.InsertItem(a_, QStringLiteral("A2"), 10);
    b_ = tree_.InsertItem(root_, QStringLiteral("B"), 3);
    // Must come after the inserts: new items start unchecked, and checking the root reaches only
    // the items already below it.
    tree_.SetCheck(root_, true);
  }
  // The order root, A, A1, A2, B must match the states column of CheckCase, since whole vectors
  // are compared.
  std::vector<int> States() const {
    return {tree_.GetCheckState(root_), tree_.GetCheckState(a_), tree_.GetCheckState(a1_),
            tree_.GetCheckState(a2_), tree_.GetCheckState(b_)};
  }

  FolderTree tree_;
  TreeItem root_{}, a_{}, a1_{}, a2_{}, b_{};
};

TEST_F(FolderTreeTest, ItemsKeepTheirPlaceAndValues) {
  EXPECT_EQ(tree_.GetRootItem(), root_);
  EXPECT_EQ(tree_.GetChildItem(root_), a_);
  EXPECT_EQ(tree_.GetNextSiblingItem(a_), b_);
  EXPECT_EQ(tree_.GetNextSiblingItem(b_), FolderTree::kNoItem);
  EXPECT_EQ(tree_.GetChildItem(a_), a1_);
  EXPECT_EQ(tree_.GetNextSiblingItem(a1_), a2_);
  EXPECT_EQ(tree_.GetParentItem(a2_), a_);
  EXPECT_EQ(tree_.GetParentItem(root_), FolderTree::kNoItem);
  EXPECT_TRUE(tree_.ItemHasChildren(a_));
  EXPECT_FALSE(tree_.ItemHasChildren(b_));
  EXPECT_EQ(tree_.GetCount(), 5u);
  EXPECT_EQ(tree_.GetItemText(b_), QStringLiteral("B"));
  EXPECT_EQ(tree_.GetItemImage(b_), 3);

  // B is checked at this point, yet the new child does not take over its state.
  const TreeItem fresh = tree_.InsertItem(b_, QStringLiteral("B1"), 7);
  EXPECT_EQ(tree_.GetCheckState(fresh), U) << "a new item starts unchecked";
  EXPECT_FALSE(tree_.IsItemBold(fresh));
  EXPECT_EQ(tree_.GetItemData(fresh), 0u);
  EXPECT_FALSE(tree_.IsExpanded(fresh));
  tree_.SetItemBold(fresh, true);
  // Too large for a signed 32-bit number, so the value comes back unchanged only if the data is
  // kept as unsigned.
  tree_.SetItemData(fresh, 0xFFFFFFF0u);
  EXPECT_TRUE(tree_.IsItemBold(fresh));
  EXPECT_EQ(tree_.GetItemData(fresh), 0xFFFFFFF0u);
}

TEST_F(FolderTreeTest, SecondTopLevelItemFollowsTheRoot) {
  const TreeItem other = tree_.InsertItem(FolderTree::kNoItem, QStringLiteral("other"), 0);
  EXPECT_EQ(tree_.GetRootItem(), root_);
  EXPECT_EQ(tree_.GetNextSiblingItem(root_), other);
}

TEST_F(FolderTreeTest, UnknownItemsAreRefusedOrAnsweredEmpty) {
  // Only five items exist, so 99 belongs to none. As a parent it is refused, unlike kNoItem, which
  // asks for a top-level item.
  const TreeItem unknown = 99;
  EXPECT_EQ(tree_.InsertItem(unknown, QStringLiteral("x"), 0), FolderTree::kNoItem);
  EXPECT_EQ(tree_.GetCount(), 5u);
  EXPECT_EQ(tree_.GetItemText(unknown), QString());
  EXPECT_EQ(tree_.GetCheckState(unknown), U);
  EXPECT_EQ(tree_.GetChildItem(FolderTree::kNoItem), FolderTree::kNoItem);
  tree_.SetCheck(unknown, false);
  tree_.ClickCheckBox(unknown);
  EXPECT_EQ(States(), (std::vector<int>{C, C, C, C, C}));
}

// Check and Clear set a given state through SetCheck, while the outcome of Click depends on the
// item's own flag at that moment.
enum class Op { Check, Clear, Click };

struct CheckCase {
  const char* name;
  std::vector<std::pair<Op, int>> steps;  // item index: 0 root, 1 A, 2 A1, 3 A2, 4 B
  std::vector<int> states;                // root, A, A1, A2, B
};

TEST_F(FolderTreeTest, CheckStatesAreLinked) {
  // A parent is checked when all its children are, unchecked when none is even partly checked, and
  // partly checked otherwise. Clearing A1 leaves A with U and C, so A becomes P, and the root with
  // P and C becomes P too. Clearing A2 as well turns A to U, but the root stays P because B is
  // still C. A click goes by the item's own flag, which becoming partly checked does not reset:
  // after B is cleared, the root's flag is still set, so clicking the root clears everything.
  const CheckCase cases[] = {
      {"fresh tree", {}, {C, C, C, C, C}},
      {"clear the root", {{Op::Clear, 0}}, {U, U, U, U, U}},
      {"clear the root, check one folder", {{Op::Clear, 0}, {Op::Check, 4}}, {P, U, U, U, C}},
      {"clear the root, check a nested folder", {{Op::Clear, 0}, {Op::Check, 2}}, {P, P, C, U, U}},
      {"clear one leaf", {{Op::Clear, 2}}, {P, P, U, C, C}},
      {"clear both leaves", {{Op::Clear, 2}, {Op::Clear, 3}}, {P, U, U, U, C}},
      {"clear and check a leaf again", {{Op::Clear, 2}, {Op::Check, 2}}, {C, C, C, C, C}},
      {"clear a parent", {{Op::Clear, 1}}, {P, U, U, U, C}},
      {"click a leaf", {{Op::Click, 4}}, {P, C, C, C, U}},
      {"click a leaf twice", {{Op::Click, 4}, {Op::Click, 4}}, {C, C, C, C, C}},
      // A was checked before it became partly checked: its own flag is set, so a click clears it.
      {"click a partly checked item that was checked", {{Op::Clear, 2}, {Op::Click, 1}}, {P, U, U, U, C}},
      // A was clear before: the click checks all below it.
      {"click a partly checked item that was clear",
       {{Op::Clear, 0}, {Op::Check, 2}, {Op::Click, 1}},
       {P, C, C, C, U}},
      // A became checked through its children, so its own flag follows and a click clears it.
      {"click an item checked through its children",
       {{Op::Clear, 0}, {Op::Check, 2}, {Op::Check, 3}, {Op::Click, 1}},
       {U, U, U, U, U}},
      {"click the partly checked root", {{Op::Clear, 4}, {Op::Click, 0}}, {U, U, U, U, U}},
  };
  for (const CheckCase& c : cases) {
    // Without this, SetUp would add a second top-level tree beside the old one, since it only
    // inserts.
    tree_.Clear();  // a fresh tree per case
    SetUp();
    // Collected after SetUp, which assigns the handles anew; the positions are the indexes used in
    // steps.
    const std::vector<TreeItem> items{root_, a_, a1_, a2_, b_};
    for (const auto& [op, index] : c.steps) {
      if (op == Op::Click) {
        tree_.ClickCheckBox(items[index]);
      } else {
        tree_.SetCheck(items[index], op == Op::Check);
      }
    }
    EXPECT_EQ(States(), c.states) << c.name;
  }
}

TEST_F(FolderTreeTest, TakenMeansNotUnchecked) {
  tree_.SetCheck(a1_, false);
  EXPECT_TRUE(tree_.IsTaken(root_)) << "partly checked";
  EXPECT_TRUE(tree_.IsTaken(a_)) << "partly checked";
  EXPECT_FALSE(tree_.IsTaken(a1_));
  EXPECT_TRUE(tree_.IsTaken(a2_));
}

TEST_F(FolderTreeTest, ExpandMarksOnlyItemsWithChildrenAndOnlyOnce) {
  // The result tells whether the mark was newly set, so a second call on the same item returns
  // false although the item stays expanded.
  EXPECT_TRUE(tree_.Expand(a_));
  EXPECT_TRUE(tree_.IsExpanded(a_));
  EXPECT_FALSE(tree_.Expand(a_)) << "already marked";
  EXPECT_FALSE(tree_.Expand(b_)) << "no children";
  EXPECT_FALSE(tree_.IsExpanded(b_));
}

TEST_F(FolderTreeTest, ListenerHearsEveryItemWhoseStateChanged) {
  std::vector<TreeItem> heard;
  // The tree keeps a lambda that refers to the local heard, which is gone before the fixture's
  // tree_ is. Nothing may change the tree once the test body has ended.
  tree_.SetChangeListener([&heard](TreeItem item) { heard.push_back(item); });
  tree_.SetCheck(a1_, false);
  // The changed item comes first, then its parents from the bottom up. A2 and B keep their state
  // and are not reported.
  EXPECT_EQ(heard, (std::vector<TreeItem>{a1_, a_, root_}));

  heard.clear();
  tree_.SetItemBold(b_, true);
  tree_.InsertItem(b_, QStringLiteral("B1"), 10);
  // A new item is reported as kNoItem rather than by its own handle, so a listener must accept
  // that value as a change to the tree as a whole.
  EXPECT_EQ(heard, (std::vector<TreeItem>{b_, FolderTree::kNoItem}));
}

TEST_F(FolderTreeTest, ClearEmptiesTheTree) {
  tree_.Clear();
  EXPECT_EQ(tree_.GetCount(), 0u);
  EXPECT_EQ(tree_.GetRootItem(), FolderTree::kNoItem);
  const TreeItem again = tree_.InsertItem(FolderTree::kNoItem, QStringLiteral("again"), 0);
  EXPECT_EQ(tree_.GetRootItem(), again);
  // No link to the former children may survive Clear, even if a handle number is used again.
  EXPECT_EQ(tree_.GetChildItem(again), FolderTree::kNoItem);
}

TEST(FolderTreeDepthTest, DeepTreeIsCheckedWithoutRecursion) {
  FolderTree tree;
  TreeItem parent = tree.InsertItem(FolderTree::kNoItem, QStringLiteral("root"), 0);
  const TreeItem root = parent;
  // Afterwards parent is the deepest item, 100000 levels below the root. A walk that called itself
  // once per level could exhaust the stack at this depth.
  for (int level = 0; level < 100000; ++level) parent = tree.InsertItem(parent, QStringLiteral("x"), 10);
  tree.SetCheck(root, true);
  EXPECT_EQ(tree.GetCheckState(parent), FolderTree::kChecked);
  // Each item above has just one child, so no parent sees mixed states and none stops at partly
  // checked.
  tree.SetCheck(parent, false);
  EXPECT_EQ(tree.GetCheckState(root), FolderTree::kUnchecked) << "a single chain clears all the way up";
}

}  // namespace
