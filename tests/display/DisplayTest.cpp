// The wizard on a real X server: tessaro runs as a program of its own under
// Xvfb on the xcb platform plugin, driven through its test hook by control
// identifier. The outer test starts an X server with xvfb-run and runs this
// program's DisplayRun cases inside it; those cases walk every split from
// page 102 to the completion message and back, read the outputs through the
// store, check every page's layout and keyboard, and leave screenshots taken
// from the X server in the test's output folder.

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <memory>

#include "PageChecks.h"
#include "PrivateHome.h"
#include "WizardProcess.h"
#include "XPointer.h"
#include "store/LNDatabase.h"
#include "store/LNNote.h"
#include "store/LNNotesSession.h"
#include "store/StoreWriter.h"

namespace {

const char* const kInnerRun = "TESSARO_DISPLAY_RUN";
const QString kBinDir = QStringLiteral(TESSARO_BIN_DIR);
const QString kShotDir = QStringLiteral(TESSARO_DISPLAY_OUTPUT);
// The closing message of a run: done successfully, or done with what it lost
// (the demo mailbox holds damaged documents on purpose).
const QString kSplitDone = QStringLiteral("Splitting process for selected file has been done");
// How far a window's centre may lie from its page's: the frame that the window
// manager puts round a box shifts its client area.
constexpr int kCentreSlack = 40;
constexpr int kInnerRunTimeoutMs = 15 * 60 * 1000;

constexpr int kSettleMs = 5000;
constexpr int kGrabMs = 300;

std::string Text(const QString& text) { return text.toStdString(); }

// Whether the run inside the X server works in a private /home, where the
// screenshots show the plain paths of /home/user instead of temporary ones.
bool privateHome = false;

// Where a window or control of a state lies on the screen.
QRect DisplayRunBox(const QJsonObject& window) {
  const QJsonArray box = window[QStringLiteral("geometry")].toArray();
  return box.size() == 4 ? QRect(box[0].toInt(), box[1].toInt(), box[2].toInt(), box[3].toInt()) : QRect();
}

// Inside the X server: openbox as the window manager (windows placed and
// framed as on a desktop), and one application on the xcb platform for all
// cases, to take screenshots with.
class XcbEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty(kInnerRun)) return;
    // First: a process enters a namespace of its own only while it has one thread.
    privateHome = PrivateHome::Enter();
    StartWindowManager();
    static int argc = 1;
    static char name[] = "display_test";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "xcb");
    app_ = std::make_unique<QGuiApplication>(argc, argv);
  }
  void TearDown() override {
    app_.reset();
    if (manager_.state() != QProcess::NotRunning) {
      manager_.terminate();
      manager_.waitForFinished(10000);
    }
  }

 private:
  // Returns once openbox manages the screen (its --startup command has run).
  void StartWindowManager() {
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    ASSERT_FALSE(openbox.isEmpty()) << "openbox is not installed (scripts/setup.sh installs it)";
    const QString ready = managerDir_.filePath(QStringLiteral("ready"));
    manager_.start(openbox, {QStringLiteral("--sm-disable"), QStringLiteral("--startup"),
                             QStringLiteral("touch ") + ready});
    ASSERT_TRUE(manager_.waitForStarted()) << "openbox did not start";
    QDeadlineTimer deadline(30000);
    while (!QFileInfo::exists(ready) && !deadline.hasExpired()) manager_.waitForFinished(50);
    ASSERT_TRUE(QFileInfo::exists(ready)) << "openbox did not take the screen";
  }

  std::unique_ptr<QGuiApplication> app_;
  QProcess manager_;
  QTemporaryDir managerDir_;
};

[[maybe_unused]] ::testing::Environment* const kXcbEnvironment =
    ::testing::AddGlobalTestEnvironment(new XcbEnvironment);

