// tessaro-wizard-bench MAILBOX WORKDIR: drives the wizard offscreen through
// a large mailbox — open, the folder page, ticking and clearing all folders,
// the sender scan, ticking and clearing all senders, and each of the five
// splits — and prints for every step the longest time the UI thread stayed
// away from its event loop. Message boxes and pickers are answered by the
// seam recorder, as in the tests; everything else is the real wizard.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHeaderView>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "GapProbe.h"
#include "app/TessaroApp.h"
#include "engine/FolderTree.h"
#include "ui/CCheckHeadCtrl.h"
#include "ui/CCheckListCtrl.h"
#include "ui/CTessaroDlg.h"
#include "ui/FolderTreeModel.h"
#include "ui/OptionDlg.h"
#include "ui/SplitmailidDlg.h"
#include "ui/UiSeamRecorder.h"

namespace {

constexpr int kStepTimeoutMs = 30 * 60 * 1000;
constexpr int kSettleMs = 200;  // trailing repaints and deletions count to the step
constexpr int kRepeats = 5;     // of the quick steps
const QString kSplitDone = QStringLiteral("Splitting process for selected file has been done successfully.");

GapProbe* probe = nullptr;
UiSeamRecorder* seam = nullptr;
double worstOfAll = 0;
double worstBusyOfAll = 0;

struct Gaps {
  double wallMs = 0;  // the longest time away from the event loop
  double busyMs = 0;  // the most CPU time the UI thread spent away from it at once
};

void Click(QWidget* page, int id) {
  if (auto* button = page->findChild<QAbstractButton*>(QString::number(id), Qt::FindDirectChildrenOnly)) {
    button->click();
  } else {
    std::fprintf(stderr, "no button %d on page %s\n", id, qPrintable(page->objectName()));
  }
}

bool IsEnabled(const QWidget* page, int id) {
  const QWidget* control = page->findChild<QWidget*>(QString::number(id), Qt::FindDirectChildrenOnly);
  return control && control->isEnabled();
}

// Parts of about a quarter of the mailbox, and never below the page's 30 MB.
QString SplitSizeMb() {
  return QString::number(std::max<std::uint64_t>(30, TessaroApp().m_sourceSize / 4 / (1024 * 1024)));
}

bool LastMessageIs(const QString& text) { return !seam->Messages().empty() && seam->Messages().back().text == text; }

// Runs `action` inside the event loop and waits there until `done` holds; returns the worst gaps.
Gaps Measure(const std::function<void()>& action, const std::function<bool()>& done, double* seconds) {
  QEventLoop loop;
  QElapsedTimer clock;
  bool settling = false;
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (settling) return;
    if (!done() && clock.elapsed() < kStepTimeoutMs) return;
    *seconds = clock.elapsed() / 1000.0;
    settling = true;
    QTimer::singleShot(kSettleMs, &loop, &QEventLoop::quit);
  });
  QTimer::singleShot(0, &loop, [&] {
    probe->Reset();
    clock.start();
    action();
    poll.start();
  });
  loop.exec();
  if (!done()) std::printf("  (step timed out)\n");
  return {probe->WorstGapMs(), probe->WorstBusyMs()};
}

void Note(const Gaps& gaps) {
  worstOfAll = std::max(worstOfAll, gaps.wallMs);
  worstBusyOfAll = std::max(worstBusyOfAll, gaps.busyMs);
}

void Step(const char* name, const std::function<void()>& action, const std::function<bool()>& done) {
  double seconds = 0;
  const Gaps gaps = Measure(action, done, &seconds);
  Note(gaps);
  std::printf("%-34s %8.2f s   worst gap %6.1f ms   busy %6.1f ms\n", name, seconds, gaps.wallMs, gaps.busyMs);
  std::fflush(stdout);
}

// A quick step done `kRepeats` times: the largest of the worst gaps, and their median.
void RepeatedStep(const char* name, const std::vector<std::function<void()>>& actions) {
  std::vector<double> walls;
  std::vector<double> busies;
  for (int n = 0; n < kRepeats; ++n) {
    for (const auto& action : actions) {
      double seconds = 0;
      const Gaps gaps = Measure(action, [] { return true; }, &seconds);
      Note(gaps);
      walls.push_back(gaps.wallMs);
      busies.push_back(gaps.busyMs);
    }
  }
  std::sort(walls.begin(), walls.end());
  std::sort(busies.begin(), busies.end());
  const std::size_t middle = walls.size() / 2;
  std::printf("%-34s %2zu runs    worst gap %6.1f ms   busy %6.1f ms   (medians %.1f / %.1f ms)\n", name,
              walls.size(), walls.back(), busies.back(), walls[middle], busies[middle]);
  std::fflush(stdout);
}

