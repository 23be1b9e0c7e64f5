/*
 * Walks the wizard by clicking its buttons and grabs each page into a PNG. Run() takes the opening
 * page through the mailbox scan to the options page, and ShootSplitPages() then visits the split
 * pages from there. One UiSeamRecorder serves the whole walk: it is given the next file or folder
 * before the click that needs it, and its messages show whether a step went wrong or has ended.
 * Pages are reached through NextPage() of the page before, so the order of steps is fixed and the
 * first failure ends the walk.
 */
#include "PageShots.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPixmap>
#include <cstdio>
#include <memory>

#include "app/TessaroApp.h"
#include "engine/FolderTree.h"
#include "ui/COrbelAboutDlg.h"
#include "ui/CTessaroDlg.h"
#include "ui/FolderTreeModel.h"
#include "ui/OptionDlg.h"
#include "ui/UiSeamRecorder.h"

namespace {

constexpr int kScanTimeoutMs = 60000;

// A button's object name is its control id in decimal, and the page must hold a button of that id.
// Qt ignores click() on a disabled button, so a page that scans has to be waited for first.
void Click(QWidget* page, int id) { page->findChild<QAbstractButton*>(QString::number(id))->click(); }

// Clears a few check boxes so the tree shows all three states: the first
// child of the first folder that has children (its parent becomes partly
// checked) and the last top-level folder.
void VaryChecks(FolderTreeModel& model) {
  const FolderTree& tree = model.Tree();
  const TreeItem root = tree.GetRootItem();
  TreeItem last = FolderTree::kNoItem;
  bool clearedChild = false;
  for (TreeItem item = tree.GetChildItem(root); item != FolderTree::kNoItem;
       item = tree.GetNextSiblingItem(item)) {
    if (!clearedChild && tree.ItemHasChildren(item)) {
      model.setData(model.IndexOf(tree.GetChildItem(item)), Qt::Unchecked, Qt::CheckStateRole);
      clearedChild = true;
    }
    last = item;
  }
  // A last folder that has children is left alone, so the partly checked folder is not overwritten
  // when it also comes last.
  if (last != FolderTree::kNoItem && !tree.ItemHasChildren(last)) {
    model.setData(model.IndexOf(last), Qt::Unchecked, Qt::CheckStateRole);
  }
}

}  // namespace

PageShots::PageShots(const QDir& outputDir, const QString& mailboxPath, const QString& splitDir)
    : outputDir_(outputDir), mailboxPath_(mailboxPath), splitDir_(splitDir) {}

// Returns false in every case, so a caller can report and leave in one statement.
bool PageShots::Fail(const QString& why) {
  std::fprintf(stderr, "tessaro-shots: %s\n", qPrintable(why));
  return false;
}

bool PageShots::WaitFor(const std::function<bool()>& done, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  // The condition is tested before the deadline, so one that already holds succeeds even with no
  // time left. Events have to run between the tests, because calls posted to the UI thread are
  // handled only then.
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
  }
  return true;
}

bool PageShots::Save(QWidget& page, const QString& name) {
  const QString path = outputDir_.filePath(name + QStringLiteral(".png"));
  if (!page.grab().save(path, "PNG")) return Fail(QStringLiteral("cannot write ") + path);
  std::printf("%s\n", qPrintable(path));
  return true;
}

