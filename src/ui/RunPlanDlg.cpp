/*
 * Shows what a split would do and asks for Start or Back, while the plan is worked out on a second
 * thread. Confirm starts that thread and hands the dialog to UiSeam::ConfirmRun; the finished plan
 * comes back as a queued call to ShowPlan on the UI thread, which fills the controls and enables
 * Start. Two flags order the answers: hasPlan_ tells that the plan has arrived, backPending_ that
 * the user asked to go back before it did. Neither button therefore closes the dialog before the
 * worker has delivered its plan.
 */
#include "ui/RunPlanDlg.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <thread>

#include "ui/ProductSettings.h"
#include "ui/UiSeam.h"

namespace {

QLabel* AddLabel(QVBoxLayout& layout, const char* name) {
  auto* label = new QLabel;
  label->setObjectName(QString::fromLatin1(name));
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout.addWidget(label);
  return label;
}

// Counts in steps of 1024 with one decimal, so 1536 bytes shows as 1.5 of the kilobyte unit, in
// the system locale's number format.
QString Size(std::uint64_t bytes) {
  return QLocale::system().formattedDataSize(static_cast<qint64>(bytes), 1,
                                             QLocale::DataSizeTraditionalFormat);
}

QString Headline(const RunPlan& plan) {
  QString text =
      QStringLiteral("Nothing has been written yet. Start makes %1 databases holding %2 documents (%3).")
          .arg(plan.outputs.size())
          .arg(plan.Documents())
          .arg(Size(plan.Bytes()));
  text += QStringLiteral(" %1 duplicates are passed over.").arg(plan.Duplicates());
  // Either count above zero brings in the sentence with both, so 0 and 3 reads as 0 entries and 3
  // design notes.
  if (plan.notOpened != 0 || plan.notDocuments != 0) {
    text += QStringLiteral(" %1 entries cannot be opened and %2 are design notes: the run warns of each.")
                .arg(plan.notOpened)
                .arg(plan.notDocuments);
  }
  text += QStringLiteral(" \"<stamp>\" stands for the time the run starts.");
  return text;
}

QString ReachedThroughViews(const RunPlan& plan) {
  if (plan.reachedThroughViews.empty())
    return QStringLiteral("No unticked folder comes in through a ticked view.");
  QStringList folders;
  for (const FolderReachedThroughView& folder : plan.reachedThroughViews)
    folders << QStringLiteral("%1 (%2 documents)").arg(folder.folder).arg(folder.documents);
  return QStringLiteral("Unticked folders whose documents still come in through a ticked view: ") +
         folders.join(QStringLiteral(", ")) + QLatin1Char('.');
}

QString FreeSpaceLine(const RunPlan& plan) {
  // Needing exactly what is available counts as enough. The verdict is only text: ShowPlan enables
  // Start either way.
  return QStringLiteral("Free space: %1 needed, %2 available%3.")
      .arg(Size(plan.needed), Size(plan.available),
           plan.needed <= plan.available ? QString() : QStringLiteral(" (not enough)"));
}

}  // namespace

