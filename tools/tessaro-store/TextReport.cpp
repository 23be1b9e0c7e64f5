/*
 * Lays out store summaries as plain text on the caller's stream. Format pads the fixed-width
 * columns, while paths, view names and joined texts are streamed after them, outside its buffer.
 * Sender, subject and item texts also pass through Shortened, which keeps a row on one line.
 * Nothing is kept between calls.
 */
#include "TextReport.h"

#include <cstdio>

#include "IsoTime.h"
#include "ReportNames.h"

namespace {

constexpr std::size_t kShownValueBytes = 100;

// The result holds at most 255 bytes, because snprintf cuts whatever exceeds the buffer. The
// values go through C varargs, so strings must come as c_str() and each type must match its
// specifier.
std::string Format(const char* format, auto... values) {
  char line[256];
  std::snprintf(line, sizeof line, format, values...);
  return line;
}

// Long values cut for the screen, never inside a UTF-8 sequence; line breaks
// shown as spaces so that every item keeps one line.
std::string Shortened(const std::string& value) {
  std::string shown = value;
  if (shown.size() > kShownValueBytes) {
    // Steps back while the first byte to be dropped is a continuation byte. If a three-byte
    // character starts at byte 99, byte 100 is a continuation, so the cut moves to 99 and the
    // whole character goes.
    std::size_t cut = kShownValueBytes;
    while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;
    shown = shown.substr(0, cut) + "…";
  }
  // Replaces byte for byte, which is harmless in UTF-8 since these control codes never occur
  // inside a multi-byte sequence.
  for (char& c : shown) {
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  }
  return shown;
}

std::string Joined(const std::vector<std::string>& values, const char* separator) {
  std::string joined;
  for (std::size_t i = 0; i < values.size(); ++i) joined += (i > 0 ? separator : "") + values[i];
  return joined;
}

}  // namespace

void TextReport::Info(std::ostream& out, const std::string& path, std::uint64_t fileSize,
                      std::size_t documents, const std::vector<ViewSummary>& views,
                      const std::vector<ViewSummary>& damagedViews) {
  out << "File:       " << path << "\n"
      << "Size:       " << fileSize << " bytes\n"
      << "Documents:  " << documents << "\n\n"
      << "   NOTE ID  TYPE  KIND     ENTRIES   NULLS  NAME\n";
  for (const ViewSummary& view : views) {
    out << Format("%10u  %4d  %-6s  %8u  %6u  ", view.noteId, view.type, view.isFolder ? "folder" : "view",
                  view.entries, view.nullEntries)
        << view.name << (view.refusesFullOpen ? "  (refuses full open)" : "") << "\n";
  }
  for (const ViewSummary& view : damagedViews) {
    out << Format("%10u  damaged design, passed over: ", view.noteId) << view.name << "\n";
  }
}

void TextReport::Docs(std::ostream& out, const std::vector<DocumentSummary>& documents) {
  out << "   NOTE ID  FORM         CREATED                   SIZE  DAMAGED  SENDER | SUBJECT | FOLDERS\n";
  for (const DocumentSummary& document : documents) {
    // The temporary strings behind c_str() live until the full expression ends, by which time
    // Format has copied their text.
    out << Format("%10u  %-11s  %-19s  %10u  %-7s  ", document.noteId, document.form.c_str(),
                  IsoTime(document.created).c_str(), document.size, DamageName(document.damage))
        << Shortened(document.sender) << " | "
        << (document.subject ? Shortened(*document.subject) : "(no subject)") << " | "
        << Joined(document.folders, "; ") << "\n";
  }
  out << documents.size() << " documents\n";
}

void TextReport::Show(std::ostream& out, const store::NoteInfo& note) {
  out << "Note " << note.noteId << " (" << NoteClassName(note.noteClass) << "), UNID " << note.unid
      << ", created " << IsoTime(note.created) << ", " << note.size << " bytes"
      << (note.headerDamaged ? ", HEADER DAMAGED" : "") << "\n";
  for (const store::ItemInfo& item : note.items) {
    // Unset flags print as padded blanks to keep the columns aligned. The texts are joined before
    // shortening, so the 100-byte limit covers the item's whole list, not each value.
    out << Format("  %-20s  %-10s  %10u  %-7s  %-7s  ", item.name.c_str(), ItemTypeName(item.type), item.size,
                  item.summary ? "summary" : "", item.damaged ? "DAMAGED" : "")
        << Shortened(Joined(item.texts, "; ")) << "\n";
  }
}
