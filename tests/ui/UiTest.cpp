/*
 * Walks the wizard page by page, each step building on the one before: OpenOptions calls
 * OpenFileInfo, which calls FirstPageWith, which calls FirstPage. File pickers are answered from
 * seam_, and later pages are fetched by number through NextPage. A page that does not come up is
 * recorded as a test failure and returned as null.
 */
#include "UiTest.h"

#include <QAbstractButton>
#include <QTest>

#include "ui/CTessaroDlg.h"
#include "ui/OptionDlg.h"

UiTest::UiTest() = default;

UiTest::~UiTest() { first_.reset(); }

bool UiTest::WaitUntil(const std::function<bool()>& done) { return QTest::qWaitFor(done, 20000); }

void UiTest::Click(QWidget* page, int id) {
  // Only direct children are searched, since the same number names buttons on several pages. A
  // missing button ends this function only, so the caller carries on after the failure.
  auto* button = page->findChild<QAbstractButton*>(QString::number(id), Qt::FindDirectChildrenOnly);
  ASSERT_NE(button, nullptr) << "no button " << id << " on page " << page->objectName().toStdString();
  button->click();
}

bool UiTest::IsEnabled(QWidget* page, int id) {
  QWidget* control = page->findChild<QWidget*>(QString::number(id), Qt::FindDirectChildrenOnly);
  return control && control->isEnabled();
}

QString UiTest::SmallStore() {
  const QString path = PathOf(QStringLiteral("small.nsf"));
  if (!QFile::exists(path)) {
    WriteFixtureStore(path, {{"Inbox", 3}, {"Projects", 1}, {"Projects\\Alpha", 2}, {"Archive", 0}});
  }
  return path;
}

CTessaroDlg& UiTest::FirstPage() {
  if (!first_) {
    first_ = std::make_unique<CTessaroDlg>();
    first_->show();
  }
  return *first_;
}

CTessaroDlg& UiTest::FirstPageWith(const QString& path) {
  CTessaroDlg& page = FirstPage();
  seam_.SetNextFileName(path);
  Click(&page, 1000);
  return page;
}

WizardPage* UiTest::OpenFileInfo(const QString& path) {
  CTessaroDlg& first = FirstPageWith(path);
  Click(&first, 1001);
  WizardPage* fileInfo = first.NextPage(129);
  EXPECT_NE(fileInfo, nullptr) << "page 129 did not open";
  if (fileInfo) {
    // Button 1 becoming enabled marks the end of the scan. After a timeout the page is still
    // returned.
    EXPECT_TRUE(WaitUntil([&] { return IsEnabled(fileInfo, 1); })) << "the scan did not end";
  }
  return fileInfo;
}

OptionDlg* UiTest::OpenOptions(const QString& path) {
  WizardPage* fileInfo = OpenFileInfo(path);
  if (!fileInfo) return nullptr;
  Click(fileInfo, 1001);
  auto* options = qobject_cast<OptionDlg*>(fileInfo->NextPage(130));
  EXPECT_NE(options, nullptr) << "page 130 did not open";
  return options;
}

std::vector<QString> UiTest::MessageTexts() const {
  std::vector<QString> texts;
  for (const auto& message : seam_.Messages()) texts.push_back(message.text);
  return texts;
}
