// The digest thread: a content fed in any pieces hashes as the same bytes
// at once, however it falls across the worker's buffers and whatever else
// is queued; files hash as they are; a manifest whose outputs are hashed
// while the run goes on still records every closed output, in the order
// closed, before its end.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <optional>
#include <string>
#include <vector>

#include "engine/ContentDigest.h"
#include "engine/DigestWorker.h"
#include "engine/ManifestContents.h"
#include "engine/RunManifest.h"

namespace {

constexpr std::size_t kKiB = 1024;

std::string Bytes(std::size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  std::uint32_t state = seed * 2654435761u + 1;
  for (char& byte : bytes) {
    state = state * 1664525u + 1013904223u;
    byte = static_cast<char>(state >> 24);
  }
  return bytes;
}

QString Sha256Of(const std::string& bytes) {
  return QString::fromLatin1(
      QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                               QCryptographicHash::Sha256)
          .toHex());
}

void WriteFile(const QString& path, const std::string& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

struct ContentCase {
  const char* name;
  std::size_t size;
  std::size_t piece;  // fed in pieces of this size
};

// Around the worker's buffer (128 KiB) and beyond its eight buffers.
constexpr ContentCase kContents[] = {
    {"empty", 0, 1},
    {"one byte", 1, 1},
    {"byte by byte across a buffer's end", 128 * kKiB + 3, 1},
    {"exactly one buffer", 128 * kKiB, 128 * kKiB},
    {"fewer full buffers than wake a sleeping worker", 3 * 128 * kKiB + 5, 64 * kKiB},
    {"one byte over a buffer, at once", 128 * kKiB + 1, 128 * kKiB + 1},
    {"more than every buffer together, odd pieces", 2 * 1024 * kKiB + 77, 4097},
};

void Feed(DigestWorker& worker, const std::string& bytes, std::size_t piece) {
  for (std::size_t at = 0; at < bytes.size(); at += piece)
    worker.AddContent(bytes.data() + at, std::min(piece, bytes.size() - at));
}

TEST(DigestWorkerTest, AContentHashesAsItsBytesAtOnce) {
  DigestWorker worker;
  unsigned seed = 0;
  for (const ContentCase& c : kContents) {
    SCOPED_TRACE(c.name);
    const std::string bytes = Bytes(c.size, ++seed);
    const DigestWorker::Ticket ticket = worker.BeginContent();
    Feed(worker, bytes, c.piece);
    worker.EndContent(true);
    EXPECT_EQ(worker.Take(ticket), Sha256Of(bytes));
  }
}

// Many contents and files queued before any result is taken, some contents
// abandoned half-way (a copy that failed): each result is its own, taken in
// any order, and an abandoned content leaves the next one whole.
TEST(DigestWorkerTest, ContentsAndFilesQueuedTogetherKeepTheirOwnResults) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  DigestWorker worker;
  struct Expected {
    DigestWorker::Ticket ticket;
    std::optional<QString> digest;
  };
  std::vector<Expected> expected;
  unsigned seed = 100;
  for (int round = 0; round < 3; ++round) {
    for (const ContentCase& c : kContents) {
      const std::string bytes = Bytes(c.size, ++seed);
      const DigestWorker::Ticket ticket = worker.BeginContent();
      Feed(worker, bytes, std::max<std::size_t>(c.piece, 512));
      const bool abandoned = (seed % 4) == 0;
      worker.EndContent(!abandoned);
      if (!abandoned) expected.push_back({ticket, Sha256Of(bytes)});
    }
    const QString path = dir.filePath(QStringLiteral("out%1.nsf").arg(round));
    const std::string file = Bytes(700 * kKiB + static_cast<std::size_t>(round), ++seed);
    WriteFile(path, file);
    expected.push_back({worker.HashFile(path), Sha256Of(file)});
  }
  expected.push_back({worker.HashFile(dir.filePath(QStringLiteral("missing.nsf"))), std::nullopt});
  // Newest first: a result taken late is still there.
  for (auto it = expected.rbegin(); it != expected.rend(); ++it)
    EXPECT_EQ(worker.Take(it->ticket), it->digest);
}

TEST(DigestWorkerTest, AWorkerLeftWithWorkQueuedEndsCleanly) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("big.nsf"));
  WriteFile(path, Bytes(4 * 1024 * kKiB, 7));
  DigestWorker worker;
  worker.HashFile(path);
  worker.BeginContent();
  Feed(worker, Bytes(300 * kKiB, 8), 1000);
}

