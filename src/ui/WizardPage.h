#pragma once
// A page of the wizard: frameless, fixed size, with the banner, the Help menu
// button and Close. Every page but the first is a child of the page before
// it: Next hides the page and shows the new one, Back shows the parent again
// and the parent deletes the page.

#include <QAbstractButton>
#include <QPointer>
#include <map>
#include <optional>
#include <vector>

#include "engine/FolderTransfer.h"
#include "engine/WorkerPage.h"
#include "ui/DialogPage.h"
#include "ui/WorkerThread.h"

class WizardPage : public DialogPage {
  Q_OBJECT

 public:
  // The page opened from this one for dialog `dialogId`, or null while there is none.
  WizardPage* NextPage(int dialogId) const;

  // A worker's message box, owned by this page (UI thread).
  void ShowWorkerMessage(const QString& text, WorkerPage::MessageStyle style);

 protected:
  WizardPage(const DialogTemplate& dialog, QWidget* parent);

  template <typename Page>
  void ConnectButton(int id, void (Page::*handler)()) {
    connect(Control<QAbstractButton>(id), &QAbstractButton::clicked, static_cast<Page*>(this), handler);
  }

  // The running guard: while a worker runs (m_running is 1) it shows "Please
  // wait for the running process." and returns true; the handler stops.
  bool RefuseWhileRunning();
  // The same, also while `worker` has cleared m_running but still waits for
  // its closing message: starting a new run joins the old worker first.
  bool RefuseWhileBusy(const WorkerThread& worker);
  // Stop: while a worker runs, asks "Are you sure to stop the running
  // process?" (caption: the program's name) and on Yes asks the worker to stop.
  void ConfirmStop();
  // Before a split: with no folder ticked in `tree`, says so and returns true
  // (a run would make an empty database and call it done).
  bool RefuseWithoutFolder(const FolderTree& tree);
  // Before a split: when the output folder's file system has less room than
  // the documents `rule` selects in `tree` and the template, asks whether to
  // split anyway, showing both figures. True to go on.
  bool ConfirmFreeSpace(const FolderTree& tree, const SelectionRule& rule, const QString& outputDir);
  // The folder browser: the chosen folder, trimmed, when it is an existing
  // directory; otherwise empty.
  QString BrowseExistingDirectory();
  // Pages that own a split or scan worker make Close pass the running guard first.
  void SetCloseGuarded(bool guarded) { closeGuarded_ = guarded; }

  // Creates page `dialogId` as this page's next page, hides this page and
  // shows it. When it cannot be made, shows `failMessage` and stays.
  bool OpenNextPage(int dialogId, const QString& failMessage);
  // Shows the parent page; the parent deletes this one and forgets it.
  void GoBack();

  // The first page and the output page are windows of their own in the task
  // bar; the others stand in for the page before them. Call in the constructor.
  void ShowInTaskBar();

  void paintEvent(QPaintEvent* event) override;
  // A close from the window system (Alt+F4) asks as Close does instead of
  // hiding the page and leaving the program running with no window; while
  // Close is disabled it does nothing.
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void AttachHelpMenu();
  // Puts the page back where it was shown when Qt believes it elsewhere.
  void KeepShownPlace();
  void OnClose();
  void DeleteNextPage(int dialogId);
  void DeleteRetiredPages();
  DialogPage* FirstPage();

  std::map<int, WizardPage*> nextPages_;            // owned; deleted by Back or with this page
  std::vector<QPointer<WizardPage>> retiredPages_;  // left with Back, not yet deleted
  bool closeGuarded_ = false;
  bool showsInTaskBar_ = false;
  // Where the page was shown, until the window manager has activated it or the user pressed on it.
  std::optional<QPoint> shownAt_;
};
