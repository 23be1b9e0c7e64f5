#pragma once
// Reads one RFC 5322 message with GMime: encoded words, charsets, transfer
// encodings and nested multiparts. Never throws on bad input; whatever can be
// read is returned, and a message without any header is marked unreadable.

#include <string_view>

#include "mail/ParsedMessage.h"

namespace mail {

// Whether Parse decodes the attachments. Import keeps them inside the
// original only, so it passes them over: decoding one of 100 MB cost as much
// memory again, and CPU time for every message that has any.
enum class AttachmentContent { Decoded, Skipped };

class MessageParser {
 public:
  // `raw` may hold any bytes (NUL bytes, broken boundaries, 8-bit headers).
  static ParsedMessage Parse(std::string_view raw,
                             AttachmentContent attachments = AttachmentContent::Decoded);
};

// Initializes GMime once per process; every use of GMime calls it first.
void EnsureGMime();

}  // namespace mail
