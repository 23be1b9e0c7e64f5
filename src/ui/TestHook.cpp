/*
 * Lets a test program operate the wizard through text commands on standard input and read JSON
 * answers from standard output. Input is collected until a line is complete, Serve picks the
 * command, and the helpers find the target among the application's live windows. Queries and
 * simple settings act at once, while clicks on page controls and key strokes are queued, so their
 * answer goes out before their effects begin. Each answer carries "ok", with an "error" text when
 * it is false.
 */
#include "ui/TestHook.h"

#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QSocketNotifier>
#include <cstdio>

#include "app/TessaroApp.h"
#include "ui/DialogPage.h"

namespace {

QJsonObject Failure(const QString& why) { return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), why}}; }
QJsonObject Done() { return {{QStringLiteral("ok"), true}}; }

QJsonArray GeometryOf(const QWidget* widget) {
  // Screen coordinates, so that controls of different windows can be compared directly.
  const QPoint topLeft = widget->mapToGlobal(QPoint(0, 0));
  return {topLeft.x(), topLeft.y(), widget->width(), widget->height()};
}

// A window with the frame that the window manager put round it.
QJsonArray FrameOf(const QWidget* window) {
  const QRect frame = window->frameGeometry();
  return {frame.x(), frame.y(), frame.width(), frame.height()};
}

// Widgets of other kinds, such as drop-down lists, give an empty text, which TextIsCut then takes
// as not cut.
QString TextOf(const QWidget* widget) {
  if (auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
  if (auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
  if (auto* group = qobject_cast<const QGroupBox*>(widget)) return group->title();
  if (auto* edit = qobject_cast<const QLineEdit*>(widget)) return edit->text();
  return {};
}

// Whether the control's own text needs more room than it has. Edit boxes and
// lists scroll, so only fixed texts count.
bool TextIsCut(const QWidget* widget) {
  const QString text = TextOf(widget);
  if (text.isEmpty() || qobject_cast<const QLineEdit*>(widget)) return false;
  const QFontMetrics metrics(widget->font());
  // Radio buttons must be caught before the general button case, since they are QAbstractButtons
  // too. Width is judged by the size hint, height by a single line of the font.
  if (qobject_cast<const QRadioButton*>(widget) || qobject_cast<const QLabel*>(widget)) {
    const QSize needed = widget->sizeHint();
    return needed.width() > widget->width() || metrics.height() > widget->height();
  }
  if (auto* button = qobject_cast<const QAbstractButton*>(widget)) {
    const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    // An icon adds its width plus 4, and 6 more pixels are kept as margin. A text of 60 with an
    // icon of 16 needs 60 + 20 + 6 = 86, so a button 86 wide passes and one 85 wide counts as cut.
    return metrics.horizontalAdvance(text) + icon + 6 > widget->width() || metrics.height() > widget->height();
  }
  // The title gets 16 pixels of margin: a text of 84 fits a box 100 wide, but not one 99 wide.
  if (qobject_cast<const QGroupBox*>(widget)) return metrics.horizontalAdvance(text) + 16 > widget->width();
  return false;
}

QJsonObject ControlState(const QWidget* control) {
  QJsonObject state{{QStringLiteral("id"), control->objectName()},
          {QStringLiteral("class"), QString::fromLatin1(control->metaObject()->className())},
          {QStringLiteral("geometry"), GeometryOf(control)},
          {QStringLiteral("text"), TextOf(control)},
          {QStringLiteral("enabled"), control->isEnabled()},
          {QStringLiteral("focusable"), control->focusPolicy() != Qt::NoFocus},
          {QStringLiteral("cut"), TextIsCut(control)}};
  // The "checked" entry is missing, not false, for controls that cannot be checked.
  if (auto* button = qobject_cast<const QAbstractButton*>(control); button && button->isCheckable()) {
    state[QStringLiteral("checked")] = button->isChecked();
  }
  if (qobject_cast<const QGroupBox*>(control)) {
    // Where the box's controls belong: inside its frame, below its title.
    const int title = QFontMetrics(control->font()).height();
    const QPoint topLeft = control->mapToGlobal(QPoint(0, title));
    // A box 100 wide and 80 high with a title height of 15 gives an inner area of 100 by 65,
    // starting 15 below its top.
    state[QStringLiteral("inner")] =
        QJsonArray{topLeft.x(), topLeft.y(), control->width(), control->height() - title};
  }
  return state;
}

QJsonObject WindowState(const QWidget* window) {
  QJsonArray controls;
  for (const QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    // A dialog can be a child object of the page and yet a window of its own; State lists it among
    // the windows, so it is left out here. isVisibleTo asks about the child's own hiding, whatever
    // the state of the window.
    if (child->isVisibleTo(window) && !child->isWindow()) controls.append(ControlState(child));
  }
  QJsonObject state{{QStringLiteral("name"), window->objectName()},
                    {QStringLiteral("class"), QString::fromLatin1(window->metaObject()->className())},
                    {QStringLiteral("geometry"), GeometryOf(window)},
                    {QStringLiteral("frame"), FrameOf(window)},
                    {QStringLiteral("active"), window->isActiveWindow()},
                    {QStringLiteral("controls"), controls}};
  if (auto* box = qobject_cast<const QMessageBox*>(window)) state[QStringLiteral("text")] = box->text();
  return state;
}

QJsonObject State() {
  QJsonArray windows;
  for (const QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible()) windows.append(WindowState(window));
  }
  // No widget may have the focus, for instance when the application is not active; the name is
  // then empty.
  const QWidget* focus = QApplication::focusWidget();
  return {{QStringLiteral("ok"), true},
          {QStringLiteral("windows"), windows},
          {QStringLiteral("focus"), focus ? focus->objectName() : QString()},
          {QStringLiteral("running"), TessaroApp().m_running.load()}};
}

// The wizard page the user sees: the visible one (only one page shows at a time).
DialogPage* ActivePage() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (auto* page = qobject_cast<DialogPage*>(window); page && page->isVisible()) return page;
  }
  return nullptr;
}

