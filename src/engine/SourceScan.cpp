/*
 * Opens the source database and turns its views and folders into the application's folder records.
 * RunOpenAndScan drives the sequence: OpenSourceDatabase must succeed before the folders are
 * scanned and the size is read, and the outcome goes to the page. Store errors are caught close to
 * where they arise, so one unreadable folder costs only its own record and a failed open becomes a
 * message.
 */
#include "engine/SourceScan.h"

#include <array>

#include "app/TessaroApp.h"
#include "engine/FailureText.h"
#include "engine/FileInfoPage.h"
#include "engine/StoreText.h"
#include "store/LNViewFolderArray.h"

namespace {

constexpr std::size_t kRecordNameBufferBytes = 1024;  // names keep at most 511 code units
const QString kAllDocumentsView = QStringLiteral("($All)");

// The well-known views listed besides the folders (exact, case-sensitive names).
bool IsSpecialViewName(const QString& name) {
  static const std::array<QString, 10> kNames = {
      QStringLiteral("($Sent)"),    QStringLiteral("($Drafts)"),     QStringLiteral("My Contacts"),
      QStringLiteral("Groups"),     QStringLiteral("($ToDo)"),       QStringLiteral("By Category"),
      QStringLiteral("($ByCategory)"), QStringLiteral("($Meetings)"), kAllDocumentsView,
      QStringLiteral("($People)")};
  for (const QString& special : kNames) {
    if (name == special) return true;
  }
  return false;
}

// A folder passes under any name, while anything else needs both a listed name and type 0.
bool IsAccepted(const LNViewFolder& folder, const QString& name) {
  return folder.IsFolder() || (IsSpecialViewName(name) && folder.GetType() == 0);
}

// Holds what was learned about the ($All) view until the loop is over, because its record is
// appended after the others.
struct AllDocumentsView {
  bool found = false;
  NOTEID noteId = 0;
  bool hasDocuments = false;
};

// Reads one listed view or folder into the records; returns the entries it adds to the total.
std::uint64_t ScanEntry(LNViewFolder& folder, AllDocumentsView& allView) {
  CTessaroApp& app = TessaroApp();
  const LNString storeName = folder.GetName();
  const QString name = FromStoreText(storeName);
  if (!IsAccepted(folder, name)) return 0;

  if (name == kAllDocumentsView) {
    // Set before the entry count is read: if counting throws, the view is still listed, as one
    // without documents.
    allView.found = true;
    allView.noteId = folder.GetNoteID();
    if (folder.GetEntryCount() != 0) allView.hasDocuments = true;
    return 0;
  }
  // Counting comes before the record is made, so an ordinary folder whose count throws leaves no
  // record at all.
  const std::uint32_t count = folder.GetEntryCount();
  // The name is converted a second time, now with the size limit; the match above used the
  // unlimited text. An empty folder is recorded too, with its last field false.
  app.m_folderEntry = FolderRecord{FromStoreText(storeName, kRecordNameBufferBytes), folder.GetNoteID(), count != 0};
  app.m_folders.push_back(app.m_folderEntry);
  return count;
}

}  // namespace

bool OpenSourceDatabase(LNSTATUS* failure) {
  CTessaroApp& app = TessaroApp();
  try {
    app.m_session.GetDatabase(ToStoreText(app.m_sourcePath), &app.m_sourceDb);
    app.m_sourceDb.Open();
    // Taken only once Open has returned; if opening throws, m_sourceDbHandle keeps its former
    // value.
    app.m_sourceDbHandle = app.m_sourceDb.GetDatabaseHandle(1);
    return true;
  } catch (const LNStatusError& error) {
    if (failure) *failure = error.GetStatus();
    return false;
  }
}

std::uint64_t ScanSourceFolders() {
  CTessaroApp& app = TessaroApp();
  std::uint64_t total = 0;
  AllDocumentsView allView;
  LNViewFolderArray folders;
  try {
    app.m_sourceDb.GetViewFolders(&folders, true);
  } catch (const LNStatusError&) {
    return 0;  // not open: nothing to list
  }
  for (std::uint32_t i = 0; i < folders.GetCount(); ++i) {
    LNViewFolder folder = folders[i];
    try {
      folder.Open(0);
      total += ScanEntry(folder, allView);
    } catch (const LNStatusError&) {
      // One folder that cannot be read must not hide the others.
    }
    // Runs after a failed open or scan as well, since the catch ends before it.
    folder.Close();
  }
  if (allView.found) {
    app.m_folderEntry = FolderRecord{kAllDocumentsView, allView.noteId, allView.hasDocuments};
    app.m_folders.push_back(app.m_folderEntry);
  }
  // Folders with 3 and 0 entries plus an ($All) view with 5 give a total of 3 and three records.
  return total;
}

QStringList DamagedFolderNames() {
  QStringList names;
  try {
    for (const LNDatabase::DamagedDesign& design : TessaroApp().m_sourceDb.GetDamagedViewFolders()) {
      // A design whose name no longer reads is still reported, identified by its note ID instead.
      names.append(design.name.str().empty() ? QStringLiteral("note ID %1").arg(design.noteId)
                                             : FromStoreText(design.name));
    }
  } catch (const LNStatusError&) {
    // Not open: nothing listed, nothing damaged.
  }
  return names;
}

void RunOpenAndScan(FileInfoPage& page) {
  CTessaroApp& app = TessaroApp();
  LNNotesSession threadSession;
  threadSession.InitThread();
  page.SetStatusText(QStringLiteral("Opening Database...."));
  // Reset first, because OpenSourceDatabase writes the status only on failure and an earlier one
  // would otherwise remain.
  page.m_openStatus = LNNOERROR;
  if (!OpenSourceDatabase(&page.m_openStatus)) {
    // The cause and the file, whatever it is: the user chose the file and must know why it is refused.
    const QString message = QStringLiteral("Database cannot be Opened\n\n") +
                            SourceOpenFailureText(page.m_openStatus, app.m_sourcePath);
    page.ShowMessage(message, WorkerPage::MessageStyle::Information);
  } else {
    page.SetStatusText(QStringLiteral("Processing Folders...."));
    const std::uint64_t total = ScanSourceFolders();
    app.m_sourceSize = app.m_sourceDb.GetSize();
    page.SetFileName(app.m_sourcePath);
    page.SetFileSize(QString::number(app.m_sourceSize));
    page.SetTotal(QString::number(total));
    const QStringList damaged = DamagedFolderNames();
    // With nothing damaged, the empty text clears the progress wording; otherwise the names stay
    // on view.
    page.SetStatusText(damaged.isEmpty() ? QString()
                                         : QStringLiteral("Damaged folders passed over: ") +
                                               damaged.join(QStringLiteral(", ")));
  }
  threadSession.TermThread();
  // Placed after both branches, so the buttons come back after a refused file too.
  page.EnableButtons();
}
