/*
 * Splits an mbox file into messages in one forward pass over `lines_`, going back only when a
 * Content-Length turns out not to frame its body. The separator that ends one message opens the
 * next, so it is stored in the pending fields and given out by the following call of Next. Judging
 * a separator may take reading one line ahead; that line is held, and NextLine hands it out before
 * reading on. Code that reads `lines_` directly therefore needs `holding_` to be false.
 */
#include "mail/MboxReader.h"

#include <charconv>

#include "mail/MailFileJudge.h"
#include "mail/MailTime.h"

namespace mail {
namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool EndsLine(std::string_view line) { return !line.empty() && line.back() == '\n'; }

std::string_view WithoutEnding(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// ">From " with one or more ">" loses one of them.
std::string_view Unquoted(std::string_view line) {
  // ">>From x" becomes ">From x", while "> From x" stays, as a space follows its mark. A line of
  // nothing but marks is returned as it came.
  const std::size_t marks = line.find_first_not_of('>');
  if (marks == 0 || marks == std::string_view::npos) return line;
  return StartsWith(line.substr(marks), "From ") ? line.substr(1) : line;
}

std::optional<std::uint64_t> ContentLength(std::string_view line) {
  constexpr std::string_view kName = "content-length:";
  if (line.size() <= kName.size()) return std::nullopt;
  for (std::size_t i = 0; i < kName.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(line[i])) != kName[i]) return std::nullopt;
  std::string_view value = WithoutEnding(line.substr(kName.size()));
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  std::uint64_t length = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
  // from_chars stops at the first character that is no digit without reporting an error, so the
  // end is checked too: "12 bytes" is no length. An empty value, a sign or a number beyond 64 bits
  // gives none either.
  if (error != std::errc() || end != value.data() + value.size()) return std::nullopt;
  return length;
}

// The empty line that ends every message in the file is not the message's.
void DropFileBlankLine(std::string* bytes) {
  // A line end is dropped only when another stands before it or when it is all there is: "Hi\n\n"
  // becomes "Hi\n", but "Hi\r\n" keeps its ending. Of several empty lines one goes.
  if (bytes->size() >= 2 && bytes->compare(bytes->size() - 2, 2, "\r\n") == 0 &&
      (bytes->size() == 2 || (*bytes)[bytes->size() - 3] == '\n')) {
    bytes->resize(bytes->size() - 2);
  } else if (!bytes->empty() && bytes->back() == '\n' &&
             (bytes->size() == 1 || (*bytes)[bytes->size() - 2] == '\n')) {
    bytes->pop_back();
  }
}

}  // namespace

bool MboxReader::NextLine(std::string_view* line, std::uint64_t* offset) {
  if (holding_) {
    holding_ = false;
    *line = heldLine_;
    *offset = heldOffset_;
    return true;
  }
  *offset = lines_.Offset();
  return lines_.Next(line);
}

void MboxReader::Append(MboxMessage* message, std::string_view text) const {
  // Only the keeping stops: Next still reads the message to its end, so that the separator after
  // it is found.
  if (message->tooLarge) return;
  if (message->bytes.size() + text.size() > largestMessage_) {
    message->tooLarge = true;
    std::string().swap(message->bytes);  // the memory goes back at once
    return;
  }
  message->bytes.append(text);
}

bool MboxReader::StartsMessage(std::string_view* line, bool afterBlank) {
  // A "From " line of many megabytes that comes in pieces separates nothing.
  if (!StartsWith(*line, "From ") || !EndsLine(*line)) return false;
  // A date after an empty line settles it without looking ahead. In the other cases the following
  // line decides, and it is held because it still has to be taken as part of this message or the
  // next.
  if (afterBlank && SeparatorDate(WithoutEnding(*line)).has_value()) return true;
  // Copied before the next read, which may replace the text that the view points to.
  candidate_.assign(line->data(), line->size());
  *line = candidate_;
  const std::uint64_t nextOffset = lines_.Offset();
  std::string_view next;
  if (!lines_.Next(&next)) return false;
  heldLine_.assign(next.data(), next.size());
  heldOffset_ = nextOffset;
  holding_ = true;
  return IsHeaderLine(next);
}

void MboxReader::TakeSeparator(std::string_view line, std::uint64_t offset) {
  pendingSeparator_ = std::string(WithoutEnding(line));
  pendingOffset_ = offset;
}