TEST(DisplayTest, TheWizardOnARealXServer) {
  if (!qEnvironmentVariableIsEmpty(kInnerRun)) GTEST_SKIP() << "this is the run inside the X server";
  const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
  if (xvfbRun.isEmpty()) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup.sh installs it)";
  const QString self = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
  QProcess inner;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QString::fromLatin1(kInnerRun), QStringLiteral("1"));
  environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
  // Under AddressSanitizer: the X client libraries keep caches until exit that
  // LeakSanitizer would report; leaks are the offscreen tests' business.
  const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
  environment.insert(QStringLiteral("ASAN_OPTIONS"),
                     asan + (asan.isEmpty() ? "" : ":") + QStringLiteral("detect_leaks=0"));
  inner.setProcessEnvironment(environment);
  inner.setProcessChannelMode(QProcess::MergedChannels);
  inner.start(xvfbRun, {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1920x1200x24"), self,
                        QStringLiteral("--gtest_filter=DisplayRun.*:Scales/DisplaySplits.*")});
  ASSERT_TRUE(inner.waitForStarted()) << Text(inner.errorString());
  ASSERT_TRUE(inner.waitForFinished(kInnerRunTimeoutMs)) << "the display run did not end";
  const QString output = QString::fromLocal8Bit(inner.readAll());
  EXPECT_EQ(inner.exitCode(), 0) << Text(output);
  EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ]"))) << Text(output);
  std::printf("screenshots: %s\n", qPrintable(kShotDir));
}

// The cases that run on the X server that the outer test started.
class DisplayRun : public ::testing::Test {
 protected:

  void SetUp() override {
    if (qEnvironmentVariableIsEmpty(kInnerRun)) GTEST_SKIP() << "runs inside the X server of DisplayTest";
    ASSERT_TRUE(dir_.isValid());
    // Each case starts from an empty home; the private one is this run's own, in memory.
    if (privateHome) {
      ASSERT_TRUE(QDir(Home()).removeRecursively());
    }
    ASSERT_TRUE(QDir().mkpath(Home() + QStringLiteral("/Mail")));
    mailbox_ = Home() + QStringLiteral("/Mail/mailbox.nsf");
    QProcess store;
    store.start(kBinDir + QStringLiteral("/tessaro-store"),
                {QStringLiteral("demo"), mailbox_, QStringLiteral("--mails"), QStringLiteral("3000"),
                 QStringLiteral("--target-mb"), QStringLiteral("40"), QStringLiteral("--seed"), QStringLiteral("3")});
    ASSERT_TRUE(store.waitForFinished(120000) && store.exitCode() == 0) << "tessaro-store demo failed";
  }

  // Starts tessaro at `scale` and waits for page 102.
  void Start(int scale) {
    scale_ = scale;
    QDir(kShotDir).mkpath(QStringLiteral("."));
    wizard_ = std::make_unique<WizardProcess>(kBinDir + QStringLiteral("/tessaro"), scale,
                                              Home() + QStringLiteral("/.local/share"));
    ASSERT_TRUE(wizard_->Started());
    ASSERT_FALSE(WaitForPage(QStringLiteral("102")).isEmpty()) << Text(wizard_->ErrorOutput());
  }

  // The state once page `name` is shown and has the keyboard.
  QJsonObject WaitForPage(const QString& name) {
    return wizard_->WaitFor([&](const QJsonObject& state) {
      const QJsonObject window = WizardProcess::Window(state, name);
      if (window.isEmpty() || !WizardProcess::MessageBox(state).isEmpty()) return false;
      if (window[QStringLiteral("active")].toBool()) return true;
      // The X server runs no window manager: the page asks for the keyboard itself.
      wizard_->Send(QStringLiteral("activate"));
      return false;
    });
  }

  // The state once a message box whose text begins with `text` is shown,
  // framed, active and has come to rest (the window manager maps, frames and
  // places it in steps).
  QJsonObject WaitForMessage(const QString& text) {
    QJsonArray lastPlace;
    return wizard_->WaitFor([&](const QJsonObject& state) {
      const QJsonObject box = WizardProcess::MessageBox(state);
      if (!box[QStringLiteral("text")].toString().startsWith(text)) return false;
      const QJsonArray place{box[QStringLiteral("geometry")], box[QStringLiteral("frame")]};
      // A box the window manager has not framed yet reports an empty frame.
      const QJsonArray frame = box[QStringLiteral("frame")].toArray();
      const bool framed = frame.size() == 4 && frame[2].toInt() > 0 && frame[3].toInt() > 0;
      const bool resting = framed && place == lastPlace && box[QStringLiteral("active")].toBool();
      lastPlace = place;
      return resting;
    });
  }

  static QRect Box(const QJsonObject& window) { return DisplayRunBox(window); }

