// What every page shares: frame, title, banner, image buttons, the Help
// menu, Close, the keyboard filter, dragging and the running guard.

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include "UiTest.h"
#include "ui/CTessaroDlg.h"
#include "ui/DialogTemplates.h"
#include "ui/DialogUnits.h"
#include "ui/OptionDlg.h"

namespace {

// Opens the wizard up to page 130 and holds its pages to the same rules, looping over the list
// from AllPages where a rule concerns them all. Input goes in as clicks, keys and hand-made mouse
// events; message boxes and opened links are caught by the recorder seam_, which also supplies the
// answers. An answer therefore has to be set before the click that asks the question. The running
// guard is tried on a small page made here, with the counter app_->m_running set by hand in place
// of a real worker.
class PageConventionsTest : public UiTest {
 protected:
  // Pages 102, 129 and 130, the last one shown.
  std::vector<WizardPage*> AllPages() {
    // An empty list makes a loop over the pages pass without checking anything, so tests that
    // index the list or depend on its length assert that it holds 3 pages.
    OptionDlg* options = OpenOptions(SmallStore());
    if (!options) return {};
    return {&FirstPage(), FirstPage().NextPage(129), options};
  }
};

TEST_F(PageConventionsTest, PagesAreFramelessFixedAndTitled) {
  // The template size is 413 by 290 dialog units; the 2 extra pixels are a border of 1 pixel on
  // either side, which is also why the banner sits at (1, 1).
  const QSize expected = DialogUnits(DialogFont()).ToPixels(QSize(413, 290)) + QSize(2, 2);
  for (WizardPage* page : AllPages()) {
    const std::string name = page->objectName().toStdString();
    EXPECT_EQ(page->windowTitle(), QStringLiteral("Orbelworks Tessaro v1.0")) << name;
    EXPECT_TRUE(page->windowFlags() & Qt::FramelessWindowHint) << name;
    EXPECT_EQ(page->size(), expected) << name;
    // Equal minimum and maximum sizes are what keeps a window from being resized.
    EXPECT_EQ(page->minimumSize(), page->maximumSize()) << name;
    auto* banner = page->findChild<QLabel*>(QStringLiteral("bitmap153"));
    ASSERT_NE(banner, nullptr) << name;
    EXPECT_EQ(banner->pos(), QPoint(1, 1)) << name << ": the banner starts inside the border";
    // A pixmap of exactly the label's size is neither cut off nor surrounded by empty space.
    EXPECT_EQ(banner->pixmap().size(), banner->size()) << name;
  }
}

TEST_F(PageConventionsTest, ImageButtonsCarryTheirCaptionsToolTipsAndImages) {
  struct Case {
    int page;
    int id;
    const char* caption;
    const char* toolTip;
  };
  // The IDs do not mean the same on every page: 1001 is Next on pages 102 and 129 but Back on page
  // 130, where 1000 is Next.
  const Case cases[] = {
      {102, 1022, "Help", "Help."},
      {102, 1001, "Next", "Click Next to continue process."},
      {102, 1, "Close", "Close the application."},
      {129, 1022, "Help", "Help."},
      {129, 1000, "Back", "Click back to get on previous page."},
      {129, 1001, "Next", "Click Next to continue process."},
      {129, 1, "Close", "Close the application."},
      {130, 1022, "Help", "Help."},
      {130, 1001, "Back", "Click back to get on previous page."},
      {130, 1000, "Next", "Click Next to continue process."},
      {130, 1, "Close", "Close the application."},
  };
  std::map<int, WizardPage*> pages;
  // Keyed by dialog ID so that a case finds its page; at() throws for a page that was not opened,
  // so a missing page cannot go unnoticed.
  for (WizardPage* page : AllPages()) pages[page->DialogId()] = page;
  for (const Case& c : cases) {
    auto* button = pages.at(c.page)->Control<QPushButton>(c.id);
    ASSERT_NE(button, nullptr) << c.page << "/" << c.id;
    EXPECT_EQ(button->text(), QString::fromUtf8(c.caption)) << c.page << "/" << c.id;
    EXPECT_EQ(button->toolTip(), QString::fromUtf8(c.toolTip)) << c.page << "/" << c.id;
    EXPECT_FALSE(button->icon().isNull()) << c.page << "/" << c.id;
    EXPECT_EQ(button->isDefault(), c.id == 1) << c.page << "/" << c.id << ": Close is the default button";
  }
}

TEST_F(PageConventionsTest, HelpButtonOffersTheHelpMenu) {
  for (WizardPage* page : AllPages()) {
    QMenu* menu = page->Control<QPushButton>(1022)->menu();
    ASSERT_NE(menu, nullptr) << page->DialogId();
    QStringList items;
    // Name and text are joined into one string, so a single comparison covers the IDs, the
    // captions and their order.
    for (QAction* action : menu->actions()) items << action->objectName() + "=" + action->text();
    EXPECT_EQ(items, QStringList({"32771=Help", "32774=Software Homepage", "32775=About"}))
        << page->DialogId();
  }
}

TEST_F(PageConventionsTest, EnterAndEscapeChangeNothing) {
  struct Case {
    int nextButton;
    int nextPage;
  };
  // For each page, its Next button and the page that button would open. Pages 102 and 129 already
  // have their next page at this point, while page 130 has opened none.
  const std::map<int, Case> cases = {{102, {1001, 129}}, {129, {1001, 130}}, {130, {1000, 131}}};
  const std::vector<WizardPage*> pages = AllPages();
  ASSERT_EQ(pages.size(), 3u);
  for (WizardPage* page : pages) {
    const Case& c = cases.at(page->DialogId());
    const bool wasVisible = page->isVisible();
    // Comparing the pointer before and after shows both a page opened by a key and one closed by
    // it.
    WizardPage* wasNext = page->NextPage(c.nextPage);
    // QDialog by itself rejects on Escape and presses the default button on Enter; the finished
    // signal would reveal the former, a recorded question the latter.
    QSignalSpy ended(page, &QDialog::finished);
    // The page itself, its default button and its Next button, which would act on Enter.
    for (QWidget* target : {static_cast<QWidget*>(page), page->Control(1), page->Control(c.nextButton)}) {
      for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) QTest::keyClick(target, key);
    }
    // Compared with the earlier state and not with true, because pages 102 and 129 are hidden
    // behind page 130.
    EXPECT_EQ(page->isVisible(), wasVisible) << page->DialogId();
    EXPECT_EQ(ended.count(), 0) << page->DialogId() << ": Escape must not end the page";
    EXPECT_EQ(page->NextPage(c.nextPage), wasNext) << page->DialogId();
  }
  EXPECT_TRUE(seam_.Messages().empty()) << "no key pressed a button";
  EXPECT_TRUE(seam_.OpenedUrls().empty());
}

