/*
 * Keeps one status line on standard error up to date: each setter stores its value and then
 * redraws the whole line from the stored state.
 */
#include "TerminalProgress.h"

#include <unistd.h>

#include <QRegularExpression>
#include <cstdio>

TerminalProgress::TerminalProgress() : enabled_(isatty(STDERR_FILENO) != 0) {}

void TerminalProgress::SetRange(int upper) {
  upper_ = upper;
  Draw();
}

void TerminalProgress::SetPosition(int position) {
  position_ = position;
  Draw();
}

void TerminalProgress::NoteRow(const QString& row) {
  // The count runs up to the next space and joins a running total: a row saving 9 items after one
  // saving 4 leaves 13.
  static const QRegularExpression kSaved(QStringLiteral("^Total Items Found: \\d+ , Items Save: (\\d+) "));
  static const QString kProcessing = QStringLiteral("Processing Folder: ");
  const QRegularExpressionMatch match = kSaved.match(row);
  if (match.hasMatch()) saved_ += match.captured(1).toULongLong();
  if (row.startsWith(kProcessing)) lastFolder_ = row.mid(kProcessing.size());
  Draw();
}

void TerminalProgress::SetVisible(bool visible) {
  // Ends the bar's line, so that later output doesn't start on top of it.
  if (visible_ && !visible && enabled_) std::fputs("\n", stderr);
  visible_ = visible;
  Draw();
}

void TerminalProgress::Draw() {
  if (!enabled_ || !visible_) return;
  constexpr int kWidth = 30;
  // With 10 of 40 folders, 10 * 30 / 40 gives 7 marks. An upper bound of zero would divide by
  // zero, and a position past the end stays at 30.
  const int filled = upper_ > 0 ? std::min(kWidth, position_ * kWidth / upper_) : 0;
  const QString bar = QString(filled, QLatin1Char('#')) + QString(kWidth - filled, QLatin1Char('.'));
  const QString line = QStringLiteral("\r[%1] %2/%3 folders, %4 documents copied  %5")
                           .arg(bar)
                           .arg(position_)
                           .arg(upper_)
                           .arg(saved_)
                           .arg(lastFolder_.left(30));
  // Padding blanks out the tail of a longer previous line.
  std::fprintf(stderr, "%-100s", line.toLocal8Bit().constData());
  std::fflush(stderr);
}