  // Drags with the real mouse from `from` by `by`. The pointer moves only
  // once the wizard has had the press: the window manager follows a drag
  // from when the page asks it to, and a release before then ends nothing.
  void Drag(QPoint from, QPoint by) {
    ASSERT_TRUE(XPointer::Press(from));
    wizard_->Send(QStringLiteral("state"));
    QThread::msleep(kGrabMs);  // the window manager has no one to ask when it has taken the pointer
    const bool glided = XPointer::Glide(from, by);
    QThread::msleep(kGrabMs);
    ASSERT_TRUE(XPointer::Release());
    ASSERT_TRUE(glided);
  }

  // Whether page `name` comes to rest at `place` (the window manager moves it in steps).
  bool Settles(const QString& name, const QPoint& place) {
    return !wizard_
                ->WaitFor([&](const QJsonObject& state) {
                  return Box(WizardProcess::Window(state, name)).topLeft() == place;
                }, kSettleMs)
                .isEmpty();
  }

  // Where page `name` is on the screen once it is shown.
  QPoint PlaceOf(const QString& name) { return Box(WizardProcess::Window(WaitForPage(name), name)).topLeft(); }

  // Page `to` opened exactly where page `from` was.
  void ExpectInPlaceOf(const QPoint& from, const QString& to, const char* step) {
    EXPECT_EQ(PlaceOf(to), from) << "page " << Text(to) << " after " << step;
  }

  // `window` lies over the middle of page `page` of the same state.
  static void ExpectOverPage(const QJsonObject& state, const QJsonObject& window, const QString& page,
                             const QString& what) {
    const QPoint offset = Box(window).center() - Box(WizardProcess::Window(state, page)).center();
    EXPECT_LE(offset.manhattanLength(), kCentreSlack)
        << Text(what) << " opens away from page " << Text(page) << ": " << offset.x() << "," << offset.y();
  }

  // A screenshot of `window` (a state's window) from the X server's screen;
  // `framed`: with the title bar and border that the window manager drew.
  void Shoot(const QJsonObject& window, const QString& name, bool framed = false) {
    const QJsonArray box = window[framed ? QStringLiteral("frame") : QStringLiteral("geometry")].toArray();
    ASSERT_EQ(box.size(), 4) << Text(name);
    const QRect area(box[0].toInt() * scale_, box[1].toInt() * scale_, box[2].toInt() * scale_,
                     box[3].toInt() * scale_);
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect shown = area & screen->geometry();
    const QPixmap shot = screen->grabWindow(0, shown.x(), shown.y(), shown.width(), shown.height());
    const QString file = QDir(kShotDir).filePath(QStringLiteral("%1x-%2.png").arg(scale_).arg(name));
    EXPECT_TRUE(shot.save(file)) << Text(file) << " of " << area.x() << "," << area.y() << " " << area.width()
                                 << "x" << area.height();
  }

  // Screenshot and layout checks of page `name`, as it is now.
  QJsonObject Look(const QString& page, const QString& shotName) {
    const QJsonObject state = WaitForPage(page);
    const QJsonObject window = WizardProcess::Window(state, page);
    EXPECT_FALSE(window.isEmpty()) << "page " << Text(page) << " not shown";
    Shoot(window, shotName);
    for (const QString& problem : PageChecks::LayoutProblems(window)) ADD_FAILURE() << Text(problem);
    return window;
  }

  void Click(const QString& id) { ASSERT_TRUE(wizard_->Ok(QStringLiteral("click ") + id)) << "click " << Text(id); }

  // The picker opened by `browseId`: a screenshot, then `path` chosen in it.
  void Browse(const QString& browseId, const QString& path, const QString& shotName) {
    Click(browseId);
    const QJsonObject state = wizard_->WaitFor([](const QJsonObject& s) {
      for (const QJsonValue& window : s[QStringLiteral("windows")].toArray()) {
        if (window[QStringLiteral("class")].toString() == QLatin1String("QFileDialog")) return true;
      }
      return false;
    });
    for (const QJsonValue& window : state[QStringLiteral("windows")].toArray()) {
      if (window[QStringLiteral("class")].toString() == QLatin1String("QFileDialog")) Shoot(window.toObject(), shotName);
    }
    ASSERT_TRUE(wizard_->Ok(QStringLiteral("choose ") + path));
  }

