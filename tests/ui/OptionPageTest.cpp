// Page 130: the folder tree with linked check boxes and the five split options.

#include <QFont>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

#include "UiTest.h"
#include "ui/FolderTreeModel.h"
#include "ui/FolderTreeView.h"
#include "ui/OptionDlg.h"
#include "ui/ResourceImages.h"

namespace {

class OptionPageTest : public UiTest {
 protected:
  // Writes the folders to tree.nsf and opens page 130 on it. When ids is given it receives the
  // note IDs in the order of the folders, so ids[1] belongs to the second one. The result can be
  // null, and the tests check it before use.
  OptionDlg* OpenWith(const std::vector<FixtureFolder>& folders, std::vector<NOTEID>* ids = nullptr) {
    const QString path = PathOf(QStringLiteral("tree.nsf"));
    const std::vector<NOTEID> written = WriteFixtureStore(path, folders);
    if (ids) *ids = written;
    return OpenOptions(path);
  }

  // The children of `item` as texts, in order.
  static QStringList ChildTexts(const FolderTree& tree, TreeItem item) {
    QStringList texts;
    for (TreeItem child = tree.GetChildItem(item); child != FolderTree::kNoItem;
         child = tree.GetNextSiblingItem(child)) {
      texts << tree.GetItemText(child);
    }
    return texts;
  }

  // Counts from 0: n = 2 takes the first child and moves on twice. With too few children the walk
  // stops at kNoItem, which is then returned.
  static TreeItem Child(const FolderTree& tree, TreeItem item, int n) {
    TreeItem child = tree.GetChildItem(item);
    while (n-- > 0 && child != FolderTree::kNoItem) child = tree.GetNextSiblingItem(child);
    return child;
  }

