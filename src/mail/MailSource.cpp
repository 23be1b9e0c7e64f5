/*
 * Finds the mail under a path and lists it as folders, each with a format, a path and, for Maildir
 * and single messages, its files. Open first lists everything under the names found on disk and
 * then applies the caller's naming. A directory is listed as one Maildir or walked as a tree,
 * where ListTree calls itself for plain subdirectories and ListMaildir for Maildirs. What is left
 * aside on the way is noted with a reason in passedOver_, while a path that yields no folder at
 * all is an error.
 */
#include "mail/MailSource.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "mail/MailError.h"
#include "mail/MailFileJudge.h"
#include "mail/RegularFile.h"

namespace fs = std::filesystem;

namespace mail {
namespace {

bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Whether `path` itself (not what a link points to) is a directory.
bool IsRealDirectory(const fs::path& path) {
  // The error is dropped on purpose: a path that is missing or cannot be examined counts as no
  // directory.
  std::error_code error;
  return fs::is_directory(fs::symlink_status(path, error));
}

void CheckReadable(const std::string& path) {
  if (::access(path.c_str(), R_OK) != 0) throw MailError("cannot read " + path + ": permission denied");
}

// Entries of a directory in name order, so that imports are repeatable.
std::vector<fs::path> SortedEntries(const fs::path& directory) {
  std::error_code error;
  fs::directory_iterator it(directory, error);
  if (error) throw MailError("cannot read " + directory.string() + ": " + error.message());
  std::vector<fs::path> entries;
  for (; it != fs::directory_iterator(); it.increment(error)) {
    if (error) throw MailError("cannot read " + directory.string() + ": " + error.message());
    entries.push_back(it->path());
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

bool IsMaildir(const fs::path& directory) {
  // One of the two is enough, and a link in their place does not count.
  return IsRealDirectory(directory / "cur") || IsRealDirectory(directory / "new");
}

std::string MboxFolderName(std::string name) {
  if (EndsWith(name, ".mbox")) name.resize(name.size() - 5);
  return name;
}

const char* FormatName(MailFormat format) {
  switch (format) {
    case MailFormat::Mbox:
      return "mbox";
    case MailFormat::Maildir:
      return "Maildir";
    case MailFormat::Eml:
      return ".eml";
    default:
      return "mail";
  }
}

std::string DirectoryName(const std::string& path) {
  // Made absolute so that "." gets a real name. "/data/mail/" has an empty last part after the
  // slash, so its parent path supplies "mail".
  fs::path normal = fs::absolute(path).lexically_normal();
  if (normal.filename().empty()) normal = normal.parent_path();
  return normal.filename().string();
}

// Each level of `name` that starts with `prefix` and has more loses it.
std::string WithoutLevelPrefix(const std::string& name, const std::string& prefix) {
  std::string renamed;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = std::min(name.find('\\', start), name.size());
    std::string level = name.substr(start, end - start);
    // A level equal to the prefix stays, so no level becomes empty: with the prefix "INBOX.", the
    // name "INBOX.Work\INBOX." becomes "Work\INBOX.".
    if (level.size() > prefix.size() && level.compare(0, prefix.size(), prefix) == 0)
      level.erase(0, prefix.size());
    renamed += level;
    if (end == name.size()) return renamed;
    renamed += '\\';
    start = end + 1;
  }
}

constexpr const char* kLinkReason = "a symbolic link inside the source, not followed";

}  // namespace

MailSource MailSource::Open(const std::string& path, MailFormat format, const SourceNaming& naming) {
  // Naming comes last because it needs the finished list, in which the top folder is marked.
  MailSource source = OpenAsFound(path, format);
  source.Rename(naming);
  return source;
}

std::pair<std::string, std::string> MailSource::SplitFolderArgument(const std::string& argument) {
  std::error_code error;
  // An argument that exists as a whole is a path, even if it contains "=".
  if (fs::exists(argument, error)) return {argument, std::string()};
  // Tries each "=" from the right, so the longest existing path wins: "a=b=Work" is tried as "a=b"
  // first and then as "a". Stopping at position 0 avoids an empty path and keeps equals - 1 from
  // wrapping around.
  for (std::size_t equals = argument.rfind('='); equals != std::string::npos && equals > 0;
       equals = argument.rfind('=', equals - 1)) {
    if (fs::exists(argument.substr(0, equals), error))
      return {argument.substr(0, equals), argument.substr(equals + 1)};
  }
  // Nothing exists under any reading, so the whole argument is returned as the path and opening it
  // can report it as missing.
  return {argument, std::string()};
}

void MailSource::Rename(const SourceNaming& naming) {
  for (SourceFolder& folder : folders_) {
    // Stripped before the new parent is put in front, so that the caller's own folder name is
    // never shortened.
    if (!naming.stripPrefix.empty()) folder.name = WithoutLevelPrefix(folder.name, naming.stripPrefix);
    // With the folder "Archive", the top folder becomes "Archive" itself and "Work" becomes
    // "Archive\Work".
    if (!naming.folder.empty()) folder.name = folder.top ? naming.folder : naming.folder + "\\" + folder.name;
  }
}

MailSource MailSource::OpenAsFound(const std::string& path, MailFormat format) {
  std::error_code error;
  // Follows links, so the path the caller names may itself be one; only links met inside a source
  // are passed over.
  const fs::file_status status = fs::status(path, error);
  if (!fs::exists(status)) throw MailError(path + ": no such file or directory");
  MailSource source(format);
  if (fs::is_directory(status)) {
    CheckReadable(path);
    // Must be asked before the tree walk, which would take "cur" and "new" for ordinary folders.
    if (IsMaildir(path)) {
      if (format != MailFormat::Auto && format != MailFormat::Maildir)
        throw MailError(path + " holds Maildir mail, not " + std::string(FormatName(format)) +
                        " (--format auto reads it)");
      // The empty prefix marks this as the top and puts its subfolders beside "Inbox" rather than
      // below it.
      source.ListMaildir(path, "Inbox", std::string());
    } else {
      source.ListTree(path, std::string(), DirectoryName(path));
    }
    if (source.folders_.empty()) {
      throw MailError(path + " is not a mail source: it holds no mbox file, Maildir or .eml file" +
                      (format == MailFormat::Auto ? "" : std::string(" of the format asked for")));
    }
    return source;
  }
  // Refused by name before any byte is read: a FIFO would block, a device never end.
  if (!fs::is_regular_file(status)) {
    throw MailError(path + " is " + SpecialFileKind(fs::canonical(path, error).string()) +
                    ", not a regular file: not read");
  }
  CheckReadable(path);
  const FileContent content = JudgeMailFile(path);
  // Auto stands here for "no mail found". An empty file falls under it too, although inside a
  // directory it is taken as an mbox folder without messages.
  const MailFormat found = content == FileContent::Mbox      ? MailFormat::Mbox
                           : content == FileContent::Message ? MailFormat::Eml
                                                             : MailFormat::Auto;
  if (found == MailFormat::Auto) {
    throw MailError(path +
                    " is not a mail source: it is neither an mbox file (starting with a \"From \" line) "
                    "nor a message");
  }
  if (format != MailFormat::Auto && format != found) {
    throw MailError(path + " holds " + FormatName(found) + " mail, not " + FormatName(format) +
                    " (--format auto reads it)");
  }
  if (found == MailFormat::Mbox) {
    // An mbox file gives its folder a name, while a single message has none unless the caller's
    // naming supplies it. Both are the top folder.
    source.folders_.push_back({MboxFolderName(fs::path(path).filename().string()), found, path, {}, true});
  } else {
    source.folders_.push_back({std::string(), found, path, {path}, true});
  }
  return source;
}

// Notes a file or Maildir of another format as passed over, so callers just skip it when this
// returns false.
bool MailSource::Wanted(const std::string& path, MailFormat found) {
  if (format_ == MailFormat::Auto || format_ == found) return true;
  passedOver_.push_back({path, std::string(FormatName(found)) + " mail, not " + FormatName(format_) +
                                   " (--format auto reads it)"});
  return false;
}

// `prefix` is put before the names found here and ends in a backslash unless it is empty, which it
// is just for the directory that was opened. `messageFolder` names the folder for single messages
// lying directly in this directory.
void MailSource::ListTree(const std::string& directory, const std::string& prefix,
                          const std::string& messageFolder) {
  const std::vector<fs::path> entries = SortedEntries(directory);
  std::vector<SourceFolder> mboxFolders;
  std::vector<std::string> messages;
  std::vector<fs::path> directories;
  for (const fs::path& entry : entries) {
    const std::string path = entry.string();
    const std::string fileName = entry.filename().string();
    std::error_code error;
    const fs::file_status status = fs::symlink_status(entry, error);
    // Links are sorted out first and never followed, so a link back to a parent cannot make the
    // walk endless.
    if (fs::is_symlink(status)) {
      passedOver_.push_back({path, kLinkReason});
    } else if (fs::is_directory(status)) {
      directories.push_back(entry);
    } else if (!fs::is_regular_file(status)) {
      passedOver_.push_back({path, SpecialFileKind(path) + ", not a regular file: not read"});
    } else {
      // A file that cannot be judged is noted and the walk goes on with the next one.
      try {
        switch (JudgeMailFile(path)) {
          case FileContent::Empty:  // an mbox folder with no message yet
          case FileContent::Mbox:
            if (Wanted(path, MailFormat::Mbox))
              mboxFolders.push_back({prefix + MboxFolderName(fileName), MailFormat::Mbox, path, {}});
            break;
          case FileContent::Message:
            if (Wanted(path, MailFormat::Eml)) messages.push_back(path);
            break;
          case FileContent::NotMail:
            passedOver_.push_back({path, "not mail: neither an mbox file nor a message"});
            break;
        }
      } catch (const MailError& failure) {
        passedOver_.push_back({path, failure.what()});
      }
    }
  }
  // All single messages of a directory share one folder, listed before its mbox files and
  // subdirectories.
  if (!messages.empty())
    folders_.push_back({messageFolder, MailFormat::Eml, directory, std::move(messages), prefix.empty()});
  for (SourceFolder& folder : mboxFolders) folders_.push_back(std::move(folder));
  for (const fs::path& entry : directories) {
    const std::string fileName = entry.filename().string();
    // A Maildir is listed as a unit and not walked further. Its subfolders go below it: "Mail"
    // holding ".Work" gives "Mail\Work".
    if (IsMaildir(entry)) {
      if (Wanted(entry.string(), MailFormat::Maildir))
        ListMaildir(entry.string(), prefix + fileName, prefix + fileName + "\\");
      continue;
    }
    // "Name.sbd" holds the subfolders of the mbox file "Name".
    const std::string name = EndsWith(fileName, ".sbd") ? fileName.substr(0, fileName.size() - 4) : fileName;
    // An unreadable subdirectory costs only its own contents, whereas at the opened path the same
    // failure ends the import.
    try {
      CheckReadable(entry.string());
      ListTree(entry.string(), prefix + name + "\\", prefix + name);
    } catch (const MailError& failure) {
      passedOver_.push_back({entry.string(), failure.what()});
    }
  }
}

// Subfolders lie flat in the root as ".Name" directories, whatever their depth, so one pass finds
// them all without recursion.
void MailSource::ListMaildir(const std::string& root, const std::string& rootName,
                             const std::string& prefix) {
  folders_.push_back({rootName, MailFormat::Maildir, root, MaildirFiles(root), prefix.empty()});
  for (const fs::path& entry : SortedEntries(root)) {
    const std::string fileName = entry.filename().string();
    if (fileName.size() < 2 || fileName[0] != '.' || fileName == ".." || !IsRealDirectory(entry) ||
        !IsMaildir(entry))
      continue;
    // Drops the leading dot and makes the other dots level separators: ".Work.2024" becomes
    // "Work\2024".
    std::string name = fileName.substr(1);
    std::replace(name.begin(), name.end(), '.', '\\');
    folders_.push_back({prefix + name, MailFormat::Maildir, entry.string(), MaildirFiles(entry)});
  }
}

std::vector<std::string> MailSource::MaildirFiles(const std::string& folder) {
  std::vector<std::string> files;
  // "tmp" is left out because it holds deliveries still being written. Either of these two may be
  // absent.
  for (const char* part : {"cur", "new"}) {
    const fs::path directory = fs::path(folder) / part;
    if (!IsRealDirectory(directory)) continue;
    for (const fs::path& entry : SortedEntries(directory)) {
      // Maildir readers ignore names that start with a dot, so these are skipped without a note.
      if (entry.filename().string()[0] == '.') continue;
      std::error_code error;
      const fs::file_status status = fs::symlink_status(entry, error);
      if (fs::is_symlink(status)) {
        passedOver_.push_back({entry.string(), kLinkReason});
      } else if (fs::is_regular_file(status)) {
        // Taken as a message by its place alone; the content is not judged here.
        files.push_back(entry.string());
      } else {
        passedOver_.push_back(
            {entry.string(), SpecialFileKind(entry.string()) + ", not a regular file: not read"});
      }
    }
  }
  return files;
}

}  // namespace mail
