#pragma once
// Fixtures of the store tests: a temporary directory and a small mailbox
// written with StoreWriter, whose note IDs the tests refer to.

#include <cstdint>
#include <string>
#include <vector>

#include "store/LNDatabase.h"
#include "store/LNNotesSession.h"
#include "store/StoreWriter.h"

// Bytes that differ at every position and neither pack nor repeat, so a piece
// copied to the wrong place shows; the same seed gives the same bytes.
std::string Pattern(std::size_t size, unsigned seed);

// A directory of its own, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  const std::string& dir() const { return dir_; }
  // Names of the files in the directory, sorted.
  std::vector<std::string> Files() const;

 private:
  std::string dir_;
};

// The mailbox:
//   forms "Memo", "Person";
//   documents: hello (Subject, From, INetFrom with two values, Body, attachment),
//              yearEnd (Subject, From with two values, a number and a time item),
//              contact (form Person, no Subject, From);
//   folders "Inbox" [hello, yearEnd], "Archive" [contact], "Archive\2015" [hello],
//           "Locked" [yearEnd] refusing to open for reading its documents;
//   view "($All)" of type 0: [null, hello, yearEnd, contact].
struct Mailbox {
  NOTEID memoForm = 0, personForm = 0;
  NOTEID hello = 0, yearEnd = 0, contact = 0;
  NOTEID inbox = 0, archive = 0, archive2015 = 0, locked = 0, allView = 0;
};

Mailbox WriteMailbox(const std::string& path);

// The store's own session, initialised.
class Session {
 public:
  Session();
  ~Session();
  LNNotesSession& get() { return session_; }
  // Binds and opens `path` for reading; fails the test on error.
  LNDatabase OpenSource(const std::string& path);
  // A design-only copy of `templatePath` under `path`, opened for writing.
  LNDatabase CreateOutput(const std::string& templatePath, const std::string& path);

 private:
  LNNotesSession session_;
};

std::string ReadFileBytes(const std::string& path);
// The first column of the first row of `sql`, run read-only on the file at
// `path` as text; empty when there is none.
std::string QueryText(const std::string& path, const std::string& sql);
void WriteFileBytes(const std::string& path, const std::string& bytes);

// A text item, a text list, a rich-text body, an attachment.
store::Item TextItem(const std::string& name, const std::string& value);
store::Item ListItem(const std::string& name, const std::vector<std::string>& values);
store::Item BodyItem(const std::string& name, const std::string& bytes);
store::Item AttachmentItem(const std::string& name, const std::string& fileName, const std::string& bytes);