  // Split on `page` into the fresh folder `out`: shots while running, of the closing message and after.
  void SplitInto(const QString& page, const QString& splitId, const QString& out) {
    QDir().mkpath(out);
    Browse(QStringLiteral("1000"), out, page + QStringLiteral("-folder-picker"));
    Click(splitId);
    StartFromPlan(page);
    const QJsonObject running = wizard_->WaitFor([&](const QJsonObject& state) {
      const QJsonObject window = WizardProcess::Window(state, page);
      return state[QStringLiteral("running")].toInt() == 1 &&
             !WizardProcess::Control(window, QStringLiteral("1019")).isEmpty();
    });
    if (!running.isEmpty()) Shoot(WizardProcess::Window(running, page), page + QStringLiteral("-running"));
    const QJsonObject done = WaitForMessage(kSplitDone);
    ASSERT_FALSE(done.isEmpty()) << "no completion message on " << Text(page);
    Shoot(WizardProcess::MessageBox(done), page + QStringLiteral("-done-message"), true);
    ExpectOverPage(done, WizardProcess::MessageBox(done), page, QStringLiteral("the completion message"));
    ASSERT_TRUE(wizard_->Ok(QStringLiteral("answer OK")));
    CheckRunSummary(page);
  }

  // The plan shown after Split and before anything is written: over its page, then Start.
  void StartFromPlan(const QString& page) {
    const QJsonObject state = wizard_->WaitFor([](const QJsonObject& s) {
      const QJsonObject plan = WizardProcess::Window(s, QStringLiteral("RunPlan"));
      return plan[QStringLiteral("active")].toBool() &&
             WizardProcess::Control(plan, QStringLiteral("PlanHeadline"))[QStringLiteral("text")]
                 .toString()
                 .startsWith(QStringLiteral("Nothing has been written yet."));
    });
    const QJsonObject plan = WizardProcess::Window(state, QStringLiteral("RunPlan"));
    ASSERT_FALSE(plan.isEmpty()) << "no plan before the split on " << Text(page);
    Shoot(plan, page + QStringLiteral("-plan"));
    ExpectOverPage(state, plan, page, QStringLiteral("the plan"));
    ASSERT_TRUE(wizard_->Ok(QStringLiteral("answer Start")));
  }

