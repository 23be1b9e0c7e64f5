// Databases on different threads at once, and a database handed from one
// thread to another.

#include <gtest/gtest.h>

#include <thread>

#include "StoreTestSupport.h"
#include "store/CoreApi.h"
#include "store/LNCreateDatabaseOptions.h"
#include "store/LNDocument.h"
#include "store/LNViewFolderArray.h"

namespace {

constexpr int kCopiesPerThread = 300;

// Copies every document of `source` into a new output, again and again.
void CopyAll(LNNotesSession& shared, const std::string& source, const std::string& output, int* copied) {
  // Each thread has a session object of its own for InitThread and TermThread, while the databases
  // come from the shared session.
  LNNotesSession thread;
  thread.InitThread();
  LNDatabase in, out;
  shared.GetDatabase(source.c_str(), &in);
  in.Open();
  LNCreateDatabaseOptions options;
  options.SetCopyDesignOnly(true);
  if (shared.CreateDatabaseCopyOrReplica(source.c_str(), "", output.c_str(), "", options, &out) != LNNOERROR)
    return;
  out.Open();
  const std::vector<NOTEID> ids = store::ListNotes(in, NOTE_CLASS_DOCUMENT);
  for (int i = 0; i < kCopiesPerThread; ++i) {
    NOTEID newId = 0;
    WORD noteClass = 0;
    // The index wraps round the list, so with the mailbox's three documents each one is copied 100
    // times, every time as a new note.
    if (NSFDbCopyNote(in.GetDatabaseHandle(), ids[i % ids.size()], out.GetDatabaseHandle(), &newId,
                      &noteClass) == 0)
      ++*copied;
  }
  out.Close();
  in.Close();
  thread.TermThread();
}

TEST(StoreThreads, DatabasesOnDifferentThreadsCopyAtTheSameTime) {
  TempDir dir;
  WriteMailbox(dir.Path("a.nsf"));
  WriteMailbox(dir.Path("b.nsf"));
  Session session;
  int copiedA = 0, copiedB = 0;
  // std::thread copies its arguments, so the session needs std::ref to be shared. Each thread gets
  // its own counter and needs no lock.
  std::thread a(CopyAll, std::ref(session.get()), dir.Path("a.nsf"), dir.Path("out-a.nsf"), &copiedA);
  std::thread b(CopyAll, std::ref(session.get()), dir.Path("b.nsf"), dir.Path("out-b.nsf"), &copiedB);
  // The counters may be read only after both joins.
  a.join();
  b.join();
  EXPECT_EQ(copiedA, kCopiesPerThread);
  EXPECT_EQ(copiedB, kCopiesPerThread);
  for (const char* name : {"out-a.nsf", "out-b.nsf"}) {
    LNDatabase out = session.OpenSource(dir.Path(name));
    // The outputs began as design-only copies, so the documents found are exactly the ones copied
    // in.
    EXPECT_EQ(store::ListNotes(out, NOTE_CLASS_DOCUMENT).size(), static_cast<std::size_t>(kCopiesPerThread))
        << name;
  }
}

TEST(StoreThreads, SourceOpenedOnOneThreadIsReadOnAnother) {
  TempDir dir;
  const Mailbox box = WriteMailbox(dir.Path("mail.nsf"));
  Session session;
  LNDatabase source;
  std::thread opener([&] {
    LNNotesSession thread;
    thread.InitThread();
    session.get().GetDatabase(dir.Path("mail.nsf").c_str(), &source);
    source.Open();
    thread.TermThread();
  });
  // Joining before the reader starts means the two threads never use the database at the same
  // time.
  opener.join();
  std::string subject;
  std::uint32_t folders = 0;
  std::thread reader([&] {
    LNNotesSession thread;
    thread.InitThread();
    LNViewFolderArray all;
    source.GetViewFolders(&all);
    folders = all.GetCount();
    LNDocument doc(source.Impl(), box.hello);
    // If the document can't be opened, subject stays empty and the last check fails.
    if (doc.Open() == LNNOERROR) {
      LNText text;
      doc.GetItem("Subject", &text);
      subject = text.GetText().str();
    }
    thread.TermThread();
  });
  reader.join();
  // Four folders and the "($All)" view.
  EXPECT_EQ(folders, 5u);
  EXPECT_EQ(subject, "Hello");
}

}  // namespace
