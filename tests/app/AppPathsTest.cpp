/*
 * Checks where AppPaths puts the log folder and where it looks for data files, using real folders
 * on disk. The fixture gives each test its own temporary folder and restores XDG_DATA_HOME
 * afterwards, because the environment is shared by the whole process. The tests that ask for the
 * executable's folder depend on the build layout: this program must be named app_paths_test and
 * have the template and manual beside it.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app/AppPaths.h"

namespace {

// Points the XDG data home at a temporary folder for one test.
class AppPathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = qgetenv("XDG_DATA_HOME");
    // Kept apart from the value, since an unset variable and an empty one both read as an empty
    // array.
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
    // The comparison above is about the location; this one is about the raw text. Plain joining
    // would leave a double slash in the trailing slash case.
    EXPECT_FALSE(folder.contains(QStringLiteral("//"))) << c.name;
    EXPECT_TRUE(QFileInfo(folder).isDir()) << c.name;
  }
}

TEST_F(AppPathsTest, ExecutableFolderHoldsThisProgram) {
  const QString withoutApp = AppPaths::ExecutableFolder();
  EXPECT_TRUE(withoutApp.endsWith(QLatin1Char('/')));
  EXPECT_TRUE(QFileInfo::exists(withoutApp + QStringLiteral("app_paths_test"))) << withoutApp.toStdString();

  // QCoreApplication keeps referring to argc and argv, so both are locals that outlive it.
  int argc = 1;
  char name[] = "app_paths_test";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  EXPECT_EQ(AppPaths::ExecutableFolder(), withoutApp) << "the same with an application object";
}

// A program finds its data files beside itself in the build folder and in
// <prefix>/share/tessaro when installed as <prefix>/bin/program.
TEST_F(AppPathsTest, DataFilesAreFoundBesideTheProgramOrInstalled) {
  const QString bin = dir_.filePath(QStringLiteral("usr/bin"));
  const QString share = dir_.filePath(QStringLiteral("usr/share/tessaro"));
  ASSERT_TRUE(QDir().mkpath(bin) && QDir().mkpath(share));
  // Opening for writing creates the empty file, and the QFile closes it on leaving the lambda.
  const auto touch = [](const QString& path) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
  };
  ASSERT_TRUE(touch(bin + QStringLiteral("/beside.nsf")));
  ASSERT_TRUE(touch(bin + QStringLiteral("/both.html")));
  ASSERT_TRUE(touch(share + QStringLiteral("/both.html")));
  ASSERT_TRUE(touch(share + QStringLiteral("/installed.html")));

  EXPECT_EQ(AppPaths::InstalledDataFolder(bin), share + QStringLiteral("/"));
  EXPECT_EQ(AppPaths::InstalledDataFolder(bin + QStringLiteral("/")), share + QStringLiteral("/"));
  const struct {
    const char* name;
    QString expected;
  } cases[] = {
      {"beside.nsf", bin + QStringLiteral("/beside.nsf")},
      {"both.html", bin + QStringLiteral("/both.html")},
      {"installed.html", share + QStringLiteral("/installed.html")},
      {"missing.html", share + QStringLiteral("/missing.html")},
  };
  // The folder beside the program wins when both hold the file, as both.html shows. A file found
  // in neither place still gets the installed path, not an empty one.
  for (const auto& c : cases) {
    EXPECT_EQ(AppPaths::DataFilePathFor(bin, QString::fromUtf8(c.name)), c.expected) << c.name;
  }
}

TEST_F(AppPathsTest, TheBuildFolderHoldsTemplateAndManual) {
  // The build writes both beside every program of bin/, this test included.
  EXPECT_EQ(AppPaths::TemplatePath(), AppPaths::ExecutableFolder() + QStringLiteral("sample.nsf"));
  EXPECT_EQ(AppPaths::HelpFilePath(),
            AppPaths::ExecutableFolder() + QStringLiteral("Orbelworks Tessaro.html"));
}

}  // namespace
