// Page 102: choosing the source database and going on.

#include <QFile>
#include <QLineEdit>

#include "UiTest.h"
#include "ui/CTessaroDlg.h"

namespace {

class FileSelectionPageTest : public UiTest {};

TEST_F(FileSelectionPageTest, BrowseTakesTheChosenPathAndCancelKeepsIt) {
  const QString path = SmallStore();
  CTessaroDlg& page = FirstPageWith(path);
  EXPECT_EQ(page.Control<QLineEdit>(1005)->text(), path);
  // The chosen path has to reach the application's state as well as the edit field, since both are
  // checked after Browse and again after a cancelled Browse.
  EXPECT_EQ(app_->m_sourcePath, path);

  Click(&page, 1000);  // cancelled: the seam has no file name to give
  EXPECT_EQ(page.Control<QLineEdit>(1005)->text(), path);
  EXPECT_EQ(app_->m_sourcePath, path);

  Click(&page, 1001);
  ASSERT_NE(page.NextPage(129), nullptr);
  // Next on page 129 is enabled only once the source has been scanned, so this also keeps the test
  // from ending while the worker runs.
  EXPECT_TRUE(WaitUntil([&] { return IsEnabled(page.NextPage(129), 1001); }));
  EXPECT_FALSE(page.isVisible());
}

TEST_F(FileSelectionPageTest, NextWithoutAnExistingFileStays) {
  struct Case {
    const char* name;
    bool browse;
    // Read only when browse is set, as without a chosen file there is nothing to remove.
    bool removeAfterBrowse;
  };
  // The row with nothing chosen comes first, before any Browse has given the page a path.
  const Case cases[] = {
      {"nothing chosen", false, false},
      {"chosen file removed before Next", true, true},
  };
  for (const Case& c : cases) {
    seam_.Clear();
    CTessaroDlg& page = FirstPage();
    if (c.browse) {
      const QString path = PathOf(QStringLiteral("gone.nsf"));
      // This leaves an empty file on disk; the temporary QFile closes it at the end of the
      // statement.
      QFile(path).open(QIODevice::WriteOnly);
      seam_.SetNextFileName(path);
      Click(&page, 1000);
      // The file exists when it is chosen and is gone when Next is clicked, so Next has to look at
      // the disk itself and cannot rely on what Browse found.
      if (c.removeAfterBrowse) QFile::remove(path);
    }
    Click(&page, 1001);
    ASSERT_EQ(seam_.Messages().size(), 1u) << c.name;
    const auto& message = seam_.Messages().front();
    EXPECT_EQ(message.text, QStringLiteral("Please enter valid NSF file to continue the process.")) << c.name;
    EXPECT_EQ(message.caption, QStringLiteral("Orbelworks Tessaro v1.0")) << c.name;
    EXPECT_EQ(message.icon, QMessageBox::Information) << c.name;
    EXPECT_EQ(message.buttons, QMessageBox::Ok) << c.name;
    EXPECT_EQ(message.owner, QStringLiteral("102")) << c.name;
    EXPECT_EQ(page.NextPage(129), nullptr) << c.name;
    EXPECT_TRUE(page.isVisible()) << c.name;
  }
}

TEST_F(FileSelectionPageTest, ShowsTheProgramIcon) { EXPECT_FALSE(FirstPage().windowIcon().isNull()); }

}  // namespace