  // Sends the change through the model, as the view does for a click. Qt::Checked is passed
  // whichever way the box is to go: on a checked item the result is unchecked, so the value stands
  // for the click and not for the new state.
  static void ClickCheckBoxOf(OptionDlg& page, TreeItem item) {
    FolderTreeModel& model = page.TreeModel();
    model.setData(model.IndexOf(item), Qt::Checked, Qt::CheckStateRole);
  }
};

TEST_F(OptionPageTest, NestedNamesBecomeLevelsUnderTheFileName) {
  std::vector<NOTEID> ids;
  // The backslash in a folder name separates levels, so "A\\B", which is A\B once compiled,
  // becomes B below A.
  OptionDlg* page = OpenWith({{"A", 1}, {"A\\B", 0}, {"C", 0}}, &ids);
  ASSERT_NE(page, nullptr);
  const FolderTree& tree = page->Tree();
  const TreeItem root = tree.GetRootItem();
  EXPECT_EQ(tree.GetItemText(root), QStringLiteral("tree.nsf"));
  EXPECT_EQ(ChildTexts(tree, root), QStringList({"A", "C"}));
  const TreeItem a = Child(tree, root, 0);
  EXPECT_EQ(ChildTexts(tree, a), QStringList({"B"}));
  EXPECT_EQ(tree.GetItemData(a), ids[0]);
  EXPECT_EQ(tree.GetItemData(tree.GetChildItem(a)), ids[1]) << "B carries the note ID of A\\B";
  // The tree item shows only the last part of the name, so the full name is kept apart under the
  // note ID.
  EXPECT_EQ(app_->m_folderNames.at(ids[1]), QStringLiteral("A\\B"));

  // The view shows the same tree, expanded where the tree says so.
  auto* view = page->Control<FolderTreeView>(1006);
  FolderTreeModel& model = page->TreeModel();
  EXPECT_EQ(view->model(), &model);
  // The model has a single top row, the file, and the folders start one level below it.
  EXPECT_EQ(model.rowCount(), 1);
  EXPECT_EQ(model.rowCount(model.IndexOf(root)), 2);
  EXPECT_EQ(model.data(model.index(1, 0, model.IndexOf(root))).toString(), QStringLiteral("C"));
  EXPECT_TRUE(view->isExpanded(model.IndexOf(root)));
  EXPECT_TRUE(view->isExpanded(model.IndexOf(a)));
}

TEST_F(OptionPageTest, ParentListedAfterItsChildGetsASecondItem) {
  std::vector<NOTEID> ids;
  // A\B comes first, so a level named A has to be made for it before the real A is read. The real
  // A then gets an item of its own and does not take over the earlier one.
  OptionDlg* page = OpenWith({{"A\\B", 2}, {"A", 0}}, &ids);
  ASSERT_NE(page, nullptr);
  const FolderTree& tree = page->Tree();
  const TreeItem root = tree.GetRootItem();
  EXPECT_EQ(ChildTexts(tree, root), QStringList({"A", "A"}));
  const TreeItem borrowed = Child(tree, root, 0);
  // The made-up level carries the note ID of A\B, the folder that caused it, and not that of the
  // real A.
  EXPECT_EQ(tree.GetItemData(borrowed), ids[0]);
  EXPECT_TRUE(tree.IsItemBold(borrowed)) << "the level takes the bold state of A\\B";
  EXPECT_EQ(ChildTexts(tree, borrowed), QStringList({"B"}));
  EXPECT_EQ(tree.GetItemData(Child(tree, root, 1)), ids[1]);
}

TEST_F(OptionPageTest, ItemsShowTheirPicturesAndBoldWhenTheyHoldMail) {
  OptionDlg* page =
      OpenWith({{"Inbox", 2}, {"($Drafts)", 0, false, 0}, {"($Sent)", 1, false, 0}, {"($All)", 3, false, 0}});
  ASSERT_NE(page, nullptr);
  // Strip 166 holds the tree's pictures, 16 pixels wide, and the picture numbers in the table
  // below are indexes into it.
  const std::vector<QIcon> strip = ResourceImages::Strip(166, 16);
  ASSERT_EQ(strip.size(), 18u);
  FolderTreeModel& model = page->TreeModel();
  const FolderTree& tree = page->Tree();
  const TreeItem root = tree.GetRootItem();

  struct Case {
    TreeItem item;
    int picture;
    bool bold;
  };
  // Bold follows an item's own mails: Inbox has 2 and ($Drafts) none. The root stays plain
  // although folders below it hold mail.
  const Case cases[] = {
      {root, 0, false},
      {Child(tree, root, 0), 3, true},   // Inbox
      {Child(tree, root, 1), 2, false},  // ($Drafts)
      {Child(tree, root, 2), 10, true},  // ($Sent)
      {Child(tree, root, 3), 10, true},  // ($All), always last
  };
  for (const Case& c : cases) {
    const QModelIndex index = model.IndexOf(c.item);
    const QString name = tree.GetItemText(c.item);
    const QIcon icon = model.data(index, Qt::DecorationRole).value<QIcon>();
    ASSERT_FALSE(icon.isNull()) << name.toStdString();
    // QIcon has no comparison of its own, so both icons are drawn at 16 by 16 and their pixels
    // compared.
    EXPECT_EQ(icon.pixmap(16, 16).toImage(),
              strip[static_cast<std::size_t>(c.picture)].pixmap(16, 16).toImage())
        << name.toStdString();
    EXPECT_EQ(model.data(index, Qt::FontRole).value<QFont>().bold(), c.bold) << name.toStdString();
    EXPECT_EQ(model.data(index, Qt::ToolTipRole).toString(), name);
  }
}

TEST_F(OptionPageTest, EveryItemStartsChecked) {
  OptionDlg* page = OpenOptions(SmallStore());
  ASSERT_NE(page, nullptr);
  FolderTreeModel& model = page->TreeModel();
  int items = 0;
  // The visitor calls itself for each child, which a lambda held in auto could not do by name;
  // std::function gives it a type it can capture by reference.
  std::function<void(const QModelIndex&)> visit = [&](const QModelIndex& parent) {
    for (int row = 0; row < model.rowCount(parent); ++row) {
      const QModelIndex index = model.index(row, 0, parent);
      EXPECT_EQ(model.data(index, Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked)
          << model.data(index).toString().toStdString();
      ++items;
      visit(index);
    }
  };
  visit(QModelIndex());
  // The count guards against a walk that finds no rows and so passes without having checked one.
  EXPECT_EQ(items, 5);  // the file, Inbox, Projects, Alpha, Archive
}

TEST_F(OptionPageTest, ClearingTheRootThenCheckingOneFolderLeavesTheRootPartlyChecked) {
  OptionDlg* page = OpenOptions(SmallStore());
  ASSERT_NE(page, nullptr);
  const FolderTree& tree = page->Tree();
  const TreeItem root = tree.GetRootItem();
  const TreeItem inbox = Child(tree, root, 0);

  // All items start checked, so one click on the root clears it and must carry down to the three
  // folders.
  ClickCheckBoxOf(*page, root);
  for (TreeItem item : {root, inbox, Child(tree, root, 1), Child(tree, root, 2)}) {
    EXPECT_EQ(tree.GetCheckState(item), FolderTree::kUnchecked) << tree.GetItemText(item).toStdString();
  }
  ClickCheckBoxOf(*page, inbox);
  EXPECT_EQ(tree.GetCheckState(inbox), FolderTree::kChecked);
  // One checked folder out of three makes the root neither checked nor clear. The click on Inbox
  // therefore has to be passed up as well as down.
  EXPECT_EQ(tree.GetCheckState(root), FolderTree::kPartlyChecked);
  FolderTreeModel& model = page->TreeModel();
  EXPECT_EQ(model.data(model.IndexOf(root), Qt::CheckStateRole).value<Qt::CheckState>(),
            Qt::PartiallyChecked);
}

TEST_F(OptionPageTest, AMouseClickOnACheckBoxReachesTheTree) {
  OptionDlg* page = OpenOptions(SmallStore());
  ASSERT_NE(page, nullptr);
  auto* view = page->Control<FolderTreeView>(1006);
  const FolderTree& tree = page->Tree();
  const TreeItem archive = Child(tree, tree.GetRootItem(), 2);
  ASSERT_EQ(tree.GetItemText(archive), QStringLiteral("Archive"));
  const QModelIndex index = page->TreeModel().IndexOf(archive);

  // Where the view's delegate draws the check box of that row.
  QStyleOptionViewItem option;
  option.initFrom(view->viewport());
  option.rect = view->visualRect(index);
  // The style places the check box according to what else the row shows, so the features and the
  // icon size must match the real row or the computed box would be off.
  option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay |
                    QStyleOptionViewItem::HasDecoration;
  option.decorationSize = view->iconSize();
  const QRect box = view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
  // visualRect gives viewport coordinates, so the click is sent to the viewport and not to the
  // view around it.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, box.center());

  // Archive was checked at the start, so a single click clears it. Inbox and Projects remain
  // checked, which leaves the root partly checked.
  EXPECT_EQ(tree.GetCheckState(archive), FolderTree::kUnchecked);
  EXPECT_EQ(tree.GetCheckState(tree.GetRootItem()), FolderTree::kPartlyChecked);
}

TEST_F(OptionPageTest, OptionsExcludeEachOther) {
  OptionDlg* page = OpenOptions(SmallStore());
  ASSERT_NE(page, nullptr);
  const int options[] = {1008, 1009, 1010, 1011, 1012};
  EXPECT_TRUE(page->Control<QRadioButton>(1008)->isChecked()) << "split by size is chosen at first";
  // The first round clicks the option that is already chosen, which must leave it chosen.
  for (int chosen : options) {
    Click(page, chosen);
    for (int other : options) {
      EXPECT_EQ(page->Control<QRadioButton>(other)->isChecked(), other == chosen)
          << "chose " << chosen << ", looked at " << other;
    }
  }
}

TEST_F(OptionPageTest, NextOpensTheChosenSplitPage) {
  struct Case {
    int option;
    int page;
    int singleOutput;  // after Next
    int savePageFrom;  // after Next
  };
  // The last two options share page 134 and differ in the single output setting, 1 for 1011 and 0
  // for 1012. Both also record 130 as the page they came from, while the other three leave that
  // value alone.
  const Case cases[] = {
      {1008, 131, 1, 0}, {1009, 132, 1, 0}, {1010, 133, 1, 0}, {1011, 134, 1, 130}, {1012, 134, 0, 130},
  };
  OptionDlg* page = OpenOptions(SmallStore());
  ASSERT_NE(page, nullptr);
  for (const Case& c : cases) {
    // Both values are reset before each click, since an earlier row may have changed them: 1011
    // leaves 130 behind, which would hide a 1012 that sets nothing.
    app_->m_singleOutput = 1;
    app_->m_savePageFrom = 0;
    Click(page, c.option);
    Click(page, 1000);
    WizardPage* next = page->NextPage(c.page);
    ASSERT_NE(next, nullptr) << c.option;
    EXPECT_TRUE(next->isVisible()) << c.option;
    EXPECT_FALSE(page->isVisible()) << c.option;
    EXPECT_EQ(app_->m_singleOutput, c.singleOutput) << c.option;
    EXPECT_EQ(app_->m_savePageFrom, c.savePageFrom) << c.option;
    // The sender page scans first; its Back answers once the scan has ended.
    ASSERT_TRUE(WaitUntil([&] {
      return app_->m_running.load() == 0 && IsEnabled(next, c.page == 133 ? 1001 : 1);
    })) << c.option;
    // The Back button has a different identifier per page: 1019 on 132, 1001 on 133, and 1018 on
    // 131 and 134.
    Click(next, c.page == 132 ? 1019 : c.page == 133 ? 1001 : 1018);
    EXPECT_TRUE(page->isVisible()) << c.option;
    // The page must be forgotten after Back. Rows 1011 and 1012 both lead to 134, and the second
    // one would otherwise find the page of the first.
    EXPECT_EQ(page->NextPage(c.page), nullptr) << c.option;
  }
  // Messages pile up over all five rounds, as the loop never clears them. The only one expected
  // comes from the scan of the sender page.
  const std::vector<QString> scanMessage{QStringLiteral("Processing complete")};
  EXPECT_EQ(MessageTexts(), scanMessage) << "no page failed to open";
}

TEST_F(OptionPageTest, AnEmptyDatabaseShowsTheRootAlone) {
  OptionDlg* page = OpenWith({});
  ASSERT_NE(page, nullptr);
  const FolderTree& tree = page->Tree();
  EXPECT_EQ(tree.GetCount(), 1u);
  // The root counts as checked even without a folder below it; its state is not worked out from
  // children that do not exist.
  EXPECT_EQ(tree.GetCheckState(tree.GetRootItem()), FolderTree::kChecked);
}

}  // namespace
