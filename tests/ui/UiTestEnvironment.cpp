// One QApplication for every test of the program, made before the first test
// and named as the wizard is, so captions that fall back to the program's
// name read "tessaro".

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

namespace {

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // Headless also when the program is started by hand.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings the wizard keeps (the folders last used) stay in the test's own folder.
    qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    static int argc = 1;
    static char name[] = "tessaro";
    static char* argv[] = {name, nullptr};
    app_ = new QApplication(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
  }
  void TearDown() override {
    delete app_;
    app_ = nullptr;
  }

 private:
  QApplication* app_ = nullptr;
  QTemporaryDir config_;
};

[[maybe_unused]] ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
