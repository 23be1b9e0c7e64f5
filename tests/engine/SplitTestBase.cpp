/*
 * Gives each test its own data folder, output folder and fixed time, drives the opening and
 * scanning of the source, and reads results back from disk. OpenSource() fills app_ and tree_, and
 * Item() then searches that tree. The output readers share no state with the run: they open a
 * database by name or path in a session of their own and close it again. The log readers find
 * their file through now_, so the clock must still show the run's time when they are called.
 */
#include "SplitTestBase.h"

#include <QDir>
#include <QFile>

#include "engine/FolderTreeBuilder.h"
#include "engine/RunLog.h"
#include "engine/SourceScan.h"
#include "engine/StoreText.h"
#include "store/LNDocument.h"
#include "store/LNViewFolderArray.h"
#include "store/StoreWriter.h"

SplitTestBase::SplitTestBase() {
  qputenv("XDG_DATA_HOME", dir_.filePath(QStringLiteral("xdg")).toUtf8());
  QDir(dir_.path()).mkpath(QStringLiteral("out"));
  SetClock(QDateTime(QDate(2026, 12, 14), QTime(9, 5, 3)));
}

// The temporary folder is declared after app_ and so is removed before app_ is destroyed. The log
// and the source are closed here so that neither is still open at that point.
SplitTestBase::~SplitTestBase() {
  app_.m_logFile.Close();
  app_.m_sourceDb.Close();
}

void SplitTestBase::SetClock(const QDateTime& now) {
  now_ = now;
  // The old override has to go first: assigning directly would construct the new one while the old
  // one is still alive, and destroy the old one last.
  clock_.reset();
  clock_ = std::make_unique<Clock::Override>([this] { return now_; });
}

void SplitTestBase::OpenSource() {
  app_.m_sourcePath = SourcePath();
  app_.m_session.Initialize(800, 0, nullptr, true, nullptr);
  // A failed ASSERT leaves only this function, with no scan done and no tree built.
  ASSERT_TRUE(OpenSourceDatabase());
  ScanSourceFolders();
  BuildFolderTree(app_.m_sourcePath, app_.m_folders, app_.m_folderNames, tree_);
}

// Walks down one level per label, taking the first sibling whose text matches: "Work\\Old" finds
// "Work" below the root, then "Old" below that. A label that is not found ends the walk with
// kNoItem.
TreeItem SplitTestBase::Item(const QString& labelPath) const {
  TreeItem parent = tree_.GetRootItem();
  TreeItem found = FolderTree::kNoItem;
  for (const QString& label : labelPath.split(QLatin1Char('\\'))) {
    found = FolderTree::kNoItem;
    for (TreeItem item = tree_.GetChildItem(parent); item; item = tree_.GetNextSiblingItem(item)) {
      if (tree_.GetItemText(item) == label) {
        found = item;
        break;
      }
    }
    if (!found) return FolderTree::kNoItem;
    parent = found;
  }
  return found;
}

QStringList SplitTestBase::OutputFiles() const {
  return QDir(OutputDir()).entryList({QStringLiteral("*.nsf")}, QDir::Files, QDir::Name);
}

namespace {
LNDatabase OpenForReading(const QString& path) {
  LNNotesSession session;
  session.Initialize();
  LNDatabase db;
  session.GetDatabase(ToStoreText(path), &db);
  db.Open();
  return db;
}
}  // namespace

std::map<QString, std::vector<std::string>> SplitTestBase::FolderContents(const QString& fileName) const {
  return Contents(fileName, true);
}

std::map<QString, std::vector<std::string>> SplitTestBase::ViewContents(const QString& fileName) const {
  return Contents(fileName, false);
}

std::map<QString, std::vector<std::string>> SplitTestBase::Contents(const QString& fileName,
                                                                    bool wantFolders) const {
  LNDatabase db = OpenForReading(QDir(OutputDir()).filePath(fileName));
  std::map<QString, std::vector<std::string>> contents;
  LNViewFolderArray folders;
  db.GetViewFolders(&folders, true);
  for (std::uint32_t i = 0; i < folders.GetCount(); ++i) {
    LNViewFolder folder = folders[i];
    // Folders and views come in one array, and this flag is all that separates FolderContents()
    // from ViewContents().
    if (folder.IsFolder() != wantFolders) continue;
    const QString name = FromStoreText(folder.GetName());
    folder.Open(0);
    std::vector<std::string> subjects;
    for (std::uint32_t e = 0; e < folder.GetEntryCount(); ++e) {
      LNDocument doc;
      folder[e].GetDocument(&doc);
      doc.Open(0);
      LNText subject;
      // A document without a Subject still adds an entry, so the list stays as long as the folder.
      if (doc.HasItem("Subject")) doc.GetItem("Subject", &subject);
      subjects.push_back(subject.GetText().str());
      doc.Close();
    }
    folder.Close();
    // A name absent from the map may therefore belong to an empty folder or to none at all.
    if (!subjects.empty()) contents[name] = subjects;
  }
  db.Close();
  return contents;
}

std::size_t SplitTestBase::DocumentCount(const QString& fileName) const {
  LNDatabase db = OpenForReading(QDir(OutputDir()).filePath(fileName));
  // Counts document notes and not folder entries, so a document filed in two folders counts once.
  const std::size_t count = store::ListNotes(db, NOTE_CLASS_DOCUMENT).size();
  db.Close();
  return count;
}

// Takes a full path, unlike the readers above, so it can read the source as well as an output.
std::vector<std::string> SplitTestBase::Unids(const QString& path) const {
  LNDatabase db = OpenForReading(path);
  std::vector<std::string> unids;
  for (NOTEID id : store::ListNotes(db, NOTE_CLASS_DOCUMENT)) unids.push_back(store::InspectNote(db, id).unid);
  db.Close();
  return unids;
}

QByteArray SplitTestBase::LogBytes() const {
  QFile file(RunLogPath(RunStamp(now_)));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString SplitTestBase::LogText() const {
  const QByteArray bytes = LogBytes();
  if (bytes.size() < 2) return QString();
  // Skips the two-byte mark and halves the rest, as each code unit takes two bytes: 10 bytes give
  // 4 units.
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
}
