// The import manifest and `tessaro-store verify`: a clean import verifies,
// the manifest says what became of every message, and each kind of tampering
// with the store, the source or the manifest is caught.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <functional>

#include "MailCli.h"

namespace fs = std::filesystem;
using namespace mailtest;

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

std::vector<QJsonObject> Records(const std::string& manifest) {
  std::vector<QJsonObject> records;
  QFile file(Q(manifest));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  while (!file.atEnd()) records.push_back(QJsonDocument::fromJson(file.readLine()).object());
  return records;
}

void Sql(const std::string& database, const std::string& statements) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &error), SQLITE_OK)
      << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// A tree of two mbox folders, imported; message "a" is in both, so it
// becomes one document filed twice.
class ImportedTree {
 public:
  ImportedTree() {
    fs::create_directories(dir_.Path() / "mail");
    WriteFile(dir_.Path() / "mail" / "Inbox", Mbox({a_, b_}));
    WriteFile(dir_.Path() / "mail" / "Archive", Mbox({a_, c_}));
    const CliResult result = RunStore({"import", Q(store_), Q(dir_ / "mail"), "--json"});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.Json()["manifest"].toString().toStdString(), manifest_);
  }

  // The message records of message "a", "b" or "c", told by their SHA-256.
  std::vector<QJsonObject> MessagesOf(const std::string& name) const {
    const std::string& bytes = name == "a" ? a_ : name == "b" ? b_ : c_;
    const QString sha256 = QString::fromLatin1(
        QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256).toHex());
    std::vector<QJsonObject> messages;
    for (const QJsonObject& record : Records(manifest_))
      if (record["record"].toString() == "message" && record["sha256"].toString() == sha256)
        messages.push_back(record);
    return messages;
  }
  std::string NoteOf(const std::string& name) const {
    return std::to_string(MessagesOf(name).at(0)["noteId"].toInteger());
  }
  std::string BodyKeyOf(const std::string& name) const {
    // The stored message is the document's second body (position 1).
    return std::to_string(MessagesOf(name).at(0)["noteId"].toInteger() * 65536 + 1);
  }

  TempDir dir_;
  const std::string store_ = dir_ / "mail.nsf";
  const std::string manifest_ = dir_ / "mail.nsf.manifest.jsonl";
  const std::string a_ = Message("a"), b_ = Message("b"), c_ = Message("c");
};

TEST(ImportManifestTest, RecordsEveryMessageAndVerifies) {
  const ImportedTree tree;
  const std::vector<QJsonObject> records = Records(tree.manifest_);
  ASSERT_GE(records.size(), 2u);
  EXPECT_EQ(records.front()["record"].toString(), "import");
  EXPECT_EQ(records.back()["record"].toString(), "end");
  EXPECT_EQ(records.back()["messages"].toInteger(), 4);
  EXPECT_EQ(records.back()["documents"].toInteger(), 3);

  const std::vector<QJsonObject> a = tree.MessagesOf("a");
  ASSERT_EQ(a.size(), 2u);
  const QJsonObject& first = a[0];
  const QJsonObject& second = a[1];
  EXPECT_EQ(first["outcome"].toString(), "document");
  EXPECT_EQ(second["outcome"].toString(), "duplicate");
  EXPECT_EQ(first["noteId"], second["noteId"]);
  EXPECT_EQ(first["unid"].toString().size(), 32);
  EXPECT_NE(first["file"], second["file"]);
  EXPECT_EQ(first["length"].toInteger(), static_cast<qint64>(tree.a_.size()));
  EXPECT_EQ(
      first["messageIdMd5"].toString(),
      QString::fromLatin1(QCryptographicHash::hash("<a@example.com>", QCryptographicHash::Md5).toHex()));
  // The second message of an mbox file starts after the first's separator and bytes.
  const QJsonObject b = tree.MessagesOf("b").at(0);
  EXPECT_GT(b["offset"].toInteger(), static_cast<qint64>(tree.a_.size()));
  EXPECT_EQ(b["folders"].toArray(), QJsonArray{"($Inbox)"});

  const CliResult verify = RunStore({"verify", Q(tree.manifest_), "--json"});
  EXPECT_EQ(verify.exitCode, 0) << verify.out.toStdString();
  EXPECT_TRUE(verify.Json()["holds"].toBool());
  EXPECT_EQ(verify.Json()["messages"].toInteger(), 4);
  EXPECT_EQ(verify.Json()["documents"].toInteger(), 3);
}

