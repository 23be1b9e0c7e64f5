#include "mail/MailFolderNames.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <sstream>

namespace mail {
namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

bool IsInboxName(const std::string& name) { return Lower(name) == "inbox"; }

bool IsSentName(const std::string& name) {
  static const std::array<const char*, 4> kNames = {"sent", "sent items", "sent messages", "sent mail"};
  const std::string lower = Lower(name);
  return std::any_of(kNames.begin(), kNames.end(), [&](const char* sent) { return lower == sent; });
}

std::string CleanFolderName(const std::string& name) {
  std::string clean;
  std::istringstream levels(name);
  for (std::string level; std::getline(levels, level, '\\');) {
    if (level.empty()) continue;
    if (!clean.empty()) clean += '\\';
    clean += level;
  }
  return clean;
}

std::string MailProgramFolderName(const std::string& storeName) {
  if (storeName == kInboxFolder) return "Inbox";
  if (storeName == "($Trash)") return "Trash";
  if (storeName == "($JunkMail)") return "Junk";
  return storeName;
}

std::string SafeFileName(const std::string& level) {
  std::string safe = level;
  std::replace(safe.begin(), safe.end(), '/', '_');
  std::replace(safe.begin(), safe.end(), '\0', '_');
  if (safe.empty() || safe == "." || safe == "..") safe = "_" + safe;
  return safe;
}

}  // namespace mail
