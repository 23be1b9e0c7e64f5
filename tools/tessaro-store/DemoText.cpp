/*
 * Makes up mail text and attachment bytes from fixed word lists and a seeded generator. The
 * constructor composes a pool of paragraphs once, and Body then only picks from that pool until
 * the wanted size is reached, so a large body needs no new sentences. The static functions need no
 * pool and work from the tables below. Their draws advance the caller's generator, so adding,
 * dropping or reordering a draw changes what the same seed gives from there on.
 */
#include "DemoText.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kParagraphPoolSize = 256;

// Each pattern holds exactly one '#', which Subject replaces with the topic. In a pattern without
// one, find would return npos and replace would throw std::out_of_range.
const std::vector<std::string> kSubjectPatterns = {
    "Agenda for the # meeting", "#: open questions",     "Minutes of today's # call",
    "Draft of the # plan",      "Update on #",           "# – next steps",
    "Question about #",         "Feedback on #",         "# review on Thursday",
    "Reminder: # deadline",     "Budget figures for #",  "Invitation: # workshop",
    "Status report #",          "Travel expenses for #", "Please approve: #",
};

const std::vector<std::string> kGeneralTopics = {
    "Q3 budget",     "server migration", "release 4.2",   "trade fair",  "office move",
    "training plan", "customer survey",  "annual report", "IT security", "recruiting",
};

// Subjects that test how text travels: non-ASCII letters, an emoji (a
// surrogate pair in UTF-16), a tab, quotes and a backslash.
const std::vector<std::string> kUnusualSubjects = {
    "Team lunch 🍕 on Friday", "Angebot für Müller & Söhne – Rückfrage",
    "Invoice\t2023-114",      "Встреча в понедельник",
    "会議の議事録",           "\"Quoted\" path C:\\Shared\\Orbel",
};

const std::vector<std::string> kWords = {
    "the",       "project",   "customer", "team",          "schedule",  "budget",    "we",       "will",
    "need",      "to",        "review",   "proposal",      "before",    "meeting",   "next",     "week",
    "please",    "send",      "me",       "updated",       "figures",   "for",       "quarter",  "and",
    "contract",  "draft",     "is",       "attached",      "as",        "discussed", "on",       "call",
    "delivery",  "date",      "has",      "moved",         "by",        "two",       "days",     "our",
    "supplier",  "confirmed", "order",    "invoice",       "payment",   "terms",     "agreed",   "with",
    "server",    "migration", "planned",  "weekend",       "all",       "users",     "informed", "in",
    "advance",   "new",       "release",  "includes",      "fixes",     "a",         "few",      "open",
    "questions", "remain",    "about",    "scope",         "resources", "let",       "us",       "know",
    "if",        "you",       "have",     "any",           "concerns",  "report",    "shows",    "good",
    "progress",  "since",     "last",     "month",         "workshop",  "feedback",  "was",      "positive",
    "overall",   "still",     "waiting",  "their",         "answer",    "regarding", "prices",   "Müller",
    "Nordwind",  "Alpha",     "Beta",     "specification", "chapter",   "three",     "needs",    "more",
    "detail",    "office",    "closed",   "Friday",        "holiday",   "travel",    "approved", "expenses",
};

const std::vector<std::string> kFileStems = {
    "Quarterly report", "Offer 2024-117", "Site photos",    "Specification",  "Minutes",
    "Invoice",          "Presentation",   "Contract draft", "Müller Angebot", "Floor plan",
};

struct FileKind {
  const char* extension;
  const char* magic;  // the first bytes of such a file
  // Must not exceed the length of the literal in `magic`, because FileContent copies this many
  // bytes from it.
  std::size_t magicLength;
};

// FileName takes its extensions from this table and FileContent looks them up in it, so a new
// entry serves both.
const std::vector<FileKind> kFileKinds = {
    {".pdf", "%PDF-1.7\n", 9},       {".docx", "PK\x03\x04", 4}, {".xlsx", "PK\x03\x04", 4},
    {".pptx", "PK\x03\x04", 4},      {".zip", "PK\x03\x04", 4},  {".png", "\x89PNG\r\n\x1a\n", 8},
    {".jpg", "\xFF\xD8\xFF\xE0", 4},
};

