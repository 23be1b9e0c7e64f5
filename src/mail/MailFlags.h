#pragma once
// The state a mail program keeps beside a message: read, replied, flagged,
// draft, trashed, forwarded, and free keywords. Read from Maildir file names
// (":2,DFPRST"), from the headers mbox programs write (Status, X-Status,
// X-Mozilla-Status, X-Keywords), and written back as Maildir file-name flags.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mail {

struct MailFlags {
  bool read = false, replied = false, flagged = false, draft = false, trashed = false, forwarded = false;
  std::vector<std::string> keywords;

  // "read" or "unread", then "replied", "flagged", "draft", "trashed",
  // "forwarded" as they are set: the values of the flags item.
  std::vector<std::string> Names() const;
  static MailFlags FromNames(const std::vector<std::string>& names);
  // The Maildir info letters in ASCII order, e.g. "FRS".
  std::string MaildirLetters() const;
  bool operator==(const MailFlags&) const = default;
};

// The flags of a Maildir file name ("1234.host:2,RS"); a file in new/ or
// without an info part is unread.
MailFlags FlagsOfMaildirName(std::string_view fileName);

// The state headers of a message, each value as the header gives it (empty
// when absent). Empty when none of them is present: then nothing is known.
struct FlagHeaders {
  std::string status, xStatus, mozillaStatus, keywords;
};
std::optional<MailFlags> FlagsOfHeaders(const FlagHeaders& headers);

}  // namespace mail