bool PageShots::Run() {
  UiSeamRecorder seam;
  auto first = std::make_unique<CTessaroDlg>();
  first->show();
  seam.SetNextFileName(mailboxPath_);
  Click(first.get(), 1000);
  if (!Save(*first, QStringLiteral("102"))) return false;

  Click(first.get(), 1001);
  WizardPage* fileInfo = first->NextPage(129);
  if (!fileInfo) return Fail(QStringLiteral("page 129 did not open"));
  // The page's button 1001 becoming enabled is taken as the end of the scan.
  const auto scanned = [&] { return fileInfo->Control(1001)->isEnabled(); };
  if (!WaitFor(scanned, kScanTimeoutMs)) return Fail(QStringLiteral("the scan did not finish"));
  if (!seam.Messages().empty()) return Fail(QStringLiteral("page 129 said: ") + seam.Messages().front().text);
  if (!Save(*fileInfo, QStringLiteral("129"))) return false;

  Click(fileInfo, 1001);
  // The cast gives null both for a page that did not open and for one of another type.
  auto* options = qobject_cast<OptionDlg*>(fileInfo->NextPage(130));
  if (!options) return Fail(QStringLiteral("page 130 did not open"));
  VaryChecks(options->TreeModel());
  if (!Save(*options, QStringLiteral("130"))) return false;

  COrbelAboutDlg about(options);
  // show() returns at once, while a modal exec() would hold the walk until the box was closed.
  about.show();
  if (!Save(about, QStringLiteral("135"))) return false;
  about.hide();
  return ShootSplitPages(*options, seam);
}

bool PageShots::ShootSplitPages(WizardPage& options, UiSeamRecorder& seam) {
  return ShootSizePage(options, seam) && ShootDatePage(options) && ShootSenderPage(options) &&
         ShootOutputPage(options, seam);
}

bool PageShots::ShootSizePage(WizardPage& options, UiSeamRecorder& seam) {
  Click(&options, 1008);
  Click(&options, 1000);
  WizardPage* page = options.NextPage(131);
  if (!page) return Fail(QStringLiteral("page 131 did not open"));
  page->findChild<QLineEdit*>(QStringLiteral("1005"))->setText(QStringLiteral("100"));
  seam.SetNextDirectory(splitDir_);
  Click(page, 1000);
  if (!Save(*page, QStringLiteral("131"))) return false;
  Click(page, 1018);
  return true;
}

bool PageShots::ShootDatePage(WizardPage& options) {
  Click(&options, 1009);
  Click(&options, 1000);
  WizardPage* page = options.NextPage(132);
  if (!page) return Fail(QStringLiteral("page 132 did not open"));
  auto* start = page->findChild<QDateTimeEdit*>(QStringLiteral("1016"));
  auto* end = page->findChild<QDateTimeEdit*>(QStringLiteral("1017"));
  const QDate today = QDate::currentDate();
  // Adds three ranges of three months each. On 2026-12-14 they are 2025-12-14 to 2026-03-14,
  // 2026-06-14 to 2026-09-14, and 2026-09-14 to 2026-12-14.
  for (int months : {12, 6, 3}) {
    start->setDate(today.addMonths(-months));
    end->setDate(today.addMonths(-months + 3));
    Click(page, 1000);
  }
  if (!Save(*page, QStringLiteral("132"))) return false;
  Click(page, 1019);
  return true;
}

bool PageShots::ShootSenderPage(WizardPage& options) {
  Click(&options, 1010);
  Click(&options, 1000);
  WizardPage* page = options.NextPage(133);
  if (!page) return Fail(QStringLiteral("page 133 did not open"));
  const auto scanned = [&] { return page->Control(1000)->isEnabled() && TessaroApp().m_running.load() == 0; };
  if (!WaitFor(scanned, kScanTimeoutMs)) return Fail(QStringLiteral("the sender scan did not finish"));
  if (!Save(*page, QStringLiteral("133"))) return false;
  Click(page, 1001);
  return true;
}

bool PageShots::ShootOutputPage(WizardPage& options, UiSeamRecorder& seam) {
  Click(&options, 1011);
  Click(&options, 1000);
  WizardPage* page = options.NextPage(134);
  if (!page) return Fail(QStringLiteral("page 134 did not open"));
  seam.SetNextDirectory(splitDir_);
  Click(page, 1000);
  // Drops earlier messages, so that only one from the run started next can end the wait below. A
  // running count of 0 would not do alone, as it also holds before the run has begun.
  seam.Clear();
  Click(page, 1001);
  const auto finished = [&] { return TessaroApp().m_running.load() == 0 && !seam.Messages().empty(); };
  if (!WaitFor(finished, kScanTimeoutMs)) return Fail(QStringLiteral("the folder run did not finish"));
  return Save(*page, QStringLiteral("134"));
}
