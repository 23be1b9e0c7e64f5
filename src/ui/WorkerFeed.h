#pragma once
// What a worker reports often — new list rows and the progress position —
// gathered and handed to the UI thread in batches. The worker never waits:
// Add() and SetPosition() collect, and only the first of them after a
// delivery posts the next delivery through the page's bridge. A delivery
// takes every row collected until it runs (one insertion into the list, one
// repaint) and the latest position only. Deliveries keep their place among
// the bridge's other calls, so a Call() after a row sees that row shown.

#include <QString>
#include <QStringList>
#include <functional>
#include <mutex>
#include <optional>

class UiBridge;

class WorkerFeed {
 public:
  // UI thread: called with the rows gathered (maybe none) and the latest position, if one was set.
  using Deliver = std::function<void(const QStringList& rows, std::optional<int> position)>;

  WorkerFeed(UiBridge& bridge, Deliver deliver) : bridge_(bridge), deliver_(std::move(deliver)) {}

  // Any thread.
  void AddRow(const QString& row);
  void SetPosition(int position);

 private:
  // With the mutex held: true when no delivery is on its way, and one is now.
  bool TakeDeliveryTurn();
  void PostDelivery();
  void RunDelivery();

  UiBridge& bridge_;
  const Deliver deliver_;
  std::mutex mutex_;
  QStringList rows_;
  std::optional<int> position_;
  bool deliveryPosted_ = false;
};
