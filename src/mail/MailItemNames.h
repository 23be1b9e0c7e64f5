#pragma once
// The items of a mail document that import writes and export reads.

namespace mail {

inline constexpr const char* kMemoForm = "Memo";
inline constexpr const char* kSubjectItem = "Subject";
inline constexpr const char* kFromItem = "From";
inline constexpr const char* kInetFromItem = "INetFrom";
inline constexpr const char* kSendToItem = "SendTo";
inline constexpr const char* kCopyToItem = "CopyTo";
inline constexpr const char* kBlindCopyToItem = "BlindCopyTo";
inline constexpr const char* kPostedDateItem = "PostedDate";
inline constexpr const char* kMessageIdItem = "$MessageID";
inline constexpr const char* kBodyItem = "Body";
// Attachments are "$FILE", "$FILE2", "$FILE3"...
inline constexpr const char* kAttachmentItem = "$FILE";
// The message exactly as it came in, so that export gives it back byte for byte.
inline constexpr const char* kOriginalItem = "$MIMEOriginal";
// The mbox separator line it came with, without "\n".
inline constexpr const char* kMboxSeparatorItem = "$MboxFrom";
// The message's state as its mail program kept it: "read" or "unread", then
// "replied", "flagged", "draft", "trashed", "forwarded"; absent when the
// source said nothing of it. Free keywords go into "$Keywords".
inline constexpr const char* kMailFlagsItem = "$MailFlags";
inline constexpr const char* kKeywordsItem = "$Keywords";

}  // namespace mail
