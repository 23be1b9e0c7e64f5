#pragma once
// What a worker may do to the page that started it. Every call returns after
// the page has applied it (the wizard forwards it to the UI thread and
// blocks), so the worker sees its own updates in order.

#include <QString>

class WorkerPage {
 public:
  enum class MessageStyle {
    Information,  // caption "Orbelworks Tessaro v1.0", information icon, OK
    Plain,        // no caption of its own (the program's name), no icon, OK
  };

  virtual ~WorkerPage() = default;
  // Shows a message box owned by the page; returns when it is dismissed.
  virtual void ShowMessage(const QString& text, MessageStyle style) = 0;
};
