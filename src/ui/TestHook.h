#pragma once
// A way for the real-display test to drive the running wizard by control
// identifiers. Off unless the environment variable TESSARO_TEST_HOOK is set
// (see program/main.cpp): then the program reads one command per line from
// its standard input and answers each with one line of JSON on its standard
// output. Commands are served by the event loop, so they also work while a
// message box or a picker runs its own loop.
//
//   state                  the visible windows (with and without their frames),
//                          their controls and the focus
//   activate               gives the visible page the keyboard
//   click ID               presses button ID of the active page
//   set ID TEXT            puts TEXT into edit box ID of the active page
//   select ID INDEX        chooses entry INDEX of drop-down list ID
//   key NAME               presses and releases Tab, Space, Return or Escape
//                          on the focused control
//   focus ID               gives control ID of the active page the focus
//   answer BUTTON          presses Yes, No or OK of the open message box, or
//                          the button of that text of another modal dialog
//   choose PATH            picks PATH in the open file or folder picker

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QStringList>

class QSocketNotifier;
class QWidget;

class TestHook : public QObject {
  Q_OBJECT

 public:
  explicit TestHook(QObject* parent = nullptr);

  // The answer to one command line.
  static QJsonObject Serve(const QString& line);

 private:
  void OnInput();

  QSocketNotifier* notifier_;
  QByteArray pending_;
};
