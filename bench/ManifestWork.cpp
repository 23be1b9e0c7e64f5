/*
 * Repeats the hashing behind a split's manifest: it reads the manifest, opens the source store
 * named there, and hashes each recorded document and each output file. A hash that cannot be made
 * is counted and the loop goes on; one failure is enough for a result of 1.
 */
#include "ManifestWork.h"

#include <QString>

#include "app/TessaroApp.h"
#include "engine/ContentDigest.h"
#include "engine/ManifestContents.h"
#include "engine/StoreText.h"
#include "store/LNDatabase.h"

int HashManifestWork(const char* manifestPath) {
  const std::optional<ManifestContents> contents = ReadManifest(QString::fromLocal8Bit(manifestPath));
  if (!contents) return 1;
  CTessaroApp app;
  app.m_session.Initialize(800, 0, nullptr, true, nullptr);
  int failures = 0;
  try {
    LNDatabase source;
    app.m_session.GetDatabase(ToStoreText(contents->Source().value(QStringLiteral("path")).toString()),
                              &source);
    source.Open();
    const DBHANDLE handle = source.GetDatabaseHandle(1);
    for (const ManifestOutput& output : contents->outputs) {
      for (const ManifestDocument& document : output.documents) {
        LNSTATUS status = LNNOERROR;
        // The digest itself is dropped.
        if (!NoteContentSha256(handle, document.noteId, &status)) ++failures;
      }
      if (!FileSha256(output.path)) ++failures;
    }
    source.Close();
  } catch (const LNStatusError&) {
    // Ends the remaining hashing, but the session is still closed below.
    ++failures;
  }
  app.m_session.Term(0);
  return failures == 0 ? 0 : 1;
}
