// The manifest's per-document records keep their exact bytes (docs/manifest.md)
// while their template is reused: each record names its own output when the
// outputs change and change back, and no value of one record leaks into the
// next.

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <functional>

#include "engine/DocumentRecords.h"

namespace {

// The two paths differ only in the "_2" before the extension, so a path left over from the other
// output shows up as a byte difference.
const QString kFirst = QStringLiteral("/tmp/m19/o1/SelectedfolderBased16-12-2026-12-1-23.nsf");
const QString kSecond = QStringLiteral("/tmp/m19/o1/SelectedfolderBased16-12-2026-12-1-23_2.nsf");

// QJsonObject keeps its keys sorted, which is why the expected lines run folder, noteId, output
// and so on, whatever order the values were set in.
std::string Line(const QJsonObject& record) {
  return QJsonDocument(record).toJson(QJsonDocument::Compact).toStdString();
}

TEST(DocumentRecordsTest, RecordsKeepTheirBytesAcrossOutputs) {
  // One instance serves all cases on purpose: a fresh one for each case could not show a value
  // carried over from the record before.
  DocumentRecords records;
  struct Case {
    const char* name;
    // A function rather than a finished record, so that the record is built in its turn inside the
    // loop.
    std::function<QJsonObject()> make;
    const char* expected;
  };
  const Case cases[] = {
      {"a document",
       [&] {
         return records.Document(
             kFirst, 352, QStringLiteral("823A7A6DD3E24F67487B7426FDA81FA5"),
             QStringLiteral("315c1de883d4faee9ef6b429d94599e8ee395b0cf081c7fa96af017d5cb70827"), 96,
             QStringLiteral("($Inbox)"));
       },
       R"j({"folder":"($Inbox)","noteId":352,"output":"/tmp/m19/o1/SelectedfolderBased16-12-2026-12-1-23.nsf",)j"
       R"j("outputNoteId":96,"record":"document","sha256":"315c1de883d4faee9ef6b429d94599e8ee395b0cf081c7fa96af017d5cb70827",)j"
       R"j("unid":"823A7A6DD3E24F67487B7426FDA81FA5"})j"},
      {"passed over in the same output",
       [&] {
         return records.Passed(kFirst, 220, QStringLiteral("My Contacts"), QStringLiteral("duplicate"));
       },
       R"j({"folder":"My Contacts","noteId":220,"output":"/tmp/m19/o1/SelectedfolderBased16-12-2026-12-1-23.nsf",)j"
       R"j("reason":"duplicate","record":"passed"})j"},
      {"a document of the next output, filed in no folder",
       [&] {
         // The note ID is the largest 32-bit unsigned value and must not turn into -1. The empty
         // digest and folder must be written as empty strings, replacing the earlier record's
         // "315c..." and "My Contacts".
         return records.Document(kSecond, 4294967295u, QStringLiteral("7E231FE642B139B72A6CE0ADB84723CE"),
                                 QString(), 100, QString());
       },
       R"j({"folder":"","noteId":4294967295,"output":"/tmp/m19/o1/SelectedfolderBased16-12-2026-12-1-23_2.nsf",)j"
       R"j("outputNoteId":100,"record":"document","sha256":"","unid":"7E231FE642B139B72A6CE0ADB84723CE"})j"},
      {"passed over in the next output, a folder name to escape",
       [&] {
         // The quotes must come out as \" while the umlaut stays plain UTF-8.
         return records.Passed(kSecond, 628, QStringLiteral("Entwürfe \"alt\""),
                               QStringLiteral("Note is damaged"));
       },
       R"j({"folder":"Entwürfe \"alt\"","noteId":628,"output":"/tmp/m19/o1/SelectedfolderBased16-12-2026-12-1-23_2.nsf",)j"
       R"j("reason":"Note is damaged","record":"passed"})j"},
      {"back in the first output (a resumed output)",
       [&] {
         // The output changes back here, so the path must lose its "_2" again.
         return records.Passed(kFirst, 900, QStringLiteral("($Inbox)"), QStringLiteral("cannot be opened"));
       },
       R"j({"folder":"($Inbox)","noteId":900,"output":"/tmp/m19/o1/SelectedfolderBased16-12-2026-12-1-23.nsf",)j"
       R"j("reason":"cannot be opened","record":"passed"})j"},
  };
  // Table order matters, since each case after the first checks what the one before it left
  // behind.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Line(c.make()), c.expected);
  }
}

}  // namespace
