#pragma once
// A one-line progress bar on the terminal (standard error). Draws only when
// standard error is a terminal; otherwise stays silent, so logs stay clean.

#include <QString>
#include <cstdint>

class TerminalProgress {
 public:
  TerminalProgress();
  void SetRange(int upper);
  void SetPosition(int position);
  // A finished folder's summary row: adds its saved count to the documents.
  void NoteRow(const QString& row);
  void SetVisible(bool visible);

 private:
  void Draw();
  bool enabled_;
  bool visible_ = false;
  int upper_ = 0;
  int position_ = 0;
  std::uint64_t saved_ = 0;
  QString lastFolder_;
};
