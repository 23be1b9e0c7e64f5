#include "ui/WizardPage.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QWindow>

#include "app/AppPaths.h"
#include "app/TessaroApp.h"
#include "engine/FreeSpace.h"
#include "ui/HelpCommands.h"
#include "ui/PageFactory.h"
#include "ui/ProductSettings.h"
#include "ui/RememberedFolders.h"
#include "ui/UiSeam.h"

namespace {

// The plain border of a pop-up window, outside the template's area.
constexpr int kBorder = 1;

enum HelpMenuCommand { kHelpCommand = 32771, kHomePageCommand = 32774, kAboutCommand = 32775 };

}  // namespace

WizardPage::WizardPage(const DialogTemplate& dialog, QWidget* parent)
    : DialogPage(dialog, parent, Qt::Dialog | Qt::FramelessWindowHint, kBorder) {
  AttachHelpMenu();
  ConnectButton(1, &WizardPage::OnClose);
}

void WizardPage::AttachHelpMenu() {
  auto* menu = new QMenu(this);
  const auto add = [&](int command, const char* text, auto handler) {
    QAction* action = menu->addAction(QString::fromUtf8(text));
    action->setObjectName(QString::number(command));
    connect(action, &QAction::triggered, this, handler);
  };
  add(kHelpCommand, "Help", [] { HelpCommands::ShowHelpManual(AppPaths::HelpFilePath()); });
  add(kHomePageCommand, "Software Homepage", [] { HelpCommands::OpenHomePage(); });
  add(kAboutCommand, "About", [this] { HelpCommands::ShowAbout(this); });
  Control<QPushButton>(1022)->setMenu(menu);
}

WizardPage* WizardPage::NextPage(int dialogId) const {
  const auto found = nextPages_.find(dialogId);
  return found == nextPages_.end() ? nullptr : found->second;
}

void WizardPage::ShowWorkerMessage(const QString& text, WorkerPage::MessageStyle style) {
  const QString title = QString::fromUtf8(Product::kAppTitle);
  switch (style) {
    case WorkerPage::MessageStyle::Information:
      ShowInfo(text);
      return;
    case WorkerPage::MessageStyle::Plain:
      // A message box that names no caption shows the program's name.
      UiSeam::ShowMessage(this, text, QCoreApplication::applicationName(), QMessageBox::NoIcon);
      return;
    case WorkerPage::MessageStyle::Warning:
      UiSeam::ShowMessage(this, text, title, QMessageBox::Warning);
      return;
    case WorkerPage::MessageStyle::Error:
      UiSeam::ShowMessage(this, text, title, QMessageBox::Critical);
      return;
  }
}

bool WizardPage::RefuseWhileRunning() {
  if (TessaroApp().m_running.load() != 1) return false;
  ShowInfo(QStringLiteral("Please wait for the running process."));
  return true;
}

bool WizardPage::RefuseWhileBusy(const WorkerThread& worker) {
  if (RefuseWhileRunning()) return true;
  if (!worker.Busy()) return false;
  ShowInfo(QStringLiteral("Please wait for the running process."));
  return true;
}

void WizardPage::ConfirmStop() {
  CTessaroApp& app = TessaroApp();
  if (app.m_running.load() != 1) return;
  app.m_runHold.Hold();
  const auto answer = UiSeam::ShowMessage(this, QStringLiteral("Are you sure to stop the running process?"),
                                          QCoreApplication::applicationName(), QMessageBox::Information,
                                          QMessageBox::Yes | QMessageBox::No);
  // The question runs its own event loop, in which the run may have reached
  // its end: a late Yes would otherwise stop the next run before it begins.
  if (answer == QMessageBox::Yes && app.m_running.load() == 1) app.m_continue = 0;
  // Only now: released first, the worker could copy on before it sees the stop.
  app.m_runHold.Release();
}

bool WizardPage::RefuseWithoutFolder(const FolderTree& tree) {
  const TreeItem root = tree.GetRootItem();
  if (root != FolderTree::kNoItem && tree.IsTaken(root)) return false;
  ShowInfo(QStringLiteral("Please select at least one folder"));
  return true;
}

