/*
 * Turns a store status into a sentence for the user, with the path filled in. A source failure is
 * read off the status, with a look at the file itself when no case fits. An output failure takes
 * more: the template is opened on its own first, because a fault there is reported as the
 * template's before the status is read as saying something about the output or its folder.
 */
#include "engine/FailureText.h"

#include <QFileInfo>

#include "app/AppPaths.h"
#include "app/TessaroApp.h"
#include "engine/StoreText.h"

namespace {

QString StatusText(LNSTATUS status) { return QString::fromLatin1(LNStatusText(status)); }

// The template's own open status: LNNOERROR when it opens for reading.
LNSTATUS TemplateStatus(const QString& templatePath) {
  LNDatabase templateDb;
  // A failure may come back as a return value or as a thrown LNStatusError; both end as a plain
  // status for the caller.
  try {
    LNSTATUS status = TessaroApp().m_session.GetDatabase(ToStoreText(templatePath), &templateDb);
    if (status == LNNOERROR) status = templateDb.Open();
    templateDb.Close();
    return status;
  } catch (const LNStatusError& error) {
    return error.GetStatus();
  }
}

// Statuses that a freshly made output file cannot cause: they come from the template.
bool IsTemplateFault(LNSTATUS status) {
  return status == LNERR_NOT_A_DATABASE || status == LNERR_NEWER_FORMAT || status == LNERR_NOTE_DAMAGED ||
         status == LNERR_HOT_JOURNAL || status == LNERR_LOCKED;
}

}  // namespace

QString SourceOpenFailureText(LNSTATUS status, const QString& path) {
  switch (status) {
    case LNERR_LOCKED:
      return QStringLiteral("'%1' is being written by another program; try again when it has finished")
          .arg(path);
    case LNERR_HOT_JOURNAL:
      return QStringLiteral(
                 "'%1' has the journal '%1-journal' of an interrupted write beside it and was left "
                 "unchanged; "
                 "roll the journal back first with: tessaro-store recover '%1'")
          .arg(path);
    case LNERR_NEWER_FORMAT:
      return QStringLiteral("'%1' was written by a newer version of the program and cannot be read")
          .arg(path);
    case LNERR_FILE_NOT_FOUND:
      return QStringLiteral("'%1' does not exist").arg(path);
    case LNERR_IO:
      return QStringLiteral("'%1' cannot be read").arg(path);
    case LNERR_ACCESS_DENIED:
      return QStringLiteral("'%1' may not be read: no permission").arg(path);
    default:
      // Reached by every status without a case of its own. isFile keeps a folder or a missing path
      // from being called an empty file.
      if (const QFileInfo file(path); file.isFile() && file.size() == 0) {
        return QStringLiteral("'%1' is an empty file, not a mail database").arg(path);
      }
      return QStringLiteral("'%1' is not a mail database that can be opened").arg(path);
  }
}

QString OutputCreationFailureText(LNSTATUS status, const QString& path) {
  const QString templatePath = AppPaths::TemplatePath();
  const LNSTATUS templateStatus = TemplateStatus(templatePath);
  // A template that fails to open now wins over the creation's status. If it opens but the
  // creation gave, say, LNERR_LOCKED, the template is still named, with that status as the reason.
  if (templateStatus != LNNOERROR || IsTemplateFault(status)) {
    return QStringLiteral("the template '%1' cannot be used: %2")
        .arg(templatePath, StatusText(templateStatus != LNNOERROR ? templateStatus : status));
  }
  // For '/out/a.nsf' this is '/out', the part to name when permission or the folder itself is
  // missing.
  const QString folder = QFileInfo(path).absolutePath();
  switch (status) {
    case LNERR_FILE_EXISTS:
      return QStringLiteral("a file named '%1' exists already").arg(path);
    case LNERR_ACCESS_DENIED:
      return QStringLiteral("the output folder '%1' is not writable").arg(folder);
    case LNERR_DISK_FULL:
      return QStringLiteral("the disk is full (or the file may grow no larger): '%1' could not be written")
          .arg(path);
    case LNERR_FILE_NOT_FOUND:
      return QStringLiteral("the folder '%1' does not exist").arg(folder);
    default:
      return QStringLiteral("'%1' could not be written: %2").arg(path, StatusText(status));
  }
}
