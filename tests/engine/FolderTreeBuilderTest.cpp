/*
 * Checks how a flat list of folder records becomes a tree: BuildFolderTree splits names at
 * backslashes, hangs the levels under a root named after the file part of the path, and stores
 * full names by id in a map the caller owns. The structure tests make records with Record and
 * compare the one-line text from Describe, so nesting, order, ids, bold and expanded marks are
 * checked together. CountTakenItems and FolderPicture are covered as well, since a finished tree
 * starts fully checked and takes its pictures from the level names. No state is shared between
 * tests.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/FolderTree.h"
#include "engine/FolderTreeBuilder.h"

namespace {

// "text#data" with "*" when bold and "+" when marked expanded, children in
// parentheses: the whole tree on one line.
std::string Describe(const FolderTree& tree, TreeItem item) {
  std::string out = tree.GetItemText(item).toStdString() + "#" + std::to_string(tree.GetItemData(item));
  if (tree.IsItemBold(item)) out += "*";
  if (tree.IsExpanded(item)) out += "+";
  // Brackets depend on having children and the plus on the expanded flag, so a parent left
  // unexpanded reads "A#1(B#2)" and does not match the expected "A#1+(B#2)".
  if (tree.ItemHasChildren(item)) {
    out += "(";
    for (TreeItem child = tree.GetChildItem(item); child != FolderTree::kNoItem;
         child = tree.GetNextSiblingItem(child)) {
      out += Describe(tree, child) + (tree.GetNextSiblingItem(child) != FolderTree::kNoItem ? " " : "");
    }
    out += ")";
  }
  return out;
}

std::string Describe(const FolderTree& tree) {
  std::string out;
  // Goes over the siblings of the root too, with nothing between them. A second top-level item
  // left behind by a rebuild would lengthen the text and fail the comparison.
  for (TreeItem top = tree.GetRootItem(); top != FolderTree::kNoItem; top = tree.GetNextSiblingItem(top)) {
    out += Describe(tree, top);
  }
  return out;
}

// hasDocuments ends up as the bold mark: Record("Inbox", 10, true) is expected as "Inbox#10*".
FolderRecord Record(const char* name, NOTEID noteId, bool hasDocuments = false) {
  return {QString::fromUtf8(name), noteId, hasDocuments};
}

// The folders are passed in the order given here, and that order shapes the tree: listing A\B
// ahead of A yields two items named A.
struct BuildCase {
  const char* name;
  std::vector<FolderRecord> folders;
  const char* tree;
};

TEST(FolderTreeBuilderTest, TreeFollowsTheFolderNames) {
  // A level above the last is looked up by exact text and, if absent, made with the id and bold
  // mark of the record that needed it. The last level gets a new item even if its text is already
  // there. With A (1), A\B\C (3) and A\B (2, bold), the second record makes B#3 and C#3, and the
  // third adds a separate B#2* after B#3. Empty levels are dropped, but a name that is just a
  // backslash is kept as text.
  const BuildCase cases[] = {
      {"no folders", {}, "mail.nsf#0"},
      {"flat", {Record("Inbox", 10, true), Record("Drafts", 14)}, "mail.nsf#0+(Inbox#10* Drafts#14)"},
      {"A, A\\B, C",
       {Record("A", 1), Record("A\\B", 2, true), Record("C", 3)},
       "mail.nsf#0+(A#1+(B#2*) C#3)"},
      {"A\\B before A", {Record("A\\B", 2, true), Record("A", 1)}, "mail.nsf#0+(A#2*+(B#2*) A#1)"},
      {"missing middle level", {Record("A", 1), Record("A\\B\\C", 3)}, "mail.nsf#0+(A#1+(B#3+(C#3)))"},
      {"middle level listed later",
       {Record("A", 1), Record("A\\B\\C", 3), Record("A\\B", 2, true)},
       "mail.nsf#0+(A#1+(B#3+(C#3) B#2*))"},
      {"same nested name twice",
       {Record("A", 1), Record("A\\B", 2), Record("A\\B", 5)},
       "mail.nsf#0+(A#1+(B#2 B#5))"},
      {"empty level skipped", {Record("A\\\\B", 4)}, "mail.nsf#0+(A#4+(B#4))"},
      {"empty level beside the plain name",
       {Record("Y\\Z", 7), Record("Y\\\\Z", 8)},
       "mail.nsf#0+(Y#7+(Z#7 Z#8))"},
      {"a name that is only a backslash", {Record("\\", 9)}, "mail.nsf#0+(\\#9)"},
      {"leading backslash", {Record("\\A", 6)}, "mail.nsf#0+(A#6)"},
      {"exact text match only",
       {Record("Inbox", 1), Record("inbox\\Sub", 2)},
       "mail.nsf#0+(Inbox#1 inbox#2+(Sub#2))"},
      {"special views stay flat",
       {Record("($Sent)", 20, true), Record("($All)", 32)},
       "mail.nsf#0+(($Sent)#20* ($All)#32)"},
  };
  for (const BuildCase& c : cases) {
    FolderTree tree;
    std::map<NOTEID, QString> names;
    BuildFolderTree(QStringLiteral("/home/mail/mail.nsf"), c.folders, names, tree);
    EXPECT_EQ(Describe(tree), c.tree) << c.name;
    EXPECT_EQ(CountTakenItems(tree), static_cast<int>(tree.GetCount())) << c.name << ": every item checked";
    std::set<NOTEID> reached;
    // Relies on items being numbered from 1 to GetCount() without gaps, so the loop needs no walk
    // along the links.
    for (TreeItem item = 1; item <= tree.GetCount(); ++item) {
      EXPECT_EQ(tree.GetCheckState(item), FolderTree::kChecked) << c.name << " item " << item;
      // The root has id 0 and stands for no folder, so names need not hold it. Levels made for an
      // unlisted parent are not exempt, because they carry the id of a real record.
      if (item != tree.GetRootItem()) {
        EXPECT_TRUE(names.count(tree.GetItemData(item))) << c.name << " item " << item;
        reached.insert(tree.GetItemData(item));
      }
    }
    for (const FolderRecord& record : c.folders) {
      // A set holds an id at most once, so this shows whether some item carries the id; how many
      // do is settled by the text comparison above.
      EXPECT_EQ(reached.count(record.noteId), 1u) << c.name << ": every folder has an item of its own";
    }
  }
}

TEST(FolderTreeBuilderTest, RootIsTheFileNamePartOfThePath) {
  const struct {
    const char* path;
    const char* root;
  } cases[] = {
      {"/home/ann/mail/ann.nsf", "ann.nsf"},
      {"C:\\Lotus\\Notes\\Data\\ann.nsf", "ann.nsf"},
      {"C:\\mixed/dir\\ann.nsf", "ann.nsf"},
      {"ann.nsf", "ann.nsf"},
      {"", ""},
  };
  // The last separator of either kind ends the directory part, so mixed paths work. A path without
  // one is used whole, and an empty path still gives a checked root, with empty text.
  for (const auto& c : cases) {
    FolderTree tree;
    std::map<NOTEID, QString> names;
    BuildFolderTree(QString::fromUtf8(c.path), {}, names, tree);
    EXPECT_EQ(tree.GetItemText(tree.GetRootItem()).toStdString(), c.root) << c.path;
    EXPECT_EQ(tree.GetItemImage(tree.GetRootItem()), 0) << c.path;
    EXPECT_EQ(tree.GetCheckState(tree.GetRootItem()), FolderTree::kChecked) << c.path;
  }
}

TEST(FolderTreeBuilderTest, FolderNamesKeepTheirFirstName) {
  std::map<NOTEID, QString> names{{1, QStringLiteral("Old name")}};
  FolderTree tree;
  // An entry already in the map wins over the record, so id 1 keeps its text. Within one build the
  // first record wins: ids 2 and 2 store just A\B, leaving two entries for three records.
  BuildFolderTree(QStringLiteral("mail.nsf"), {Record("New name", 1), Record("A\\B", 2), Record("Other", 2)},
                  names, tree);
  EXPECT_EQ(names.at(1), QStringLiteral("Old name"));
  EXPECT_EQ(names.at(2), QStringLiteral("A\\B")) << "the full name, not the level";
  EXPECT_EQ(names.size(), 2u);
}

TEST(FolderTreeBuilderTest, RebuildingStartsFromAnEmptyTree) {
  const std::vector<FolderRecord> folders{Record("A", 1), Record("A\\B", 2)};
  std::map<NOTEID, QString> names;
  FolderTree tree;
  BuildFolderTree(QStringLiteral("mail.nsf"), folders, names, tree);
  // Clears A and B along with the root, so the count of 3 below can come only from items checked
  // by the second build.
  tree.SetCheck(tree.GetRootItem(), false);
  BuildFolderTree(QStringLiteral("mail.nsf"), folders, names, tree);
  EXPECT_EQ(Describe(tree), "mail.nsf#0+(A#1+(B#2))");
  EXPECT_EQ(CountTakenItems(tree), 3) << "all checked again";
}

TEST(FolderTreeBuilderTest, PicturesComeFromTheFirstFragmentFound) {
  // The order in which fragments are tried decides, not their place in the text: "Inbox Junk
  // E-mail" gives 14 although Inbox stands first. Case matters, and a text without a known
  // fragment, such as "inbox", gets 10.
  const struct {
    const char* text;
    int picture;
  } cases[] = {
      {"Inbox", 3},
      {"($Inbox)", 3},
      {"($Drafts)", 2},
      {"($Sent)", 10},
      {"($All)", 10},
      {"inbox", 10},
      {"", 10},
      {"Junk E-mail", 14},
      {"Inbox Junk E-mail", 14},
      {"Outbox", 6},
      {"RSS Feeds", 17},
      {"Sent Items", 7},
      {"Deleted Items", 16},
      {"Large Mail", 15},
      {"Unread Mail", 15},
      {"Categorized Mail", 15},
      {"Search Folders", 15},
      {"Search", 15},
      {"Calendar", 1},
      {"Tasks", 8},
      {"Journal", 4},
      {"Notes", 5},
      {"Contacts", 11},
      {"Calendar Tasks", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(FolderPicture(QString::fromUtf8(c.text)), c.picture) << c.text;
}

TEST(FolderTreeBuilderTest, NestedItemsTakeThePictureOfTheirOwnLevel) {
  std::map<NOTEID, QString> names;
  FolderTree tree;
  BuildFolderTree(QStringLiteral("mail.nsf"), {Record("Archive\\Inbox", 7)}, names, tree);
  const TreeItem archive = tree.GetChildItem(tree.GetRootItem());
  // Archive matches no fragment. Had the full name been used, the Inbox in it would have given 3
  // here too.
  EXPECT_EQ(tree.GetItemImage(archive), 10);
  EXPECT_EQ(tree.GetItemImage(tree.GetChildItem(archive)), 3);
}

// Clearing the root and checking single folders, as a user picks the folders to split.
TEST(FolderTreeBuilderTest, CountTakenItemsCountsCheckedAndPartlyCheckedItems) {
  std::map<NOTEID, QString> names;
  FolderTree tree;
  BuildFolderTree(QStringLiteral("mail.nsf"),
                  {Record("A", 1), Record("A\\B", 2), Record("A\\C", 3), Record("D", 4)}, names, tree);
  const TreeItem root = tree.GetRootItem();
  const TreeItem a = tree.GetChildItem(root);
  const TreeItem b = tree.GetChildItem(a);
  const TreeItem d = tree.GetNextSiblingItem(a);
  EXPECT_EQ(CountTakenItems(tree), 5);

  tree.SetCheck(root, false);
  EXPECT_EQ(CountTakenItems(tree), 0);

  tree.SetCheck(d, true);
  EXPECT_EQ(tree.GetCheckState(root), FolderTree::kPartlyChecked);
  EXPECT_EQ(CountTakenItems(tree), 2) << "the root and D";

  // C stays clear, so A is only partly checked, and C is the one item of five left out of the
  // count.
  tree.SetCheck(b, true);
  EXPECT_EQ(tree.GetCheckState(a), FolderTree::kPartlyChecked);
  EXPECT_EQ(CountTakenItems(tree), 4) << "the root, A partly, B and D";

  FolderTree empty;
  EXPECT_EQ(CountTakenItems(empty), 0);
}

}  // namespace
