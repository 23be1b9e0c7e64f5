#pragma once
// Reads the messages of one mbox file in turn, holding one message at a time.
//
// A message starts at a "From " separator line that opens the file (blank
// lines before it are passed over), that follows an empty line and carries a
// date, or that is followed by a header line: real files have separators
// without a date and without the empty line before them, while a body line
// "From here on" is followed by text. The empty line before the next
// separator belongs to the file, not to the message. Lines quoted as
// ">From ", ">>From "... lose one ">" (mboxrd; in mboxo files such lines
// stand for "From " lines anyway). A message whose Content-Length header
// frames its body exactly (mboxcl, mboxcl2) is taken as framed, unquoted.

#include <cstdint>
#include <string>

#include "mail/LineReader.h"

namespace mail {

struct MboxMessage {
  std::string separator;     // the separator line without its ending; empty if the file has none
  std::uint64_t offset = 0;  // where the message (its separator line) starts in the file
  std::string bytes;         // the message after the separator
  bool cutOff = false;       // the file ends inside its header block
  bool tooLarge = false;     // longer than the reader keeps: `bytes` is empty
};

class MboxReader {
 public:
  // Throws MailError when the file cannot be read. A message longer than
  // `largestMessage` is read over, not kept, and marked as too large.
  explicit MboxReader(const std::string& path, std::uint64_t largestMessage = UINT64_MAX)
      : lines_(path), largestMessage_(largestMessage) {}

  // The next message; false when the file has no more. Throws MailError on a
  // read error.
  bool Next(MboxMessage* message);

 private:
  enum class Framing { Failed, Ended, AtSeparator };

  void Start();
  // Reads a body of exactly `length` bytes followed by the end of the file
  // or a separator; on failure the reader is back at the body's start.
  Framing ReadFramedBody(std::uint64_t length, std::string* bytes);
  void TakeSeparator(std::string_view line, std::uint64_t offset);
  // The next line, the one looked ahead at first; false at the end.
  bool NextLine(std::string_view* line, std::uint64_t* offset);
  // Whether the "From " line `*line` starts the next message. May look one
  // line ahead; `*line` then views a copy.
  bool StartsMessage(std::string_view* line, bool afterBlank);
  // Adds to the message's bytes unless it has grown too large.
  void Append(MboxMessage* message, std::string_view text) const;

  LineReader lines_;
  std::uint64_t largestMessage_;
  bool started_ = false;
  bool atEnd_ = false;
  std::string pendingSeparator_;
  std::uint64_t pendingOffset_ = 0;
  std::string pendingFirstLine_;  // content before any separator
  std::string candidate_;         // a "From " line while the line after it is looked at
  std::string heldLine_;          // the line looked ahead at, not yet taken
  std::uint64_t heldOffset_ = 0;
  bool holding_ = false;
};

}  // namespace mail
