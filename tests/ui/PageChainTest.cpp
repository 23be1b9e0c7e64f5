// Next hides a page and shows a new one; Back shows the parent again and the
// parent deletes the page, so the next visit gets a fresh page.

#include <QLabel>
#include <QPointer>

#include "UiTest.h"
#include "engine/FolderTree.h"
#include "ui/CTessaroDlg.h"
#include "ui/OptionDlg.h"

namespace {

// Walks the page chain by clicking controls by ID and checks what going back leaves behind. The
// page before holds the next one and hands it out through NextPage, which gives null once Back has
// been pressed, so the tests click on the later page and look at the earlier one. Folders, folder
// names and the session live in the shared app_, and Back from page 129 must empty them before
// another database is opened.
class PageChainTest : public UiTest {};

TEST_F(PageChainTest, ForwardAndBackGivesFreshPages) {
  OptionDlg* options = OpenOptions(SmallStore());
  ASSERT_NE(options, nullptr);
  CTessaroDlg& first = FirstPage();
  // QPointer turns null by itself when the page is destroyed, so the deletion can be awaited
  // without a dangling pointer.
  QPointer<WizardPage> fileInfo = first.NextPage(129);
  ASSERT_TRUE(fileInfo);
  EXPECT_FALSE(first.isVisible());
  EXPECT_FALSE(fileInfo->isVisible());
  EXPECT_TRUE(options->isVisible());
  EXPECT_EQ(options->parentWidget(), fileInfo.data());

  QPointer<OptionDlg> oldOptions = options;
  Click(options, 1001);  // Back
  EXPECT_TRUE(fileInfo->isVisible());
  // The parent drops the page during the click, while the object itself may live on until events
  // are processed; hence the separate wait.
  EXPECT_EQ(fileInfo->NextPage(130), nullptr);
  EXPECT_TRUE(WaitUntil([&] { return oldOptions.isNull(); })) << "page 130 was not deleted";

  Click(fileInfo, 1001);  // Next again
  auto* newOptions = qobject_cast<OptionDlg*>(fileInfo->NextPage(130));
  ASSERT_NE(newOptions, nullptr);
  EXPECT_TRUE(newOptions->isVisible());
  EXPECT_EQ(newOptions->Tree().GetCheckState(newOptions->Tree().GetRootItem()), FolderTree::kChecked)
      << "a fresh page starts with every folder checked";

  // Back is 1001 on page 130 but 1000 on page 129.
  Click(newOptions, 1001);
  Click(fileInfo, 1000);  // Back to page 102
  EXPECT_TRUE(first.isVisible());
  EXPECT_EQ(first.NextPage(129), nullptr);
  EXPECT_TRUE(WaitUntil([&] { return fileInfo.isNull(); })) << "page 129 was not deleted";
  EXPECT_TRUE(seam_.Messages().empty());
}

TEST_F(PageChainTest, BackFromFileInformationForgetsTheDatabase) {
  WizardPage* fileInfo = OpenFileInfo(SmallStore());
  ASSERT_NE(fileInfo, nullptr);
  Click(fileInfo, 1001);
  // Names and an initialized session must be there first, or the emptiness checks after Back would
  // prove nothing.
  ASSERT_FALSE(app_->m_folderNames.empty());
  ASSERT_TRUE(app_->m_session.IsInitialized());
  Click(fileInfo->NextPage(130), 1001);

  Click(fileInfo, 1000);
  EXPECT_TRUE(app_->m_folders.empty());
  EXPECT_TRUE(app_->m_folderNames.empty());
  EXPECT_FALSE(app_->m_session.IsInitialized());
}

TEST_F(PageChainTest, AnotherDatabaseAfterBackShowsOnlyItsFolders) {
  const QString second = PathOf(QStringLiteral("second.nsf"));
  // The second database's folder takes a note ID the first one also used.
  WriteFixtureStore(second, {{"Elsewhere", 1}});
  WizardPage* fileInfo = OpenFileInfo(SmallStore());
  ASSERT_NE(fileInfo, nullptr);
  Click(fileInfo, 1000);

  CTessaroDlg& first = FirstPageWith(second);
  Click(&first, 1001);
  WizardPage* secondInfo = first.NextPage(129);
  ASSERT_NE(secondInfo, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return IsEnabled(secondInfo, 1001); }));
  EXPECT_EQ(secondInfo->Control<QLabel>(1002)->text(), second);
  Click(secondInfo, 1001);
  auto* options = qobject_cast<OptionDlg*>(secondInfo->NextPage(130));
  ASSERT_NE(options, nullptr);

  const FolderTree& tree = options->Tree();
  const TreeItem root = tree.GetRootItem();
  EXPECT_EQ(tree.GetItemText(root), QStringLiteral("second.nsf"));
  const TreeItem only = tree.GetChildItem(root);
  ASSERT_NE(only, FolderTree::kNoItem);
  EXPECT_EQ(tree.GetItemText(only), QStringLiteral("Elsewhere"));
  EXPECT_EQ(tree.GetNextSiblingItem(only), FolderTree::kNoItem);
  // The name is checked besides the count, since a count of 1 does not tell which database the
  // entry came from.
  ASSERT_EQ(app_->m_folderNames.size(), 1u);
  EXPECT_EQ(app_->m_folderNames.begin()->second, QStringLiteral("Elsewhere"));
}

}  // namespace