// Outputs closed one after another, one of them removed: every closed
// record is written (the file hashes made while the next output was
// written) in the order closed, before the end, and reads back.
TEST(RunManifestCloseTest, EveryClosedOutputIsRecordedWithItsFileHashBeforeTheEnd) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  RunManifest manifest;
  ASSERT_TRUE(manifest.Begin(dir.path(), QStringLiteral("1-2-2026-3-4-5"),
                             dir.filePath(QStringLiteral("src.nsf")),
                             QStringLiteral("Selected option:\tSave selected folders"), QJsonObject()));
  struct OutputCase {
    QString name;
    std::size_t size;
    bool removed;
  };
  const std::vector<OutputCase> outputs = {
      {QStringLiteral("a.nsf"), 3 * 1024 * kKiB, false},
      {QStringLiteral("b.nsf"), 10, false},
      {QStringLiteral("c.nsf"), 0, true},
      {QStringLiteral("d.nsf"), 1024 * kKiB + 1, false},
  };
  unsigned seed = 0;
  for (const OutputCase& output : outputs) {
    const QString path = dir.filePath(output.name);
    manifest.OutputBegun(path);
    if (!output.removed) WriteFile(path, Bytes(output.size, ++seed));
    manifest.OutputClosed(path, seed, output.removed);
  }
  manifest.End(false, QString());

  const std::optional<ManifestContents> contents = ReadManifest(manifest.Path());
  ASSERT_TRUE(contents);
  EXPECT_TRUE(contents->faults.isEmpty()) << contents->faults.join(QStringLiteral("; ")).toStdString();
  EXPECT_TRUE(contents->ended);
  ASSERT_EQ(contents->outputs.size(), outputs.size());
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const ManifestOutput& read = contents->outputs[i];
    SCOPED_TRACE(read.path.toStdString());
    EXPECT_TRUE(read.closed);
    EXPECT_EQ(read.removed, outputs[i].removed);
    EXPECT_EQ(read.sha256,
              outputs[i].removed ? QString() : FileSha256(read.path).value_or(QStringLiteral("?")));
  }
  // Closed records in the order closed, the end last.
  QFile file(manifest.Path());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QStringList closedPaths;
  QString last;
  while (!file.atEnd()) {
    const QByteArray line = file.readLine();
    last = QString::fromUtf8(line);
    if (line.contains("\"record\":\"closed\"")) closedPaths << QString::fromUtf8(line);
  }
  ASSERT_EQ(closedPaths.size(), static_cast<qsizetype>(outputs.size()));
  for (std::size_t i = 0; i < outputs.size(); ++i)
    EXPECT_TRUE(closedPaths[static_cast<qsizetype>(i)].contains(outputs[i].name)) << i;
  EXPECT_TRUE(last.contains(QStringLiteral("\"record\":\"end\"")));
}

// A run killed mid-record leaves half a line: going on, the manifest drops
// it and its resume record follows the last whole one, however long the
// broken line is.
TEST(RunManifestCloseTest, GoingOnDropsAHalfWrittenLastRecord) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString source = dir.filePath(QStringLiteral("src.nsf"));
  WriteFile(source, "source");
  struct Case {
    const char* name;
    std::string tail;  // what follows the last whole record
  };
  const Case cases[] = {
      {"every record whole", ""},
      {"a record cut short", R"({"record":"document","noteId":4,"unid":"AB)"},
      {"a cut record longer than the piece read at a time", "{\"folder\":\"" + std::string(200 * kKiB, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString path;
    QByteArray whole;
    {
      RunManifest first;
      ASSERT_TRUE(first.Begin(dir.path(), QStringLiteral("1-2-2026-3-4-5"), source,
                              QStringLiteral("Selected option:\tSave selected folders"), QJsonObject()));
      first.OutputBegun(dir.filePath(QStringLiteral("a.nsf")));
      path = first.Path();
    }
    {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::ReadWrite));
      whole = file.readAll();
      file.write(c.tail.data(), static_cast<qint64>(c.tail.size()));
    }
    RunManifest resumed;
    ASSERT_TRUE(resumed.Continue(path, QStringLiteral("1-2-2026-3-4-6"), source));
    resumed.End(false, QString());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray after = file.readAll();
    ASSERT_TRUE(after.startsWith(whole));
    const QList<QByteArray> added = after.mid(whole.size()).split('\n');
    ASSERT_GE(added.size(), 2);
    EXPECT_TRUE(added[0].contains(R"("record":"resume")")) << added[0].left(80).toStdString();
    const std::optional<ManifestContents> contents = ReadManifest(path);
    ASSERT_TRUE(contents);
    EXPECT_TRUE(contents->faults.isEmpty()) << contents->faults.join(QStringLiteral("; ")).toStdString();
    EXPECT_TRUE(contents->ended);
    QFile::remove(path);
  }
}

}  // namespace
