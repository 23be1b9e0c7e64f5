// The room a run needs before it starts: the selected documents, each once,
// and the template.

#include <QFileInfo>

#include "MailboxBuilder.h"
#include "SplitTestBase.h"
#include "app/AppPaths.h"
#include "engine/FreeSpace.h"
#include "engine/SelectionRules.h"
#include "store/LNDocument.h"

namespace {

// Fixture for the space check. MakeMailbox must run before OpenSource, which needs the finished
// mailbox file; SizeOf then reads through the open source database.
class FreeSpaceTest : public SplitTestBase {
 protected:
  // Inbox: small, shared; Archive: large, shared.
  void MakeMailbox() {
    MailboxBuilder box(SourcePath());
    const NOTEID inbox = box.Folder("Inbox");
    const NOTEID archive = box.Folder("Archive");
    TestMail small = MailWithSubject("small");
    small.bodyBytes = 1000;
    TestMail large = MailWithSubject("large");
    large.bodyBytes = 50000;
    // The order small, shared, large is what the tests index by. The shared mail sits in both
    // folders, so a sum taken folder by folder would count it twice.
    ids_ = {box.Mail(small, {inbox}), box.Mail(MailWithSubject("shared"), {inbox, archive}),
            box.Mail(large, {archive})};
    box.Finish();
  }
  std::uint64_t SizeOf(NOTEID id) const {
    // The size is asked of the opened document, not worked out from bodyBytes, so the expectation
    // follows whatever GetSize counts.
    LNDocument doc(app_.m_sourceDb.Impl(), id);
    doc.Open(0);
    return doc.GetSize();
  }
  std::uint64_t TemplateSize() const { return QFileInfo(AppPaths::TemplatePath()).size(); }

  std::vector<NOTEID> ids_;
};

TEST_F(FreeSpaceTest, NeedsTheSelectedDocumentsOnceAndTheTemplate) {
  MakeMailbox();
  OpenSource();
  // Fixes the free room at 2^40 bytes, so the result does not depend on the machine's disk.
  const FreeSpace::Override free([](const QString&) { return std::uint64_t{1} << 40; });
  const FreeSpaceCheck all = CheckFreeSpace(tree_, SelectAll, OutputDir());
  EXPECT_EQ(all.needed, SizeOf(ids_[0]) + SizeOf(ids_[1]) + SizeOf(ids_[2]) + TemplateSize());
  EXPECT_EQ(all.available, std::uint64_t{1} << 40);
  EXPECT_TRUE(all.Enough());

  // Only the large mail drops out: the shared one is still reached through Inbox.
  tree_.SetCheck(Item(QStringLiteral("Archive")), false);
  EXPECT_EQ(CheckFreeSpace(tree_, SelectAll, OutputDir()).needed,
            SizeOf(ids_[0]) + SizeOf(ids_[1]) + TemplateSize())
      << "an untaken folder adds nothing";
  const SelectionRule none = [](const LNDocument&) { return false; };
  EXPECT_EQ(CheckFreeSpace(tree_, none, OutputDir()).needed, TemplateSize())
      << "unselected documents add nothing";
}

TEST_F(FreeSpaceTest, TooLittleRoomSaysBothFigures) {
  MakeMailbox();
  OpenSource();
  // The large mail's body alone is given 50000 bytes, far above these 2048, so the check has to
  // refuse.
  const FreeSpace::Override tiny([](const QString&) { return std::uint64_t{2048}; });
  const FreeSpaceCheck check = CheckFreeSpace(tree_, SelectAll, OutputDir());
  EXPECT_FALSE(check.Enough());
  EXPECT_TRUE(check.Refusal().contains(QStringLiteral("(%1 bytes)").arg(check.needed)))
      << check.Refusal().toStdString();
  EXPECT_TRUE(check.Refusal().contains(QStringLiteral("(2048 bytes) are free")))
      << check.Refusal().toStdString();
  EXPECT_TRUE(check.Refusal().endsWith(QStringLiteral("(use --force to run anyway)")));
}

// With no override the figure comes from the disk itself, so above zero is all that can be
// expected of it.
TEST_F(FreeSpaceTest, TheRealFileSystemIsRead) { EXPECT_GT(FreeSpace::Available(OutputDir()), 0u); }

}  // namespace
