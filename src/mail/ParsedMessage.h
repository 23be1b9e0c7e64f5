#pragma once
// What the importer reads from one message: the fields a mail document
// holds. Texts are UTF-8.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "mail/MailFlags.h"

namespace mail {

struct ParsedAttachment {
  std::string fileName;
  std::string bytes;  // decoded content
};

struct ParsedMessage {
  // False when no header could be read at all: then the message is not mail
  // and `problem` says why.
  bool readable = false;
  std::string problem;
  // A fault the parser met in a readable message (broken MIME structure, a
  // truncated part); empty when there is none.
  std::string fault;

  std::string subject;
  std::string fromDisplay;  // the sender's name, or the address when it has none
  std::string fromAddress;  // the SMTP address of the first From mailbox
  std::vector<std::string> sendTo, copyTo, blindCopyTo;
  std::optional<std::int64_t> date;  // seconds since 1970 UTC; empty when missing or broken
  std::string messageId;             // with angle brackets, as the header writes it
  std::string textBody;
  std::vector<ParsedAttachment> attachments;
  std::optional<MailFlags> flags;  // empty: the message says nothing of its state
};

}  // namespace mail
