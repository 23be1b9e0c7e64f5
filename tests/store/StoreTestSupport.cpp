/*
 * Builds what the store tests run on: scratch directories, single items, one fixed mailbox file,
 * opened databases, and raw views of the files left on disk. A test usually takes a directory
 * first, has the mailbox written into it, and then starts a session to open or copy that file. The
 * mailbox writer hands back the note IDs it received, so tests name notes by field and not by
 * number. The byte and SQL readers go round the store's own classes and check a file independently
 * of them.
 */
#include "StoreTestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "store/LNCreateDatabaseOptions.h"

namespace fs = std::filesystem;

TempDir::TempDir() {
  // mkdtemp replaces the six X characters in place, so it needs a writable string, and dir_ is set
  // only after the final name is known.
  std::string pattern = (fs::temp_directory_path() / "tessaro-store-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  dir_ = pattern;
}

TempDir::~TempDir() {
  // The error_code overloads report failures instead of throwing; an exception leaving a
  // destructor would end the whole test program.
  std::error_code ignored;
  // Entries can't be removed from a directory its owner may not write to, so the owner's rights
  // are put back before the removal.
  fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(dir_, ignored);
}

std::vector<std::string> TempDir::Files() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
  // directory_iterator gives entries in no specified order, so a comparison with a fixed list
  // needs the sort.
  std::sort(names.begin(), names.end());
  return names;
}

store::Item TextItem(const std::string& name, const std::string& value) {
  store::Item item;
  item.name = name;
  item.type = store::ItemType::Text;
  // A single text is stored as a list of one; only the type separates it from a text list.
  item.texts = {value};
  return item;
}

store::Item ListItem(const std::string& name, const std::vector<std::string>& values) {
  store::Item item;
  item.name = name;
  item.type = store::ItemType::TextList;
  item.texts = values;
  return item;
}

store::Item BodyItem(const std::string& name, const std::string& bytes) {
  store::Item item;
  item.name = name;
  item.type = store::ItemType::RichText;
  item.bytes = bytes;
  return item;
}

store::Item AttachmentItem(const std::string& name, const std::string& fileName, const std::string& bytes) {
  store::Item item;
  item.name = name;
  item.type = store::ItemType::Attachment;
  item.fileName = fileName;
  item.bytes = bytes;
  return item;
}

// Documents and folders are added before any entry, because AddEntry takes the IDs that adding
// them returned. A file that can't be created throws.
Mailbox WriteMailbox(const std::string& path) {
  std::unique_ptr<store::StoreWriter> writer;
  const LNSTATUS status = store::StoreWriter::Create(path, &writer);
  if (status != LNNOERROR) throw LNStatusError(status);
  Mailbox box;
  box.memoForm = writer->AddForm("Memo");
  box.personForm = writer->AddForm("Person");

  store::Item count;
  count.name = "Count";
  count.type = store::ItemType::Number;
  count.number = 42.5;
  store::Item delivered;
  delivered.name = "DeliveredDate";
  delivered.type = store::ItemType::Time;
  delivered.time = LNDatetime(2000, 1, 1, 0, 0, 1);

  box.hello = writer->AddDocument(
      "Memo", LNDatetime(2015, 3, 5, 14, 7, 9, 50),
      {TextItem("Subject", "Hello"), TextItem("From", "Alice <alice@example.com>"),
       ListItem("INetFrom", {"alice@example.com", "alias@example.com"}), BodyItem("Body", "Hello, world."),
       AttachmentItem("$FILE", "notes.txt", std::string(3000, 'x'))});
  // The time is the last hundredth of 1999, so any rounding up shows as a different year. The body
  // is present but has no bytes.
  box.yearEnd = writer->AddDocument("Memo", LNDatetime(1999, 12, 31, 23, 59, 59, 99),
                                    {TextItem("Subject", "Year end"), ListItem("From", {"Bob", "Robert"}),
                                     count, delivered, BodyItem("Body", "")});
  box.contact = writer->AddDocument("Person", LNDatetime(2020, 2, 29), {TextItem("From", "Carol")});

  // The third value is true for the four folders and false for the view; the fourth is true only
  // for the folder that refuses to open.
  box.inbox = writer->AddView({"Inbox", 0, true, false});
  box.archive = writer->AddView({"Archive", 0, true, false});
  box.archive2015 = writer->AddView({"Archive\\2015", 0, true, false});
  box.locked = writer->AddView({"Locked", 0, true, true});
  box.allView = writer->AddView({"($All)", 0, false, false});
  writer->AddEntry(box.inbox, box.hello);
  writer->AddEntry(box.inbox, box.yearEnd);
  writer->AddEntry(box.archive, box.contact);
  writer->AddEntry(box.archive2015, box.hello);
  writer->AddEntry(box.locked, box.yearEnd);
  // Entry 0 refers to no note, so the view has four entries for three documents.
  writer->AddEntry(box.allView, 0);
  writer->AddEntry(box.allView, box.hello);
  writer->AddEntry(box.allView, box.yearEnd);
  writer->AddEntry(box.allView, box.contact);
  writer->Close();
  return box;
}

Session::Session() { session_.Initialize(); }
Session::~Session() { session_.Term(); }

LNDatabase Session::OpenSource(const std::string& path) {
  LNDatabase db;
  // A failed EXPECT_EQ marks the test as failed but does not leave the function; ASSERT_EQ can't
  // be used where a value is returned.
  EXPECT_EQ(session_.GetDatabase(path.c_str(), &db), LNNOERROR);
  db.Open();
  return db;
}

LNDatabase Session::CreateOutput(const std::string& templatePath, const std::string& path) {
  LNCreateDatabaseOptions options;
  options.SetCopyDesignOnly(true);
  LNDatabase db;
  const LNSTATUS status =
      session_.CreateDatabaseCopyOrReplica(templatePath.c_str(), "", path.c_str(), "", options, &db, 0);
  if (status != LNNOERROR) throw LNStatusError(status);
  db.Open();
  return db;
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that can't be opened also gives an empty string, the same as an empty file.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string QueryText(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* stmt = nullptr;
  std::string result;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW)
    result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  // The text was copied into result first, since SQLite's pointer dies with the statement.
  // Finalizing must precede closing, and a statement that never compiled is null, which finalize
  // accepts.
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return result;
}

std::string Pattern(std::size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  std::uint32_t x = seed * 2654435761u + 1;
  for (char& c : bytes) {
    // Unsigned arithmetic wraps at 32 bits, and the top byte is taken because the low bits of such
    // a sequence repeat quickly. With seed 0, x starts at 1 and becomes 1015568748, whose top byte
    // is 60.
    x = x * 1664525u + 1013904223u;
    c = static_cast<char>(x >> 24);
  }
  return bytes;
}
