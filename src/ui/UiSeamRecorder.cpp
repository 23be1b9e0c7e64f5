/*
 * A file-level pointer holds the one live recorder, and scripted answers leave their queues first
 * in, first out, with a default once a queue is empty. Messages and plan counts are recorded
 * before the answer's callback runs, so it already sees them.
 */
#include "ui/UiSeamRecorder.h"

#include <cassert>

namespace {
UiSeamRecorder* current = nullptr;

template <typename T>
std::optional<T> PopFront(std::deque<T>& queue) {
  if (queue.empty()) return std::nullopt;
  T value = std::move(queue.front());
  queue.pop_front();
  return value;
}
}  // namespace

UiSeamRecorder::UiSeamRecorder() {
  assert(current == nullptr && "one UiSeamRecorder at a time");
  current = this;
}

UiSeamRecorder::~UiSeamRecorder() { current = nullptr; }

UiSeamRecorder* UiSeamRecorder::Current() { return current; }

// The setting from SetUrlsOpen() survives this.
void UiSeamRecorder::Clear() {
  answers_.clear();
  planAnswers_.clear();
  plansShown_ = 0;
  fileNames_.clear();
  directories_.clear();
  messages_.clear();
  urls_.clear();
  dialogs_.clear();
}

QMessageBox::StandardButton UiSeamRecorder::RecordMessage(Message message) {
  // Copied first, since the message is moved away below.
  const QMessageBox::StandardButtons buttons = message.buttons;
  messages_.push_back(std::move(message));
  // The answer leaves the queue before its callback runs: with Yes and No queued, a box opened
  // inside Yes's callback gets No.
  if (auto answer = PopFront(answers_)) {
    if (answer->whileShown) answer->whileShown();
    return answer->button;
  }
  if (buttons.testFlag(QMessageBox::No)) return QMessageBox::No;
  return QMessageBox::Ok;
}

QString UiSeamRecorder::AnswerFileName() { return PopFront(fileNames_).value_or(QString()); }

QString UiSeamRecorder::AnswerDirectory() { return PopFront(directories_).value_or(QString()); }

bool UiSeamRecorder::AnswerRunPlan(const RunPlanDlg& summary) {
  ++plansShown_;
  if (auto answer = PopFront(planAnswers_)) {
    if (answer->whileShown) answer->whileShown(summary);
    return answer->start;
  }
  return true;
}
