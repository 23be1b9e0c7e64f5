// Start-up: a second copy is refused; the first page's modal run ends the program.

#include <QApplication>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTimer>

#include "UiTest.h"
#include "app/InstanceGuard.h"
#include "ui/RememberedFolders.h"
#include "ui/RunningWindowRaiser.h"
#include "ui/WizardProgram.h"

namespace {

class WizardProgramTest : public UiTest {
 protected:
  // Watches for the first page once the program's run has started: presses
  // Close on it and answers Yes, so a run that shows it ends.
  void CloseFirstPageOnceShown() {
    closer_.setSingleShot(true);
    QObject::connect(&closer_, &QTimer::timeout, [this] {
      for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() != QStringLiteral("102") || !window->isVisible()) continue;
        firstPageShown_ = true;
        seam_.SetNextAnswer(QMessageBox::Yes);
        Click(window, 1);
      }
    });
    closer_.start(0);
  }

  // A name of its own, so that a wizard running on this machine does not interfere.
  const QString guardName_ =
      QStringLiteral("Global\\{TESSARO-UI-TEST-%1}").arg(QCoreApplication::applicationPid());
  QTimer closer_;  // stopped with the test, so it never fires into another one
  bool firstPageShown_ = false;
};

TEST_F(WizardProgramTest, ASecondCopyIsRefusedWithNoPage) {
  InstanceGuard first(guardName_);
  InstanceGuard second(guardName_);
  ASSERT_FALSE(first.AnotherInstanceRuns());
  ASSERT_TRUE(second.AnotherInstanceRuns());

  CloseFirstPageOnceShown();
  EXPECT_EQ(WizardProgram::Run(second), 1) << "a refused copy did not run";
  EXPECT_FALSE(firstPageShown_);
  ASSERT_EQ(seam_.Messages().size(), 1u);
  const auto& message = seam_.Messages().front();
  EXPECT_EQ(message.text, QStringLiteral("Another instance of application is already running"));
  EXPECT_EQ(message.caption, QStringLiteral("Orbelworks Tessaro v1.0"));
  EXPECT_EQ(message.icon, QMessageBox::Information);
  EXPECT_EQ(message.owner, QString()) << "the message has no owner window";
}

TEST_F(WizardProgramTest, ASecondStartRaisesTheRunningWindow) {
  InstanceGuard first(guardName_);
  RunningWindowRaiser raiser(first);
  QSignalSpy raised(&raiser, &RunningWindowRaiser::Raised);
  FirstPage();
  InstanceGuard second(guardName_);
  ASSERT_TRUE(second.AnotherInstanceRuns());
  EXPECT_TRUE(raised.wait(5000));
  EXPECT_EQ(raised.size(), 1);
}

TEST_F(WizardProgramTest, AFileNamedAtStartIsOpenedAtOnce) {
  InstanceGuard only(guardName_);
  const QString source = SmallStore();
  bool infoShown = false;
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window->objectName() != QStringLiteral("129") || !window->isVisible() || !IsEnabled(window, 1)) continue;
      watcher.stop();
      infoShown = IsEnabled(window, 1001);
      seam_.SetNextAnswer(QMessageBox::Yes);
      Click(window, 1);
    }
  });
  watcher.start(10);
  EXPECT_EQ(WizardProgram::Run(only, source), 0);
  EXPECT_TRUE(infoShown) << "page 129 opened the file";
  EXPECT_EQ(app_->m_sourcePath, source);
}

TEST_F(WizardProgramTest, BrowsingRemembersTheSourceFolderForNextTime) {
  const QString source = SmallStore();
  FirstPageWith(source);
  EXPECT_EQ(RememberedFolders::SourceFolder(), QFileInfo(source).absolutePath());
}

TEST_F(WizardProgramTest, TheFirstCopyRunsUntilClose) {
  InstanceGuard only(guardName_);
  ASSERT_FALSE(only.AnotherInstanceRuns());
  EXPECT_FALSE(WizardProgram::RefuseSecondInstance(only));

  CloseFirstPageOnceShown();
  EXPECT_EQ(WizardProgram::Run(only), 0);
  EXPECT_TRUE(firstPageShown_);
  EXPECT_EQ(MessageTexts(), std::vector<QString>{QStringLiteral("Do you want to close application ?")});
}

}  // namespace