  // The summary that follows the completion message: over its page, with the databases made.
  void CheckRunSummary(const QString& page) {
    // Active: mapped, placed and drawn, so that the screenshot shows it.
    const QJsonObject state = wizard_->WaitFor([](const QJsonObject& s) {
      return WizardProcess::Window(s, QStringLiteral("RunSummary"))[QStringLiteral("active")].toBool();
    });
    const QJsonObject summary = WizardProcess::Window(state, QStringLiteral("RunSummary"));
    ASSERT_FALSE(summary.isEmpty()) << "no run summary on " << Text(page);
    Shoot(summary, page + QStringLiteral("-run-summary"));
    ExpectOverPage(state, summary, page, QStringLiteral("the run summary"));
    const QString headline = WizardProcess::Control(summary, QStringLiteral("Headline"))[QStringLiteral("text")].toString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[1-9][0-9]* databases? made, holding [1-9][0-9]* documents?"))
                    .match(headline)
                    .hasMatch())
        << Text(headline);
  }

  // Page 130's option `radio`, Next, and the page that opens.
  void ChooseOption(const QString& radio, const QString& next) {
    Click(radio);
    const QPoint options = PlaceOf(QStringLiteral("130"));
    Click(QStringLiteral("1000"));
    ASSERT_FALSE(WaitForPage(next).isEmpty()) << "page " << Text(next);
    ExpectInPlaceOf(options, next, "Next");
  }

  // Back on page `from` (its Back button `backId`) to page `to`, which opens where `from` was.
  void GoBack(const QString& from, const QString& backId, const QString& to) {
    const QPoint place = PlaceOf(from);
    Click(backId);
    ASSERT_FALSE(WaitForPage(to).isEmpty()) << "page " << Text(to);
    ExpectInPlaceOf(place, to, "Back");
  }

  // Document counts of the databases in `out`, by file name.
  static std::map<QString, std::size_t> Outputs(const QString& out) {
    std::map<QString, std::size_t> counts;
    LNNotesSession session;
    session.Initialize();
    for (const QString& file : QDir(out).entryList({QStringLiteral("*.nsf")}, QDir::Files, QDir::Name)) {
      LNDatabase db;
      session.GetDatabase(QDir(out).filePath(file).toStdString(), &db);
      db.Open();
      counts[file] = store::ListNotes(db, NOTE_CLASS_DOCUMENT).size();
      db.Close();
    }
    return counts;
  }

  static std::size_t Total(const std::map<QString, std::size_t>& outputs) {
    std::size_t total = 0;
    for (const auto& [file, count] : outputs) total += count;
    return total;
  }

  static bool AllStartWith(const std::map<QString, std::size_t>& outputs, const QString& prefix) {
    for (const auto& [file, count] : outputs) {
      if (!file.startsWith(prefix) || count == 0) return false;
    }
    return !outputs.empty();
  }

  // Tab from the first focusable control round the page: the controls in the
  // order visited, until the focus comes back.
  QStringList TabCycle(const QJsonObject& window) {
    const QStringList focusable = PageChecks::FocusableControls(window);
    if (focusable.isEmpty()) return {};
    wizard_->Ok(QStringLiteral("focus ") + focusable.front());
    QStringList visited{wizard_->Send(QStringLiteral("state"))[QStringLiteral("focus")].toString()};
    for (qsizetype n = 0; n < focusable.size() + 2; ++n) {
      wizard_->Ok(QStringLiteral("key Tab"));
      wizard_->Send(QStringLiteral("state"));  // the key has been handled once this answers
      const QString focus = wizard_->Send(QStringLiteral("state"))[QStringLiteral("focus")].toString();
      if (focus == visited.front()) break;
      visited << focus;
    }
    return visited;
  }

  // Tab visits every focusable control once, and the button row at the
  // bottom left to right: Help, then Back, Next or Split, then Close.
  void CheckTabOrder(const QString& page) {
    const QJsonObject window = WizardProcess::Window(WaitForPage(page), page);
    const QStringList cycle = TabCycle(window);
    QStringList expected = PageChecks::FocusableControls(window);
    QStringList sortedCycle = cycle;
    sortedCycle.sort();
    expected.sort();
    EXPECT_EQ(sortedCycle, expected) << "page " << Text(page) << ": " << Text(cycle.join(' '));
    const qsizetype help = cycle.indexOf(QStringLiteral("1022"));
    const qsizetype close = cycle.indexOf(QStringLiteral("1"));
    EXPECT_TRUE(help >= 0 && close > help) << "page " << Text(page) << ": " << Text(cycle.join(' '));
  }

  // Where the case keeps its mailbox, outputs and run logs.
  QString Home() const { return privateHome ? PrivateHome::kHome : dir_.path(); }

  QTemporaryDir dir_;
  QString mailbox_;
  int scale_ = 1;
  std::unique_ptr<WizardProcess> wizard_;
};

TEST_F(DisplayRun, EnterAndEscapeAreSwallowedAndSpacePressesTheFocusedButton) {
  ASSERT_NO_FATAL_FAILURE(Start(1));
  const QJsonObject first = Look(QStringLiteral("102"), QStringLiteral("102"));
  CheckTabOrder(QStringLiteral("102"));
  ASSERT_TRUE(wizard_->Ok(QStringLiteral("focus 1")));
  for (const char* key : {"Return", "Escape"}) {
    ASSERT_TRUE(wizard_->Ok(QStringLiteral("key ") + QString::fromLatin1(key)));
    wizard_->Send(QStringLiteral("state"));
    const QJsonObject state = wizard_->Send(QStringLiteral("state"));
    EXPECT_TRUE(WizardProcess::MessageBox(state).isEmpty()) << key << " pressed Close";
    EXPECT_FALSE(WizardProcess::Window(state, QStringLiteral("102")).isEmpty()) << key << " closed the page";
  }
  ASSERT_TRUE(wizard_->Ok(QStringLiteral("key Space")));
  const QJsonObject asked = WaitForMessage(QStringLiteral("Do you want to close application ?"));
  ASSERT_FALSE(asked.isEmpty()) << "Space on Close";
  Shoot(WizardProcess::MessageBox(asked), QStringLiteral("102-close-question"), true);
  ASSERT_TRUE(wizard_->Ok(QStringLiteral("answer No")));

  Browse(QStringLiteral("1000"), mailbox_, QStringLiteral("102-file-picker"));
  ASSERT_FALSE(WaitForPage(QStringLiteral("102")).isEmpty());
  ASSERT_TRUE(wizard_->Ok(QStringLiteral("focus 1001")));
  ASSERT_TRUE(wizard_->Ok(QStringLiteral("key Space")));
  EXPECT_FALSE(WaitForPage(QStringLiteral("129")).isEmpty()) << "Space on Next";
  wizard_->WaitFor([](const QJsonObject& state) {
    return WizardProcess::Control(WizardProcess::Window(state, QStringLiteral("129")), QStringLiteral("1"))
        [QStringLiteral("enabled")].toBool();
  });
  Click(QStringLiteral("1"));
  ASSERT_FALSE(WaitForMessage(QStringLiteral("Do you want to close application ?")).isEmpty());
  ASSERT_TRUE(wizard_->Ok(QStringLiteral("answer Yes")));
  EXPECT_EQ(wizard_->WaitForExit(), 0);
}

