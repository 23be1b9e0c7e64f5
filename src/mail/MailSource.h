#pragma once
// One source of mail given to the importer, checked and listed before any
// store is written: an mbox file, one message file, a Maildir with Maildir++
// subfolders, or a folder tree. In a tree every file is judged by its own
// content: mbox files become folders ("Name.sbd/" holding the subfolders of
// "Name", other directories their own level), message files become the
// folder of their directory, Maildirs their folders; the rest is listed as
// passed over, with its reason. Links inside a tree are not followed.

#include <string>
#include <utility>
#include <vector>

#include "mail/ImportReport.h"

namespace mail {

enum class MailFormat { Auto, Mbox, Maildir, Eml };

struct SourceFolder {
  std::string name;  // "\" between levels; empty: the messages go into no folder
  MailFormat format = MailFormat::Mbox;
  std::string
      path;  // Mbox: the mbox file. Maildir: the folder holding cur/ and new/. Eml: the directory or file
  std::vector<std::string> files;  // Maildir and Eml: the message files, in name order
  bool top = false;                // the source's own level: the folder a chosen name replaces
};

// How the folders of a source are named beyond what the source says.
struct SourceNaming {
  std::string folder;       // not empty: the source's own level takes this name, the rest goes under it
  std::string stripPrefix;  // taken off the start of every level of a folder name that has more
};

class MailSource {
 public:
  // Throws MailError when `path` is missing, cannot be read, is neither a
  // regular file nor a directory, or holds no mail of the format asked for
  // (Auto: of any format). `path` itself may be a link.
  static MailSource Open(const std::string& path, MailFormat format, const SourceNaming& naming = {});
  // "PATH=FOLDER" as the command line gives a source: the path, and the
  // folder when the text is not itself an existing path and the part before
  // an "=" is.
  static std::pair<std::string, std::string> SplitFolderArgument(const std::string& argument);

  // Every folder, subfolders after their parent, empty ones included.
  const std::vector<SourceFolder>& Folders() const { return folders_; }
  // Files and links in the source that were left alone, with the reason.
  const std::vector<MessageProblem>& PassedOver() const { return passedOver_; }

 private:
  explicit MailSource(MailFormat format) : format_(format) {}
  static MailSource OpenAsFound(const std::string& path, MailFormat format);
  void ListTree(const std::string& directory, const std::string& prefix, const std::string& messageFolder);
  // The Maildir at `root` as the folder `rootName`, its Maildir++
  // subfolders under `prefix`.
  void ListMaildir(const std::string& root, const std::string& rootName, const std::string& prefix);
  std::vector<std::string> MaildirFiles(const std::string& folder);
  // False (and listed) when `format_` asks for another format than `found`.
  bool Wanted(const std::string& path, MailFormat found);
  void Rename(const SourceNaming& naming);

  MailFormat format_;
  std::vector<SourceFolder> folders_;
  std::vector<MessageProblem> passedOver_;
};

}  // namespace mail
