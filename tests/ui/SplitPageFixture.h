#pragma once
// Common ground of the split page tests: an output folder, the run logs kept
// in the test's own folder, a fixed run stamp, and the outputs read back
// through the store.

#include <QStringList>
#include <memory>
#include <ostream>

#include "UiTest.h"
#include "engine/Clock.h"

class QTreeView;

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

class SplitPageFixture : public UiTest {
 protected:
  SplitPageFixture();

  QString OutputDir() const { return PathOf(QStringLiteral("out")); }
  // Output databases made in OutputDir(), by file name.
  QStringList OutputFiles() const;
  // Documents in an output database of OutputDir().
  std::size_t DocumentCount(const QString& fileName) const;

  // Page 130 on the small store (opened on the first call) with the option
  // `radioId` chosen, then Next: the page that opened.
  WizardPage* OpenWithOption(int radioId);
  // The log list's rows, in order.
  static QStringList LogRows(const WizardPage* page);
  // The last column of `list` is `leastWidth` wide, or wider up to the list's right edge.
  static void ExpectLastColumnFills(const QTreeView& list, int leastWidth);
  // Split pressed with the output folder chosen through Browse; the run ended
  // and its closing message answered.
  bool SplitAndWait(WizardPage* page);

  OptionDlg* options_ = nullptr;

 private:
  std::unique_ptr<Clock::Override> clock_;
};
