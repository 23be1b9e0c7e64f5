#pragma once
// The fixture of the page tests: a fresh application object, a seam recorder
// that answers every message box and picker, a folder for databases, and
// helpers that walk the wizard the way a user does.

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

#include "FixtureStore.h"
#include "app/TessaroApp.h"
#include "ui/UiSeamRecorder.h"

class CTessaroDlg;
class OptionDlg;
class QWidget;
class WizardPage;

class UiTest : public ::testing::Test {
 protected:
  UiTest();
  ~UiTest() override;

  // Processes events until `done` holds; false after a generous timeout.
  static bool WaitUntil(const std::function<bool()>& done);
  static void Click(QWidget* page, int id);
  static bool IsEnabled(QWidget* page, int id);

  QString PathOf(const QString& name) const { return dir_.filePath(name); }
  // A database with a few folders and mails, written once per test.
  QString SmallStore();

  // Page 102, shown.
  CTessaroDlg& FirstPage();
  // Page 102 with `path` chosen through Browse.
  CTessaroDlg& FirstPageWith(const QString& path);
  // Next on page 102 and the end of the scan on page 129.
  WizardPage* OpenFileInfo(const QString& path);
  // Then Next on page 129.
  OptionDlg* OpenOptions(const QString& path);

  // The texts of the recorded message boxes, in order.
  std::vector<QString> MessageTexts() const;

  std::unique_ptr<CTessaroApp> app_ = std::make_unique<CTessaroApp>();
  UiSeamRecorder seam_;
  QTemporaryDir dir_;

 private:
  std::unique_ptr<CTessaroDlg> first_;  // destroyed first: its pages join their workers
};
