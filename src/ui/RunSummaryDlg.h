#pragma once
// The summary after a split run, shown over the page that ran it: every
// database made with the documents it holds, what could not be made or
// saved, the paths of the run log and of the manifest, and buttons that open
// the output folder and the run log (each only when it is there). A window of its own that the user may leave open; the next run's
// summary replaces it.

#include <QDialog>

#include "engine/RunAccount.h"

class RunSummaryDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kObjectName = "RunSummary";
  // Object names of the controls, for tests.
  static constexpr const char* kDatabaseList = "Databases";
  static constexpr const char* kOpenFolder = "OpenOutputFolder";
  static constexpr const char* kOpenLog = "OpenRunLog";
  static constexpr const char* kHeadline = "Headline";
  static constexpr const char* kLogPath = "LogPath";
  static constexpr const char* kManifestPath = "ManifestPath";

  // `manifestPath` is empty when the run could not write its manifest.
  RunSummaryDlg(const RunAccount& account, const QString& outputDir, const QString& manifestPath, QWidget* owner);

  // Shows the summary centred over `page`, in place of the one shown there before. UI thread.
  static RunSummaryDlg* ShowOver(QWidget* page, const RunAccount& account, const QString& outputDir,
                                 const QString& manifestPath);

 private:
  // Opens a folder or file with the desktop's program; with none, says where it is.
  void OpenOrSayWhere(const QString& path);

  QString outputDir_;
  QString logPath_;
};
