#pragma once
// Answers and records what goes through UiSeam while it exists, so that no
// test ever waits on a real dialog. One at a time; UI thread only.

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class RunPlanDlg;

class UiSeamRecorder {
 public:
  struct Message {
    QString text;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QString owner;  // the owner window's object name; empty when there is none
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    std::map<QMessageBox::StandardButton, QString> buttonTexts;
  };

  UiSeamRecorder();
  ~UiSeamRecorder();
  UiSeamRecorder(const UiSeamRecorder&) = delete;
  UiSeamRecorder& operator=(const UiSeamRecorder&) = delete;

  // The recorder in charge, or null.
  static UiSeamRecorder* Current();

  // Answers for the next message box, file picker or folder browser, in
  // order. Without one a message box answers with its escape button (No for
  // Yes/No, else OK) and a picker is cancelled.
  // `whileShown` runs before the answer is given, as things that happen while
  // a real box waits for the user (its event loop keeps the program going).
  void SetNextAnswer(QMessageBox::StandardButton answer, std::function<void()> whileShown = {}) {
    answers_.push_back({answer, std::move(whileShown)});
  }
  void SetNextFileName(const QString& path) { fileNames_.push_back(path); }
  void SetNextDirectory(const QString& path) { directories_.push_back(path); }
  // Answers for the next plan summaries before a split, in order: true is
  // Start, false Back. Without one the summary answers Start. `whileShown`
  // sees the summary with its plan shown.
  void SetNextPlanAnswer(bool start, std::function<void(const RunPlanDlg&)> whileShown = {}) {
    planAnswers_.push_back({start, std::move(whileShown)});
  }

  const std::vector<Message>& Messages() const { return messages_; }
  const std::vector<QUrl>& OpenedUrls() const { return urls_; }
  // Object names of the dialogs run modally.
  const QStringList& ModalDialogs() const { return dialogs_; }
  // How many plan summaries were answered.
  int PlansShown() const { return plansShown_; }
  void Clear();

  // Called by UiSeam.
  QMessageBox::StandardButton RecordMessage(Message message);
  QString AnswerFileName();
  QString AnswerDirectory();
  void RecordModal(const QString& dialogName) { dialogs_.push_back(dialogName); }
  bool AnswerRunPlan(const RunPlanDlg& summary);
  // Whether an opened address is answered as opened (true unless SetUrlsOpen(false)).
  bool RecordUrl(const QUrl& url) {
    urls_.push_back(url);
    return urlsOpen_;
  }
  // False: nothing on this desktop opens a file or address.
  void SetUrlsOpen(bool open) { urlsOpen_ = open; }

 private:
  struct Answer {
    QMessageBox::StandardButton button;
    std::function<void()> whileShown;
  };
  struct PlanAnswer {
    bool start;
    std::function<void(const RunPlanDlg&)> whileShown;
  };
  std::deque<Answer> answers_;
  std::deque<PlanAnswer> planAnswers_;
  int plansShown_ = 0;
  std::deque<QString> fileNames_;
  std::deque<QString> directories_;
  std::vector<Message> messages_;
  std::vector<QUrl> urls_;
  QStringList dialogs_;
  bool urlsOpen_ = true;
};
