#include "engine/OutputDatabase.h"

#include <QDir>

#include "app/AppPaths.h"
#include "app/TessaroApp.h"
#include "engine/FailureText.h"
#include "engine/RunLog.h"
#include "engine/SplitPage.h"
#include "engine/StoreText.h"
#include "store/LNCreateDatabaseOptions.h"

namespace {
const QString kContactFolderName = QStringLiteral("Contact Folder");

void CloseContactFolder(SplitPage& page) {
  if (page.m_contactFolder.IsOpen()) {
    page.m_contactFolder.Save(0);
    page.m_contactFolder.Close();
  }
}
}  // namespace

QString OutputDatabasePath(const QString& outputDir, const QString& modePart) {
  return outputDir + QDir::separator() + modePart + QStringLiteral(".nsf");
}

QString FileNameSafe(const QString& name) {
  static const QString kForbidden = QStringLiteral("\\/:*?\"<>|");
  QString safe = name;
  for (QChar& c : safe) {
    if (c.unicode() < 0x20 || kForbidden.contains(c)) c = QLatin1Char('_');
  }
  while (safe.contains(QStringLiteral(".."))) safe.replace(QStringLiteral(".."), QStringLiteral("__"));
  return safe;
}

bool CreateOutputDatabase(SplitPage& page, const QString& path, OutputMode mode) {
  CTessaroApp& app = TessaroApp();
  if (mode == OutputMode::PerFolder) {
    CloseContactFolder(page);
    page.m_outputDb.Close();
  }
  LNCreateDatabaseOptions options;
  options.SetCopyDesignOnly(true);
  const LNSTATUS status = app.m_session.CreateDatabaseCopyOrReplica(
      ToStoreText(AppPaths::TemplatePath()), LNString(), ToStoreText(path), LNString(), options,
      &page.m_outputDb, 0);
  if (status != LNNOERROR) {
    page.m_creationFailure = OutputCreationFailureText(status, path);
    return false;
  }
  page.OutputDatabaseMade(path);
  WriteDatabaseCreatedLine(path);
  try {
    page.m_outputDb.Open();
  } catch (const LNStatusError&) {
    // Left to the copies that follow, which then fail and are counted.
  }
  page.m_outputDbHandle = page.m_outputDb.GetDatabaseHandle(1);
  if (mode == OutputMode::PerFolder) app.m_copiedNoteIds.clear();

  const LNString contactName = ToStoreText(kContactFolderName);
  if (page.m_outputDb.GetViewFolder(contactName, &page.m_contactFolder) == LNNOERROR) {
    if (!page.m_contactFolder.IsOpen()) page.m_contactFolder.Open(0);
  } else {
    page.m_outputDb.CreateFolder(contactName, &page.m_contactFolder);
  }
  return true;
}

void ReportDatabaseNotMade(SplitPage& page, const QString& path) {
  page.AddLogRow(QStringLiteral("Reason: ") + page.m_creationFailure);
  page.OutputDatabaseNotMade(path, page.m_creationFailure);
}

void FinishOutputDatabase(SplitPage& page) {
  page.m_contactFolder.Save(0);
  page.m_contactFolder.Close();
  page.m_outputDb.Close();
}