void MboxReader::Start() {
  started_ = true;
  std::string_view first;
  std::uint64_t offset = 0;
  do {
    offset = lines_.Offset();
    if (!lines_.Next(&first)) {
      atEnd_ = true;
      return;
    }
  } while (IsBlankLine(first));
  // The first line separates whatever it carries; content before any
  // separator is kept as a message of its own.
  if (StartsWith(first, "From ")) {
    TakeSeparator(first, offset);
  } else {
    pendingFirstLine_ = std::string(first);
  }
}

MboxReader::Framing MboxReader::ReadFramedBody(std::uint64_t length, std::string* bytes) {
  // Nothing is held at this point: the caller has just taken the empty line after the header, and
  // StartsMessage never looks past an empty line. So this offset is the first byte of the body.
  const std::uint64_t start = lines_.Offset();
  std::string body;
  Framing framing = Framing::Failed;
  // A Content-Length beyond the largest message is not trusted: reading it
  // would hold most of the file at once.
  if (length <= largestMessage_ && lines_.Read(length, &body) == length) {
    std::string_view line;
    std::uint64_t lineOffset = lines_.Offset();
    if (!lines_.Next(&line)) {
      framing = Framing::Ended;
    } else if (IsBlankLine(line)) {
      // This empty line is the file's and is not added to the body. Unless the end or a separator
      // follows it, the length counts as wrong.
      lineOffset = lines_.Offset();
      if (!lines_.Next(&line)) {
        framing = Framing::Ended;
      } else if (StartsWith(line, "From ")) {
        TakeSeparator(line, lineOffset);
        framing = Framing::AtSeparator;
      }
    } else if (StartsWith(line, "From ")) {
      TakeSeparator(line, lineOffset);
      framing = Framing::AtSeparator;
    }
  }
  if (framing == Framing::Failed) {
    // The caller goes on to read the same body line by line, so it must start again from its first
    // byte.
    lines_.Seek(start);
  } else {
    bytes->append(body);
  }
  return framing;
}

bool MboxReader::Next(MboxMessage* message) {
  if (!started_) Start();
  if (atEnd_ && pendingFirstLine_.empty()) return false;
  message->separator = pendingSeparator_;
  message->offset = pendingOffset_;
  message->bytes = std::move(pendingFirstLine_);
  pendingFirstLine_.clear();
  message->bytes.reserve(64 * 1024);  // most messages fit without growing
  message->cutOff = false;
  message->tooLarge = false;

  bool inHeader = !IsBlankLine(message->bytes);
  bool previousBlank = false;
  bool midLine = !message->bytes.empty() && !EndsLine(message->bytes);  // the last line came in part
  std::optional<std::uint64_t> contentLength;
  if (inHeader && !message->bytes.empty()) contentLength = ContentLength(message->bytes);
  for (;;) {
    std::uint64_t offset = 0;
    std::string_view line;
    if (atEnd_ || !NextLine(&line, &offset)) {
      atEnd_ = true;
      // A last line without a line end counts as cut off too, even in the body.
      message->cutOff = inHeader || (!message->bytes.empty() && message->bytes.back() != '\n');
      break;
    }
    // A further piece of a long line is added as it stands: "From " or ">From " at its start is
    // not at the start of a line.
    if (midLine) {
      Append(message, line);
      midLine = !EndsLine(line);
      continue;
    }
    if (StartsMessage(&line, previousBlank)) {
      TakeSeparator(line, offset);
      break;
    }
    midLine = !EndsLine(line);
    const bool blank = IsBlankLine(line);
    if (inHeader && !blank) {
      // The first usable length counts, and later ones are ignored.
      if (!contentLength) contentLength = ContentLength(line);
      Append(message, Unquoted(line));
      continue;
    }
    if (inHeader) {
      inHeader = false;
      Append(message, line);
      // A framed message returns from here, past Unquoted and DropFileBlankLine, so its body stays
      // as it is in the file. If the framing fails, separators decide where the message ends.
      if (contentLength && !message->tooLarge) {
        const Framing framing = ReadFramedBody(*contentLength, &message->bytes);
        if (framing == Framing::Ended) atEnd_ = true;
        if (framing != Framing::Failed) return true;
      }
      // The empty line that ends the header also counts as the one before a dated separator, as
      // after a message without a body.
      previousBlank = true;
      continue;
    }
    Append(message, Unquoted(line));
    previousBlank = blank;
  }
  DropFileBlankLine(&message->bytes);
  return true;
}

}  // namespace mail
