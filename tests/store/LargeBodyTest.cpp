// Copying notes whose bodies are larger than the copy's buffer: they are
// streamed in pieces, checked as a whole, and undone when damaged.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "StoreTestSupport.h"
#include "store/CoreApi.h"
#include "store/LNDocument.h"
#include "store/LNText.h"
#include "store/StoreWriter.h"
#include "store/detail/Checksum.h"
#include "store/detail/ChecksumStream.h"

namespace {

// Writes a source store with four documents, whose bodies run from 1000 bytes to a little over 2
// MiB, copies them with NSFDbCopyNote and compares what the copies read back with the bytes kept
// in memory. kCases, ids_, bodies_ and the new note IDs share one order, so a case is picked by
// its position. CopyAll returns the output still open, and a test that goes on to read the file
// itself closes it first. The last test needs no store and feeds the checksum stream directly.
constexpr std::size_t kMiB = 1u << 20;

struct BodyCase {
  const char* name;
  std::size_t bodySize;
  std::size_t attachmentSize;
};

// One document per case, each with a rich-text body and an attachment.
class LargeBodyTest : public ::testing::Test {
 protected:
  // Tests pick cases by index: 1 is one byte under the buffer, 2 one byte over and 3 the longest.
  // Moving a row changes what they test.
  static constexpr BodyCase kCases[] = {
      {"small", 1000, 10},
      {"one byte under the buffer", kMiB - 1, kMiB},
      {"one byte over the buffer", kMiB + 1, 3},
      {"several buffers and a part", 2 * kMiB + 12345, kMiB + 7},
  };

  void SetUp() override {
    source_ = dir_.Path("big.nsf");
    std::unique_ptr<store::StoreWriter> writer;
    ASSERT_EQ(store::StoreWriter::Create(source_, &writer), LNNOERROR);
    writer->AddForm("Memo");
    unsigned seed = 0;
    for (const BodyCase& c : kCases) {
      std::vector<store::Item> items(2);
      items[0].name = "Body";
      items[0].type = store::ItemType::RichText;
      // Seeds run from 1 to 8, a new one for each body and attachment, so that contents put into
      // the wrong item can be told apart.
      items[0].bytes = Pattern(c.bodySize, ++seed);
      items[1].name = "File";
      items[1].type = store::ItemType::Attachment;
      items[1].fileName = "file.bin";
      items[1].bytes = Pattern(c.attachmentSize, ++seed);
      bodies_.push_back(items[0].bytes);
      ids_.push_back(writer->AddDocument("Memo", LNDatetime(2020, 1, 2, 3, 4, 5), items));
    }
    // Closed here, before a test opens the file, so that a failure to finish it stops the test.
    ASSERT_EQ(writer->Close(), LNNOERROR);
  }

  LNDatabase CopyAll(const std::string& outName, std::vector<NOTEID>* newIds) {
    LNDatabase source = session_.OpenSource(source_);
    LNDatabase out = session_.CreateOutput(source_, dir_.Path(outName));
    for (NOTEID id : ids_) {
      NOTEID newId = 0;
      WORD noteClass = 0;
      EXPECT_EQ(NSFDbCopyNote(source.GetDatabaseHandle(), id, out.GetDatabaseHandle(), &newId, &noteClass), 0)
          << id;
      // Pushed even after a failed copy, which keeps newIds in step with kCases and bodies_.
      newIds->push_back(newId);
    }
    return out;
  }