QJsonObject Press(const QString& keyName) {
  static const QMap<QString, int> keys{{QStringLiteral("Tab"), Qt::Key_Tab},
                                       {QStringLiteral("Space"), Qt::Key_Space},
                                       {QStringLiteral("Return"), Qt::Key_Return},
                                       {QStringLiteral("Escape"), Qt::Key_Escape}};
  if (!keys.contains(keyName)) return Failure(QStringLiteral("no such key"));
  // With no focused control, the key goes to the active window itself.
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
  if (!target) return Failure(QStringLiteral("nothing has the focus"));
  const int key = keys[keyName];
  // Later, from the event loop: a key that opens a modal box must not hold up this answer.
  QMetaObject::invokeMethod(
      target,
      [target, key] {
        // Space is the one key here that types a character, so the others carry no text.
        const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QString();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        // sendEvent returns only after the press is handled, including any modal box it opens. Qt
        // passes a key the control does not accept on to its parents, which is how Escape can
        // reach the dialog.
        QApplication::sendEvent(target, &press);
        // The press may have moved the focus (Tab): the release goes where a key release would.
        QWidget* releaseTarget = QApplication::focusWidget() ? QApplication::focusWidget() : target;
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(releaseTarget, &release);
      },
      Qt::QueuedConnection);
  return Done();
}

QJsonObject Answer(const QString& buttonName) {
  QWidget* modal = QApplication::activeModalWidget();
  auto* box = qobject_cast<QMessageBox*>(modal);
  if (!box && modal) {
    // Another modal dialog (the plan before a split): its button of that text.
    for (QAbstractButton* button : modal->findChildren<QAbstractButton*>()) {
      // The text must match exactly, and an & that marks a shortcut letter is part of it.
      if (button->text() != buttonName) continue;
      if (!button->isEnabled()) return Failure(QStringLiteral("the button is not enabled"));
      // Queued: the split it starts must not hold up this answer.
      QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
      return Done();
    }
  }
  if (!box) return Failure(QStringLiteral("no message box"));
  // Any word other than Yes or No asks for the OK button, so a box without one ends in the failure
  // below.
  const QMessageBox::StandardButton which = buttonName == QLatin1String("Yes") ? QMessageBox::Yes
                                            : buttonName == QLatin1String("No") ? QMessageBox::No
                                                                                : QMessageBox::Ok;
  QAbstractButton* button = box->button(which);
  if (!button) return Failure(QStringLiteral("the message box has no such button"));
  // Clicked at once, not queued: when the box runs its own loop, the code waiting for it resumes
  // only after this handler has returned and the answer is written.
  button->click();
  return Done();
}

QJsonObject Choose(const QString& path) {
  // Only the active modal widget is considered, so the picker must already be open when the
  // command comes.
  auto* picker = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
  if (!picker) return Failure(QStringLiteral("no picker"));
  // Typed into the name box, as a user would: the picker reads its answer from there.
  auto* nameBox = picker->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  // The name looked up above belongs to Qt's own file dialog; a picker without that widget stops
  // here.
  if (!nameBox) return Failure(QStringLiteral("the picker has no name box"));
  nameBox->setText(path);
  // Accepted from the event loop, as its own OK button would.
  QMetaObject::invokeMethod(picker, "accept", Qt::QueuedConnection);
  return Done();
}

