// The sender address rule, the sender scan and the sender run.

#include <map>
#include <thread>

#include "MailboxBuilder.h"
#include "RecordingPages.h"
#include "SplitTestBase.h"
#include "engine/FolderSplit.h"
#include "engine/RunLog.h"
#include "engine/SenderScan.h"
#include "engine/SenderScanPage.h"
#include "store/StoreWriter.h"

namespace {

// Stamp in the output name while a test leaves the fixture's clock alone. Single digits carry no
// leading zero, as in 9-5-3.
const QString kStamp = QStringLiteral("14-12-2026-9-5-3");

// Records what the scan tells its page: the last state of the range, bars and buttons, and the
// full sequence of rows, messages and positions. Nothing here is locked, so a test that scans on a
// second thread has to join it before reading these fields.
class RecordingSenderPage : public SenderScanPage {
 public:
  void SetProgressVisible(bool visible) override { progressVisible = visible; }
  void SetStopVisible(bool visible) override { stopVisible = visible; }
  void SetProgressRange(int upper) override { range = upper; }
  void SetProgressPosition(int position) override { positions.push_back(position); }
  // The mail that brings a new address is counted here, by the 1, and CountAddressMail adds the
  // later ones. The hook runs last, so a test that blocks in it finds the row already stored.
  void AddAddressRow(const QString& address) override {
    addresses.append(address);
    mails[address] = 1;
    if (onRow) onRow();
  }
  void CountAddressMail(const QString& address) override { ++mails[address]; }
  void SetButtonsEnabled(bool enabled) override { buttonsEnabled = enabled; }
  void ShowMessage(const QString& text, MessageStyle) override { messages.append(text); }

  QStringList addresses, messages;
  std::map<QString, int> mails;
  std::vector<int> positions;
  int range = -1;
  bool progressVisible = false, stopVisible = false, buttonsEnabled = false;
  // Runs on the thread that scans, so a hook that waits holds the scan at that row.
  std::function<void()> onRow;
};

// Both sender sources are filled by default, so a row showing the INetFrom address proves that it
// wins over From. With an empty inetFrom the name in `from` is expected instead, and several
// values are expected joined by a semicolon.
TestMail From(const char* subject, std::vector<std::string> inetFrom, const char* from = "CN=Notes Name/O=Orbel") {
  TestMail mail = MailWithSubject(subject);
  mail.inetFrom = std::move(inetFrom);
  mail.from = from;
  return mail;
}

class SenderTest : public SplitTestBase {
 protected:
  // The order of folders and mails fixes the expected row order: Inbox yields upper, lower and
  // two, then Sent Items adds only the Notes name, since "again" repeats an address already
  // listed.
  void MakeMailbox() {
    MailboxBuilder box(SourcePath());
    const NOTEID inbox = box.Folder("Inbox");
    const NOTEID sent = box.Folder("Sent Items");
    const NOTEID contacts = box.Folder("Contacts");
    box.Mail(From("upper", {"Anna.Berg@orbel.example"}), {inbox});
    box.Mail(From("lower", {"anna.berg@orbel.example"}), {inbox, sent});
    box.Mail(From("two", {"a@orbel.example", "b@orbel.example"}), {inbox});
    box.Mail(From("notes only", {}, "CN=Paul Weber/O=Orbel"), {sent});
    TestMail noSubject = From("", {"quiet@orbel.example"});
    noSubject.hasSubject = false;
    box.Mail(noSubject, {inbox});
    box.Mail(From("again", {"Anna.Berg@orbel.example"}), {sent});
    // Shares the address of "upper" and "again": if it were counted, that address would show 3
    // mails instead of 2.
    TestMail person = From("", {"Anna.Berg@orbel.example"});
    person.hasSubject = false;
    person.form = "Person";
    box.Mail(person, {contacts});
    box.Finish();
  }

  QStringList Scan() {
    page_.m_folderTree = &tree_;
    RunSenderScan(page_);
    return page_.addresses;
  }