  // Declared before session_ and so destroyed after it: the directory outlives the session that
  // uses its files.
  TempDir dir_;
  std::string source_;
  std::vector<NOTEID> ids_;
  std::vector<std::string> bodies_;
  Session session_;
};

TEST_F(LargeBodyTest, CopiesArriveWholeAndVerified) {
  std::vector<NOTEID> newIds;
  LNDatabase out = CopyAll("out.nsf", &newIds);
  ASSERT_EQ(out.Close(), LNNOERROR);
  LNDatabase reopened = session_.OpenSource(dir_.Path("out.nsf"));
  for (std::size_t i = 0; i < newIds.size(); ++i) {
    const char* name = kCases[i].name;
    LNDocument doc(reopened.Impl(), newIds[i]);
    ASSERT_EQ(doc.Open(), LNNOERROR) << name;
    LNText text;
    doc.GetItem("Body", &text);  // throws when the body's checksum fails
    EXPECT_EQ(text.GetText().str(), bodies_[i]) << name;
    const store::NoteInfo info = store::InspectNote(reopened, newIds[i]);
    // The attachment is checked here, through its damaged flag.
    for (const store::ItemInfo& item : info.items) EXPECT_FALSE(item.damaged) << name << " " << item.name;
  }
}

TEST_F(LargeBodyTest, DamagedLargeBodyCopiesNothingAndTheNextCopyFollows) {
  // The damage is found only after the streamed body's row was written, so
  // that row has to be undone.
  ASSERT_EQ(store::DamageNote(source_, ids_[2], store::Damage::Body), LNNOERROR);
  LNDatabase source = session_.OpenSource(source_);
  const std::string outPath = dir_.Path("out.nsf");
  LNDatabase out = session_.CreateOutput(source_, outPath);
  NOTEID first = 0, failed = 0, next = 0;
  WORD noteClass = 0;
  // A good copy first: it gives an ID to count from and rows that undoing the next copy must leave
  // alone.
  ASSERT_EQ(NSFDbCopyNote(source.GetDatabaseHandle(), ids_[3], out.GetDatabaseHandle(), &first, &noteClass),
            0);
  EXPECT_EQ(NSFDbCopyNote(source.GetDatabaseHandle(), ids_[2], out.GetDatabaseHandle(), &failed, &noteClass),
            LNERR_NOTE_DAMAGED);
  ASSERT_EQ(NSFDbCopyNote(source.GetDatabaseHandle(), ids_[1], out.GetDatabaseHandle(), &next, &noteClass),
            0);
  // The two good copies are one step of 4 apart, so the failed one between them used up no note
  // ID.
  EXPECT_EQ(next, first + 4);
  ASSERT_EQ(out.Close(), LNNOERROR);
  // Two documents with a Body and a File each make 4 rows; a body row left from the failed copy
  // would make 5.
  EXPECT_EQ(QueryText(outPath, "SELECT count(*) FROM item"), "4");
  LNDatabase reopened = session_.OpenSource(outPath);
  EXPECT_EQ(store::ListNotes(reopened, NOTE_CLASS_DOCUMENT), std::vector<NOTEID>({first, next}));
}

TEST_F(LargeBodyTest, CopyWithinOneDatabaseStreamsToo) {
  std::vector<NOTEID> newIds;
  LNDatabase out = CopyAll("out.nsf", &newIds);
  NOTEID again = 0;
  WORD noteClass = 0;
  // Source and target are the same handle here, so the body is read from the database it is being
  // written to.
  ASSERT_EQ(NSFDbCopyNote(out.GetDatabaseHandle(), newIds[3], out.GetDatabaseHandle(), &again, &noteClass),
            0);
  LNDocument doc(out.Impl(), again);
  ASSERT_EQ(doc.Open(), LNNOERROR);
  LNText text;
  doc.GetItem("Body", &text);
  EXPECT_EQ(text.GetText().str(), bodies_[3]);
}

TEST_F(LargeBodyTest, OutputsTakeLargePagesAndWrittenStoresKeepTheirs) {
  std::vector<NOTEID> newIds;
  LNDatabase out = CopyAll("out.nsf", &newIds);
  ASSERT_EQ(out.Close(), LNNOERROR);
  EXPECT_EQ(QueryText(dir_.Path("out.nsf"), "PRAGMA page_size"), "65536");
  EXPECT_EQ(QueryText(source_, "PRAGMA page_size"), "16384");
}

TEST(StoreChecksumStream, EqualsTheChecksumOfAllBytesHoweverTheyArrive) {
  const std::string data = Pattern(1000, 7);
  // The sizes leave different tails: pieces of 7 end with 6 bytes (142 * 7 = 994), pieces of 999
  // with a single one, and 1000 is everything at once.
  for (std::size_t piece : {1u, 7u, 31u, 32u, 33u, 999u, 1000u}) {
    for (std::uint64_t seed : {0u, 3u}) {
      store_detail::ChecksumStream stream(seed);
      for (std::size_t offset = 0; offset < data.size(); offset += piece)
        stream.Add(data.data() + offset, std::min(piece, data.size() - offset));
      EXPECT_EQ(stream.Value(), store_detail::Checksum64(data.data(), data.size(), seed))
          << "pieces of " << piece << ", seed " << seed;
    }
  }
}

}  // namespace
