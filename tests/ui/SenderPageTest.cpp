// Page 133: the sender scan fills the address list; Next hands on the checked addresses.

#include <QTest>

#include "SplitPageFixture.h"
#include "ui/CCheckHeadCtrl.h"
#include "ui/CCheckListCtrl.h"
#include "ui/OptionDlg.h"
#include "ui/SplitmailidDlg.h"

namespace {

constexpr int kBySender = 1010;
// The same numbers belong to other buttons on other pages. 1000 is Next here but Browse on page
// 134, 1001 is Back here but Split there, and 1018 is Stop here but Back there.
constexpr int kNext = 1000;
constexpr int kBack = 1001;
constexpr int kStop = 1018;
const QString kScanDone = QStringLiteral("Processing complete");

class SenderPageTest : public SplitPageFixture {
 protected:
  // Page 133 on a store whose mails come from a@x (3), b@x (2) and c@x (1).
  SplitmailidDlg* OpenSenderPage(bool withMails = true) {
    const QString path = PathOf(withMails ? QStringLiteral("senders.nsf") : QStringLiteral("empty.nsf"));
    if (withMails) {
      // The senders of a folder are taken in turn. Inbox's four mails come from a@x, b@x, a@x, b@x
      // and Projects' two from c@x, a@x, which gives 3, 2 and 1.
      WriteFixtureStore(path,
                        {{"Inbox", 4, true, 0, {"a@x", "b@x"}}, {"Projects", 2, true, 0, {"c@x", "a@x"}}});
    } else {
      WriteFixtureStore(path, {{"Archive", 0}});
    }
    // Kept in the fixture's member, because NextSenderPage() works on it and needs it set.
    options_ = OpenOptions(path);
    if (!options_) return nullptr;
    return NextSenderPage();
  }

  SplitmailidDlg* NextSenderPage() {
    Click(options_, kBySender);
    Click(options_, 1000);
    // Null both when no page 133 was opened and when it is of another type, so callers check the
    // result before using it.
    return qobject_cast<SplitmailidDlg*>(options_->NextPage(133));
  }

  bool WaitForScan(SplitmailidDlg* page) {
    // The scan already runs when the page has just opened, so this does not pass too early. Both
    // conditions are needed: the worker has ended, and the page has been made usable again.
    return WaitUntil([&] { return IsEnabled(page, kNext) && app_->m_running.load() == 0; });
  }

  // Gives the rows in list order; a test that compares the addresses themselves sorts them first.
  static QStringList Rows(const SplitmailidDlg* page, bool checkedOnly = false) {
    const CCheckListCtrl& list = page->AddressList();
    QStringList rows;
    for (int row = 0; row < list.RowCount(); ++row) {
      if (!checkedOnly || list.IsRowChecked(row)) rows << list.RowText(row);
    }
    return rows;
  }

  static void ClickHeaderBox(SplitmailidDlg* page) {
    // The header needs its final size before half its height is a useful position. A failed ASSERT
    // leaves just this helper, not the test that called it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
    CCheckHeadCtrl& header = page->AddressList().Header();
    // The viewport is the widget that takes the mouse events of a header view. The point lies near
    // the left edge, halfway down, where the check box is.
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, QPoint(8, header.height() / 2));
  }
};

TEST_F(SenderPageTest, TheScanListsEachSenderOnceChecked) {
  SplitmailidDlg* page = OpenSenderPage();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(WaitForScan(page));
  EXPECT_EQ(MessageTexts(), std::vector<QString>{kScanDone});
  QStringList rows = Rows(page);
  rows.sort();
  EXPECT_EQ(rows, QStringList({"a@x", "b@x", "c@x"}));
  EXPECT_EQ(Rows(page, true).size(), 3) << "every row checked";
  // The header's box has to agree with the rows: checked when all of them are.
  EXPECT_EQ(page->AddressList().Header().Image(), CCheckHeadCtrl::kCheckedImage);
  EXPECT_EQ(page->AddressList().model()->headerData(0, Qt::Horizontal).toString(),
            QStringLiteral("Sender Email Address"));
  ExpectLastColumnFills(page->AddressList(), 400);
  for (int id : {kNext, kBack, 1}) EXPECT_TRUE(IsEnabled(page, id)) << id;
  EXPECT_FALSE(page->Control(kStop)->isVisibleTo(page));
  EXPECT_FALSE(page->Control(1020)->isVisibleTo(page));
}

