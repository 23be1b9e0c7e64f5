#pragma once
// How folder names of mail programs meet the folders and views of a mail
// database, both ways.

#include <string>

namespace mail {

inline constexpr const char* kAllView = "($All)";
inline constexpr const char* kInboxFolder = "($Inbox)";
inline constexpr const char* kSentView = "($Sent)";
// Where documents filed in no folder are exported.
inline constexpr const char* kUnfiledFolder = "Unfiled";

// "Inbox" in any letter case, at the top level.
bool IsInboxName(const std::string& name);
// "Sent", "Sent Items", "Sent Messages", "Sent Mail" in any letter case, at the top level.
bool IsSentName(const std::string& name);
// Without empty levels ("A\\\\B" → "A\\B", "\\A\\" → "A"); empty when nothing is left.
std::string CleanFolderName(const std::string& name);
// The name a database folder takes in a mail program: ($Inbox) → "Inbox",
// ($Trash) → "Trash", ($JunkMail) → "Junk"; others as they are.
std::string MailProgramFolderName(const std::string& storeName);
// One level of a folder name as a file name: no "/" or NUL, never "." or
// "..", never empty, so that no name can lead outside the export directory.
std::string SafeFileName(const std::string& level);

}  // namespace mail
