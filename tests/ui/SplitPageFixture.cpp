/*
 * Opens a split page through the wizard, runs a split there and reads back what it left on disk.
 * OpenWithOption yields the page that SplitAndWait drives; afterwards OutputFiles and
 * DocumentCount look into the output folder, and LogRows into the page's list. The output folder,
 * log location and clock are set in the constructor, before a test can open a page.
 */
#include "SplitPageFixture.h"

#include <QDir>
#include <QHeaderView>
#include <algorithm>

#include "engine/StoreText.h"
#include "store/LNNote.h"
#include "store/LNNotesSession.h"
#include "store/StoreWriter.h"
#include "ui/LogListView.h"
#include "ui/OptionDlg.h"
#include "ui/WorkerThread.h"

SplitPageFixture::SplitPageFixture() {
  qputenv("XDG_DATA_HOME", PathOf(QStringLiteral("xdg")).toUtf8());
  QDir(dir_.path()).mkpath(QStringLiteral("out"));
  const QDateTime stamp(QDate(2026, 12, 14), QTime(9, 5, 3));
  clock_ = std::make_unique<Clock::Override>([stamp] { return stamp; });
}

QStringList SplitPageFixture::OutputFiles() const {
  return QDir(OutputDir()).entryList({QStringLiteral("*.nsf")}, QDir::Files, QDir::Name);
}

std::size_t SplitPageFixture::DocumentCount(const QString& fileName) const {
  LNNotesSession session;
  session.Initialize();
  LNDatabase db;
  session.GetDatabase(ToStoreText(QDir(OutputDir()).filePath(fileName)), &db);
  db.Open();
  const std::size_t count = store::ListNotes(db, NOTE_CLASS_DOCUMENT).size();
  db.Close();
  return count;
}

WizardPage* SplitPageFixture::OpenWithOption(int radioId) {
  if (!options_) options_ = OpenOptions(SmallStore());
  if (!options_) return nullptr;
  Click(options_, radioId);
  Click(options_, 1000);
  // The chosen option decides which page opens, so the numbers are tried in turn and the first
  // page found is returned.
  for (int page : {131, 132, 133, 134}) {
    if (WizardPage* next = options_->NextPage(page)) return next;
  }
  return nullptr;
}

QStringList SplitPageFixture::LogRows(const WizardPage* page) {
  auto* list = page->Control<LogListView>(1015);
  QStringList rows;
  for (int i = 0; i < list->RowCount(); ++i) rows << list->RowText(i);
  return rows;
}

void SplitPageFixture::ExpectLastColumnFills(const QTreeView& list, int leastWidth) {
  const int last = list.header()->count() - 1;
  ASSERT_GE(last, 0);
  int others = 0;
  for (int column = 0; column < last; ++column) others += list.columnWidth(column);
  // With a viewport of 500 and 380 taken by the other columns, a least width of 100 gives 120;
  // with 450 taken it gives 100.
  EXPECT_EQ(list.columnWidth(last), std::max(leastWidth, list.viewport()->width() - others))
      << "the last column reaches the list's right edge, and is at least " << leastWidth << " wide";
}

bool SplitPageFixture::SplitAndWait(WizardPage* page) {
  // The folder must be queued before the first click, which asks for it.
  seam_.SetNextDirectory(OutputDir());
  Click(page, 1000);
  Click(page, 1001);
  // The worker has returned too: a page refuses a new run while it winds down.
  const auto ended = [this] {
    return app_->m_running.load() == 0 && !WorkerThread::AnyBusy() && !seam_.Messages().empty() &&
           seam_.Messages().back().text ==
               QStringLiteral("Splitting process for selected file has been done successfully.");
  };
  // A run that closes with another text waits out the timeout, and its messages then become the
  // failures.
  if (WaitUntil(ended)) return true;
  for (const QString& text : MessageTexts()) ADD_FAILURE() << "message: " << text.toStdString();
  return false;
}