TEST_F(SenderPageTest, HeaderBoxClearsAndChecksEveryAddress) {
  SplitmailidDlg* page = OpenSenderPage();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(WaitForScan(page));
  // The box starts out checked, so the first click clears all rows and the second one below checks
  // them again.
  ClickHeaderBox(page);
  EXPECT_TRUE(Rows(page, true).isEmpty());
  seam_.Clear();
  Click(page, kNext);
  EXPECT_EQ(MessageTexts(),
            std::vector<QString>{QStringLiteral("Please select at least one sender email address")});
  // The refusal must also keep page 134 from being opened.
  EXPECT_EQ(page->NextPage(134), nullptr);

  ClickHeaderBox(page);
  EXPECT_EQ(Rows(page, true).size(), 3);
}

TEST_F(SenderPageTest, NoSenderFoundRefusesNext) {
  SplitmailidDlg* page = OpenSenderPage(false);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(WaitForScan(page));
  EXPECT_TRUE(Rows(page).isEmpty());
  seam_.Clear();
  Click(page, kNext);
  ASSERT_EQ(seam_.Messages().size(), 1u);
  // A different message from the one for a list with nothing checked: here there is no address to
  // check, so the user is sent to another option.
  EXPECT_EQ(seam_.Messages().front().text,
            QStringLiteral("No sender email address is found.please select another split option"));
  EXPECT_EQ(seam_.Messages().front().caption, QStringLiteral("Orbelworks Tessaro v1.0"));
  EXPECT_EQ(page->NextPage(134), nullptr);
}

TEST_F(SenderPageTest, NextHandsOnExactlyTheCheckedAddresses) {
  SplitmailidDlg* page = OpenSenderPage();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(WaitForScan(page));
  Click(page, kNext);
  ASSERT_NE(page->NextPage(134), nullptr);
  EXPECT_EQ(app_->m_savePageFrom, 133);
  // A set, so the order in which the scan found the addresses does not matter.
  EXPECT_EQ(app_->m_selectedSenders, CTessaroApp::SenderSet({"a@x", "b@x", "c@x"}));

  // Back on page 134 shows this page unchanged; the second Next takes the rows checked then.
  Click(page->NextPage(134), 1018);
  EXPECT_TRUE(page->isVisible());
  CCheckListCtrl& list = page->AddressList();
  for (int row = 0; row < list.RowCount(); ++row) {
    list.SetRowChecked(row, list.RowText(row) == QStringLiteral("a@x"));
  }
  Click(page, kNext);
  WizardPage* save = page->NextPage(134);
  ASSERT_NE(save, nullptr);
  // The second Next replaces the first selection: b@x and c@x must be gone, not kept beside a@x.
  EXPECT_EQ(app_->m_selectedSenders, CTessaroApp::SenderSet({"a@x"}));

  // And the sender run takes only a@x's mails: two in Inbox, one in Projects.
  ASSERT_TRUE(SplitAndWait(save));
  const QStringList files = OutputFiles();
  ASSERT_EQ(files.size(), 1);
  EXPECT_TRUE(files.front().startsWith(QStringLiteral("SplitEmailIdBased"))) << files.front().toStdString();
  EXPECT_EQ(DocumentCount(files.front()), 3u);
}

TEST_F(SenderPageTest, BackForgetsTheSendersAndAFreshPageScansAgain) {
  SplitmailidDlg* page = OpenSenderPage();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(WaitForScan(page));
  // Going to page 134 and back fills the selected senders. Without this step, finding them empty
  // after Back would prove nothing.
  Click(page, kNext);
  Click(page->NextPage(134), 1018);
  app_->m_copiedNoteIds[4] = 0;
  // Makes sure there is something to forget before Back is pressed.
  ASSERT_FALSE(app_->m_senders.empty());
  Click(page, kBack);
  EXPECT_TRUE(options_->isVisible());
  EXPECT_EQ(options_->NextPage(133), nullptr);
  EXPECT_TRUE(app_->m_senders.empty());
  EXPECT_TRUE(app_->m_selectedSenders.empty());
  EXPECT_TRUE(app_->m_copiedNoteIds.empty());

  SplitmailidDlg* fresh = NextSenderPage();
  ASSERT_NE(fresh, nullptr);
  ASSERT_TRUE(WaitForScan(fresh));
  // The senders were cleared, so three rows can come only from a new scan.
  EXPECT_EQ(Rows(fresh).size(), 3);
}