// A point of a page that no control covers, below the banner: where
// the page's own background shows.
QPoint BackgroundPoint(const QJsonObject& window) {
  const QRect page = DisplayRunBox(window);
  QList<QRect> controls;
  int bannerBottom = page.top();
  for (const QJsonValue& control : window[QStringLiteral("controls")].toArray()) {
    const QRect box = DisplayRunBox(control.toObject());
    controls << box.adjusted(-3, -3, 3, 3);
    if (control[QStringLiteral("id")].toString() == QLatin1String("bitmap153")) bannerBottom = box.bottom();
  }
  for (int y = bannerBottom + 8; y < page.bottom() - 8; y += 4) {
    for (int x = page.left() + 8; x < page.right() - 8; x += 4) {
      const QPoint point(x, y);
      if (std::none_of(controls.begin(), controls.end(), [&](const QRect& box) { return box.contains(point); })) {
        return point;
      }
    }
  }
  return {};
}

// The pages have no title bar: the user moves one with the real mouse by its
// banner or by any part that is not a control, the next page opens where it
// was left, and the page's boxes open over it.
TEST_F(DisplayRun, APageIsDraggedByItsBannerOrBackgroundAndTheNextOpensThere) {
  ASSERT_TRUE(XPointer::Available()) << "xdotool is not installed (scripts/setup.sh installs it)";
  ASSERT_NO_FATAL_FAILURE(Start(1));
  Browse(QStringLiteral("1000"), mailbox_, QStringLiteral("102-file-picker"));
  const QString first = QStringLiteral("102");
  const QJsonObject page = WizardProcess::Window(WaitForPage(first), first);
  const QPoint start = Box(page).topLeft();

  const QRect banner = Box(WizardProcess::Control(page, QStringLiteral("bitmap153")));
  ASSERT_NO_FATAL_FAILURE(Drag(banner.center(), QPoint(120, 70)));
  EXPECT_TRUE(Settles(first, start + QPoint(120, 70))) << "dragged by the banner";

  const QJsonObject moved = WizardProcess::Window(WaitForPage(first), first);
  const QPoint background = BackgroundPoint(moved);
  ASSERT_FALSE(background.isNull()) << "page 102 shows no background";
  ASSERT_NO_FATAL_FAILURE(Drag(background, QPoint(-60, 40)));
  EXPECT_TRUE(Settles(first, start + QPoint(60, 110))) << "dragged by the background";

  // A real click after the drag still reaches the button: Next opens page 129 in place.
  const QPoint left = PlaceOf(first);
  const QJsonObject now = WizardProcess::Window(WaitForPage(first), first);
  ASSERT_TRUE(XPointer::Click(Box(WizardProcess::Control(now, QStringLiteral("1001"))).center()));
  ExpectInPlaceOf(left, QStringLiteral("129"), "Next after a drag");

  const QJsonObject info = wizard_->WaitFor([](const QJsonObject& state) {
    return WizardProcess::Control(WizardProcess::Window(state, QStringLiteral("129")), QStringLiteral("1"))
        [QStringLiteral("enabled")].toBool();
  });
  const QJsonObject infoPage = WizardProcess::Window(info, QStringLiteral("129"));
  ASSERT_NO_FATAL_FAILURE(Drag(BackgroundPoint(infoPage), QPoint(-90, -30)));
  EXPECT_TRUE(Settles(QStringLiteral("129"), left + QPoint(-90, -30))) << "page 129 dragged";
  GoBack(QStringLiteral("129"), QStringLiteral("1000"), first);

  Click(QStringLiteral("1"));
  const QJsonObject asked = WaitForMessage(QStringLiteral("Do you want to close application ?"));
  ASSERT_FALSE(asked.isEmpty());
  ExpectOverPage(asked, WizardProcess::MessageBox(asked), first, QStringLiteral("the close question"));
  ASSERT_TRUE(wizard_->Ok(QStringLiteral("answer Yes")));
  EXPECT_EQ(wizard_->WaitForExit(), 0);
}

