// A copy that hands on what it copies: the content it feeds is exactly what
// a read of the note's content gives (the manifest hashes one and verify the
// other), for every shape of note, whether the note was just read or not;
// a damaged note copies nothing and is no content.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "StoreTestSupport.h"
#include "store/LNNote.h"
#include "store/NoteContent.h"
#include "store/StoreWriter.h"
#include "store/detail/NoteCodec.h"

namespace {

constexpr std::size_t kMiB = 1u << 20;

// The lines repeat after 89 numbers, so the text is highly regular. The loop runs until there is
// enough and the resize then cuts to the exact size, often in the middle of a line.
std::string Words(std::size_t size) {
  std::string text;
  for (unsigned i = 0; text.size() < size; ++i) text += "line " + std::to_string(i % 89) + " of a letter\n";
  text.resize(size);
  return text;
}

struct NoteCase {
  const char* name;
  std::vector<store::Item> items;
};

// The order matters: the damage test takes its items from rows 1 to 4 by index, so a new row
// belongs at the end.
std::vector<NoteCase> Cases() {
  return {
      {"no body", {TextItem("Subject", "only a header"), ListItem("SendTo", {"a@x", "b@y"})}},
      {"one body", {TextItem("Subject", "one"), BodyItem("Body", Pattern(5000, 1))}},
      {"several bodies and attachments",
       {BodyItem("Body", Pattern(700, 2)), AttachmentItem("$FILE", "a.bin", Pattern(90'000, 3)),
        AttachmentItem("$FILE2", "b.bin", ""), TextItem("Subject", "many")}},
      {"a body larger than the copy's buffer",
       {BodyItem("Body", Pattern(2 * kMiB + 333, 4)),
        AttachmentItem("$FILE", "c.bin", Pattern(kMiB + 1, 5))}},
      {"a packed body", {BodyItem("Body", Words(300'000))}},
      {"a packed body larger than the copy's buffer", {BodyItem("Body", Words(5 * kMiB))}},
  };
}

// Runs a feed with a sink that appends each piece, and returns the joined bytes. Where the pieces
// are cut does not matter, so a copy and a read may hand over the same content in different
// portions and still compare equal.
std::string Collect(const auto& feed) {
  std::string bytes;
  feed([&bytes](const void* data, std::size_t size) { bytes.append(static_cast<const char*>(data), size); });
  return bytes;
}

class ContentCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source_ = dir_.Path("source.nsf");
    std::unique_ptr<store::StoreWriter> writer;
    ASSERT_EQ(store::StoreWriter::Create(source_, &writer), LNNOERROR);
    writer->PackBodies();
    writer->AddForm("Memo");
    // Ids are stored in the order of the cases, so ids_[i] is the note made from cases_[i]; the
    // tests rely on this pairing.
    for (const NoteCase& c : cases_)
      ids_.push_back(writer->AddDocument("Memo", LNDatetime(2021, 3, 4), c.items));
    ASSERT_EQ(writer->Close(), LNNOERROR);
  }

  // The bytes are the return value, so the status comes back through the pointer. Callers must
  // check it, because bytes fed before a failure are returned too.
  std::string ReadContent(const LNDatabase& db, NOTEID id, LNSTATUS* status, std::string* unid = nullptr) {
    return Collect([&](const store::ContentSink& sink) {
      *status = store::ReadNoteContent(db.GetDatabaseHandle(), id, sink, unid);
    });
  }

  // Drops the new note's id and class; a test that needs them calls CopyNoteWithContent itself.
  std::string CopyContent(const LNDatabase& from, NOTEID id, const LNDatabase& to, LNSTATUS* status,
                          std::string* unid = nullptr) {
    return Collect([&](const store::ContentSink& sink) {
      NOTEID newId = 0;
      WORD noteClass = 0;
      *status = store::CopyNoteWithContent(from.GetDatabaseHandle(), id, to.GetDatabaseHandle(), &newId,
                                           &noteClass, sink, unid);
    });
  }

  // Members are destroyed in reverse order, so the session goes before the directory that holds
  // its files.
  TempDir dir_;
  Session session_;
  std::string source_;
  std::vector<NoteCase> cases_ = Cases();
  std::vector<NOTEID> ids_;
};

// The copy reuses the row of a note just read, and reads the row itself
// otherwise: both ways give the content a read gives.
TEST_F(ContentCopyTest, FeedsWhatAReadOfTheContentGives) {
  // Each pass opens the source anew and writes to an output of its own name, since creation
  // refuses a file that exists. The first pass copies each note before reading it, the second
  // reads it just before the copy.
  for (const bool readFirst : {false, true}) {
    LNDatabase source = session_.OpenSource(source_);
    LNDatabase out = session_.CreateOutput(source_, dir_.Path(readFirst ? "warm.nsf" : "cold.nsf"));
    for (std::size_t i = 0; i < cases_.size(); ++i) {
      SCOPED_TRACE(std::string(cases_[i].name) + (readFirst ? ", just read" : ", not read before"));
      LNSTATUS readStatus = LNNOERROR, copyStatus = LNNOERROR;
      std::string readUnid, copyUnid, read, copied;
      if (readFirst) read = ReadContent(source, ids_[i], &readStatus, &readUnid);
      copied = CopyContent(source, ids_[i], out, &copyStatus, &copyUnid);
      if (!readFirst) read = ReadContent(source, ids_[i], &readStatus, &readUnid);
      ASSERT_EQ(copyStatus, LNNOERROR);
      ASSERT_EQ(readStatus, LNNOERROR);
      // Compared inside EXPECT_TRUE so that a mismatch prints two sizes and not megabytes of
      // content.
      EXPECT_TRUE(copied == read) << copied.size() << " bytes fed by the copy, " << read.size() << " read";
      EXPECT_EQ(copyUnid, readUnid);
      // Two ids left empty would also be equal, so the length shows that both calls really filled
      // them in.
      EXPECT_EQ(copyUnid.size(), 32u);
    }
    EXPECT_EQ(out.Close(), LNNOERROR);
    source.Close();
  }
}

// A copy's content is also that of the copy it made, read from the output.
TEST_F(ContentCopyTest, TheCopyInTheOutputHasTheSameContent) {
  LNDatabase source = session_.OpenSource(source_);
  LNDatabase out = session_.CreateOutput(source_, dir_.Path("out.nsf"));
  for (std::size_t i = 0; i < cases_.size(); ++i) {
    SCOPED_TRACE(cases_[i].name);
    NOTEID newId = 0;
    WORD noteClass = 0;
    LNSTATUS status = LNNOERROR;
    const std::string fed = Collect([&](const store::ContentSink& sink) {
      status = store::CopyNoteWithContent(source.GetDatabaseHandle(), ids_[i], out.GetDatabaseHandle(),
                                          &newId, &noteClass, sink);
    });
    ASSERT_EQ(status, LNNOERROR);
    EXPECT_EQ(noteClass, NOTE_CLASS_DOCUMENT);
    // The read goes through the still open output and overwrites status, which the next line
    // checks.
    EXPECT_TRUE(ReadContent(out, newId, &status) == fed);
    EXPECT_EQ(status, LNNOERROR);
  }
  EXPECT_EQ(out.Close(), LNNOERROR);
  source.Close();
}

// Damage of every kind a read of the content refuses: the copy refuses it
// too, and leaves nothing in the output.
TEST_F(ContentCopyTest, ADamagedNoteCopiesNothingAndGivesNoContent) {
  // Header and FirstBody are done by DamageNote. BodyOutOfPlace needs direct edits to the item
  // table, because its checksums must stay valid while the position is wrong.
  enum class Harm { Header, FirstBody, BodyOutOfPlace };
  struct DamageCase {
    const char* name;
    std::vector<store::Item> items;
    Harm harm;
  };
  const std::vector<DamageCase> damages = {
      {"header", cases_[1].items, Harm::Header},
      {"a body", cases_[2].items, Harm::FirstBody},
      {"a body streamed in pieces", cases_[3].items, Harm::FirstBody},
      {"a packed body", cases_[4].items, Harm::FirstBody},
      // The directory names a body at position 1 that is not there.
      {"a body out of its position", cases_[2].items, Harm::BodyOutOfPlace},
  };
  const std::string path = dir_.Path("damaged.nsf");
  std::vector<NOTEID> ids;
  {
    std::unique_ptr<store::StoreWriter> writer;
    ASSERT_EQ(store::StoreWriter::Create(path, &writer), LNNOERROR);
    writer->PackBodies();
    writer->AddForm("Memo");
    for (const DamageCase& c : damages) ids.push_back(writer->AddDocument("Memo", LNDatetime(), c.items));
    ASSERT_EQ(writer->Close(), LNNOERROR);
  }
  for (std::size_t i = 0; i < damages.size(); ++i) {
    if (damages[i].harm == Harm::BodyOutOfPlace) {
      // Bodies 1 and 2 move up one place, each with the checksum of its new
      // position: every checksum holds, position 1 is empty.
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
      // Body 2 moves to position 3 before body 1 moves to 2. The other way round, body 1 would be
      // given the key that body 2 still holds.
      for (const std::uint16_t seq : {std::uint16_t{2}, std::uint16_t{1}}) {
        // The note id sits above the low 16 bits, which hold the position: id 6 and position 2
        // give 6 * 65536 + 2 = 393218. Adding 1 to the key therefore moves a body one place within
        // the same note.
        const std::uint64_t key = (std::uint64_t{ids[i]} << 16) | seq;
        sqlite3_stmt* select = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT data FROM item WHERE key = ?1", -1, &select, nullptr),
                  SQLITE_OK);
        sqlite3_bind_int64(select, 1, static_cast<sqlite3_int64>(key));
        ASSERT_EQ(sqlite3_step(select), SQLITE_ROW);
        // The bytes are copied out because SQLite's blob pointer is no longer valid once the
        // statement is finalized.
        const std::string data(static_cast<const char*>(sqlite3_column_blob(select, 0)),
                               static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
        sqlite3_finalize(select);
        sqlite3_stmt* update = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE item SET key = ?1, checksum = ?2 WHERE key = ?3", -1,
                                     &update, nullptr),
                  SQLITE_OK);
        sqlite3_bind_int64(update, 1, static_cast<sqlite3_int64>(key + 1));
        // The checksum covers the position as well as the bytes. With the old one kept, the note
        // would be refused for a bad checksum and the empty position would go untested.
        sqlite3_bind_int64(update, 2,
                           static_cast<sqlite3_int64>(store_detail::NoteCodec::BodyChecksum(
                               static_cast<std::uint16_t>(seq + 1), data.data(), data.size())));
        sqlite3_bind_int64(update, 3, static_cast<sqlite3_int64>(key));
        // SQLITE_DONE says that the statement ran, not that a row changed; the select above has
        // already shown that the row exists.
        EXPECT_EQ(sqlite3_step(update), SQLITE_DONE);
        sqlite3_finalize(update);
      }
      sqlite3_close(db);
    } else {
      ASSERT_EQ(
          store::DamageNote(path, ids[i],
                            damages[i].harm == Harm::Header ? store::Damage::Header : store::Damage::Body),
          LNNOERROR);
    }
  }

  LNDatabase source = session_.OpenSource(path);
  const std::string outPath = dir_.Path("out.nsf");
  LNDatabase out = session_.CreateOutput(path, outPath);
  for (std::size_t i = 0; i < damages.size(); ++i) {
    SCOPED_TRACE(damages[i].name);
    LNSTATUS copyStatus = LNNOERROR, readStatus = LNNOERROR;
    CopyContent(source, ids[i], out, &copyStatus);
    ReadContent(source, ids[i], &readStatus);
    EXPECT_EQ(copyStatus, LNERR_NOTE_DAMAGED);
    EXPECT_EQ(readStatus, LNERR_NOTE_DAMAGED);
  }
  EXPECT_EQ(out.Close(), LNNOERROR);
  source.Close();
  // Counted after Close and over all the damaged notes together, so a part of any refused copy
  // that reached the file would show here.
  EXPECT_EQ(QueryText(outPath, "SELECT count(*) FROM note WHERE class = 1"), "0");
}

}  // namespace
