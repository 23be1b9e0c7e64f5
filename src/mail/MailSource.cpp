#include "mail/MailSource.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "mail/MailError.h"
#include "mail/MboxReader.h"

namespace fs = std::filesystem;

namespace mail {
namespace {

bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool IsDirectory(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

bool IsRegularFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

bool IsEmptyFile(const fs::path& path) {
  std::error_code error;
  return fs::file_size(path, error) == 0 && !error;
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
  return IsDirectory(directory / "cur") || IsDirectory(directory / "new");
}

bool HoldsEmlFiles(const fs::path& directory) {
  std::error_code error;
  for (fs::recursive_directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    if (EndsWith(it->path().filename().string(), ".eml") && IsRegularFile(it->path())) return true;
  }
  return false;
}

bool HoldsMboxFiles(const fs::path& directory) {
  std::error_code error;
  for (fs::recursive_directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    if (IsRegularFile(it->path()) && MboxReader::LooksLikeMbox(it->path().string())) return true;
  }
  return false;
}

// A lone message file: its first line is a header field ("Name: value").
bool LooksLikeMessage(const std::string& path) {
  LineReader lines(path);
  std::string_view first;
  if (!lines.Next(&first)) return false;
  const std::size_t colon = first.find(':');
  if (colon == 0 || colon == std::string_view::npos) return false;
  return std::all_of(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(colon),
                     [](char c) { return c > ' ' && c < 127; });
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
  fs::path normal = fs::absolute(path).lexically_normal();
  if (normal.filename().empty()) normal = normal.parent_path();
  return normal.filename().string();
}

MailFormat DetectDirectory(const fs::path& directory) {
  if (IsMaildir(directory)) return MailFormat::Maildir;
  if (HoldsEmlFiles(directory)) return MailFormat::Eml;
  if (HoldsMboxFiles(directory)) return MailFormat::Mbox;
  return MailFormat::Auto;
}

MailFormat DetectFile(const std::string& path) {
  if (MboxReader::LooksLikeMbox(path)) return MailFormat::Mbox;
  if (LooksLikeMessage(path)) return MailFormat::Eml;
  return MailFormat::Auto;
}

}  // namespace

MailSource MailSource::Open(const std::string& path, MailFormat format) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (!fs::exists(status)) throw MailError(path + ": no such file or directory");
  CheckReadable(path);
  MailSource source;
  const bool directory = fs::is_directory(status);
  const MailFormat found = directory ? DetectDirectory(path) : DetectFile(path);
  if (found == MailFormat::Auto) {
    throw MailError(path + " is not a mail source" +
                    (directory
                         ? ": it holds no mbox file, Maildir or .eml file"
                         : ": it is neither an mbox file (starting with a \"From \" line) nor a message"));
  }
  if (format != MailFormat::Auto && format != found) {
    throw MailError(path + " holds " + FormatName(found) + " mail, not " + FormatName(format) +
                    " (--format auto reads it)");
  }
  source.format_ = found;
  if (!directory && found == MailFormat::Mbox) {
    source.folders_.push_back({MboxFolderName(fs::path(path).filename().string()), found, path});
  } else if (!directory) {
    source.folders_.push_back({std::string(), found, path});
  } else if (found == MailFormat::Maildir) {
    source.ListMaildir(path);
  } else if (found == MailFormat::Eml) {
    // Messages beside the subfolders go into a folder named after the directory.
    const SourceFolder top{DirectoryName(path), found, path};
    if (!MessageFiles(top).empty()) source.folders_.push_back(top);
    source.ListEmlTree(path, std::string());
  } else {
    source.ListMboxTree(path, std::string());
  }
  return source;
}

void MailSource::ListMboxTree(const std::string& directory, const std::string& prefix) {
  CheckReadable(directory);
  for (const fs::path& entry : SortedEntries(directory)) {
    const std::string fileName = entry.filename().string();
    if (IsDirectory(entry)) {
      // "Name.sbd" holds the subfolders of "Name"; other directories are passed over.
      if (EndsWith(fileName, ".sbd"))
        ListMboxTree(entry.string(), prefix + fileName.substr(0, fileName.size() - 4) + "\\");
      continue;
    }
    if (IsRegularFile(entry) && (IsEmptyFile(entry) || MboxReader::LooksLikeMbox(entry.string()))) {
      CheckReadable(entry.string());
      folders_.push_back({prefix + MboxFolderName(fileName), MailFormat::Mbox, entry.string()});
    } else {
      passedOver_.push_back(entry.string());
    }
  }
}

void MailSource::ListMaildir(const std::string& root) {
  folders_.push_back({"Inbox", MailFormat::Maildir, root});
  for (const fs::path& entry : SortedEntries(root)) {
    const std::string fileName = entry.filename().string();
    if (fileName.size() < 2 || fileName[0] != '.' || fileName == ".." || !IsMaildir(entry)) continue;
    std::string name = fileName.substr(1);
    std::replace(name.begin(), name.end(), '.', '\\');
    folders_.push_back({name, MailFormat::Maildir, entry.string()});
  }
  for (const SourceFolder& folder : folders_) MessageFiles(folder);  // each must be readable
}

void MailSource::ListEmlTree(const std::string& directory, const std::string& name) {
  for (const fs::path& entry : SortedEntries(directory)) {
    if (!IsDirectory(entry)) continue;
    const std::string child =
        name.empty() ? entry.filename().string() : name + "\\" + entry.filename().string();
    folders_.push_back({child, MailFormat::Eml, entry.string()});
    ListEmlTree(entry.string(), child);
  }
}

std::vector<std::string> MailSource::MessageFiles(const SourceFolder& folder) {
  std::vector<std::string> files;
  if (folder.format == MailFormat::Mbox) return files;
  if (!IsDirectory(folder.path)) return {folder.path};
  std::vector<fs::path> directories;
  if (folder.format == MailFormat::Maildir) {
    for (const char* part : {"cur", "new"})
      if (IsDirectory(fs::path(folder.path) / part)) directories.push_back(fs::path(folder.path) / part);
  } else {
    directories.push_back(folder.path);
  }
  for (const fs::path& directory : directories) {
    for (const fs::path& entry : SortedEntries(directory)) {
      const bool wanted = folder.format == MailFormat::Maildir ? entry.filename().string()[0] != '.'
                                                               : EndsWith(entry.filename().string(), ".eml");
      if (wanted && IsRegularFile(entry)) files.push_back(entry.string());
    }
  }
  return files;
}

}  // namespace mail
