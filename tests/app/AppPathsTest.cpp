#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app/AppPaths.h"

namespace {

// Points the XDG data home at a temporary folder for one test.
class AppPathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = qgetenv("XDG_DATA_HOME");
    hadValue_ = qEnvironmentVariableIsSet("XDG_DATA_HOME");
  }
  void TearDown() override {
    if (hadValue_) {
      qputenv("XDG_DATA_HOME", saved_);
    } else {
      qunsetenv("XDG_DATA_HOME");
    }
  }
  QTemporaryDir dir_;
  QByteArray saved_;
  bool hadValue_ = false;
};

TEST_F(AppPathsTest, LogFolderIsCreatedInTheDataHome) {
  const struct {
    const char* name;
    QString dataHome;
  } cases[] = {
      {"plain", dir_.path()},
      {"trailing slash", dir_.path() + QStringLiteral("/")},
      {"missing parents", dir_.path() + QStringLiteral("/a/b")},
  };
  for (const auto& c : cases) {
    qputenv("XDG_DATA_HOME", QFile::encodeName(c.dataHome));
    const QString folder = AppPaths::LogFolder();
    const QString expected = QFileInfo(c.dataHome + QStringLiteral("/Orbelworks Tessaro")).absoluteFilePath();
    EXPECT_EQ(QFileInfo(folder).absoluteFilePath(), expected) << c.name;
    EXPECT_FALSE(folder.contains(QStringLiteral("//"))) << c.name;
    EXPECT_TRUE(QFileInfo(folder).isDir()) << c.name;
  }
}

TEST_F(AppPathsTest, ExecutableFolderHoldsThisProgram) {
  const QString withoutApp = AppPaths::ExecutableFolder();
  EXPECT_TRUE(withoutApp.endsWith(QLatin1Char('/')));
  EXPECT_TRUE(QFileInfo::exists(withoutApp + QStringLiteral("app_paths_test"))) << withoutApp.toStdString();

  int argc = 1;
  char name[] = "app_paths_test";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  EXPECT_EQ(AppPaths::ExecutableFolder(), withoutApp) << "the same with an application object";
}

}  // namespace