class DisplaySplits : public DisplayRun, public ::testing::WithParamInterface<int> {
 protected:
  QString Out(const char* name) const {
    return Home() + QStringLiteral("/Mail/Split-%1-%2x").arg(QString::fromLatin1(name)).arg(scale_);
  }

  void OpenTheMailbox() {
    Browse(QStringLiteral("1000"), mailbox_, QStringLiteral("102-file-picker"));
    const QPoint first = PlaceOf(QStringLiteral("102"));
    Click(QStringLiteral("1001"));
    const QJsonObject scanning = WaitForPage(QStringLiteral("129"));
    ExpectInPlaceOf(first, QStringLiteral("129"), "Next");
    Shoot(WizardProcess::Window(scanning, QStringLiteral("129")), QStringLiteral("129-scanning"));
    wizard_->WaitFor([](const QJsonObject& state) {
      return WizardProcess::Control(WizardProcess::Window(state, QStringLiteral("129")), QStringLiteral("1"))
          [QStringLiteral("enabled")].toBool();
    });
    const QJsonObject info = Look(QStringLiteral("129"), QStringLiteral("129"));
    // Each value stands on its caption's line.
    const QJsonArray controls = info[QStringLiteral("controls")].toArray();
    for (const auto& [caption, value] : {std::pair{"NSF File Name:", "1002"}, std::pair{"NSF File Size(Bytes):", "1003"},
                                         std::pair{"Total Mails:", "1004"}}) {
      int captionTop = -1;
      for (const QJsonValue& control : controls) {
        if (control[QStringLiteral("text")].toString() == QLatin1String(caption)) {
          captionTop = control[QStringLiteral("geometry")].toArray()[1].toInt();
        }
      }
      EXPECT_EQ(WizardProcess::Control(info, QString::fromLatin1(value))[QStringLiteral("geometry")].toArray()[1].toInt(),
                captionTop)
          << caption;
    }
    CheckTabOrder(QStringLiteral("129"));
    const QPoint infoPlace = PlaceOf(QStringLiteral("129"));
    Click(QStringLiteral("1001"));
    Look(QStringLiteral("130"), QStringLiteral("130"));
    ExpectInPlaceOf(infoPlace, QStringLiteral("130"), "Next");
    CheckTabOrder(QStringLiteral("130"));
  }

  std::map<QString, std::size_t> SizeSplit() {
    ChooseOption(QStringLiteral("1008"), QStringLiteral("131"));
    Look(QStringLiteral("131"), QStringLiteral("131"));
    CheckTabOrder(QStringLiteral("131"));
    EXPECT_TRUE(wizard_->Ok(QStringLiteral("set 1005 30")));
    SplitInto(QStringLiteral("131"), QStringLiteral("1001"), Out("size"));
    Look(QStringLiteral("131"), QStringLiteral("131-after-run"));
    GoBack(QStringLiteral("131"), QStringLiteral("1018"), QStringLiteral("130"));
    return Outputs(Out("size"));
  }

  std::map<QString, std::size_t> DateSplit() {
    ChooseOption(QStringLiteral("1009"), QStringLiteral("132"));
    Look(QStringLiteral("132"), QStringLiteral("132"));
    CheckTabOrder(QStringLiteral("132"));
    Click(QStringLiteral("1008"));
    EXPECT_TRUE(wizard_->Ok(QStringLiteral("select 1013 0")));
    Look(QStringLiteral("132"), QStringLiteral("132-predefined"));
    const QPoint datePage = PlaceOf(QStringLiteral("132"));
    Click(QStringLiteral("1018"));
    Look(QStringLiteral("134"), QStringLiteral("134"));
    ExpectInPlaceOf(datePage, QStringLiteral("134"), "Next");
    CheckTabOrder(QStringLiteral("134"));
    SplitInto(QStringLiteral("134"), QStringLiteral("1001"), Out("date"));
    Look(QStringLiteral("134"), QStringLiteral("134-after-run"));
    GoBack(QStringLiteral("134"), QStringLiteral("1018"), QStringLiteral("132"));
    GoBack(QStringLiteral("132"), QStringLiteral("1019"), QStringLiteral("130"));
    return Outputs(Out("date"));
  }

