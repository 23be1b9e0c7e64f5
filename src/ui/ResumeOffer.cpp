/*
 * Looks for an interrupted run that matches the page's folder, source and selection, and on Yes
 * loads its manifest into the page; each other way out leaves m_resume in its fresh state.
 */
#include "ui/ResumeOffer.h"

#include <QFileInfo>

#include "app/TessaroApp.h"
#include "engine/ManifestContents.h"
#include "engine/RunSelection.h"
#include "engine/SplitPage.h"
#include "ui/DialogPage.h"

void OfferResume(DialogPage& dialog, SplitPage& page) {
  // Cleared first, since an earlier Split on this page may have loaded a run that is no longer
  // wanted.
  page.m_resume = RunResume();
  const std::optional<QString> manifest =
      FindResumableRun(page.m_outputDir, TessaroApp().m_sourcePath, RunSelection(page));
  if (!manifest) return;
  const QString question =
      QStringLiteral(
          "The output folder holds a split of this file with the same choices that was stopped before it was "
          "done (%1).\n\nResume it? Yes goes on into its databases; No starts a new split.")
          .arg(QFileInfo(*manifest).fileName());
  if (dialog.ShowInfo(question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) return;
  if (const std::optional<ManifestContents> contents = ReadManifest(*manifest, ManifestDetail::Placement))
    page.m_resume.Load(*manifest, *contents);
}
