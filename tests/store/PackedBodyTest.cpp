// Packed bodies: a store written with packing reads every body back as it
// was, keeps bodies that do not pack as they are, and a copy moves the stored
// bytes unchanged. A store of the older format (no packing) still reads and
// copies, also a body of it that happens to begin with the frame magic.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "StoreTestSupport.h"
#include "store/CoreApi.h"
#include "store/StoreWriter.h"
#include "store/detail/NoteCodec.h"

namespace {

constexpr std::size_t kMiB = 1u << 20;
const std::string kFrameMagic = "\x28\xB5\x2F\xFD";

std::string Words(std::size_t size) {
  std::string text;
  for (unsigned i = 0; text.size() < size; ++i)
    text += "line " + std::to_string(i % 97) + " of plain mail text\n";
  text.resize(size);
  return text;
}

struct BodyCase {
  const char* name;
  std::string bytes;
  bool packs;  // stored smaller than it is
};

std::vector<BodyCase> Cases() {
  return {
      {"mail text", Words(200'000), true},
      {"mail text beyond the copy buffer", Words(3 * kMiB + 17), true},
      {"noise", Pattern(50'000, 1), false},
      {"a few bytes", "short text", false},
      {"empty", "", false},
      {"noise that begins with the frame magic", kFrameMagic + Pattern(5000, 2), false},
      {"a zstd frame's magic alone", kFrameMagic, false},
      {"noise beyond the copy buffer that begins with the magic", kFrameMagic + Pattern(kMiB + 10, 3), false},
      // Bodies beyond the copy buffer are written in pieces; the edge itself is not.
      {"noise of exactly the copy buffer", Pattern(kMiB, 4), false},
      {"noise one byte beyond the copy buffer", Pattern(kMiB + 1, 5), false},
  };
}

std::string Query(const std::string& path, const std::string& sql) { return QueryText(path, sql); }

std::string StoredLength(const std::string& path, NOTEID id) {
  return Query(path, "SELECT length(data) FROM item WHERE key = " + std::to_string(std::uint64_t{id} << 16));
}

class PackedBodyTest : public ::testing::Test {
 protected:
  // One document per case, its body the case's bytes.
  std::vector<NOTEID> Write(const std::string& path, bool pack) {
    std::unique_ptr<store::StoreWriter> writer;
    EXPECT_EQ(store::StoreWriter::Create(path, &writer), LNNOERROR);
    if (pack) writer->PackBodies();
    writer->AddForm("Memo");
    std::vector<NOTEID> ids;
    for (const BodyCase& c : cases_)
      ids.push_back(writer->AddDocument("Memo", LNDatetime(), {BodyItem("Body", c.bytes)}));
    EXPECT_EQ(writer->Close(), LNNOERROR);
    return ids;
  }

  // Every document of `ids` copied into a new output; the new note IDs.
  std::vector<NOTEID> CopyAll(const std::string& source, const std::vector<NOTEID>& ids,
                              const std::string& output) {
    LNDatabase from = session_.OpenSource(source);
    LNDatabase to = session_.CreateOutput(source, output);
    std::vector<NOTEID> copies;
    for (NOTEID id : ids) {
      NOTEID newId = 0;
      WORD noteClass = 0;
      EXPECT_EQ(NSFDbCopyNote(from.GetDatabaseHandle(), id, to.GetDatabaseHandle(), &newId, &noteClass), 0)
          << id;
      copies.push_back(newId);
    }
    EXPECT_EQ(to.Close(), LNNOERROR);
    from.Close();
    return copies;
  }

  void ExpectBodies(const std::string& path, const std::vector<NOTEID>& ids) {
    LNDatabase db = session_.OpenSource(path);
    for (std::size_t i = 0; i < cases_.size(); ++i) {
      std::string read;
      EXPECT_NO_THROW(read = store::ReadBodyItem(db, ids[i], "Body")) << cases_[i].name;
      EXPECT_TRUE(read == cases_[i].bytes) << cases_[i].name << ": " << read.size() << " bytes read";
    }
    db.Close();
  }

  TempDir dir_;
  Session session_;
  std::vector<BodyCase> cases_ = Cases();
};

TEST_F(PackedBodyTest, BodiesReadBackAsWrittenAndPackOnlyWhereItPays) {
  const std::string path = dir_.Path("packed.nsf");
  const std::vector<NOTEID> ids = Write(path, true);
  ExpectBodies(path, ids);
  for (std::size_t i = 0; i < cases_.size(); ++i) {
    const std::size_t stored = std::stoul(StoredLength(path, ids[i]));
    if (cases_[i].packs) {
      EXPECT_LT(stored, cases_[i].bytes.size() / 4) << cases_[i].name;
    } else if (cases_[i].bytes.compare(0, 4, kFrameMagic) == 0) {
      EXPECT_GT(stored, cases_[i].bytes.size()) << cases_[i].name << ": held in a frame of its own";
    } else {
      EXPECT_EQ(stored, cases_[i].bytes.size()) << cases_[i].name;
    }
  }
  EXPECT_EQ(Query(path, "PRAGMA user_version"), "2");
}

// Without packing, a body that begins with the magic is still held in a
// frame, so that it never reads as one it is not.
TEST_F(PackedBodyTest, UnpackedStoresFrameOnlyTheBodiesThatLookPacked) {
  const std::string path = dir_.Path("plain.nsf");
  const std::vector<NOTEID> ids = Write(path, false);
  ExpectBodies(path, ids);
  EXPECT_EQ(StoredLength(path, ids[0]), std::to_string(cases_[0].bytes.size()));
}

TEST_F(PackedBodyTest, ACopyMovesTheStoredBytesUnchanged) {
  const std::string source = dir_.Path("packed.nsf");
  const std::vector<NOTEID> ids = Write(source, true);
  const std::string output = dir_.Path("copy.nsf");
  const std::vector<NOTEID> copies = CopyAll(source, ids, output);
  ExpectBodies(output, copies);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const auto row = [](NOTEID id) {
      return "SELECT hex(data) || ':' || checksum FROM item WHERE key = " +
             std::to_string(std::uint64_t{id} << 16);
    };
    EXPECT_EQ(Query(output, row(copies[i])), Query(source, row(ids[i]))) << cases_[i].name;
  }
}

// A frame whose checksum holds but whose bytes do not unpack is damage.
TEST_F(PackedBodyTest, AFrameThatDoesNotUnpackIsDamage) {
  const std::string path = dir_.Path("packed.nsf");
  const std::vector<NOTEID> ids = Write(path, true);
  const std::string broken = kFrameMagic + std::string(40, '\x7F');
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* update = nullptr;
  ASSERT_EQ(
      sqlite3_prepare_v2(db, "UPDATE item SET data = ?1, checksum = ?2 WHERE key = ?3", -1, &update, nullptr),
      SQLITE_OK);
  sqlite3_bind_blob(update, 1, broken.data(), static_cast<int>(broken.size()), SQLITE_STATIC);
  sqlite3_bind_int64(
      update, 2,
      static_cast<sqlite3_int64>(store_detail::NoteCodec::BodyChecksum(0, broken.data(), broken.size())));
  sqlite3_bind_int64(update, 3, static_cast<sqlite3_int64>(std::uint64_t{ids[0]} << 16));
  EXPECT_EQ(sqlite3_step(update), SQLITE_DONE);
  sqlite3_finalize(update);
  sqlite3_close(db);

  LNDatabase source = session_.OpenSource(path);
  try {
    store::ReadBodyItem(source, ids[0], "Body");
    ADD_FAILURE() << "a broken frame read as a body";
  } catch (const LNStatusError& error) {
    EXPECT_EQ(error.GetStatus(), LNERR_NOTE_DAMAGED);
  }
  source.Close();
}

// A store of format 1 holds every body as it is, also one that begins with
// the frame magic; it reads so, and a copy into a new store keeps it so.
TEST_F(PackedBodyTest, AStoreOfTheOlderFormatReadsAndCopies) {
  const std::string path = dir_.Path("older.nsf");
  const std::vector<NOTEID> ids = Write(path, false);
  // Turned into what the older format wrote: every body as it is, the
  // framed ones unframed, and the format stamp 1.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const std::string& bytes = cases_[i].bytes;
    sqlite3_stmt* update = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE item SET data = ?1, checksum = ?2 WHERE key = ?3", -1, &update,
                                 nullptr),
              SQLITE_OK);
    sqlite3_bind_blob(update, 1, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
    sqlite3_bind_int64(
        update, 2,
        static_cast<sqlite3_int64>(store_detail::NoteCodec::BodyChecksum(0, bytes.data(), bytes.size())));
    sqlite3_bind_int64(update, 3, static_cast<sqlite3_int64>(std::uint64_t{ids[i]} << 16));
    EXPECT_EQ(sqlite3_step(update), SQLITE_DONE);
    sqlite3_finalize(update);
  }
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version=1", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  for (std::size_t i = 0; i < ids.size(); ++i)
    ASSERT_EQ(StoredLength(path, ids[i]), std::to_string(cases_[i].bytes.size())) << cases_[i].name;

  ExpectBodies(path, ids);
  const std::string output = dir_.Path("copy.nsf");
  ExpectBodies(output, CopyAll(path, ids, output));
  EXPECT_EQ(Query(output, "PRAGMA user_version"), "2");
}

}  // namespace