std::string Sentence(SplitMix64& rng) {
  std::string sentence;
  const std::int64_t words = rng.Between(6, 16);
  for (std::int64_t i = 0; i < words; ++i) {
    if (i > 0) sentence += ' ';
    sentence += rng.Pick(kWords);
  }
  // Changes only ASCII lower-case letters; a word such as "Nordwind" already starts with a
  // capital.
  if (sentence[0] >= 'a' && sentence[0] <= 'z') sentence[0] = static_cast<char>(sentence[0] - 'a' + 'A');
  sentence += rng.Chance(0.15) ? "?" : ".";
  return sentence;
}

std::string Paragraph(SplitMix64& rng) {
  std::string paragraph;
  const std::int64_t sentences = rng.Between(2, 7);
  for (std::int64_t i = 0; i < sentences; ++i) {
    if (i > 0) paragraph += ' ';
    paragraph += Sentence(rng);
  }
  return paragraph;
}

}  // namespace

DemoText::DemoText(std::uint64_t seed) {
  // A generator made here from the seed keeps the pool independent of how far a caller's generator
  // has advanced.
  SplitMix64 rng = SplitMix64::Stream(seed, 0x7E47);
  paragraphs_.reserve(kParagraphPoolSize);
  for (std::size_t i = 0; i < kParagraphPoolSize; ++i) paragraphs_.push_back(Paragraph(rng));
}

std::string DemoText::Subject(std::string_view topic, SplitMix64& rng) {
  if (rng.Chance(0.02)) return rng.Pick(kUnusualSubjects);
  std::string subject = rng.Pick(kSubjectPatterns);
  // An empty topic costs one draw more than a given one. With the topic "Q3 budget", the pattern
  // "Update on #" becomes "Update on Q3 budget".
  const std::string filler = topic.empty() ? rng.Pick(kGeneralTopics) : std::string(topic);
  subject.replace(subject.find('#'), 1, filler);
  return subject;
}

// However small `bytes` is, the result holds the greeting, one paragraph and the sign-off. A reply
// is signed before the quoted part, any other mail at its end.
std::string DemoText::Body(const std::string& greeted, const std::string& signer, std::size_t bytes,
                           bool isReply, SplitMix64& rng) const {
  const std::string signOff = "\n\nBest regards,\n" + signer + "\n";
  std::string body;
  body.reserve(bytes + 1024);
  body += "Hello " + greeted + ",\n\n";
  body += paragraphs_[rng.Below(paragraphs_.size())];
  if (isReply) {
    body += signOff;
    body += "\n----- Original message -----\n";
  }
  // The sign-off counts towards the size in both cases. With the signer "Ann" it takes 20 bytes,
  // so for 1000 bytes the loop stops once the body has 980: a plain mail then gains the 20 and
  // reaches 1000, while a reply, already signed above, may end up to 20 short.
  while (body.size() + signOff.size() < bytes) {
    // Pool paragraphs contain no line breaks, so one "> " in front quotes a whole paragraph.
    body += isReply ? "\n> " : "\n\n";
    body += paragraphs_[rng.Below(paragraphs_.size())];
  }
  if (!isReply) body += signOff;
  return body;
}

std::string DemoText::FileName(SplitMix64& rng) {
  std::string name = rng.Pick(kFileStems);
  if (rng.Chance(0.5)) name += " " + std::to_string(rng.Between(1, 99));
  return name + rng.Pick(kFileKinds).extension;
}

// The extension is compared with case, and a name that matches no entry gets noise from the first
// byte on.
std::string DemoText::FileContent(const std::string& fileName, std::size_t bytes, SplitMix64& rng) {
  std::string content(bytes, '\0');
  std::size_t filled = 0;
  for (const FileKind& kind : kFileKinds) {
    const std::size_t extensionLength = std::strlen(kind.extension);
    if (fileName.size() >= extensionLength &&
        fileName.compare(fileName.size() - extensionLength, extensionLength, kind.extension) == 0) {
      // Content shorter than the signature gets only its beginning: 2 bytes of a .pdf are "%P".
      filled = std::min(kind.magicLength, bytes);
      std::memcpy(content.data(), kind.magic, filled);
      break;
    }
  }
  while (filled < bytes) {
    // Byte by byte from the low end, so the content is the same whatever the
    // machine's byte order.
    std::uint64_t noise = rng.Next();
    // Each draw supplies up to 8 bytes and the unused rest is dropped. A .pdf of 20 bytes has 9 of
    // signature and 11 of noise, which takes two draws, the second giving 3 bytes.
    for (int i = 0; i < 8 && filled < bytes; ++i, noise >>= 8) {
      content[filled++] = static_cast<char>(noise & 0xFF);
    }
  }
  return content;
}