  std::map<QString, std::size_t> SenderSplit() {
    Click(QStringLiteral("1010"));
    Click(QStringLiteral("1000"));
    const QJsonObject scanned = WaitForMessage(QStringLiteral("Processing complete"));
    EXPECT_FALSE(scanned.isEmpty()) << "the sender scan did not end";
    Shoot(WizardProcess::Window(scanned, QStringLiteral("133")), QStringLiteral("133-scanning"));
    Shoot(WizardProcess::MessageBox(scanned), QStringLiteral("133-scan-message"), true);
    EXPECT_TRUE(wizard_->Ok(QStringLiteral("answer OK")));
    Look(QStringLiteral("133"), QStringLiteral("133"));
    CheckTabOrder(QStringLiteral("133"));
    Click(QStringLiteral("1000"));
    WaitForPage(QStringLiteral("134"));
    SplitInto(QStringLiteral("134"), QStringLiteral("1001"), Out("sender"));
    Click(QStringLiteral("1018"));
    WaitForPage(QStringLiteral("133"));
    Click(QStringLiteral("1001"));
    WaitForPage(QStringLiteral("130"));
    return Outputs(Out("sender"));
  }

  std::map<QString, std::size_t> FolderSplit(const QString& radio, const char* name) {
    ChooseOption(radio, QStringLiteral("134"));
    SplitInto(QStringLiteral("134"), QStringLiteral("1001"), Out(name));
    GoBack(QStringLiteral("134"), QStringLiteral("1018"), QStringLiteral("130"));
    return Outputs(Out(name));
  }
};

TEST_P(DisplaySplits, EveryPageOfTheFiveSplits) {
  ASSERT_NO_FATAL_FAILURE(Start(GetParam()));
  Look(QStringLiteral("102"), QStringLiteral("102"));
  ASSERT_NO_FATAL_FAILURE(OpenTheMailbox());

  // A step that failed (a page that never came) ends the case here, cleanly.
  std::map<QString, std::size_t> size, date, sender, single, perFolder;
  ASSERT_NO_FATAL_FAILURE(size = SizeSplit());
  ASSERT_NO_FATAL_FAILURE(date = DateSplit());
  ASSERT_NO_FATAL_FAILURE(sender = SenderSplit());
  ASSERT_NO_FATAL_FAILURE(single = FolderSplit(QStringLiteral("1011"), "single"));
  ASSERT_NO_FATAL_FAILURE(perFolder = FolderSplit(QStringLiteral("1012"), "per-folder"));

  ASSERT_EQ(single.size(), 1u);
  const std::size_t all = single.begin()->second;
  EXPECT_TRUE(AllStartWith(single, QStringLiteral("SelectedfolderBased")));
  EXPECT_GT(all, 2000u) << "the demo's mails, in its folders";
  EXPECT_TRUE(AllStartWith(size, QStringLiteral("splitsizebased")));
  EXPECT_GE(size.size(), 2u) << "30 MB parts of a 40 MB mailbox";
  EXPECT_EQ(Total(size), all) << "the size split takes every document once";
  EXPECT_TRUE(AllStartWith(date, QStringLiteral("SplitDateBased")));
  EXPECT_EQ(Total(date), all) << "\"All Time\" takes every document";
  EXPECT_TRUE(AllStartWith(sender, QStringLiteral("SplitEmailIdBased")));
  EXPECT_GT(Total(sender), 0u);
  EXPECT_LT(Total(sender), all) << "mails without a sender address stay out";
  EXPECT_GT(perFolder.size(), 20u);
  EXPECT_GE(Total(perFolder), all) << "a mail in two folders is in both of their databases";

  Click(QStringLiteral("1"));
  ASSERT_FALSE(WaitForMessage(QStringLiteral("Do you want to close application ?")).isEmpty());
  ASSERT_TRUE(wizard_->Ok(QStringLiteral("answer Yes")));
  EXPECT_EQ(wizard_->WaitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Scales, DisplaySplits, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& scale) {
                           return "At" + std::to_string(scale.param * 100) + "Percent";
                         });

}  // namespace