// A word that is no number converts to 0 and is looked up as identifier 0. The action runs before
// this returns, so callers may capture their arguments by reference.
QJsonObject OnControl(const QString& id, const std::function<QJsonObject(QWidget*)>& act) {
  DialogPage* page = ActivePage();
  QWidget* control = page ? page->Control(id.toInt()) : nullptr;
  if (!control) return Failure(QStringLiteral("no control ") + id);
  return act(control);
}

}  // namespace

TestHook::TestHook(QObject* parent)
    : QObject(parent), notifier_(new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this)) {
  connect(notifier_, &QSocketNotifier::activated, this, &TestHook::OnInput);
}

void TestHook::OnInput() {
  char buffer[4096];
  // Reads the descriptor directly because the notifier watches it; input held in a stdio buffer
  // would not wake it again. One read takes at most 4096 bytes, and the notifier fires again for
  // the rest.
  const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
  // End of input stays readable for good, so without switching the notifier off the event loop
  // would call this endlessly.
  if (got <= 0) {
    notifier_->setEnabled(false);  // the test has gone
    return;
  }
  pending_.append(buffer, got);
  // A read may end in mid-command. From "state\ncli" this serves "state" and keeps "cli" until a
  // later read brings "ck 1000\n".
  for (qsizetype end = pending_.indexOf('\n'); end >= 0; end = pending_.indexOf('\n')) {
    // Decoded only once the line is whole, so a character of several bytes split between two reads
    // stays intact. Trimming also drops blanks at the end of a text to be set.
    const QString line = QString::fromUtf8(pending_.left(end)).trimmed();
    // Removed before it is served, so that a nested call cannot serve the same line twice. The + 1
    // takes the line break too.
    pending_.remove(0, end + 1);
    // Compact JSON holds no line breaks and escapes those inside strings, which keeps each answer
    // on one line.
    const QByteArray answer = QJsonDocument(Serve(line)).toJson(QJsonDocument::Compact);
    std::fwrite(answer.constData(), 1, static_cast<std::size_t>(answer.size()), stdout);
    std::fputc('\n', stdout);
    // Output to a pipe is buffered; without the flush the test could wait for an answer that never
    // leaves.
    std::fflush(stdout);
  }
}

QJsonObject TestHook::Serve(const QString& line) {
  const QString command = line.section(QLatin1Char(' '), 0, 0);
  const QString first = line.section(QLatin1Char(' '), 1, 1);
  // Takes everything from the third word on, spaces included: "set 1014 /tmp/a b" gives the
  // command "set", first "1014" and rest "/tmp/a b".
  const QString rest = line.section(QLatin1Char(' '), 2);
  if (command == QLatin1String("state")) return State();
  if (command == QLatin1String("activate")) {
    // Without a window manager no window gets the keyboard unless it asks for it.
    DialogPage* page = ActivePage();
    if (!page) return Failure(QStringLiteral("no page"));
    page->activateWindow();
    return Done();
  }
  if (command == QLatin1String("key")) return Press(first);
  if (command == QLatin1String("answer")) return Answer(first);
  // A path has no identifier before it, so it starts at the second word and keeps its spaces.
  if (command == QLatin1String("choose")) return Choose(line.section(QLatin1Char(' '), 1));
  if (command == QLatin1String("click")) {
    return OnControl(first, [](QWidget* control) {
      auto* button = qobject_cast<QAbstractButton*>(control);
      if (!button) return Failure(QStringLiteral("not a button"));
      // Queued: a click that opens a modal box must not hold up this answer.
      QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
      return Done();
    });
  }
  if (command == QLatin1String("set")) {
    return OnControl(first, [&rest](QWidget* control) {
      auto* edit = qobject_cast<QLineEdit*>(control);
      if (!edit) return Failure(QStringLiteral("not an edit box"));
      edit->setText(rest);
      return Done();
    });
  }
  if (command == QLatin1String("select")) {
    return OnControl(first, [&rest](QWidget* control) {
      auto* list = qobject_cast<QComboBox*>(control);
      if (!list) return Failure(QStringLiteral("not a drop-down list"));
      // A missing or unreadable index converts to 0 and chooses the first entry.
      list->setCurrentIndex(rest.toInt());
      return Done();
    });
  }
  if (command == QLatin1String("focus")) {
    return OnControl(first, [](QWidget* control) {
      // The window is activated first, because a control receives the keyboard focus only in an
      // active window.
      control->window()->activateWindow();
      // Focus given for the Tab reason behaves as if the user had tabbed there; an edit box, for
      // one, selects its text.
      control->setFocus(Qt::TabFocusReason);
      return Done();
    });
  }
  return Failure(QStringLiteral("unknown command"));
}
