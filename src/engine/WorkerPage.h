#pragma once
// What a worker may do to the page that started it. The page applies the
// calls in the order they were made. Frequent ones (log and list rows,
// progress positions) return at once and show in batches; every other call
// returns after the page has applied it and everything before it (the wizard
// forwards it to the UI thread and blocks).

#include <QString>

class WorkerPage {
 public:
  enum class MessageStyle {
    Information,  // caption "Orbelworks Tessaro v1.0", information icon, OK
    Plain,        // no caption of its own (the program's name), no icon, OK
    Warning,      // caption "Orbelworks Tessaro v1.0", warning icon, OK: something was lost
    Error,        // the same with the error icon: nothing was made
  };

  virtual ~WorkerPage() = default;
  // Shows a message box owned by the page; returns when it is dismissed.
  virtual void ShowMessage(const QString& text, MessageStyle style) = 0;
};
