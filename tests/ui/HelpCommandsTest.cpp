// The Help menu's commands and the about box.

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "UiTest.h"
#include "app/AppPaths.h"
#include "ui/COrbelAboutDlg.h"
#include "ui/CTessaroDlg.h"
#include "ui/HelpCommands.h"
#include "ui/LinkButton.h"

namespace {

class HelpCommandsTest : public UiTest {
 protected:
  // The action is found by its command number as object name and fired directly, without opening
  // the menu. A missing action ends only this helper, not the calling test, which goes on to its
  // own checks.
  void Trigger(int command) {
    auto* action = FirstPage().findChild<QAction*>(QString::number(command));
    ASSERT_NE(action, nullptr) << command;
    action->trigger();
  }
};

TEST_F(HelpCommandsTest, AMissingManualIsReportedWithNoOwner) {
  // Nothing has been written under this path, so the manual is missing whatever lies beside the
  // program.
  HelpCommands::ShowHelpManual(PathOf(QStringLiteral("Orbelworks Tessaro.html")));
  ASSERT_EQ(seam_.Messages().size(), 1u);
  const auto& message = seam_.Messages().front();
  EXPECT_EQ(message.text,
            QStringLiteral("Orbelworks Tessaro help file not found, please re-install the software."));
  EXPECT_EQ(message.caption, QStringLiteral("Orbelworks Tessaro v1.0"));
  EXPECT_EQ(message.icon, QMessageBox::Information);
  // The command is called without a window here, so the message has no owner to name.
  EXPECT_EQ(message.owner, QString());
  // The file is checked before anything is opened: a missing manual produces the message and no
  // attempt to show it.
  EXPECT_TRUE(seam_.OpenedUrls().empty());
}

TEST_F(HelpCommandsTest, HelpOpensTheManualBesideTheProgram) {
  // The build copies the manual beside every program of bin/, this test included.
  ASSERT_TRUE(QFile::exists(AppPaths::HelpFilePath())) << AppPaths::HelpFilePath().toStdString();
  Trigger(32771);
  EXPECT_TRUE(seam_.Messages().empty());
  ASSERT_EQ(seam_.OpenedUrls().size(), 1u);
  EXPECT_EQ(seam_.OpenedUrls().front(), QUrl::fromLocalFile(AppPaths::HelpFilePath()));
}

TEST_F(HelpCommandsTest, HelpWithNothingToOpenTheManualSaysWhereItIs) {
  // The seam still records the address but reports that nothing opened it, as on a computer
  // without a browser.
  seam_.SetUrlsOpen(false);
  Trigger(32771);
  ASSERT_EQ(seam_.OpenedUrls().size(), 1u) << "tried first";
  EXPECT_EQ(MessageTexts(),
            std::vector<QString>{QStringLiteral("No program on this computer opens the help manual. It is here:\n") +
                                 AppPaths::HelpFilePath()});
}

TEST_F(HelpCommandsTest, SoftwareHomepageOpensTheProductPage) {
  Trigger(32774);
  ASSERT_EQ(seam_.OpenedUrls().size(), 1u);
  EXPECT_EQ(seam_.OpenedUrls().front(), QUrl(QStringLiteral("https://www.orbelworks.example/tessaro")));
  // Qt keeps override cursors on a stack and returns null only when it is empty, so this fails if
  // a cursor was set and not restored.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the wait cursor is restored";
}

TEST_F(HelpCommandsTest, AboutRunsTheAboutBoxModally) {
  Trigger(32775);
  EXPECT_EQ(seam_.ModalDialogs(), QStringList({"135"}));
}

TEST_F(HelpCommandsTest, AboutBoxShowsTitleLinksAndNotice) {
  COrbelAboutDlg about;
  EXPECT_EQ(about.windowTitle(), QStringLiteral("Orbelworks Tessaro v1.0"));
  EXPECT_EQ(about.Control<QLabel>(1027)->text(), QStringLiteral("Orbelworks Tessaro v1.0"));
  EXPECT_FALSE(about.Control<QLabel>(1026)->text().isEmpty());
  // The title's weight is set on the label itself, and the exact value is compared, so plain bold
  // would fail too.
  EXPECT_EQ(about.Control<QLabel>(1027)->font().weight(), QFont::DemiBold);

  struct Case {
    int id;
    const char* caption;
    const char* target;
    const char* toolTip;
  };
  // Caption and target are the same for the website, but the two mail links show the bare address
  // and add the mailto: scheme only to what they open.
  const Case cases[] = {
      {1000, "https://www.orbelworks.example", "https://www.orbelworks.example", "Company website"},
      {1003, "support@orbelworks.example", "mailto:support@orbelworks.example", "Support email address"},
      {1010, "sales@orbelworks.example", "mailto:sales@orbelworks.example", "Sales email address"},
  };
  for (const Case& c : cases) {
    // Each link starts with an empty record, so the comparison below proves that one click opens
    // one address and no other.
    seam_.Clear();
    auto* link = about.Control<LinkButton>(c.id);
    ASSERT_NE(link, nullptr) << c.id;
    EXPECT_EQ(link->text(), QString::fromUtf8(c.caption)) << c.id;
    EXPECT_EQ(link->toolTip(), QString::fromUtf8(c.toolTip)) << c.id;
    // The button is cut to its caption plus 2 pixels, so the clickable area does not reach into
    // the empty space beside the text.
    EXPECT_EQ(link->width(), link->fontMetrics().horizontalAdvance(link->text()) + 2) << c.id;
    link->click();
    EXPECT_EQ(seam_.OpenedUrls(), std::vector<QUrl>{QUrl(QString::fromUtf8(c.target))}) << c.id;
  }

  // The spy is attached before the click, because finished is emitted during it.
  QSignalSpy closed(&about, &QDialog::finished);
  about.Control<QPushButton>(1)->click();
  EXPECT_EQ(closed.count(), 1);
  EXPECT_EQ(about.result(), QDialog::Accepted);
}

TEST_F(HelpCommandsTest, AboutBoxSwallowsEnterAndEscape) {
  COrbelAboutDlg about;
  // The box is shown so that a close would be visible at the end as a hidden window.
  about.show();
  QSignalSpy closed(&about, &QDialog::finished);
  // The keys go to the box and to its button. By default QDialog rejects on Escape and clicks the
  // default button on Enter, and a key that a child ignores travels up to the dialog, so both
  // routes have to be blocked.
  for (QWidget* target : {static_cast<QWidget*>(&about), about.Control(1)}) {
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) QTest::keyClick(target, key);
  }
  EXPECT_EQ(closed.count(), 0);
  EXPECT_TRUE(about.isVisible());
}

}  // namespace
