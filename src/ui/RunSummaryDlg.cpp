/*
 * Presents the result of a finished run in a modeless window. ShowOver closes the summary still
 * attached to the page, builds a new one from the RunAccount, places it and shows it without
 * waiting for an answer. The constructor turns the account into text and list rows on the spot and
 * keeps only the output folder and log path, which the two open buttons need later. Closing the
 * window deletes it, so an instance has to be made with new.
 */
#include "ui/RunSummaryDlg.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "ui/ProductSettings.h"
#include "ui/UiSeam.h"

namespace {

QLabel* AddLabel(QVBoxLayout& layout, const QString& text, const char* name) {
  auto* label = new QLabel(text);
  label->setObjectName(QString::fromLatin1(name));
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout.addWidget(label);
  return label;
}

// "1 database", "2 databases".
QString Counted(std::uint64_t count, const char* one, const char* many) {
  // Only 1 takes the singular, so 0 reads "0 databases".
  return QStringLiteral("%1 %2").arg(count).arg(QString::fromLatin1(count == 1 ? one : many));
}

QString Headline(const RunAccount& account) {
  QString text = QStringLiteral("%1 made, holding %2.")
                     .arg(Counted(account.Made().size(), "database", "databases"),
                          Counted(account.DocumentsSaved(), "document", "documents"));
  // The shortfalls are named only when there are some: 2 databases, 1 document and 1 unsaved reads
  // "2 databases made, holding 1 document. 1 document was not saved."
  if (account.DocumentsNotSaved() != 0) {
    text += QStringLiteral(" %1 not saved.")
                .arg(Counted(account.DocumentsNotSaved(), "document was", "documents were"));
  }
  if (!account.NotMade().isEmpty()) {
    text += QStringLiteral(" %1 not made.").arg(Counted(account.NotMade().size(), "database was", "databases were"));
  }
  if (account.Stopped()) text += QStringLiteral(" The run was stopped before its end.");
  return text;
}

QTreeWidget* DatabaseList(const RunAccount& account) {
  auto* list = new QTreeWidget;
  list->setObjectName(QString::fromLatin1(RunSummaryDlg::kDatabaseList));
  list->setHeaderLabels({QStringLiteral("Database"), QStringLiteral("Documents")});
  list->setRootIsDecorated(false);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  for (const RunAccount::Output& output : account.Made()) {
    auto* row = new QTreeWidgetItem(list, {QFileInfo(output.path).fileName(), QString::number(output.documents)});
    // The row shows the file name alone, so the full path goes into the tooltip.
    row->setToolTip(0, output.path);
    row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
  }
  // Databases that were not made follow the made ones, with red words where the count would stand.
  for (const QString& path : account.NotMade()) {
    auto* row = new QTreeWidgetItem(list, {QFileInfo(path).fileName(), QStringLiteral("not made")});
    row->setToolTip(0, path);
    row->setForeground(1, QBrush(Qt::red));
  }
  list->header()->setStretchLastSection(false);
  list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  return list;
}

QString ManifestLine(const QString& manifestPath) {
  // A path alone does not prove that the manifest was written, so the file is looked for as well.
  if (manifestPath.isEmpty() || !QFileInfo::exists(manifestPath)) return QStringLiteral("Manifest: none was written");
  return QStringLiteral("Manifest: ") + manifestPath;
}

}  // namespace

RunSummaryDlg::RunSummaryDlg(const RunAccount& account, const QString& outputDir, const QString& manifestPath,
                             QWidget* owner)
    : QDialog(owner), outputDir_(outputDir), logPath_(account.LogPath()) {
  setObjectName(QString::fromLatin1(kObjectName));
  setWindowTitle(QString::fromUtf8(Product::kAppTitle) + QStringLiteral(" - Run summary"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  AddLabel(*layout, Headline(account), kHeadline);
  layout->addWidget(DatabaseList(account));
  AddLabel(*layout, QStringLiteral("Run log: ") + logPath_, kLogPath);
  AddLabel(*layout, ManifestLine(manifestPath), kManifestPath);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
  QPushButton* openFolder = buttons->addButton(QStringLiteral("Open output folder"), QDialogButtonBox::ActionRole);
  openFolder->setObjectName(QString::fromLatin1(kOpenFolder));
  // A folder that went away during the run is not offered.
  openFolder->setEnabled(QFileInfo(outputDir_).isDir());
  QPushButton* openLog = buttons->addButton(QStringLiteral("Open run log"), QDialogButtonBox::ActionRole);
  openLog->setObjectName(QString::fromLatin1(kOpenLog));
  // The check is made once, when the window is built; later changes on disk do not alter the
  // button.
  openLog->setEnabled(QFileInfo::exists(logPath_));
  connect(openFolder, &QPushButton::clicked, this, [this] { OpenOrSayWhere(outputDir_); });
  connect(openLog, &QPushButton::clicked, this, [this] { OpenOrSayWhere(logPath_); });
  // The standard Close button has the reject role, so pressing it arrives as rejected().
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
  layout->addWidget(buttons);
  resize(640, 360);
}

// The page owns the summary as its parent, and closing deletes it, so the returned pointer holds
// only while the window is open.
RunSummaryDlg* RunSummaryDlg::ShowOver(QWidget* page, const RunAccount& account, const QString& outputDir,
                                       const QString& manifestPath) {
  // Direct children only: a summary deeper in the page's object tree stays open.
  for (RunSummaryDlg* earlier : page->findChildren<RunSummaryDlg*>(QString(), Qt::FindDirectChildrenOnly)) {
    earlier->close();
  }
  auto* summary = new RunSummaryDlg(account, outputDir, manifestPath, page);
  UiSeam::PlaceOver(*summary, page);
  summary->show();
  return summary;
}

// Returns at once when the desktop takes the URL; otherwise the message gives the path with the
// platform's separators, so that the user can find it by hand.
void RunSummaryDlg::OpenOrSayWhere(const QString& path) {
  if (UiSeam::OpenUrl(QUrl::fromLocalFile(path))) return;
  UiSeam::ShowMessage(this,
                      QStringLiteral("No program on this computer opens it. It is here:\n%1")
                          .arg(QDir::toNativeSeparators(path)),
                      QString::fromUtf8(Product::kAppTitle), QMessageBox::Information);
}
