/*
 * Builds a large mailbox of small memos, filing each one in its own folder and in a view of all
 * documents. The work goes to a file with the suffix .part, which takes the final name only after
 * a successful close. A file under the final name therefore counts as finished, and later calls
 * return without writing.
 */
#include "FolderMailbox.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "store/StoreWriter.h"

namespace {

constexpr int kFolders = 2000;
constexpr int kDocumentsPerFolder = 50;
constexpr int kSenders = 500;
constexpr int kFoldersPerGroup = 40;

// 50 groups of 40: "Group 3", then "Group 3\Folder 121" ... below it.
std::string FolderName(int folder) {
  const std::string group = "Group " + std::to_string(folder / kFoldersPerGroup);
  // Folder 120 has remainder 0 and is "Group 3" itself, so a group is created before its children,
  // 121 to 159.
  return folder % kFoldersPerGroup == 0 ? group : group + "\\Folder " + std::to_string(folder);
}

std::vector<store::Item> MailItems(int number) {
  const int sender = number % kSenders;
  std::vector<store::Item> items(3);
  items[0].name = "Subject";
  items[0].texts = {"Message " + std::to_string(number)};
  items[1].name = "From";
  items[1].texts = {"Sender " + std::to_string(sender)};
  items[2].name = "INetFrom";
  items[2].texts = {"sender" + std::to_string(sender) + "@example.org"};
  return items;
}

}  // namespace

bool WriteFolderMailbox(const std::string& path) {
  if (std::filesystem::exists(path)) return true;
  const std::string partial = path + ".part";
  // An interrupted run can leave this file behind, and the writer should start from nothing.
  std::filesystem::remove(partial);
  std::unique_ptr<store::StoreWriter> writer;
  if (store::StoreWriter::Create(partial, &writer) != LNNOERROR) return false;
  try {
    writer->AddForm("Memo");
    const NOTEID all = writer->AddView({"($All)", 0, false, false});
    for (int f = 0; f < kFolders; ++f) {
      const NOTEID folder = writer->AddView({FolderName(f), 0, true, false});
      for (int d = 0; d < kDocumentsPerFolder; ++d) {
        // Days stay within 1 to 28, valid in every month: f = 30, d = 13 gives 3 February and
        // message number 1513.
        const NOTEID doc = writer->AddDocument("Memo", LNDatetime(2024, 1 + d % 12, 1 + f % 28, 12, 0, 0),
                                               MailItems(f * kDocumentsPerFolder + d));
        writer->AddEntry(folder, doc);
        // The document is stored once and listed twice, in its folder and here.
        writer->AddEntry(all, doc);
      }
    }
  } catch (const LNStatusError& error) {
    std::fprintf(stderr, "cannot write %s: status %u\n", partial.c_str(),
                 static_cast<unsigned>(error.GetStatus()));
    return false;
  }
  if (writer->Close() != LNNOERROR) return false;
  std::filesystem::rename(partial, path);
  return true;
}