RunPlanDlg::RunPlanDlg(QWidget* owner) : QDialog(owner) {
  setObjectName(QString::fromLatin1(kObjectName));
  setWindowTitle(QString::fromUtf8(Product::kAppTitle) + QStringLiteral(" - Plan of this run"));
  auto* layout = new QVBoxLayout(this);
  headline_ = AddLabel(*layout, kHeadline);
  headline_->setText(QStringLiteral("Working out the plan of this run..."));
  databases_ = new QTreeWidget;
  databases_->setObjectName(QString::fromLatin1(kDatabaseList));
  databases_->setHeaderLabels({QStringLiteral("Database"), QStringLiteral("Folders"),
                               QStringLiteral("Documents"), QStringLiteral("Size"),
                               QStringLiteral("Duplicates")});
  databases_->setRootIsDecorated(false);
  databases_->header()->setStretchLastSection(false);
  databases_->header()->setSectionResizeMode(kFolders, QHeaderView::Stretch);
  for (const Column column : {kName, kDocuments, kBytes, kDuplicates})
    databases_->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  layout->addWidget(databases_);
  reached_ = AddLabel(*layout, kReachedThroughViews);
  freeSpace_ = AddLabel(*layout, kFreeSpace);
  unchecked_ = AddLabel(*layout, kUnchecked);

  auto* buttons = new QDialogButtonBox;
  start_ = buttons->addButton(QStringLiteral("Start"), QDialogButtonBox::AcceptRole);
  start_->setObjectName(QString::fromLatin1(kStart));
  start_->setEnabled(false);
  back_ = buttons->addButton(QStringLiteral("Back"), QDialogButtonBox::RejectRole);
  back_->setObjectName(QString::fromLatin1(kBack));
  // Until a plan arrives, Enter means Back; ShowPlan moves the default to Start.
  back_->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &RunPlanDlg::reject);
  layout->addWidget(buttons);
  resize(720, 380);
}

// Runs on the UI thread through the call that Confirm queues. A Back given earlier is carried out
// here, before any control is filled.
void RunPlanDlg::ShowPlan(const RunPlan& plan) {
  hasPlan_ = true;
  if (backPending_) {
    QDialog::reject();
    return;
  }
  headline_->setText(Headline(plan));
  databases_->clear();
  for (const PlannedOutput& output : plan.outputs) {
    auto* row = new QTreeWidgetItem(databases_, {output.name, output.folders.join(QStringLiteral(", ")),
                                                 QString::number(output.documents), Size(output.bytes),
                                                 QString::number(output.duplicates)});
    row->setToolTip(kFolders, output.folders.join(QLatin1Char('\n')));
    // The cell's text is rounded; the role keeps the exact byte count.
    row->setData(kBytes, Qt::UserRole, QVariant::fromValue<qulonglong>(output.bytes));
    for (const Column column : {kDocuments, kBytes, kDuplicates})
      row->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
  }
  reached_->setText(ReachedThroughViews(plan));
  freeSpace_->setText(FreeSpaceLine(plan));
  unchecked_->setText(
      QStringLiteral(
          "Not checked: %1 documents. Their bodies and attachments are read only by the run: a damaged "
          "one shows in its log.%2")
          .arg(plan.Unchecked())
          .arg(plan.partsEstimated ? QStringLiteral(" Where one part ends is an estimate: the split measures each "
                                                    "part's file as it is written.")
                                   : QString()));
  start_->setEnabled(true);
  start_->setDefault(true);
  start_->setFocus();
}

// Escape and the window's close button come through here as well as Back. Before the plan is there
// the dialog must not close, as Confirm would then block the UI thread in join() until the walk
// ended; the wish is noted instead and ShowPlan acts on it.
void RunPlanDlg::reject() {
  if (hasPlan_) {
    QDialog::reject();
    return;
  }
  backPending_ = true;
  headline_->setText(QStringLiteral("Going back as soon as the plan is worked out..."));
  start_->setEnabled(false);
  back_->setEnabled(false);
}

bool RunPlanDlg::Confirm(QWidget* page, std::function<RunPlan()> planOf) {
  RunPlanDlg summary(page);
  // The walk reads every document header of the selection: on the UI thread
  // it would freeze the wizard for seconds on a big mailbox.
  std::thread worker([&summary, planOf = std::move(planOf)] {
    RunPlan plan = planOf();
    // Widgets may be touched only on the UI thread, so the plan moves into a queued call that the
    // dialog's event loop runs. Capturing `summary` by reference holds because join() comes before
    // Confirm returns and destroys it.
    QMetaObject::invokeMethod(
        &summary, [&summary, plan = std::move(plan)] { summary.ShowPlan(plan); }, Qt::QueuedConnection);
  });
  const bool start = UiSeam::ConfirmRun(summary);
  // The summary is answered only once the plan is shown, so the walk is done or nearly so.
  worker.join();
  return start;
}
