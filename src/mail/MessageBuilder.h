#pragma once
// Builds a well-formed MIME message with GMime from the items of a document
// that did not come in as mail (a demo's, a template's): headers, the text
// body, attachments.

#include <string>
#include <vector>

#include "mail/ParsedMessage.h"
#include "store/LNDatetime.h"

namespace mail {

struct DocumentFields {
  std::string subject;
  std::string from;      // a name, a canonical name ("CN=Anna Berg/O=Orbel") or an address
  std::string inetFrom;  // the SMTP address, when known
  std::vector<std::string> sendTo, copyTo, blindCopyTo;
  LNDatetime posted;      // local time
  std::string messageId;  // with or without angle brackets; empty: one is made from the UNID
  std::string unid;
  std::string body;
  std::vector<ParsedAttachment> attachments;
};

class MessageBuilder {
 public:
  // The message with LF line ends.
  static std::string Build(const DocumentFields& fields);
};

}  // namespace mail
