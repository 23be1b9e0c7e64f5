#pragma once
// Small source mailboxes for the engine tests, written with the store's own
// authoring API.

#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "store/LNDatetime.h"
#include "store/StoreWriter.h"

struct TestMail {
  std::string subject = "Hello";
  bool hasSubject = true;
  std::vector<std::string> inetFrom;  // no item when empty
  std::string from = "CN=Test User/O=Orbel";
  std::string form = "Memo";
  LNDatetime created{2024, 3, 15, 10, 30, 0};
  std::size_t bodyBytes = 200;
};

// A mail with this subject and the defaults above.
inline TestMail MailWithSubject(const char* subject) {
  TestMail mail;
  mail.subject = subject;
  return mail;
}

class MailboxBuilder {
 public:
  explicit MailboxBuilder(const QString& path);
  ~MailboxBuilder();

  NOTEID Folder(const std::string& name);
  NOTEID View(const std::string& name, int type = 0);
  // Adds the mail and files it, in order, into each of `folders`.
  NOTEID Mail(const TestMail& mail, const std::vector<NOTEID>& folders);
  void NullEntry(NOTEID folder);
  // Lists an existing note in a view or folder.
  void Entry(NOTEID view, NOTEID note);
  // Commits and closes; the file is then ready to open.
  void Finish();

 private:
  std::string path_;
  std::unique_ptr<store::StoreWriter> writer_;
};
