#pragma once
// The run log file: UTF-16 little-endian text, written unbuffered, held
// exclusively (no other process may open it) while open.

#include <QString>
#include <string_view>

class RunLogFile {
 public:
  RunLogFile() = default;
  ~RunLogFile();
  RunLogFile(const RunLogFile&) = delete;
  RunLogFile& operator=(const RunLogFile&) = delete;

  // Creates the file and writes the byte-order mark FF FE, or, when it exists,
  // opens it and moves to its end without a second mark. Takes an exclusive
  // lock. Returns false when it cannot (the run goes on without a log); a
  // file it made but could not write its mark into is removed again.
  bool Open(const QString& path);
  bool IsOpen() const { return fd_ >= 0; }
  // Appends the UTF-16 code units of `text` at once, no terminator. Returns
  // false when nothing or not everything was written; a closed file ignores it.
  bool Write(const QString& text);
  void Close();
  const QString& Path() const { return path_; }

 private:
  int fd_ = -1;
  QString path_;
};
