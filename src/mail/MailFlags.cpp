/*
 * Translates a message's state between the forms mail programs keep it in, with MailFlags as the
 * common form between them. Maildir file names and mbox headers are read into it, and it is
 * written out as a list of words or as Maildir letters. Free keywords come only from the headers
 * and stay in their own list, so neither written form carries them.
 */
#include "mail/MailFlags.h"

#include <algorithm>
#include <charconv>

namespace mail {
namespace {

// X-Mozilla-Status bits.
constexpr unsigned kMozillaRead = 0x0001;
constexpr unsigned kMozillaReplied = 0x0002;
constexpr unsigned kMozillaMarked = 0x0004;
constexpr unsigned kMozillaExpunged = 0x0008;
constexpr unsigned kMozillaForwarded = 0x1000;

bool Has(std::string_view text, char letter) { return text.find(letter) != std::string_view::npos; }

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return std::string_view();
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

std::vector<std::string> MailFlags::Names() const {
  std::vector<std::string> names = {read ? "read" : "unread"};
  if (replied) names.emplace_back("replied");
  if (flagged) names.emplace_back("flagged");
  if (draft) names.emplace_back("draft");
  if (trashed) names.emplace_back("trashed");
  if (forwarded) names.emplace_back("forwarded");
  return names;
}

MailFlags MailFlags::FromNames(const std::vector<std::string>& names) {
  const auto named = [&](const char* name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  MailFlags flags;
  // "unread" is not looked up: a list without "read" leaves the flag false, and unknown names are
  // ignored.
  flags.read = named("read");
  flags.replied = named("replied");
  flags.flagged = named("flagged");
  flags.draft = named("draft");
  flags.trashed = named("trashed");
  flags.forwarded = named("forwarded");
  return flags;
}

std::string MailFlags::MaildirLetters() const {
  std::string letters;
  // Maildir wants its letters in ASCII order, and the order of these tests provides it, so a new
  // letter must be put in its place.
  if (draft) letters += 'D';
  if (flagged) letters += 'F';
  if (forwarded) letters += 'P';
  if (replied) letters += 'R';
  if (read) letters += 'S';
  if (trashed) letters += 'T';
  return letters;
}

MailFlags FlagsOfMaildirName(std::string_view fileName) {
  MailFlags flags;
  // The last ":2," counts, so an earlier one inside the unique name does no harm. "17.host:2,FS"
  // leaves "FS", which sets flagged and read.
  const std::size_t info = fileName.rfind(":2,");
  if (info == std::string_view::npos) return flags;
  // Lower-case letters are a server's own keywords; only the standard ones count.
  const std::string_view letters = fileName.substr(info + 3);
  flags.draft = Has(letters, 'D');
  flags.flagged = Has(letters, 'F');
  flags.forwarded = Has(letters, 'P');
  flags.replied = Has(letters, 'R');
  flags.read = Has(letters, 'S');
  flags.trashed = Has(letters, 'T');
  return flags;
}

std::optional<MailFlags> FlagsOfHeaders(const FlagHeaders& headers) {
  if (headers.status.empty() && headers.xStatus.empty() && headers.mozillaStatus.empty() &&
      headers.keywords.empty())
    return std::nullopt;
  MailFlags flags;
  flags.read = Has(headers.status, 'R');
  flags.replied = Has(headers.xStatus, 'A');
  flags.flagged = Has(headers.xStatus, 'F');
  // X-Status uses these two letters the other way round from Maildir: here T is a draft and D is
  // deleted.
  flags.draft = Has(headers.xStatus, 'T');
  flags.trashed = Has(headers.xStatus, 'D');
  const std::string_view mozilla = Trimmed(headers.mozillaStatus);
  unsigned bits = 0;
  // from_chars accepts neither leading blanks nor "0x", hence the trimming. "1001" sets read and
  // forwarded; a value that does not parse leaves the flags from the other headers as they are.
  // Bits only ever add to those flags.
  if (std::from_chars(mozilla.data(), mozilla.data() + mozilla.size(), bits, 16).ec == std::errc()) {
    flags.read = flags.read || (bits & kMozillaRead) != 0;
    flags.replied = flags.replied || (bits & kMozillaReplied) != 0;
    flags.flagged = flags.flagged || (bits & kMozillaMarked) != 0;
    flags.trashed = flags.trashed || (bits & kMozillaExpunged) != 0;
    flags.forwarded = flags.forwarded || (bits & kMozillaForwarded) != 0;
  }
  std::string_view keywords = headers.keywords;
  while (!keywords.empty()) {
    // With no separator left, the keyword runs to the end. "a, b" gives "a", then an empty piece
    // between comma and space that is skipped, then "b".
    const std::size_t end = std::min(keywords.find_first_of(", \t\r\n"), keywords.size());
    const std::string_view keyword = keywords.substr(0, end);
    keywords.remove_prefix(std::min(end + 1, keywords.size()));
    if (keyword.empty()) continue;
    if (keyword == "$Forwarded" || keyword == "Forwarded") flags.forwarded = true;
    flags.keywords.emplace_back(keyword);
  }
  return flags;
}

}  // namespace mail
