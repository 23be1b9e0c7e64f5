// Outputs are as browsable as their source: the all-documents view of every
// output lists every document it holds, and a document met through a source
// view is listed in the output's view of that name.

#include <algorithm>

#include "MailboxBuilder.h"
#include "RecordingPages.h"
#include "SplitTestBase.h"
#include "engine/FolderSplit.h"
#include "engine/SizeSplit.h"

namespace {

using Subjects = std::vector<std::string>;

class BrowsableOutputTest : public SplitTestBase {};

TEST_F(BrowsableOutputTest, ViewsOfTheOutputListWhatWasCopiedThroughThem) {
  {
    MailboxBuilder box(SourcePath());
    const NOTEID inbox = box.Folder("Inbox");
    const NOTEID sent = box.View("($Sent)");
    const NOTEID all = box.View("($All)");
    // In the source's views: ($Sent) b, a; ($All) a, b, c.
    const NOTEID a = box.Mail(MailWithSubject("a"), {inbox});
    const NOTEID b = box.Mail(MailWithSubject("b"), {sent});
    const NOTEID c = box.Mail(MailWithSubject("c"), {});
    for (const auto& [view, note] :
         {std::pair{sent, a}, std::pair{all, a}, std::pair{all, b}, std::pair{all, c}})
      box.Entry(view, note);
    box.Finish();
  }
  OpenSource();
  RecordingOutputPage page;
  app_.m_savePageFrom = 130;
  app_.m_singleOutput = 1;
  page.m_folderTree = &tree_;
  page.m_outputDir = OutputDir();
  app_.m_running = 1;
  RunChosenSplit(page);

  ASSERT_EQ(OutputFiles().size(), 1u);
  const auto views = ViewContents(OutputFiles()[0]);
  EXPECT_EQ(views.at(QStringLiteral("($All)")), (Subjects{"a", "b", "c"}));
  EXPECT_EQ(views.at(QStringLiteral("($Sent)")), (Subjects{"b"}));
  EXPECT_EQ(FolderContents(OutputFiles()[0]).at(QStringLiteral("Inbox")), (Subjects{"a"}));
  EXPECT_EQ(DocumentCount(OutputFiles()[0]), 3u);
}

TEST_F(BrowsableOutputTest, EveryPartOfASizeSplitListsItsDocumentsInItsAllDocumentsView) {
  {
    MailboxBuilder box(SourcePath());
    const NOTEID inbox = box.Folder("Inbox");
    for (const char* subject : {"m1", "m2", "m3"}) box.Mail(MailWithSubject(subject), {inbox});
    box.Finish();
  }
  OpenSource();
  RecordingSizePage page;
  page.m_folderTree = &tree_;
  page.m_outputDir = OutputDir();
  page.m_splitSize = 1;  // one document per database
  page.m_startNewDatabase = true;
  app_.m_running = 1;
  RunSizeSplit(page);

  const QStringList files = OutputFiles();
  ASSERT_EQ(files.size(), 3u);
  std::vector<std::string> listed;
  for (const QString& file : files) {
    const Subjects all = ViewContents(file).at(QStringLiteral("($All)"));
    EXPECT_EQ(all.size(), DocumentCount(file)) << file.toStdString();
    listed.insert(listed.end(), all.begin(), all.end());
  }
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (Subjects{"m1", "m2", "m3"}));
}

}  // namespace
