#pragma once
// Where the messages of one folder are written by export: an mbox file
// (subfolders of "A" in "A.sbd/"), a Maildir++ folder (the inbox is the
// Maildir itself, "A\B" is ".A.B"), or a directory of .eml files. Never
// overwrites a file.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace mail {

enum class ExportFormat { Mbox, Maildir, Eml };

class FolderOutput {
 public:
  // `folderName` with "\" between levels. Throws MailError when the file or
  // directory cannot be made or already exists.
  FolderOutput(const std::string& root, ExportFormat format, const std::string& folderName);
  ~FolderOutput();
  FolderOutput(const FolderOutput&) = delete;
  FolderOutput& operator=(const FolderOutput&) = delete;

  // Writes one message; `separator` is the mbox "From " line without its
  // end (used by mbox only), `maildirFlags` the info letters of a Maildir
  // file name ("RS"). Throws MailError on a write failure.
  void Write(const std::string& separator, std::string_view message, const std::string& maildirFlags);
  // Flushes and closes; throws MailError when that fails.
  void Close();

 private:
  void WriteMbox(const std::string& separator, std::string_view message);
  void WriteFile(const std::string& path, std::string_view message);

  ExportFormat format_;
  std::string path_;  // the mbox file or the directory written into
  std::FILE* mbox_ = nullptr;
  std::uint64_t written_ = 0;
};

}  // namespace mail