TEST(ImportManifestTest, EveryTamperingIsCaught) {
  struct Case {
    const char* name;
    std::function<void(const ImportedTree&)> tamper;
    std::set<std::string> differences;  // the kinds of difference verify lists
    bool only;                          // and no others
  };
  const std::vector<Case> cases = {
      {"document removed",
       [](const ImportedTree& t) {
         Sql(t.store_, "DELETE FROM note WHERE id = " + t.NoteOf("b") +
                           "; DELETE FROM entry WHERE note = " + t.NoteOf("b") + ";");
       },
       {"missing document"},
       true},
      {"raw bytes of two documents swapped",
       [](const ImportedTree& t) {
         // A row's checksum does not cover its key: the store reads both without complaint.
         const std::string b = t.BodyKeyOf("b"), c = t.BodyKeyOf("c");
         Sql(t.store_, "UPDATE item SET key = -1 WHERE key = " + b + "; UPDATE item SET key = " + b +
                           " WHERE key = " + c + "; UPDATE item SET key = " + c + " WHERE key = -1;");
       },
       {"content differs"},
       true},
      {"document added",
       [](const ImportedTree& t) {
         Sql(t.store_,
             "INSERT INTO note SELECT 40000, class, '00000000000000000000000000000001', created, size, "
             "bodies, "
             "checksum, summary FROM note WHERE id = " +
                 t.NoteOf("c") + ";");
       },
       {"document not in the manifest"},
       true},
      {"source changed after the import",
       [](const ImportedTree& t) {
         const fs::path inbox = t.dir_.Path() / "mail" / "Inbox";
         WriteFile(inbox, ReadFile(inbox) + Mbox({Message("d")}));
       },
       {"source changed"},
       true},
      {"manifest cut short",
       [](const ImportedTree& t) {
         // The end record gone and the last message record cut in half, as a
         // kill while writing would leave it.
         const std::string text = ReadFile(t.manifest_);
         const std::size_t endLine = text.rfind('\n', text.size() - 2);
         const std::size_t lastLine = text.rfind('\n', endLine - 1);
         WriteFile(t.manifest_, text.substr(0, lastLine + (endLine - lastLine) / 2));
       },
       {"manifest cut short", "message not accounted for"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ImportedTree tree;
    c.tamper(tree);
    const CliResult verify = RunStore({"verify", Q(tree.manifest_), "--json"});
    EXPECT_EQ(verify.exitCode, 9) << verify.out.toStdString() << verify.err.toStdString();
    std::set<std::string> found;
    for (const QJsonValue& difference : verify.Json()["differences"].toArray())
      found.insert(difference.toObject()["what"].toString().toStdString());
    if (c.only) {
      EXPECT_EQ(found, c.differences) << verify.out.toStdString();
    } else {
      for (const std::string& kind : c.differences) EXPECT_EQ(found.count(kind), 1u) << kind;
    }
  }
}

// Message files and a message left out verify too; a message file whose
// bytes change while its size and time stay is caught by its SHA-256.
TEST(ImportManifestTest, MessageFilesAreReadAgain) {
  TempDir dir;
  fs::create_directories(dir.Path() / "mail" / "Notes");
  const fs::path eml = dir.Path() / "mail" / "Notes" / "one.eml";
  WriteFile(eml, Message("x"));
  WriteFile(dir.Path() / "mail" / "Notes" / "two.eml", Message("y"));
  WriteFile(dir.Path() / "mail" / "Junk", "From x Mon Jan  5 10:00:00 2015\n" + std::string(3, '\0') + "x\n");
  const std::string store = dir / "mail.nsf";
  ASSERT_EQ(RunStore({"import", Q(store), Q(dir / "mail")}).exitCode, 3);
  const std::string manifest = store + ".manifest.jsonl";
  const CliResult clean = RunStore({"verify", Q(manifest), "--json"});
  EXPECT_EQ(clean.exitCode, 0) << clean.out.toStdString();
  EXPECT_EQ(clean.Json()["messages"].toInteger(), 3);

  const fs::file_time_type written = fs::last_write_time(eml);
  WriteFile(eml, Message("z"));
  fs::last_write_time(eml, written);
  const CliResult changed = RunStore({"verify", Q(manifest), "--json"});
  EXPECT_EQ(changed.exitCode, 9);
  const QJsonArray differences = changed.Json()["differences"].toArray();
  ASSERT_EQ(differences.size(), 1);
  EXPECT_EQ(differences[0].toObject()["what"].toString(), "source message differs");
}

}  // namespace
