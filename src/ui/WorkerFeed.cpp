#include "ui/WorkerFeed.h"

#include "ui/UiBridge.h"

void WorkerFeed::AddRow(const QString& row) {
  bool post = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    rows_.append(row);
    post = TakeDeliveryTurn();
  }
  if (post) PostDelivery();
}

void WorkerFeed::SetPosition(int position) {
  bool post = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    position_ = position;
    post = TakeDeliveryTurn();
  }
  if (post) PostDelivery();
}

bool WorkerFeed::TakeDeliveryTurn() {
  if (deliveryPosted_) return false;
  deliveryPosted_ = true;
  return true;
}

void WorkerFeed::PostDelivery() {
  // The feed lives as long as its page; the page shuts the bridge down before
  // it goes, and a shut bridge drops this task.
  bridge_.Post([this] { RunDelivery(); });
}

void WorkerFeed::RunDelivery() {
  QStringList rows;
  std::optional<int> position;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    rows.swap(rows_);
    position.swap(position_);
    deliveryPosted_ = false;
  }
  deliver_(rows, position);
}