// Split on `page` into a fresh `outputDir`, and back to the page before.
void RunSplit(const char* name, WizardPage* page, const QString& outputDir) {
  QDir(outputDir).removeRecursively();
  QDir().mkpath(outputDir);
  seam->Clear();
  seam->SetNextDirectory(outputDir);
  Click(page, 1000);
  // Any message ends the step: the closing one, or a refusal that the bench reports.
  Step(name, [page] { Click(page, 1001); },
       [] { return TessaroApp().m_running.load() == 0 && !seam->Messages().empty(); });
  if (!LastMessageIs(kSplitDone)) std::printf("  the split said: %s\n", qPrintable(seam->Messages().back().text));
  Click(page, 1018);
  QDir(outputDir).removeRecursively();
}

// Page 130's option `radio`, then Next: the page that opened.
WizardPage* OpenOption(OptionDlg* options, int radio) {
  Click(options, radio);
  Click(options, 1000);
  for (int id : {131, 132, 133, 134}) {
    if (WizardPage* page = options->NextPage(id)) return page;
  }
  return nullptr;
}

void SenderSteps(OptionDlg* options, const QString& outputDir) {
  SplitmailidDlg* senders = nullptr;
  Step("sender scan",
       [&] {
         Click(options, 1010);
         Click(options, 1000);
         senders = qobject_cast<SplitmailidDlg*>(options->NextPage(133));
       },
       [&] { return senders && TessaroApp().m_running.load() == 0 && IsEnabled(senders, 1000); });
  std::printf("  %d sender addresses\n", senders->AddressList().RowCount());
  CCheckListCtrl& list = senders->AddressList();
  const auto clickHeaderBox = [&list] { emit list.Header().BoxClicked(); };
  RepeatedStep("untick all / tick all senders", {clickHeaderBox, clickHeaderBox});
  Click(senders, 1000);
  RunSplit("split by sender (all senders)", senders->NextPage(134), outputDir);
  Click(senders, 1001);
}

void SplitSteps(OptionDlg* options, const QString& outputDir) {
  WizardPage* size = OpenOption(options, 1008);
  size->findChild<QLineEdit*>(QStringLiteral("1005"))->setText(SplitSizeMb());
  RunSplit("split by size (4 parts)", size, outputDir);

  WizardPage* date = OpenOption(options, 1009);
  Click(date, 1008);  // predefined period "All Time": one database
  Click(date, 1018);
  RunSplit("split by date (all time)", date->NextPage(134), outputDir);
  Click(date, 1019);

  RunSplit("split: all folders into one", OpenOption(options, 1011), outputDir);
  RunSplit("split: one database per folder", OpenOption(options, 1012), outputDir);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qtApp(argc, argv);
  QApplication::setStyle(QStringLiteral("Fusion"));
  if (argc != 3) {
    std::fprintf(stderr, "usage: tessaro-wizard-bench MAILBOX WORKDIR\n");
    return 2;
  }
  const QString mailbox = QString::fromLocal8Bit(argv[1]);
  const QString outputDir = QDir(QString::fromLocal8Bit(argv[2])).filePath(QStringLiteral("wizard-out"));
  CTessaroApp app;
  UiSeamRecorder recorder;
  seam = &recorder;
  GapProbe gapProbe;
  probe = &gapProbe;

  auto first = std::make_unique<CTessaroDlg>();
  first->show();
  WizardPage* fileInfo = nullptr;
  recorder.SetNextFileName(mailbox);
  Click(first.get(), 1000);
  Step("open and scan the mailbox",
       [&] {
         Click(first.get(), 1001);
         fileInfo = first->NextPage(129);
       },
       [&] { return fileInfo && IsEnabled(fileInfo, 1); });
  OptionDlg* options = nullptr;
  Step("folder page (tree of all folders)",
       [&] {
         Click(fileInfo, 1001);
         options = qobject_cast<OptionDlg*>(fileInfo->NextPage(130));
       },
       [&] { return options != nullptr; });
  std::printf("  %zu tree items\n", options->Tree().GetCount());
  FolderTreeModel& model = options->TreeModel();
  const QModelIndex root = model.IndexOf(options->Tree().GetRootItem());
  const auto clickRootBox = [&] { model.setData(root, Qt::Checked, Qt::CheckStateRole); };
  RepeatedStep("untick all / tick all folders", {clickRootBox, clickRootBox});

  SenderSteps(options, outputDir);
  SplitSteps(options, outputDir);
  std::printf("worst gap of all steps: %.1f ms, of which the UI thread worked at most %.1f ms (target <= 50 ms)\n",
              worstOfAll, worstBusyOfAll);
  first.reset();
  return 0;
}
