/*
 * Test doubles for the split pages: what a run tells the page is kept in lists that a test reads
 * back afterwards or while the run goes on. One template serves both the output and the size page,
 * with a single mutex around its lists.
 */
#pragma once
// Split pages that record what a run did to them. Safe to read from the test
// thread while a worker writes.

#include <QString>
#include <QStringList>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/SplitPage.h"

template <class Page>
class RecordingPage : public Page {
 public:
  void AddLogRow(const QString& text) override {
    {
      std::lock_guard lock(mutex_);
      rows_.append(text);
    }
    // Called after the lock is released, because the mutex is not recursive: a callback that reads
    // Rows() would otherwise deadlock.
    if (onRow) onRow(text);
  }
  void SetProgressRange(int upper) override { Record(&ranges_, upper); }
  void SetProgressPosition(int position) override { Record(&positions_, position); }
  void SetRunControlsVisible(bool visible) override { Record(&controlsVisible_, visible ? 1 : 0); }
  void SetBackEnabled(bool enabled) override { Record(&backEnabled_, enabled ? 1 : 0); }
  void ShowMessage(const QString& text, WorkerPage::MessageStyle style) override {
    // Text and style go in under one lock, so both lists keep the same length and index i in each
    // belongs to the same message.
    std::lock_guard lock(mutex_);
    messages_.append(text);
    messageStyles_.push_back(style);
  }

  QStringList Rows() const { return Locked(rows_); }
  QStringList Messages() const { return Locked(messages_); }
  std::vector<WorkerPage::MessageStyle> MessageStyles() const { return Locked(messageStyles_); }
  std::vector<int> Positions() const { return Locked(positions_); }
  std::vector<int> Ranges() const { return Locked(ranges_); }
  std::vector<int> ControlsVisible() const { return Locked(controlsVisible_); }
  std::vector<int> BackEnabled() const { return Locked(backEnabled_); }

  // Called on the worker's thread after each row; may request a stop.
  std::function<void(const QString&)> onRow;

 private:
  void Record(std::vector<int>* values, int value) {
    std::lock_guard lock(mutex_);
    values->push_back(value);
  }
  // Returns by value: the copy is made before the guard lets go, so the caller holds a snapshot
  // that later writes do not change.
  template <class T>
  T Locked(const T& value) const {
    std::lock_guard lock(mutex_);
    return value;
  }

  // Mutable so that the const getters can lock it.
  mutable std::mutex mutex_;
  QStringList rows_, messages_;
  std::vector<WorkerPage::MessageStyle> messageStyles_;
  std::vector<int> positions_, ranges_, controlsVisible_, backEnabled_;
};

class RecordingOutputPage : public RecordingPage<OutputSplitPage> {};

class RecordingSizePage : public RecordingPage<SizeSplitPage> {
 public:
  void SetSizeBoxEnabled(bool enabled) override { sizeBoxEnabled = enabled; }
  bool sizeBoxEnabled = true;
};