TEST_F(PageConventionsTest, CloseAnsweredNoChangesNothing) {
  for (WizardPage* page : AllPages()) {
    // Forgets the previous page's question, so that the one message expected below belongs to this
    // page.
    seam_.Clear();
    const bool wasVisible = page->isVisible();
    seam_.SetNextAnswer(QMessageBox::No);
    Click(page, 1);
    ASSERT_EQ(seam_.Messages().size(), 1u) << page->DialogId();
    const auto& question = seam_.Messages().front();
    EXPECT_EQ(question.text, QStringLiteral("Do you want to close application ?")) << page->DialogId();
    EXPECT_EQ(question.caption, QStringLiteral("Orbelworks Tessaro v1.0")) << page->DialogId();
    EXPECT_EQ(question.icon, QMessageBox::Information) << page->DialogId();
    EXPECT_EQ(question.buttons, QMessageBox::Yes | QMessageBox::No) << page->DialogId();
    EXPECT_EQ(question.owner, page->objectName());
    EXPECT_EQ(page->isVisible(), wasVisible) << page->DialogId();
    EXPECT_TRUE(seam_.OpenedUrls().empty()) << page->DialogId();
    EXPECT_EQ(FirstPage().result(), 0) << page->DialogId();
  }
}

TEST_F(PageConventionsTest, CloseAnsweredYesOpensTheHomePageAndEndsTheFirstPage) {
  const std::vector<WizardPage*> pages = AllPages();
  ASSERT_EQ(pages.size(), 3u);
  // The spy sits on the first page although Close is clicked on the last, because the first page
  // is the one whose end finishes the program.
  QSignalSpy ended(&FirstPage(), &QDialog::finished);
  seam_.SetNextAnswer(QMessageBox::Yes);
  Click(pages.back(), 1);
  ASSERT_EQ(seam_.OpenedUrls().size(), 1u);
  EXPECT_EQ(seam_.OpenedUrls().front(), QUrl(QStringLiteral("https://www.orbelworks.example/tessaro")));
  EXPECT_EQ(ended.count(), 1) << "the program's modal run ends with the first page";
  EXPECT_FALSE(pages.back()->isVisible());
}

TEST_F(PageConventionsTest, TheFirstPageAndTheOutputPageHaveTaskBarEntries) {
  const std::vector<WizardPage*> pages = AllPages();
  // 1011 picks the single output option, with which Next (1000 on this page) leads to page 134.
  Click(pages.back(), 1011);
  Click(pages.back(), 1000);
  WizardPage* output = pages.back()->NextPage(134);
  ASSERT_NE(output, nullptr);
  struct Case {
    WizardPage* page;
    bool ownEntry;
  };
  for (const Case& c : {Case{pages[0], true}, Case{pages[1], false}, Case{pages[2], false}, Case{output, true}}) {
    // A widget has a window handle only once its native window was created, and the transient
    // parent can be read from nowhere else.
    ASSERT_TRUE(c.page->windowHandle()) << c.page->DialogId();
    // The mask leaves just the window type. Qt::Dialog contains the Qt::Window bit, so the test
    // has to be for equality; a plain bit test would take dialogs for normal windows.
    const bool normalWindow = (c.page->windowFlags() & Qt::WindowType_Mask) == Qt::Window;
    const bool transient = c.page->windowHandle()->transientParent() != nullptr;
    EXPECT_EQ(normalWindow && !transient, c.ownEntry) << c.page->DialogId();
  }
}

