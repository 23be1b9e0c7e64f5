// The run manifest and --verify: every mode's manifest holds against its
// outputs, and each kind of tampering is caught and named.

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "SplitCli.h"

namespace {

// Runs `sql` on the store at `path` as a disk fault or a hand would, outside
// the store library.
void Exec(const QString& path, const std::string& sql) {
  sqlite3* db = nullptr;
  // A failed ASSERT returns from this helper only; the calling test goes on with the failure
  // recorded.
  ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
  char* message = nullptr;
  // Runs all statements in `sql` in order and stops at the first error, so callers may pass
  // several separated by semicolons.
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
  // The message stays null on success, which std::string must not be given, and it has to be
  // copied before it is freed.
  const std::string error = message ? message : "";
  sqlite3_free(message);
  sqlite3_close(db);
  // Checked last because a failing ASSERT returns at once and would leave the database open.
  ASSERT_EQ(rc, SQLITE_OK) << sql << ": " << error;
}

// The manifest's records, one JSON object a line.
std::vector<QJsonObject> Records(const QString& manifest) {
  QFile file(manifest);
  // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value.
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << manifest.toStdString();
  // A line that is not valid JSON becomes an empty object. Its members read as empty, so callers
  // matching on the record kind pass over it.
  std::vector<QJsonObject> records;
  while (!file.atEnd()) records.push_back(QJsonDocument::fromJson(file.readLine()).object());
  return records;
}

// Two copies filed in two different folders (not views): their output note
// IDs and folders, and the output.
struct FiledPair {
  QString output;
  // 0 means not found; `second` stays 0 when all the filed documents share one folder.
  qint64 first = 0, second = 0;
};

FiledPair TwoFiledInDifferentFolders(const QString& manifest) {
  FiledPair pair;
  QString firstFolder;
  for (const QJsonObject& record : Records(manifest)) {
    // Names starting with a parenthesis, such as ($All), are views and do not count as a folder
    // here.
    const QString folder = record.value(QStringLiteral("folder")).toString();
    if (record.value(QStringLiteral("record")).toString() != QLatin1String("document") || folder.isEmpty() ||
        folder.startsWith(QLatin1Char('(')))
      continue;
    // The first filed document sets the folder to differ from, and the next one filed elsewhere
    // completes the pair. With A and B in Projects and C in Projects\Alpha, the result is A and C.
    if (pair.first == 0) {
      pair.output = record.value(QStringLiteral("output")).toString();
      pair.first = record.value(QStringLiteral("outputNoteId")).toInteger();
      firstFolder = folder;
    } else if (folder != firstFolder) {
      pair.second = record.value(QStringLiteral("outputNoteId")).toInteger();
      break;
    }
  }
  return pair;
}

std::set<QString> DifferenceKinds(const Result& verify) {
  // A set keeps which kinds occurred, not how often. A report without differences gives an empty
  // set.
  std::set<QString> kinds;
  for (const QJsonValue& difference : verify.Json().value(QStringLiteral("differences")).toArray())
    kinds.insert(difference.toObject().value(QStringLiteral("kind")).toString());
  return kinds;
}

// Per output of a manifest, in the order made: the documents the run tried to
// copy there (saved, or lost to a damaged body) and the duplicates it passed over.
std::vector<std::pair<qint64, qint64>> TriedAndDuplicates(const QString& manifest) {
  // The map sorts by path, so the order in which the outputs were made is kept separately; the
  // comparison with the plan goes by position.
  std::vector<QString> order;
  std::map<QString, std::pair<qint64, qint64>> counts;
  for (const QJsonObject& record : Records(manifest)) {
    const QString kind = record.value(QStringLiteral("record")).toString();
    const QString reason = record.value(QStringLiteral("reason")).toString();
    if (kind == QLatin1String("output")) order.push_back(record.value(QStringLiteral("path")).toString());
    // Records without an output member are gathered under a key of their own, which the loop over
    // `order` does not read.
    auto& [tried, duplicates] = counts[record.value(QStringLiteral("output")).toString()];
    if (kind == QLatin1String("document")) ++tried;
    if (kind == QLatin1String("passed") && reason == QLatin1String("duplicate")) ++duplicates;
    // A document passed over for another reason was attempted and lost, so it counts as tried. One
    // that cannot be opened counts as neither. Five document records, one damaged body, two
    // duplicates and one that cannot be opened give 6 tried and 2 duplicates.
    if (kind == QLatin1String("passed") && reason != QLatin1String("duplicate") &&
        reason != QLatin1String("cannot be opened"))
      ++tried;
  }
  std::vector<std::pair<qint64, qint64>> perOutput;
  // An output that no document reached still gets its place, as a pair of zeros.
  for (const QString& path : order) perOutput.push_back(counts[path]);
  return perOutput;
}

class SplitManifestTest : public SplitCliTest {
 protected:
  // A folders-mode split of a private copy of the demo mailbox; the manifest's path.
  QString SplitCopy() {
    // The source is copied because one of the tampering cases writes to it.
    source_ = dir_.filePath(QStringLiteral("source.nsf"));
    // QFile::copy does not overwrite, so a second call in the same test needs the directory
    // emptied first.
    EXPECT_TRUE(QFile::copy(Demo(), source_));
    const Result run = Split(
        {QStringLiteral("--mode"), QStringLiteral("folders"), source_, Out(), QStringLiteral("--json")});
    // The code cannot be expected to be 0, because the damaged documents of the demo mailbox make
    // this mode end with 9.
    EXPECT_NE(run.exitCode, -1);
    const QJsonObject report = run.Json();
    const QString manifest = report.value(QStringLiteral("manifest")).toString();
    EXPECT_TRUE(QFileInfo::exists(manifest)) << run.out.toStdString();
    // Kept in a field, since the return value is already taken by the manifest and the tampering
    // needs both.
    output_ = OutputPath(report.value(QStringLiteral("outputs")).toArray().first());
    return manifest;
  }