bool WizardPage::ConfirmFreeSpace(const FolderTree& tree, const SelectionRule& rule,
                                  const QString& outputDir) {
  if (RoomForWholeSource(outputDir)) return true;
  const FreeSpaceCheck check = CheckFreeSpace(tree, rule, outputDir);
  // No unless the user says otherwise: a split that fills the disk fails half-way.
  return check.Enough() ||
         ShowInfo(check.Question(), QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

QString WizardPage::BrowseExistingDirectory() {
  const QString chosen = UiSeam::GetExistingDirectory(this, QStringLiteral("Select location to select file(s)."),
                                                      RememberedFolders::OutputFolder())
                             .trimmed();
  if (chosen.isEmpty() || !QFileInfo(chosen).isDir()) return {};
  RememberedFolders::RememberOutput(chosen);
  return chosen;
}

bool WizardPage::OpenNextPage(int dialogId, const QString& failMessage) {
  DeleteNextPage(dialogId);
  // The pages' lives must not overlap: the end of a file information page
  // terminates the store session that its successor starts.
  DeleteRetiredPages();
  WizardPage* page = CreateWizardPage(dialogId, this);
  if (!page) {
    ShowInfo(failMessage);
    return false;
  }
  nextPages_[dialogId] = page;
  // Exactly where this page is: left to itself the window system (or Qt's
  // centring over the parent) places every page a little elsewhere.
  page->move(pos());
  hide();
  page->show();
  return true;
}

void WizardPage::GoBack() {
  auto* parentPage = qobject_cast<WizardPage*>(parentWidget());
  if (!parentPage) return;
  parentPage->move(pos());
  parentPage->show();
  hide();
  parentPage->DeleteNextPage(DialogId());
}

void WizardPage::DeleteNextPage(int dialogId) {
  const auto found = nextPages_.find(dialogId);
  if (found == nextPages_.end()) return;
  // Later, not now: Back is still running inside the page being deleted.
  found->second->deleteLater();
  retiredPages_.emplace_back(found->second);
  nextPages_.erase(found);
}

void WizardPage::DeleteRetiredPages() {
  for (const QPointer<WizardPage>& page : retiredPages_) delete page.data();
  retiredPages_.clear();
}

DialogPage* WizardPage::FirstPage() {
  WizardPage* page = this;
  while (auto* parentPage = qobject_cast<WizardPage*>(page->parentWidget())) page = parentPage;
  return page;
}

void WizardPage::OnClose() {
  if (closeGuarded_ && RefuseWhileRunning()) return;
  if (ShowInfo(QStringLiteral("Do you want to close application ?"), QMessageBox::Yes | QMessageBox::No) !=
      QMessageBox::Yes) {
    return;
  }
  HelpCommands::OpenHomePage();
  done(QDialog::Accepted);
  // Ending the first page ends the program's modal run, and with it the program.
  DialogPage* first = FirstPage();
  if (first != this) first->done(QDialog::Accepted);
}

void WizardPage::closeEvent(QCloseEvent* event) {
  event->ignore();
  // While Close is disabled (a scan that cannot be stopped runs), so is the
  // window system's close: the program must not end its run under the scan.
  if (QWidget* close = Control(1); close && !close->isEnabled()) return;
  OnClose();
}

void WizardPage::ShowInTaskBar() {
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  showsInTaskBar_ = true;
}

void WizardPage::showEvent(QShowEvent* event) {
  // A window that stands for another one (transient) has no task bar entry of its own.
  if (showsInTaskBar_ && windowHandle()) windowHandle()->setTransientParent(nullptr);
  shownAt_ = pos();
  DialogPage::showEvent(event);
}

bool WizardPage::event(QEvent* event) {
  if (event->type() == QEvent::Move && shownAt_) {
    // The program's own moves say where the page belongs; the window system's may not yet.
    if (event->spontaneous()) {
      KeepShownPlace();
    } else {
      shownAt_ = pos();
    }
  }
  // From here on the page stands where the window manager shows it, moved only by the user.
  if (event->type() == QEvent::WindowActivate) shownAt_.reset();
  return DialogPage::event(event);
}

void WizardPage::mousePressEvent(QMouseEvent* event) {
  shownAt_.reset();
  DialogPage::mousePressEvent(event);
}

void WizardPage::KeepShownPlace() {
  // While a window manager takes a frameless window in, Qt may ask for the
  // window's place too early and believe it at the corner of the screen,
  // where the window is not: the boxes and pages placed over it would open
  // there. Asking for the place it has puts Qt right again.
  if (pos() != *shownAt_) move(*shownAt_);
}

void WizardPage::paintEvent(QPaintEvent* event) {
  DialogPage::paintEvent(event);
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::Dark));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
