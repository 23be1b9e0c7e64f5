/*
 * Writes a small source database through the store writer. Each folder or view is added first,
 * then its mails are created and filed under the note ID it received. Item values depend only on
 * the folder and the mail's number, so every run gives the same contents.
 */
#include "FixtureStore.h"

#include <gtest/gtest.h>

#include <memory>

#include "store/StoreWriter.h"

std::vector<NOTEID> WriteFixtureStore(const QString& path, const std::vector<FixtureFolder>& folders) {
  std::unique_ptr<store::StoreWriter> writer;
  EXPECT_EQ(store::StoreWriter::Create(path.toStdString(), &writer), LNNOERROR) << path.toStdString();
  std::vector<NOTEID> ids;
  // A failed Create is recorded as a test failure and yields an empty list, so callers that index
  // the result depend on it succeeding.
  if (!writer) return ids;
  writer->AddForm("Memo");
  for (const FixtureFolder& folder : folders) {
    const NOTEID id = writer->AddView({folder.name, folder.viewType, folder.isFolder, false});
    for (int n = 0; n < folder.documents; ++n) {
      store::Item subject;
      subject.name = "Subject";
      subject.texts = {folder.name + " mail " + std::to_string(n)};
      std::vector<store::Item> items{subject};
      if (!folder.senders.empty()) {
        store::Item from;
        from.name = "INetFrom";
        // The senders take turns: with two of them, mails 0, 1 and 2 get the first, the second and
        // the first again.
        from.texts = {folder.senders[n % folder.senders.size()]};
        items.push_back(from);
      }
      // The day runs from 1 to 28 and starts over, so mail 28 is dated 1 May again and no count
      // leads to an invalid date.
      writer->AddEntry(id, writer->AddDocument("Memo", LNDatetime(2024, 5, 1 + n % 28, 9, 0, 0), items));
    }
    ids.push_back(id);
  }
  EXPECT_EQ(writer->Close(), LNNOERROR);
  return ids;
}