  Result Verify(const QString& manifest) {
    // Always asks for JSON, from which DifferenceKinds and the tests read the findings.
    return Split({QStringLiteral("--verify"), manifest, QStringLiteral("--json")});
  }

  // Both are set by SplitCopy and describe its latest run; before the first call they are empty.
  QString source_, output_;
};

TEST_F(SplitManifestTest, EveryModesManifestHoldsAgainstItsOutputs) {
  const Result senders = Split({QStringLiteral("--list-senders"), Demo(), QStringLiteral("--json")});
  const QString sender = senders.Json().value(QStringLiteral("senders")).toArray().first().toString();
  const std::map<std::string, QStringList> modes = {
      {"folders", {QStringLiteral("--mode"), QStringLiteral("folders")}},
      {"per-folder", {QStringLiteral("--mode"), QStringLiteral("per-folder")}},
      {"date",
       {QStringLiteral("--mode"), QStringLiteral("date"), QStringLiteral("--range"),
        QStringLiteral("2019-01-01..2030-12-31")}},
      {"per-range",
       {QStringLiteral("--mode"), QStringLiteral("per-range"), QStringLiteral("--range"),
        QStringLiteral("2020-01-01..2020-12-31"), QStringLiteral("--range"),
        QStringLiteral("2021-01-01..2021-12-31")}},
      {"sender", {QStringLiteral("--mode"), QStringLiteral("sender"), QStringLiteral("--sender"), sender}},
  };
  for (const auto& [name, args] : modes) {
    // One directory per mode, so that no run meets the manifest or databases of another.
    const QString out = dir_.filePath(QString::fromStdString(name));
    QDir().mkpath(out);
    const Result run = Split(QStringList(args) << Demo() << out << QStringLiteral("--json"));
    ExpectFinished(run, name);
    const QJsonObject report = run.Json();
    const QString manifest = report.value(QStringLiteral("manifest")).toString();
    // The manifest lies directly in the output directory, beside the databases it describes.
    ASSERT_EQ(QFileInfo(manifest).absolutePath(), QFileInfo(out).absoluteFilePath()) << name;

    // One document record per document the outputs hold, each output closed
    // with the count that the report gives.
    std::map<QString, qint64> documents, closed;
    bool ended = false;
    for (const QJsonObject& record : Records(manifest)) {
      const QString kind = record.value(QStringLiteral("record")).toString();
      // Document records name their database under "output" but closed records under "path". Both
      // must match the path in the report for the lookups below to find them.
      if (kind == QLatin1String("document")) ++documents[record.value(QStringLiteral("output")).toString()];
      if (kind == QLatin1String("closed"))
        closed[record.value(QStringLiteral("path")).toString()] =
            record.value(QStringLiteral("documents")).toInteger();
      ended = ended || kind == QLatin1String("end");
    }
    EXPECT_TRUE(ended) << name;
    for (const QJsonValue& output : report.value(QStringLiteral("outputs")).toArray()) {
      const qint64 held = output.toObject().value(QStringLiteral("documents")).toInteger();
      // A path missing from the map reads as 0, so an output without any records fails here unless
      // it holds no documents.
      EXPECT_EQ(documents[OutputPath(output)], held) << name;
      EXPECT_EQ(closed[OutputPath(output)], held) << name;
    }

    const Result verify = Verify(manifest);
    // Verification gives 0 even where the run itself ended with 9: what the run could not save is
    // written in the manifest and so is no difference.
    EXPECT_EQ(verify.exitCode, 0) << name << ": " << verify.out.toStdString();
    // Keeps a verification that looked at nothing from passing.
    EXPECT_GT(verify.Json().value(QStringLiteral("documentsChecked")).toInteger(), 0) << name;
  }
}

// Changes the first document record's sha256 by `alter`.
void AlterFirstDocumentHash(const QString& manifest, const std::function<QString(QString)>& alter) {
  QList<QByteArray> lines = ManifestLines(manifest);
  // Searches the raw text, which works only while the manifest is written as compact JSON, without
  // a space after the colon.
  const auto first = std::find_if(lines.begin(), lines.end(), [](const QByteArray& line) {
    return line.contains("\"record\":\"document\"");
  });
  ASSERT_NE(first, lines.end());
  QJsonObject record = QJsonDocument::fromJson(*first).object();
  // Replaces the hash and keeps the other members. QJsonObject orders its keys, so the line may
  // come back in another order, and compact form keeps it on one line.
  record.insert(QStringLiteral("sha256"), alter(record.value(QStringLiteral("sha256")).toString()));
  *first = QJsonDocument(record).toJson(QJsonDocument::Compact);
  WriteManifestLines(manifest, lines);
}

TEST_F(SplitManifestTest, VerifyCatchesEveryKindOfTampering) {
  struct Case {
    const char* name;
    // Gets all three paths and changes whichever the case is about.
    std::function<void(const QString& source, const QString& output, const QString& manifest)> tamper;
    // Further kinds may turn up as well; only a missing one fails the case.
    std::set<QString> expected;  // kinds that must be among the differences
  };
  const std::vector<Case> cases = {
      {"an output document removed",
       [](const QString&, const QString& output, const QString&) {
         // The entries go first because both statements find the document as the lowest ID. Once
         // the note is gone, the same subquery would name the next document.
         Exec(output,
              "DELETE FROM entry WHERE note = (SELECT MIN(id) FROM note WHERE class = 1);"
              "DELETE FROM note WHERE id = (SELECT MIN(id) FROM note WHERE class = 1);");
       },
       {QStringLiteral("document missing"), QStringLiteral("output changed")}},
      {"a body altered by one byte",
       [](const QString&, const QString& output, const QString&) {
         // Swaps the first byte for another and keeps the rest: 41 becomes 42, anything else
         // becomes 41. The body differs whatever it held, at the same length.
         Exec(output,
              "UPDATE item SET data = CASE WHEN substr(data, 1, 1) = X'41' THEN X'42' ELSE X'41' END || "
              "substr(data, 2) WHERE key = (SELECT MIN(key) FROM item);");
       },
       // The store's own checksum no longer fits: the copy reads as damaged.
       {QStringLiteral("document damaged"), QStringLiteral("output changed")}},
      {"a document added",
       [](const QString&, const QString& output, const QString&) {
         // Copies an existing row whole, checksum included, under an ID above all others, so it
         // reads as a sound document. Choosing one with no bodies means that no body rows need to
         // be added for it.
         Exec(output,
              "INSERT INTO note SELECT (SELECT MAX(id) FROM note) + 4, class, unid, created, size, bodies, "
              "checksum, summary FROM note WHERE class = 1 AND bodies = 0 LIMIT 1;");
       },
       {QStringLiteral("document added"), QStringLiteral("output changed")}},
      {"a document removed with its record",
       [](const QString&, const QString& output, const QString& manifest) {
         // The last document record, and its copy: the manifest and the output
         // agree, but the source document the run selected is gone from both.
         QList<QByteArray> lines = ManifestLines(manifest);
         const auto last = std::find_if(lines.rbegin(), lines.rend(), [](const QByteArray& line) {
           return line.contains("\"record\":\"document\"");
         });
         ASSERT_NE(last, lines.rend());
         // Read before the erase below, which invalidates `last`.
         const qint64 copy =
             QJsonDocument::fromJson(*last).object().value(QStringLiteral("outputNoteId")).toInteger();
         // The base of a reverse iterator is the element after the one it refers to, so it is
         // moved on by one first. With the record at index 3, last.base() is index 4 and
         // next(last).base() is index 3.
         lines.erase(std::next(last).base());
         WriteManifestLines(manifest, lines);
         // A single arg() fills both places marked %1.
         Exec(output, QStringLiteral("DELETE FROM entry WHERE note = %1; DELETE FROM note WHERE id = %1;")
                          .arg(copy)
                          .toStdString());
       },
       {QStringLiteral("document not accounted for")}},
      {"an output deleted",
       [](const QString&, const QString& output, const QString&) { ASSERT_TRUE(QFile::remove(output)); },
       {QStringLiteral("output missing")}},
      {"a folder entry moved",
       [](const QString&, const QString&, const QString& manifest) {
         const FiledPair pair = TwoFiledInDifferentFolders(manifest);
         // Without a second document the SQL below would look for note 0 and move nothing.
         ASSERT_NE(pair.second, 0) << "the demo files documents in several folders";
         // The folder of each is the view listing it that the other is not in.
         const std::string folderOf =
             "(SELECT view FROM entry WHERE note = %1 AND view NOT IN (SELECT view FROM entry WHERE note = "
             "%2))";
         // %1 is the note whose folder is wanted and %2 the other one. A view listing both, such
         // as ($All), drops out: with A in views 5 and 9 and B in 7 and 9, `from` is 5 and `to` is
         // 7.
         const QString from = QString::fromStdString(folderOf).arg(pair.first).arg(pair.second);
         const QString to = QString::fromStdString(folderOf).arg(pair.second).arg(pair.first);
         // One move shows as two differences, an entry gone from the old folder and one too many
         // in the new.
         Exec(pair.output,
              QStringLiteral("UPDATE entry SET view = %1, position = 1000000 WHERE note = %2 AND view = %3;")
                  .arg(to)
                  .arg(pair.first)
                  .arg(from)
                  .toStdString());
       },
       {QStringLiteral("folder entry missing"), QStringLiteral("folder entry added")}},
      {"the source changed after the run",
       [](const QString& source, const QString&, const QString&) {
         // Changes a counter in the source and no document, so the file differs while all its
         // mails are still as they were.
         Exec(source, "UPDATE meta SET value = value + 4 WHERE key = 'next_note_id';");
       },
       {QStringLiteral("source changed")}},
      // The record rather than the output altered: a digit of its hash changed, or the hash made no hash.
      {"a document's hash in the manifest altered by one digit",
       [](const QString&, const QString&, const QString& manifest) {
         // The recorded hash is held against both the copy and the source document, so one wrong
         // hash yields two kinds of difference.
         AlterFirstDocumentHash(manifest, [](QString hash) {
           // 0 becomes 1 and any other digit becomes 0, so the result always differs and is still
           // valid hex.
           hash[0] = hash[0] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
           return hash;
         });
       },
       {QStringLiteral("document differs"), QStringLiteral("source document differs")}},
      {"a document's hash in the manifest not hex",
       [](const QString&, const QString&, const QString& manifest) {
         // The length stays the same, so only the characters make it invalid.
         AlterFirstDocumentHash(manifest,
                                [](const QString& hash) { return QStringLiteral("zz") + hash.mid(2); });
       },
       {QStringLiteral("document differs"), QStringLiteral("source document differs")}},
      {"the manifest cut short",
       [](const QString&, const QString&, const QString& manifest) {
         QFile file(manifest);
         // Cuts by bytes, not by lines: 9000 bytes become 6000. The end record is lost, and
         // documents whose records were cut off look as if they had been added.
         ASSERT_TRUE(file.resize(file.size() * 2 / 3));
       },
       {QStringLiteral("manifest unfinished"), QStringLiteral("manifest damaged"),
        QStringLiteral("document added")}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const QString manifest = SplitCopy();
    const Result before = Verify(manifest);
    // The untouched split has to verify first; otherwise the differences found later could not be
    // put down to the tampering.
    ASSERT_EQ(before.exitCode, 0) << before.out.toStdString();
    test.tamper(source_, output_, manifest);
    const Result after = Verify(manifest);
    EXPECT_EQ(after.exitCode, 9) << after.out.toStdString();
    const std::set<QString> kinds = DifferenceKinds(after);
    for (const QString& kind : test.expected)
      EXPECT_EQ(kinds.count(kind), 1u) << kind.toStdString() << "\n" << after.out.toStdString();
    // Selects its case by name. Only one name contains "source" now, and a new case with that word
    // would come under these stricter checks too.
    if (QString::fromLatin1(test.name).contains(QLatin1String("source"))) {
      EXPECT_TRUE(after.Json().value(QStringLiteral("sourceChanged")).toBool());
      EXPECT_EQ(kinds.size(), 1u) << "a changed source is not reported as a loss";
    }
    // Each case starts from an empty directory at the same path, as SplitCopy could not copy the
    // source over the previous one.
    QDir(dir_.path()).removeRecursively();
    QDir().mkpath(dir_.path());
  }
}

TEST_F(SplitManifestTest, ThePlanWritesNothingAndItsCountsEqualTheRunsInEveryMode) {
  // A mailbox large enough for three databases of the smallest split size.
  const QString large = dir_.filePath(QStringLiteral("large.nsf"));
  // About 70 MB split at 30 MB gives two full parts and a remainder.
  const Result made = RunProgram(BinPath(QStringLiteral("tessaro-store")),
                                 {QStringLiteral("demo"), large, QStringLiteral("--mails"),
                                  QStringLiteral("300"), QStringLiteral("--target-mb"), QStringLiteral("70")},
                                 dir_.path());
  ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
  const Result senders = Split({QStringLiteral("--list-senders"), Demo(), QStringLiteral("--json")});
  const QString sender = senders.Json().value(QStringLiteral("senders")).toArray().first().toString();
  struct Mode {
    const char* name;
    QString source;
    QStringList args;
    // Empty where there is nothing to look for, which skips the last check of the loop.
    QString reachedThroughView;  // an unticked folder that ($All) brings in
  };
  const std::vector<Mode> modes = {
      {"folders", Demo(), {QStringLiteral("--mode"), QStringLiteral("folders")}, {}},
      {"folders, one folder ticked",
       Demo(),
       {QStringLiteral("--mode"), QStringLiteral("folders"), QStringLiteral("--folder"),
        QStringLiteral("Projects")},
       {}},
      {"folders, Projects unticked",
       Demo(),
       {QStringLiteral("--mode"), QStringLiteral("folders"), QStringLiteral("--exclude"),
        QStringLiteral("Projects")},
       QStringLiteral("Projects\\Beta")},
      {"per-folder", Demo(), {QStringLiteral("--mode"), QStringLiteral("per-folder")}, {}},
      {"date",
       Demo(),
       {QStringLiteral("--mode"), QStringLiteral("date"), QStringLiteral("--range"),
        QStringLiteral("2020-06-01..2022-12-31")},
       {}},
      {"per-range",
       Demo(),
       {QStringLiteral("--mode"), QStringLiteral("per-range"), QStringLiteral("--range"),
        QStringLiteral("2020-01-01..2020-12-31"), QStringLiteral("--range"),
        QStringLiteral("2021-01-01..2021-12-31")},
       {}},
      {"sender",
       Demo(),
       {QStringLiteral("--mode"), QStringLiteral("sender"), QStringLiteral("--sender"), sender},
       {}},
      {"size",
       large,
       {QStringLiteral("--mode"), QStringLiteral("size"), QStringLiteral("--size"), QStringLiteral("30")},
       {}},
  };
  for (const Mode& mode : modes) {
    SCOPED_TRACE(mode.name);
    // `mode` refers into the vector, so the subtraction gives its index: out-0, out-1 and so on.
    // The names themselves contain spaces and commas.
    const QString out = dir_.filePath(QStringLiteral("out-") + QString::number(&mode - modes.data()));
    QDir().mkpath(out);
    // The plan has to come before the run, because the directory must still be empty when it is
    // checked. Apart from --plan the two get the same arguments.
    const Result plan = Split(QStringList(mode.args)
                              << mode.source << out << QStringLiteral("--plan") << QStringLiteral("--json"));
    // A plan ends with 0 even for the demo mailbox, whose damaged documents make the folders run
    // end with 9.
    ASSERT_EQ(plan.exitCode, 0) << plan.err.toStdString();
    EXPECT_TRUE(QDir(out).isEmpty()) << "the plan writes nothing";
    const Result run = Split(QStringList(mode.args) << mode.source << out << QStringLiteral("--json"));
    ExpectFinished(run, mode.name);
    const QJsonObject planned = plan.Json();
    std::vector<std::pair<qint64, qint64>> fromPlan;
    for (const QJsonValue& output : planned.value(QStringLiteral("outputs")).toArray()) {
      fromPlan.emplace_back(output.toObject().value(QStringLiteral("documents")).toInteger(),
                            output.toObject().value(QStringLiteral("duplicates")).toInteger());
    }
    const QString manifest = run.Json().value(QStringLiteral("manifest")).toString();
    if (planned.value(QStringLiteral("partsEstimated")).toBool()) {
      // Size parts end where their files fill up, which the plan estimates:
      // over all parts, what goes out is exact.
      const auto sum = [](const std::vector<std::pair<qint64, qint64>>& counts) {
        std::pair<qint64, qint64> total;
        for (const auto& [tried, duplicates] : counts) {
          total.first += tried;
          total.second += duplicates;
        }
        return total;
      };
      // Parts of 110, 110 and 80 planned against 120, 115 and 65 made would pass, since both come
      // to 300.
      EXPECT_EQ(sum(fromPlan), sum(TriedAndDuplicates(manifest)));
    } else {
      // Comparing the vectors also checks the number of outputs and their order.
      EXPECT_EQ(fromPlan, TriedAndDuplicates(manifest));
    }
    // What the plan could not check is what the run found damaged at most.
    EXPECT_LE(Count(run.Json(), "errors"), planned.value(QStringLiteral("unchecked")).toInteger());
    // Mails that cannot be opened are already known to the plan, so this count has to be equal and
    // not just a limit.
    EXPECT_EQ(planned.value(QStringLiteral("notOpened")).toInteger(), Count(run.Json(), "warnings"));
    if (!mode.reachedThroughView.isEmpty()) {
      QStringList reached;
      for (const QJsonValue& folder :
           planned.value(QStringLiteral("untickedFoldersReachedThroughViews")).toArray())
        reached << folder.toObject().value(QStringLiteral("folder")).toString();
      EXPECT_TRUE(reached.contains(mode.reachedThroughView)) << reached.join(QLatin1Char(',')).toStdString();
    }
  }
}

TEST_F(SplitManifestTest, AnUnreadableManifestIsRefused) {
  const QString path = dir_.filePath(QStringLiteral("not-a-manifest.jsonl"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The file opens and reads normally, but its only line is not a JSON record.
  file.write("hello\n");
  file.close();
  const Result verify = Verify(path);
  // Not 9, which is kept for a manifest that can be read but does not hold. The message goes to
  // standard error even though Verify passes --json.
  EXPECT_EQ(verify.exitCode, 3);
  EXPECT_TRUE(verify.err.contains("cannot be read as a run manifest")) << verify.err.toStdString();
}

}  // namespace
