// Page 129: the open-and-scan worker fills the page through the UI bridge.

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>

#include "UiTest.h"
#include "ui/CTessaroDlg.h"

namespace {

class FileInfoPageTest : public UiTest {};

// The label is used without a null check, so the identifier must belong to a QLabel that the page
// really has.
QString LabelText(WizardPage* page, int id) { return page->Control<QLabel>(id)->text(); }

TEST_F(FileInfoPageTest, ShowsFullPathSizeAndTotalOfMails) {
  const QString path = PathOf(QStringLiteral("mail.nsf"));
  // Folders and the special view ($Sent) count; ($All) and other views do not.
  WriteFixtureStore(path, {{"Inbox", 3},
                           {"Inbox\\Later", 0},
                           {"($Sent)", 2, false, 0},
                           {"($All)", 5, false, 0},
                           {"By Author", 4, false, 0}});
  WizardPage* page = OpenFileInfo(path);
  ASSERT_NE(page, nullptr);

  EXPECT_EQ(LabelText(page, 1002), path) << "the full path, not only the file name";
  EXPECT_EQ(LabelText(page, 1003), QString::number(QFileInfo(path).size()));
  // Inbox gives 3, Inbox\Later 0 and ($Sent) 2. Counting the 5 entries of ($All) and the 4 of By
  // Author too would show 14.
  EXPECT_EQ(LabelText(page, 1004), QStringLiteral("5"));
  // The progress text is empty after a successful scan; after a failed opening it stays, as the
  // next test shows.
  EXPECT_EQ(LabelText(page, 1007), QString());
  for (int id : {1000, 1001, 1}) EXPECT_TRUE(IsEnabled(page, id)) << "button " << id;
  EXPECT_TRUE(seam_.Messages().empty());
  EXPECT_TRUE(app_->m_session.IsInitialized());
}

TEST_F(FileInfoPageTest, ASourceThatDidNotOpenSaysWhyAndKeepsNextDisabled) {
  // The cause is the part of the message that follows the quoted path, so each row checks both the
  // common frame and its own reason.
  struct Case {
    const char* name;
    const char* file;
    QByteArray content;
    QString cause;
  };
  const Case cases[] = {
      {"a text file", "notes.txt", "This is a text file, not a mail database.\n",
       QStringLiteral("is not a mail database that can be opened")},
      {"an empty file", "empty.nsf", QByteArray(), QStringLiteral("is an empty file, not a mail database")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = PathOf(QString::fromLatin1(c.file));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.content);
    file.close();

    // Messages of the previous round are dropped, so the count below covers this source alone.
    seam_.Clear();
    WizardPage* page = OpenFileInfo(path);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(seam_.Messages().size(), 1u);
    const auto& message = seam_.Messages().front();
    // The two-argument form of arg fills both places in one pass, so a percent sign with a digit
    // inside the path would not be taken for a place marker.
    EXPECT_EQ(message.text, QStringLiteral("Database cannot be Opened\n\n'%1' %2").arg(path, c.cause));
    EXPECT_EQ(message.caption, QStringLiteral("Orbelworks Tessaro v1.0"));
    EXPECT_EQ(message.icon, QMessageBox::Information);
    EXPECT_EQ(message.owner, QStringLiteral("129"));
    for (int id : {1002, 1003, 1004}) EXPECT_EQ(LabelText(page, id), QString()) << "label " << id;
    // The text set before the attempt to open is still there, since the scan that would replace it
    // never ran.
    EXPECT_EQ(LabelText(page, 1007), QStringLiteral("Opening Database...."));
    EXPECT_FALSE(IsEnabled(page, 1001)) << "Next: there is nothing to split";
    for (int id : {1000, 1}) EXPECT_TRUE(IsEnabled(page, id)) << "button " << id;
    // A source that did not open must leave no folder list behind for the later pages to work on.
    EXPECT_TRUE(app_->m_folders.empty());

    // Back returns to the first page, from which the next round starts again.
    Click(page, 1000);
    EXPECT_TRUE(FirstPage().isVisible());
  }
}

TEST_F(FileInfoPageTest, AJournalBesideTheSourceIsRecoveredOnRequest) {
  struct Case {
    const char* name;
    QByteArray journal;
    bool opens;
  };
  const Case cases[] = {
      {"an empty journal: rolled back, then the source opens", QByteArray(), true},
      {"a journal not written for the file: refused and left alone", QByteArray(512, '\x7f'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString source = SmallStore();
    const QString journal = source + QStringLiteral("-journal");
    QFile file(journal);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.journal);
    file.close();

    seam_.Clear();
    // The answer has to be in place before the page opens, because the offer is made while the
    // source is being opened. Retry is the button that the user sees as Recover.
    seam_.SetNextAnswer(QMessageBox::Retry);
    WizardPage* page = OpenFileInfo(source);
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(seam_.Messages().empty());
    const auto& offer = seam_.Messages().front();
    EXPECT_TRUE(offer.text.contains(journal)) << offer.text.toStdString();
    EXPECT_EQ(offer.buttons, QMessageBox::Retry | QMessageBox::Ok);
    EXPECT_EQ(offer.buttonTexts.at(QMessageBox::Retry), QStringLiteral("Recover"));
    EXPECT_EQ(offer.icon, QMessageBox::Warning);
    if (c.opens) {
      // Recovery is followed by a second attempt to open, so Next becomes enabled some time after
      // the offer was answered.
      EXPECT_TRUE(WaitUntil([&] { return IsEnabled(page, 1001); })) << "opened after the recovery";
      EXPECT_EQ(LabelText(page, 1004), QStringLiteral("6"));
      EXPECT_FALSE(QFile::exists(journal));
      // The offer is the only message: a recovery that worked is not reported separately.
      EXPECT_EQ(seam_.Messages().size(), 1u);
    } else {
      // The first message is the offer and the second is the refusal, which is why the text is
      // read from the back of the list.
      ASSERT_EQ(seam_.Messages().size(), 2u);
      EXPECT_TRUE(seam_.Messages().back().text.startsWith(
          QStringLiteral("The journal beside '%1' was not rolled back: ").arg(source)));
      EXPECT_FALSE(IsEnabled(page, 1001));
      // The journal still has the 512 bytes written above, so the refused recovery neither deleted
      // nor shortened it.
      EXPECT_EQ(QFile(journal).size(), 512);
      // Left in place, the journal would lie beside whatever store is opened at this path next.
      QFile::remove(journal);
    }
    Click(page, 1000);
  }
}

TEST_F(FileInfoPageTest, ButtonsStayDisabledUntilTheWorkerEnds) {
  CTessaroDlg& first = FirstPageWith(SmallStore());
  Click(&first, 1001);
  WizardPage* page = first.NextPage(129);
  ASSERT_NE(page, nullptr);
  // No event has been processed yet, so the worker's updates cannot have been applied.
  for (int id : {1000, 1001, 1}) EXPECT_FALSE(IsEnabled(page, id)) << "button " << id;
  // Waiting lets the queued updates through. Close being enabled marks the end of the worker, so
  // the test does not finish in the middle of a scan.
  EXPECT_TRUE(WaitUntil([&] { return IsEnabled(page, 1); }));
}

TEST_F(FileInfoPageTest, TheWindowSystemsCloseIsIgnoredWhileCloseIsDisabled) {
  CTessaroDlg& first = FirstPageWith(SmallStore());
  Click(&first, 1001);
  WizardPage* page = first.NextPage(129);
  ASSERT_NE(page, nullptr);
  // The scan still waits for its first update of the page: Close is disabled.
  ASSERT_FALSE(IsEnabled(page, 1));
  // Yes is prepared on purpose: if the page did ask, it would be told to close, and the checks
  // below would fail.
  seam_.SetNextAnswer(QMessageBox::Yes);
  EXPECT_FALSE(page->close()) << "Alt+F4 while the scan runs";
  EXPECT_TRUE(seam_.Messages().empty()) << "not even asked";
  EXPECT_TRUE(page->isVisible());
  EXPECT_EQ(first.result(), 0) << "the program's run goes on";

  ASSERT_TRUE(WaitUntil([&] { return IsEnabled(page, 1); }));
  seam_.Clear();
  // The Yes from above was never used and must not answer this question. With No, close() returns
  // false again, but this time because the user declined.
  seam_.SetNextAnswer(QMessageBox::No);
  EXPECT_FALSE(page->close());
  EXPECT_EQ(MessageTexts(), std::vector<QString>{QStringLiteral("Do you want to close application ?")})
      << "once the scan has ended, it asks like Close";
}

TEST_F(FileInfoPageTest, EachVisitStartsANewSession) {
  // QPointer becomes null when the page is destroyed, which lets the test wait for the end of the
  // old page without touching a deleted object.
  QPointer<WizardPage> page = OpenFileInfo(SmallStore());
  ASSERT_TRUE(page);
  ASSERT_TRUE(app_->m_session.IsInitialized());
  Click(page, 1000);
  // Back ends the session at once, not when the page is later destroyed; nothing is waited for in
  // between.
  EXPECT_FALSE(app_->m_session.IsInitialized());

  // Next at once, before the page left with Back has gone.
  Click(&FirstPage(), 1001);
  WizardPage* again = FirstPage().NextPage(129);
  ASSERT_NE(again, nullptr);
  // Both conditions are needed. The old page must be gone before the session is checked, or a late
  // cleanup by that page would go unnoticed.
  EXPECT_TRUE(WaitUntil([&] { return page.isNull() && IsEnabled(again, 1001); }));
  EXPECT_TRUE(app_->m_session.IsInitialized()) << "the old page's end must not end the new session";
  EXPECT_EQ(LabelText(again, 1004), QStringLiteral("6"));
}

}  // namespace
