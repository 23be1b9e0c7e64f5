// The offer to resume an interrupted split that lies in the chosen output
// folder, on the output page (134) and on the size page (131).

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>

#include "SplitPageFixture.h"
#include "ui/WizardPage.h"

namespace {

constexpr int kSingleOutput = 1011;
constexpr int kBySize = 1008;
constexpr int kSizeBox = 1005;
constexpr int kUnitBox = 1013;

class ResumeOfferTest : public SplitPageFixture {
 protected:
  // The manifest of the run in OutputDir() as a kill leaves it: cut after
  // its first document records, with no close and no end.
  QString CutManifestShort() {
    const QStringList manifests =
        QDir(OutputDir()).entryList({QStringLiteral("Manifest_*.jsonl")}, QDir::Files);
    EXPECT_EQ(manifests.size(), 1);
    if (manifests.size() != 1) return {};
    const QString path = QDir(OutputDir()).filePath(manifests.first());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    QList<QByteArray> kept;
    int documents = 0;
    for (const QByteArray& line : lines) {
      if (line.contains("\"record\":\"document\"") && ++documents > 3) break;
      kept << line;
    }
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(kept.join('\n') + '\n');
    return path;
  }
};

TEST_F(ResumeOfferTest, AStoppedRunWithTheSameChoicesIsOfferedAndGoesOnIntoItsDatabase) {
  struct Case {
    const char* name;
    int option;        // the radio button of the option page
    const char* size;  // the size page's split size in MB; empty for the output page
  };
  const Case cases[] = {{"output page", kSingleOutput, ""}, {"size page", kBySize, "30"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WizardPage* page = OpenWithOption(c.option);
    ASSERT_NE(page, nullptr);
    if (*c.size != '\0') {
      // The small store is far below the smallest split size: it is taken as large enough.
      app_->m_sourceSize = 1ull << 30;
      page->Control<QLineEdit>(kSizeBox)->setText(QString::fromLatin1(c.size));
      page->Control<QComboBox>(kUnitBox)->setCurrentText(QStringLiteral("MB"));
    }
    ASSERT_TRUE(SplitAndWait(page));
    const QStringList outputs = OutputFiles();
    ASSERT_EQ(outputs.size(), 1);
    const std::size_t documents = DocumentCount(outputs.first());
    ASSERT_GT(documents, 3u);
    const QString manifest = CutManifestShort();
    ASSERT_FALSE(manifest.isEmpty());

    const std::size_t asked = seam_.Messages().size();
    seam_.SetNextAnswer(QMessageBox::Yes);
    ASSERT_TRUE(SplitAndWait(page));
    ASSERT_GT(seam_.Messages().size(), asked);
    EXPECT_TRUE(seam_.Messages()[asked].text.startsWith(
        QStringLiteral("The output folder holds a split of this file with the same choices")))
        << seam_.Messages()[asked].text.toStdString();
    EXPECT_EQ(OutputFiles(), outputs) << "the run went on into its database, it made none";
    EXPECT_EQ(DocumentCount(outputs.first()), documents) << "no document twice, none missing";
    QFile file(manifest);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray records = file.readAll();
    EXPECT_TRUE(records.contains("\"record\":\"resume\""));
    EXPECT_EQ(records.count("\"record\":\"document\""), static_cast<qsizetype>(documents));
    EXPECT_TRUE(records.trimmed().endsWith("\"record\":\"end\",\"stopped\":false}"));

    Click(page, 1018);  // Back: the next case opens its page afresh
    for (const QString& name : QDir(OutputDir()).entryList(QDir::Files))
      QFile::remove(QDir(OutputDir()).filePath(name));
    seam_.Clear();
  }
}

}  // namespace
