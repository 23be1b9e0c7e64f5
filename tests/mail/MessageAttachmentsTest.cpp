// Attachments of stored mail: decoded from the original message of imported
// mail (which keeps no decoded copy), read as items from other documents.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "mail/MailItemNames.h"
#include "mail/MessageAttachments.h"
#include "store/LNNotesSession.h"
#include "store/StoreWriter.h"

namespace fs = std::filesystem;

namespace {

// Three parts, of which two are attachments: the text part has no Content-Disposition and must not
// be returned. The other two use different encodings, base64 and quoted-printable, where =0A
// stands for a line feed.
constexpr const char* kOriginal =
    "From: Ann <ann@example.com>\n"
    "Subject: report\n"
    "MIME-Version: 1.0\n"
    "Content-Type: multipart/mixed; boundary=\"b\"\n"
    "\n"
    "--b\n"
    "Content-Type: text/plain\n"
    "\n"
    "See the files.\n"
    "--b\n"
    "Content-Type: application/pdf; name=\"report.pdf\"\n"
    "Content-Disposition: attachment; filename=\"report.pdf\"\n"
    "Content-Transfer-Encoding: base64\n"
    "\n"
    "JVBERi0xLjQK\n"
    "--b\n"
    "Content-Type: text/csv\n"
    "Content-Disposition: attachment; filename=\"figures.csv\"\n"
    "Content-Transfer-Encoding: quoted-printable\n"
    "\n"
    "a,b=0A1,2\n"
    "--b--\n";

store::Item Body(const char* name, std::string bytes) {
  store::Item item;
  item.name = name;
  item.type = store::ItemType::RichText;
  item.bytes = std::move(bytes);
  return item;
}

// Writes a small database with three kinds of document, closes it and opens it again through a
// session, so the tests read what is stored and not what the writer holds in memory.
class MessageAttachmentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's directory.
    dir_ = fs::temp_directory_path() / ("tessaro-attachments-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    path_ = (dir_ / "mail.nsf").string();
    std::unique_ptr<store::StoreWriter> writer;
    ASSERT_EQ(store::StoreWriter::Create(path_, &writer), LNNOERROR);
    writer->PackBodies();
    writer->AddForm(mail::kMemoForm);
    // Has the original but no attachment item, so its files can come from decoding alone.
    imported_ = writer->AddDocument(
        mail::kMemoForm, LNDatetime(),
        {Body(mail::kBodyItem, "See the files.\n"), Body(mail::kOriginalItem, kOriginal)});
    store::Item file;
    file.name = mail::kAttachmentItem;
    file.type = store::ItemType::Attachment;
    file.fileName = "notes.txt";
    file.bytes = "kept as an item";
    // The opposite case: an attachment item and no original. The next document has neither.
    written_ = writer->AddDocument(mail::kMemoForm, LNDatetime(), {Body(mail::kBodyItem, "text"), file});
    plain_ = writer->AddDocument(mail::kMemoForm, LNDatetime(), {Body(mail::kBodyItem, "no files")});
    // Has to come before the session opens the same path below.
    ASSERT_EQ(writer->Close(), LNNOERROR);
    session_.Initialize();
    ASSERT_EQ(session_.GetDatabase(path_.c_str(), &db_), LNNOERROR);
    ASSERT_EQ(db_.Open(), LNNOERROR);
  }
  void TearDown() override {
    // Undone in reverse order: the database is closed before its session ends, and the directory
    // goes last.
    db_.Close();
    session_.Term();
    fs::remove_all(dir_);
  }

  fs::path dir_;
  std::string path_;
  NOTEID imported_ = 0, written_ = 0, plain_ = 0;
  // Declared before `db_`, so it is destroyed after it.
  LNNotesSession session_;
  LNDatabase db_;
};

TEST_F(MessageAttachmentsTest, ImportedMailDecodesItsAttachmentsFromTheOriginal) {
  // The files come in the order of their parts in the message.
  const std::vector<mail::ParsedAttachment> files = mail::MessageAttachments(db_, imported_);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].fileName, "report.pdf");
  EXPECT_EQ(files[0].bytes, "%PDF-1.4\n");
  EXPECT_EQ(files[1].fileName, "figures.csv");
  EXPECT_EQ(files[1].bytes, "a,b\n1,2");  // the line end before a boundary belongs to it
}

TEST_F(MessageAttachmentsTest, OtherDocumentsGiveTheirAttachmentItems) {
  const std::vector<mail::ParsedAttachment> files = mail::MessageAttachments(db_, written_);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].fileName, "notes.txt");
  EXPECT_EQ(files[0].bytes, "kept as an item");
  // A document without files gives an empty list, which differs from a missing document: that one
  // throws.
  EXPECT_TRUE(mail::MessageAttachments(db_, plain_).empty());
}

TEST_F(MessageAttachmentsTest, AMissingDocumentThrows) {
  // An id well past the last one handed out, so no document has it.
  EXPECT_THROW(mail::MessageAttachments(db_, plain_ + 400), LNStatusError);
}

}  // namespace