  RecordingSenderPage page_;
};

TEST_F(SenderTest, ScanListsEachDistinctAddressInFirstMetOrder) {
  MakeMailbox();
  OpenSource();
  EXPECT_EQ(Scan(), (QStringList{QStringLiteral("Anna.Berg@orbel.example"), QStringLiteral("anna.berg@orbel.example"),
                                 QStringLiteral("a@orbel.example;b@orbel.example"),
                                 QStringLiteral("CN=Paul Weber/O=Orbel")}));
  EXPECT_EQ(page_.messages, QStringList{QStringLiteral("Processing complete")});
  EXPECT_TRUE(app_.m_copiedNoteIds.empty());
  EXPECT_EQ(app_.m_running.load(), 0);
  EXPECT_TRUE(page_.buttonsEnabled);
  EXPECT_FALSE(page_.progressVisible);
  // One step for the root and one for each of the three folders; the scan of a bare root below has
  // a range of 1.
  EXPECT_EQ(page_.range, 4);
  EXPECT_EQ(page_.positions.back(), 4);
}

TEST_F(SenderTest, ScanCountsEachMailOnceUnderItsExactAddress) {
  MakeMailbox();
  OpenSource();
  Scan();
  // "lower" lies in two folders and counts once; the person document has no subject and counts nowhere.
  EXPECT_EQ(page_.mails, (std::map<QString, int>{{QStringLiteral("Anna.Berg@orbel.example"), 2},
                                                 {QStringLiteral("anna.berg@orbel.example"), 1},
                                                 {QStringLiteral("a@orbel.example;b@orbel.example"), 1},
                                                 {QStringLiteral("CN=Paul Weber/O=Orbel"), 1}}));
}

TEST_F(SenderTest, ScanOfTheRootAloneListsNothingButCompletes) {
  MailboxBuilder(SourcePath()).Finish();
  OpenSource();
  EXPECT_TRUE(Scan().isEmpty());
  EXPECT_EQ(page_.range, 1);
  EXPECT_EQ(page_.messages, QStringList{QStringLiteral("Processing complete")});
}

// The hook and the test thread take turns, so the stop always lands on the first row. The hook
// reports the row and then holds the worker until m_continue is 0. As the worker itself is
// waiting, it cannot set m_continue back to 1 before the hook has seen the 0.
TEST_F(SenderTest, StopFromAnotherThreadKeepsTheRowsFoundSoFar) {
  MakeMailbox();
  OpenSource();
  std::atomic<bool> firstRow{false};
  page_.onRow = [&] {
    firstRow = true;
    while (app_.m_continue.load() != 0) std::this_thread::yield();
  };
  page_.m_folderTree = &tree_;
  std::thread worker([this] { RunSenderScan(page_); });
  while (!firstRow) std::this_thread::yield();
  app_.m_continue = 0;
  worker.join();
  EXPECT_EQ(page_.addresses, QStringList{QStringLiteral("Anna.Berg@orbel.example")});
  // A stopped scan ends with the same message as a full one, and puts m_continue back to 1 for the
  // next run.
  EXPECT_EQ(page_.messages, QStringList{QStringLiteral("Processing complete")});
  EXPECT_EQ(app_.m_continue.load(), 1);
  EXPECT_EQ(app_.m_running.load(), 0);
}

TEST_F(SenderTest, SplitCopiesOnlyTheChosenSendersMailsExactly) {
  MakeMailbox();
  OpenSource();
  const struct {
    const char* name;
    QStringList senders;
    std::vector<std::string> inbox, sent;
  } cases[] = {
      {"case matters", {QStringLiteral("Anna.Berg@orbel.example")}, {"upper"}, {"again"}},
      {"joined values", {QStringLiteral("a@orbel.example;b@orbel.example")}, {"two"}, {}},
      {"one of the joined values", {QStringLiteral("a@orbel.example")}, {}, {}},
      {"sender from the mail", {QStringLiteral("CN=Paul Weber/O=Orbel")}, {}, {"notes only"}},
  };
  int second = 0;
  for (const auto& c : cases) {
    // A later clock gives each case an output name of its own; otherwise all four runs would ask
    // for the same file in one folder.
    SetClock(now_.addSecs(++second));
    app_.m_selectedSenders = {c.senders.begin(), c.senders.end()};
    // With this value the run is expected to log the option "Split by Sender Email Address",
    // checked at the end of the loop.
    app_.m_savePageFrom = 133;
    RecordingOutputPage page;
    page.m_folderTree = &tree_;
    page.m_outputDir = OutputDir();
    app_.m_running = 1;
    RunChosenSplit(page);
    const QString file = QStringLiteral("SplitEmailIdBased") + RunStamp(now_) + QStringLiteral(".nsf");
    const auto contents = FolderContents(file);
    // A folder missing from the output reads as an empty one, so an empty expectation holds in
    // either case.
    const auto folder = [&](const char* name) {
      const auto found = contents.find(QString::fromLatin1(name));
      return found == contents.end() ? std::vector<std::string>{} : found->second;
    };
    EXPECT_EQ(folder("Inbox"), c.inbox) << c.name;
    EXPECT_EQ(folder("Sent Items"), c.sent) << c.name;
    // The first case is the one that tests this, because the person document carries the sender
    // chosen there.
    EXPECT_TRUE(folder("Contacts").empty()) << c.name << ": contacts are never copied by sender";
    EXPECT_TRUE(LogText().contains(QStringLiteral("Selected option:\tSplit by Sender Email Address \r\n"))) << c.name;
  }
}

TEST_F(SenderTest, AMailWhoseSenderCannotBeReadCountsAsNotSavedWithAnError) {
  NOTEID broken = 0;
  {
    std::unique_ptr<store::StoreWriter> writer;
    ASSERT_EQ(store::StoreWriter::Create(SourcePath().toStdString(), &writer), LNNOERROR);
    const NOTEID inbox = writer->AddView(store::ViewDesign{"Inbox", 0, true, false});
    const auto item = [](const char* name, store::ItemType type) {
      store::Item made;
      made.name = name;
      made.type = type;
      return made;
    };
    store::Item subject = item("Subject", store::ItemType::Text);
    subject.texts = {"m"};
    store::Item from = item("INetFrom", store::ItemType::Text);
    from.texts = {"x@orbel.example"};
    // Both documents carry the chosen address, so only the damage sets them apart. The item type
    // matters: a plain text INetFrom would not be read through the body that is damaged below.
    store::Item richFrom = item("INetFrom", store::ItemType::RichText);  // read through its damaged body
    richFrom.bytes = "x@orbel.example";
    writer->AddEntry(inbox, writer->AddDocument("Memo", LNDatetime(2024, 1, 1), {subject, from}));
    broken = writer->AddDocument("Memo", LNDatetime(2024, 1, 1), {subject, richFrom});
    writer->AddEntry(inbox, broken);
    ASSERT_EQ(writer->Close(), LNNOERROR);
  }
  // The damage is done to the finished file, after the writer has closed it.
  ASSERT_EQ(store::DamageNote(SourcePath().toStdString(), broken, store::Damage::Body), LNNOERROR);
  OpenSource();
  app_.m_selectedSenders = {QStringLiteral("x@orbel.example")};
  app_.m_savePageFrom = 133;
  RecordingOutputPage page;
  page.m_folderTree = &tree_;
  page.m_outputDir = OutputDir();
  app_.m_running = 1;
  RunChosenSplit(page);

  // The unreadable mail has to be reported as not saved, not passed over as a mail from some other
  // sender.
  EXPECT_TRUE(page.Rows().contains(
      QStringLiteral("Total Items Found: 2 , Items Save: 1 , Duplicate Items: 0 , Items not save: 1")))
      << page.Rows().join('\n').toStdString();
  EXPECT_EQ(app_.m_errorCount, 1u);
  EXPECT_EQ(DocumentCount(QStringLiteral("SplitEmailIdBased") + kStamp + QStringLiteral(".nsf")), 1u);
}

}  // namespace
