#pragma once
// Common ground of the split tests: a temporary folder with a source mailbox,
// an output folder and a log folder, a fresh run state, a fixed clock, and
// helpers that read the outputs back through the store.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDateTime>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/TessaroApp.h"
#include "engine/Clock.h"
#include "engine/FolderTree.h"

class SplitTestBase : public ::testing::Test {
 protected:
  SplitTestBase();
  ~SplitTestBase() override;

  QString SourcePath() const { return dir_.filePath(QStringLiteral("source.nsf")); }
  QString OutputDir() const { return dir_.filePath(QStringLiteral("out")); }
  // Opens and scans the source as the file page does, then builds the tree
  // as the option page does (every item checked).
  void OpenSource();
  TreeItem Item(const QString& labelPath) const;  // "A\\B" below the root
  void SetClock(const QDateTime& now);

  // Output databases made in OutputDir(), by file name.
  QStringList OutputFiles() const;
  // Folder name -> subjects of the documents filed there, in entry order
  // (only folders of the output that hold documents).
  std::map<QString, std::vector<std::string>> FolderContents(const QString& fileName) const;
  // The same for the views of the output (those that list documents).
  std::map<QString, std::vector<std::string>> ViewContents(const QString& fileName) const;
  // Number of documents in an output database.
  std::size_t DocumentCount(const QString& fileName) const;
  // UNIDs of the documents of a database file.
  std::vector<std::string> Unids(const QString& path) const;
  // The bytes of the run log written under the current stamp.
  QByteArray LogBytes() const;
  QString LogText() const;  // decoded, without the byte-order mark

  CTessaroApp app_;
  FolderTree tree_;
  QDateTime now_;

 private:
  std::map<QString, std::vector<std::string>> Contents(const QString& fileName, bool wantFolders) const;

  QTemporaryDir dir_;
  std::unique_ptr<Clock::Override> clock_;
};