TEST_F(SenderPageTest, StopDuringTheScan) {
  struct Case {
    const char* name;
    QMessageBox::StandardButton answer;
    int rows;
  };
  const Case cases[] = {{"No: the scan goes on", QMessageBox::No, 3},
                        {"Yes: the scan ends at once", QMessageBox::Yes, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case writes and opens the store. The second finds options_ already set and goes on
    // from the same options page.
    SplitmailidDlg* page = options_ ? NextSenderPage() : OpenSenderPage();
    ASSERT_NE(page, nullptr);
    // The scan is held at its first update of the page until events are processed.
    ASSERT_EQ(app_->m_running.load(), 1);
    seam_.Clear();
    seam_.SetNextAnswer(c.answer);
    Click(page, kStop);
    ASSERT_EQ(seam_.Messages().size(), 1u);
    EXPECT_EQ(seam_.Messages().front().text, QStringLiteral("Are you sure to stop the running process?"));
    EXPECT_EQ(seam_.Messages().front().caption, QStringLiteral("tessaro"));
    EXPECT_EQ(seam_.Messages().front().icon, QMessageBox::Information);

    // Processes events, so the held scan goes on and sees the answer given to the question.
    ASSERT_TRUE(WaitForScan(page));
    EXPECT_EQ(seam_.Messages().back().text, kScanDone) << "shown after a stop as well";
    // Yes gives 0 rows because the scan was held before it could list its first address.
    EXPECT_EQ(Rows(page).size(), c.rows);
    EXPECT_EQ(app_->m_continue.load(), 1);
    Click(page, kBack);
    ASSERT_EQ(options_->NextPage(133), nullptr);
  }
}

TEST_F(SenderPageTest, AStopQuestionHoldsTheRunAndItsYesDoesNotStopTheNextScan) {
  SplitmailidDlg* senders = OpenSenderPage();
  ASSERT_NE(senders, nullptr);
  ASSERT_TRUE(WaitForScan(senders));
  Click(senders, kNext);
  WizardPage* save = senders->NextPage(134);
  ASSERT_NE(save, nullptr);
  seam_.SetNextDirectory(OutputDir());
  Click(save, 1000);
  seam_.Clear();
  Click(save, 1001);
  // The run cannot end before the question: its worker waits on this thread.
  // While the question is open the run is held: it neither ends nor shows a box.
  bool endedWhileAsked = true;
  seam_.SetNextAnswer(QMessageBox::Yes, [&] {
    // Processes events for 300 ms, so a run that was not held would have the time to end or to
    // show its closing message.
    QTest::qWait(300);
    // One message is the question itself; a second one would be the closing box shown over it.
    endedWhileAsked = app_->m_running.load() == 0 || seam_.Messages().size() != 1;
  });
  Click(save, 1019);
  EXPECT_FALSE(endedWhileAsked);
  // The question has been answered, so the run may now end; the second message is its closing box.
  ASSERT_TRUE(WaitUntil([&] { return app_->m_running.load() == 0 && seam_.Messages().size() == 2; }));
  EXPECT_EQ(app_->m_continue.load(), 1) << "the stopped run leaves no stop for the next scan";
  EXPECT_EQ(MessageTexts(),
            (std::vector<QString>{
                QStringLiteral("Are you sure to stop the running process?"),
                QStringLiteral("Splitting process for selected file was stopped before it was done.")}));

  Click(save, 1018);
  Click(senders, kBack);
  SplitmailidDlg* again = NextSenderPage();
  ASSERT_NE(again, nullptr);
  ASSERT_TRUE(WaitForScan(again));
  EXPECT_EQ(Rows(again).size(), 3) << "the next scan finds every sender";
}

TEST_F(SenderPageTest, AScanClearsAStopLeftFromBefore) {
  // Set before the page opens. If the scan did not reset it, it would end at once with 0 rows, as
  // after a Yes to Stop.
  app_->m_continue = 0;
  SplitmailidDlg* page = OpenSenderPage();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(WaitForScan(page));
  EXPECT_EQ(Rows(page).size(), 3);
}

}  // namespace