TEST_F(PageConventionsTest, ClosingTheWindowAsksLikeClose) {
  CTessaroDlg& page = FirstPage();
  seam_.SetNextAnswer(QMessageBox::No);
  // close() sends a close event without going through the Close button, and the answer No must
  // leave the page open.
  page.close();
  EXPECT_EQ(MessageTexts(), std::vector<QString>{QStringLiteral("Do you want to close application ?")});
  EXPECT_TRUE(page.isVisible());
}

// Sends one mouse event straight to the widget, bypassing the real pointer. `buttons` are those
// held down after the event: the left one during a drag, none after the release. A move is caused
// by no button, so its own button is NoButton.
void SendMouse(QWidget* target, QEvent::Type type, QPoint local, Qt::MouseButtons buttons) {
  QMouseEvent event(type, QPointF(local), QPointF(target->mapToGlobal(local)),
                    type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

TEST_F(PageConventionsTest, DraggingTheBannerMovesThePageButAButtonDoesNot) {
  CTessaroDlg& page = FirstPage();
  page.move(100, 100);
  QWidget* banner = page.findChild<QLabel*>(QStringLiteral("bitmap153"));
  ASSERT_NE(banner, nullptr);
  SendMouse(banner, QEvent::MouseButtonPress, QPoint(20, 20), Qt::LeftButton);
  SendMouse(banner, QEvent::MouseMove, QPoint(50, 35), Qt::LeftButton);
  // Ends the first drag, so that the second half starts with no button held.
  SendMouse(banner, QEvent::MouseButtonRelease, QPoint(50, 35), Qt::NoButton);
  // The pointer went from (20, 20) to (50, 35), that is by (30, 15), and the page from (100, 100)
  // to (130, 115).
  EXPECT_EQ(page.pos(), QPoint(130, 115));

  QWidget* close = page.Control(1);
  SendMouse(close, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
  SendMouse(close, QEvent::MouseMove, QPoint(40, 40), Qt::LeftButton);
  // The press on the button and the move by 35 pixels each way leave the position of the first
  // drag unchanged.
  EXPECT_EQ(page.pos(), QPoint(130, 115));
}

// A page with a worker of its own, as the split pages are.
class GuardedPage : public WizardPage {
 public:
  // The guard has to be switched on by the page itself; without this call Close would ask its
  // usual question even while a worker runs.
  GuardedPage() : WizardPage(Template(), nullptr) { SetCloseGuarded(true); }
  using WizardPage::RefuseWhileRunning;

 private:
  static const DialogTemplate& Template() {
    // A function-local static is built on first use and lives until the program ends, so the
    // reference handed to the base class stays valid.
    static const DialogTemplate page{999,
                                     QSize(120, 40),
                                     {
                                         {1022, ControlKind::MenuButton, "Help", QRect(5, 20, 50, 18),
                                          kNoFlags, DialogTemplates::kHelpLook, 0},
                                         {1, ControlKind::Button, "Close", QRect(60, 20, 50, 18),
                                          kDefaultButton, DialogTemplates::kCloseLook, 0},
                                     }};
    return page;
  }
};

TEST_F(PageConventionsTest, RunningGuardRefusesUntilTheWorkerHasEnded) {
  GuardedPage page;
  // Setting the counter is enough to make the page believe in a running worker; no thread is
  // started.
  app_->m_running = 1;
  EXPECT_TRUE(page.RefuseWhileRunning());
  // Close meets the same refusal as the direct call before it, which makes two equal messages; the
  // closing question comes only after the counter is back at 0.
  Click(&page, 1);
  app_->m_running = 0;
  EXPECT_FALSE(page.RefuseWhileRunning());
  Click(&page, 1);  // answered No by the recorder

  EXPECT_EQ(MessageTexts(), (std::vector<QString>{QStringLiteral("Please wait for the running process."),
                                                  QStringLiteral("Please wait for the running process."),
                                                  QStringLiteral("Do you want to close application ?")}));
  for (const auto& message : seam_.Messages()) {
    EXPECT_EQ(message.caption, QStringLiteral("Orbelworks Tessaro v1.0")) << message.text.toStdString();
    EXPECT_EQ(message.icon, QMessageBox::Information) << message.text.toStdString();
    EXPECT_EQ(message.owner, QStringLiteral("999")) << message.text.toStdString();
  }
}

TEST_F(PageConventionsTest, UnguardedPagesCloseWhileAWorkerRuns) {
  CTessaroDlg& page = FirstPage();
  // The first page has not switched the guard on, so the counter must not keep it from asking the
  // closing question.
  app_->m_running = 1;
  Click(&page, 1);
  // Reset before the checks, so that no pretended worker is left when the test ends.
  app_->m_running = 0;
  EXPECT_EQ(MessageTexts(), std::vector<QString>{QStringLiteral("Do you want to close application ?")});
}

}  // namespace
