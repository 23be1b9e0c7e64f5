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

// The names mail programs give their inbox and sent folders, in lower case
// with spaces; a folder name matches in any letter case, with "_" for a
// space and around spaces or underscores ("_sent_mail", "SENT_ITEMS").
inline constexpr const char* kInboxNames[] = {"inbox", "posteingang", "boîte de réception",
                                              "bandeja de entrada"};
inline constexpr const char* kSentNames[] = {"sent",
                                             "sent items",
                                             "sent mail",
                                             "sent messages",
                                             "gesendet",
                                             "gesendete objekte",
                                             "gesendete elemente",
                                             "envoyés",
                                             "éléments envoyés",
                                             "enviados",
                                             "elementos enviados"};

// An inbox name, at the top level.
bool IsInboxName(const std::string& name);
// A sent folder's name, at the top level.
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
