#pragma once
// One source of mail given to the importer, checked and listed before any
// store is written: an mbox file or a folder of mbox files ("Name.sbd/"
// holding the subfolders of "Name"), a Maildir with Maildir++ subfolders, a
// folder tree of .eml files, or one .eml file.

#include <string>
#include <vector>

namespace mail {

enum class MailFormat { Auto, Mbox, Maildir, Eml };

struct SourceFolder {
  std::string name;  // "\" between levels; empty: the messages go into no folder
  MailFormat format = MailFormat::Mbox;
  // Mbox: the mbox file. Maildir: the folder holding cur/ and new/. Eml: a
  // directory whose own .eml files are the folder's messages, or one .eml file.
  std::string path;
};

class MailSource {
 public:
  // Throws MailError when `path` is missing, cannot be read, or holds no
  // mail of the format asked for (Auto: of any format).
  static MailSource Open(const std::string& path, MailFormat format);

  MailFormat Format() const { return format_; }
  // Every folder, subfolders after their parent, empty ones included.
  const std::vector<SourceFolder>& Folders() const { return folders_; }
  // Files in the source that are not mail of its format and were left alone.
  const std::vector<std::string>& PassedOver() const { return passedOver_; }

  // The files holding one message each of a Maildir or .eml folder, in name
  // order. Throws MailError when the directory cannot be listed.
  static std::vector<std::string> MessageFiles(const SourceFolder& folder);

 private:
  void ListMboxTree(const std::string& directory, const std::string& prefix);
  void ListMaildir(const std::string& root);
  void ListEmlTree(const std::string& directory, const std::string& name);

  MailFormat format_ = MailFormat::Auto;
  std::vector<SourceFolder> folders_;
  std::vector<std::string> passedOver_;
};

}  // namespace mail
