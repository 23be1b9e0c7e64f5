/*
 * Compares and rewrites folder names as they pass between mail programs and the database. Inbox
 * and sent names are matched on a normalized copy, while the other functions work on the name as
 * given. Levels are separated by a backslash.
 */
#include "mail/MailFolderNames.h"

#include <glib.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <sstream>

namespace mail {
namespace {

// Lower case (UTF-8 aware), "_" as a space, spaces at the ends dropped.
std::string Comparable(const std::string& name) {
  // g_utf8_strdown needs valid UTF-8, so any other name has just its ASCII letters lowered. GLib
  // allocates the result, which g_free releases.
  const std::unique_ptr<gchar, decltype(&g_free)> lower(
      g_utf8_validate(name.data(), static_cast<gssize>(name.size()), nullptr)
          ? g_utf8_strdown(name.data(), static_cast<gssize>(name.size()))
          : g_ascii_strdown(name.data(), static_cast<gssize>(name.size())),
      &g_free);
  std::string text = lower.get();
  // Underscores turn into spaces before the trimming, so that those at the ends are dropped too.
  std::replace(text.begin(), text.end(), '_', ' ');
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

template <std::size_t N>
bool IsOneOf(const std::string& name, const char* const (&names)[N]) {
  const std::string comparable = Comparable(name);
  return std::any_of(std::begin(names), std::end(names),
                     [&](const char* known) { return comparable == known; });
}

}  // namespace

bool IsInboxName(const std::string& name) { return IsOneOf(name, kInboxNames); }

bool IsSentName(const std::string& name) { return IsOneOf(name, kSentNames); }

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
  // An empty level becomes "_" and ".." becomes "_..", neither of which has a special meaning in a
  // path.
  if (safe.empty() || safe == "." || safe == "..") safe = "_" + safe;
  return safe;
}

}  // namespace mail
