/*
 * Compares a run manifest with what is on disk and lists the differences. RunVerifyCommand works
 * out the plan, opens the store session and calls VerifyManifest, which reads the manifest and
 * drives one Checker over it. The Checker's methods write to one shared VerifyOutcome and carry on
 * after most differences, so a single run can report many. The source is checked first, because
 * the result decides whether copies are also compared with their originals and whether the saved
 * documents are held against the plan. The outcome is then printed as JSON or as text.
 */
#include "ManifestVerify.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <cstdio>
#include <map>

#include "Refusal.h"
#include "SplitRunner.h"
#include "app/TessaroApp.h"
#include "engine/ContentDigest.h"
#include "engine/ManifestContents.h"
#include "engine/SourceIdentity.h"
#include "engine/StoreText.h"
#include "store/LNDatabase.h"
#include "store/LNNote.h"
#include "store/LNViewFolder.h"
#include "store/NoteIdSet.h"
#include "store/StoreWriter.h"

namespace {

// Note IDs sorted, each once: four bytes an ID where a set takes ten times
// that, for the hundreds of thousands of documents of a large run.
std::vector<NOTEID> SortedIds(std::vector<NOTEID> ids) {
  // std::unique drops only neighbouring equals, so the sort must come first: {7, 3, 7} becomes {3,
  // 7, 7}, then {3, 7}.
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

// The binary search needs ascending order, so pass only what SortedIds returned; on an unsorted
// list it can miss an ID that is there.
bool Holds(const std::vector<NOTEID>& sortedIds, NOTEID id) {
  return std::binary_search(sortedIds.begin(), sortedIds.end(), id);
}

// Holds only a reference to the outcome, which must therefore outlive the checker.
class Checker {
 public:
  explicit Checker(VerifyOutcome& outcome) : outcome_(outcome) {}

  // Adds to the list and returns, leaving the caller to decide whether to go on. A single entry is
  // enough to turn `holds` false in the JSON and to change the result line of the text.
  void Differ(const QString& kind, const QString& text) { outcome_.differences.push_back({kind, text}); }

  // Neither finding ends the check: a manifest with faults or without its end record still has its
  // outputs compared, as far as its records go.
  void CheckManifestItself(const ManifestContents& contents) {
    for (const QString& fault : contents.faults) Differ(QStringLiteral("manifest damaged"), fault);
    if (!contents.ended) {
      Differ(QStringLiteral("manifest unfinished"),
             QStringLiteral("the manifest has no end record: it was cut short, or its run never finished"));
    }
  }

  // False when the source is not the file that was split.
  bool CheckSource(const QJsonObject& recorded) {
    // Stored before any test, since the messages below, the printed result and the opening of the
    // source in VerifyManifest all take the path from the outcome.
    outcome_.source = recorded.value(QStringLiteral("path")).toString();
    const QJsonObject now = SourceIdentity(outcome_.source);
    if (now.isEmpty()) {
      outcome_.sourceChanged = true;
      Differ(QStringLiteral("source changed"),
             QStringLiteral("the source %1 is gone or unreadable").arg(outcome_.source));
      return false;
    }
    QStringList changes;
    // All three keys are compared before reporting, so the message can name several at once, such
    // as "size, modified differ".
    for (const char* key : {"size", "modified", "fingerprint"}) {
      if (now.value(QLatin1String(key)) != recorded.value(QLatin1String(key))) changes << QLatin1String(key);
    }
    if (changes.isEmpty()) return true;
    outcome_.sourceChanged = true;
    Differ(
        QStringLiteral("source changed"),
        QStringLiteral("the source %1 has changed since the run (%2 differ); its documents were not compared")
            .arg(outcome_.source, changes.join(QStringLiteral(", "))));
    return false;
  }

  void CheckOutput(const ManifestContents& contents, const ManifestOutput& output, bool sourceHolds,
                   DBHANDLE source) {
    // A name the run could not make stands for no output of the run.
    if (output.notMade) return;
    // Counted ahead of the tests below, so a missing or removed output is included in the number
    // checked; a name that could not be made is not.
    ++outcome_.outputsChecked;
    const bool exists = QFileInfo::exists(output.path);
    // Named by a run killed before the file was made: it holds nothing.
    if (!exists && output.MayBeUnmade()) return;
    // Must come before the test for a missing file: for a removed output, absence is the expected
    // state and presence is the difference.
    if (output.removed) {
      if (exists)
        Differ(QStringLiteral("output added"),
               QStringLiteral("%1 was removed by the run but exists").arg(output.path));
      return;
    }
    if (!exists) {
      Differ(QStringLiteral("output missing"), QStringLiteral("%1 is missing (%2 documents were saved in it)")
                                                   .arg(output.path)
                                                   .arg(output.documents.size()));
      return;
    }
    // A file whose digest cannot be taken gives an empty string here, which does not match a
    // recorded digest and is reported as changed. The check goes on, so that the documents below
    // can show where the change lies.
    if (output.closed && FileSha256(output.path).value_or(QString()) != output.sha256) {
      Differ(QStringLiteral("output changed"),
             QStringLiteral("%1 has changed since the run closed it").arg(output.path));
    }
    // Compares the manifest with itself: a close record that counts 12 documents while 11 are
    // listed points to lost records, whatever the file holds.
    if (output.closed && output.closedDocuments != output.documents.size()) {
      Differ(QStringLiteral("manifest damaged"),
             QStringLiteral("%1: the close record counts %2 documents, the manifest lists %3")
                 .arg(output.path)
                 .arg(output.closedDocuments)
                 .arg(output.documents.size()));
    }
    // A store error becomes a difference of this output alone. Whatever was found before the throw
    // stays in the list, and VerifyManifest goes on to the next output.
    try {
      LNDatabase db;
      TessaroApp().m_session.GetDatabase(ToStoreText(output.path), &db);
      db.Open();
      CheckDocuments(output, db, sourceHolds, source);
      CheckFolders(contents, output, db);
      db.Close();
    } catch (const LNStatusError& error) {
      Differ(QStringLiteral("output unreadable"),
             QStringLiteral("%1 cannot be read: %2")
                 .arg(output.path, QString::fromLatin1(LNStatusText(error.GetStatus()))));
    }
  }

  // The documents an output's records account for: saved there, or passed
  // over there for a reason other than being handled already or unreadable.
  static void AccountIn(const ManifestContents& contents, const ManifestOutput& output,
                        NoteIdSet& accounted) {
    for (const ManifestDocument& document : output.documents) accounted.insert(document.noteId);
    // Texts are told by their numbers: the records are many, the texts few.
    const qsizetype path = contents.texts.indexOf(output.path);
    // The path is not among the manifest's texts, so no record of a passed-over document can refer
    // to this output; the saved documents are all there is to count.
    if (path < 0) return;
    const qsizetype duplicate = contents.texts.indexOf(QStringLiteral("duplicate"));
    const qsizetype unopened = contents.texts.indexOf(QStringLiteral("cannot be opened"));
    // With the path as text 4 and "duplicate" as text 7, a record with output 4 and reason 7 is
    // left out, while one with output 4 and reason 9 counts. A planned document whose only record
    // is a left-out one is thus reported as not accounted for.
    for (const ManifestPassed& passed : contents.passedOver) {
      const auto reason = static_cast<qsizetype>(passed.reason);
      if (static_cast<qsizetype>(passed.output) == path && reason != duplicate && reason != unopened)
        accounted.insert(passed.noteId);
    }
  }

  // Size parts end where the files fill up, which the plan only estimates:
  // the parts together must account for exactly the planned documents.
  void CheckAccountingAcrossParts(const ManifestContents& contents, const std::vector<const ManifestOutput*>& kept,
                                  const RunPlan& plan) {
    // The set spans all parts. If the plan puts notes 1, 2, 3 in the first part and 4, 5 in the
    // second, but the files hold 1, 2 and 3, 4, 5, nothing is reported.
    NoteIdSet accounted;
    for (const ManifestOutput* output : kept) AccountIn(contents, *output, accounted);
    std::vector<NOTEID> allPlanned;
    for (const PlannedOutput& output : plan.outputs)
      allPlanned.insert(allPlanned.end(), output.documentIds.begin(), output.documentIds.end());
    // One sorted list serves both loops: a note planned in two parts is reported once at most, and
    // Holds can search it.
    const std::vector<NOTEID> planned = SortedIds(std::move(allPlanned));
    for (const NOTEID id : planned) {
      if (accounted.contains(id)) continue;
      Differ(QStringLiteral("document not accounted for"),
             QStringLiteral("note %1 of the source is selected but neither saved nor said why%2")
                 .arg(id)
                 .arg(contents.stopped ? QStringLiteral(" (the run was stopped)") : QString()));
    }
    // The opposite direction: saved documents that the plan does not contain. Documents passed
    // over are not tested here.
    for (const ManifestOutput* output : kept) {
      for (std::size_t i = 0; i < output->documents.size(); ++i) {
        if (!Holds(planned, output->documents[i].noteId)) {
          Differ(QStringLiteral("document not selected"),
                 QStringLiteral("%1: %2 is not selected by the run's options")
                     .arg(output->path, Name(*output, i)));
        }
      }
    }
  }

  // Chooses how outputs are matched with the plan: estimated parts as one whole, outputs that name
  // ranges by range number, and the rest by position.
  void CheckAccounting(const ManifestContents& contents, const RunPlan& plan) {
    // An output that a stop left empty was removed and, on resume, made anew:
    // it holds nothing and stands for no part of the plan; nor does a name
    // that could not be made.
    std::vector<const ManifestOutput*> kept;
    // The pointers refer to elements of `contents.outputs`, so they stay valid only while the
    // manifest's contents live unchanged.
    for (const ManifestOutput& output : contents.outputs) {
      if (!output.removed && !output.notMade) kept.push_back(&output);
    }
    if (plan.partsEstimated) {
      CheckAccountingAcrossParts(contents, kept, plan);
      return;
    }
    if (contents.RangesNamed()) {
      CheckAccountingByRange(contents, plan);
      return;
    }
    if (plan.outputs.size() != kept.size()) {
      Differ(QStringLiteral("outputs differ"),
             QStringLiteral("the run's options make %1 outputs of the source, the manifest names %2")
                 .arg(plan.outputs.size())
                 .arg(kept.size()));
    }
    // Pairs by position, which relies on the manifest naming outputs in the plan's order. After a
    // count mismatch the common part is still compared: with 3 planned and 2 kept, pairs 0 and 1
    // are checked.
    for (std::size_t i = 0; i < std::min(plan.outputs.size(), kept.size()); ++i)
      CheckAccountingOf(contents, *kept[i], plan.outputs[i]);
  }

  // One database per range: each range's output, found by the range it
  // names. A range whose database could not be made has the record that
  // says so instead, which accounts for its documents.
  void CheckAccountingByRange(const ManifestContents& contents, const RunPlan& plan) {
    // Outputs that could not be made are entered too, unlike in CheckAccounting's `kept`, so their
    // ranges count towards the number expected. If two records name the same range, the later one
    // replaces the earlier.
    std::map<int, const ManifestOutput*> byRange;
    for (const ManifestOutput& output : contents.outputs) {
      if (!output.removed) byRange[*output.range] = &output;
    }
    const bool rangesFit =
        byRange.begin()->first >= 0 && byRange.rbegin()->first < static_cast<int>(plan.outputs.size());
    // The count alone is not enough: ranges 0, 1 and 3 number three, as a plan of three outputs
    // does, yet 3 lies outside it.
    if (byRange.size() != plan.outputs.size() || !rangesFit) {
      Differ(QStringLiteral("outputs differ"),
             QStringLiteral("the run's options make %1 outputs of the source, the manifest names %2 ranges")
                 .arg(plan.outputs.size())
                 .arg(byRange.size()));
    }
    for (const auto& [range, output] : byRange) {
      // The loop also runs after a mismatch was reported, so a range outside the plan has to be
      // skipped before it is used as an index.
      if (range < 0 || range >= static_cast<int>(plan.outputs.size()) || output->notMade) continue;
      CheckAccountingOf(contents, *output, plan.outputs[static_cast<std::size_t>(range)]);
    }
  }

  // Works in both directions for one output: planned notes that are neither saved nor passed over
  // with an accepted reason, then saved notes that were not planned.
  void CheckAccountingOf(const ManifestContents& contents, const ManifestOutput& output,
                         const PlannedOutput& plannedOutput) {
    NoteIdSet accounted;
    AccountIn(contents, output, accounted);
    const std::vector<NOTEID> planned = SortedIds(plannedOutput.documentIds);
    for (const NOTEID id : planned) {
      if (accounted.contains(id)) continue;
      Differ(QStringLiteral("document not accounted for"),
             QStringLiteral(
                 "%1: note %2 of the source is selected for it but neither saved there nor said why%3")
                 .arg(output.path)
                 .arg(id)
                 .arg(contents.stopped ? QStringLiteral(" (the run was stopped)") : QString()));
    }
    for (std::size_t i = 0; i < output.documents.size(); ++i) {
      if (!Holds(planned, output.documents[i].noteId)) {
        Differ(QStringLiteral("document not selected"),
               QStringLiteral("%1: %2 is not selected for it by the run's options")
                   .arg(output.path, Name(output, i)));
      }
    }
  }

 private:
  // The output's `i`th document, by its UNID and its note ID in the source.
  static QString Name(const ManifestOutput& output, std::size_t i) {
    // `details` runs parallel to `documents`, so `i` must be a valid index in both.
    return QStringLiteral("document %1 (note %2 of the source)")
        .arg(UnidText(output.details[i].unid))
        .arg(output.documents[i].noteId);
  }

  void CheckDocuments(const ManifestOutput& output, const LNDatabase& db, bool sourceHolds, DBHANDLE source) {
    // Notes found in the database itself, held against the manifest's records in the loops below;
    // `claimed` collects those that a record has matched.
    const std::vector<NOTEID> held = SortedIds(store::ListNotes(db, NOTE_CLASS_DOCUMENT));
    NoteIdSet claimed;
    const DBHANDLE handle = db.GetDatabaseHandle(1);
    for (std::size_t i = 0; i < output.documents.size(); ++i) {
      const ManifestDocument& document = output.documents[i];
      const ManifestDocumentDetail& detail = output.details[i];
      ++outcome_.documentsChecked;
      // Not there, or claimed by an earlier record already.
      if (!Holds(held, document.outputNoteId) || !claimed.insert(document.outputNoteId)) {
        Differ(QStringLiteral("document missing"),
               QStringLiteral("%1: %2 is missing").arg(output.path, Name(output, i)));
        // Without a copy of its own the record has nothing to digest, and its original in the
        // source is not compared either.
        continue;
      }
      LNSTATUS status = LNNOERROR;
      // The digest is worked out anew from the stored note; `status` carries the cause into the
      // message when the note cannot be read.
      const std::optional<NoteDigest> copy = NoteContentSha256(handle, document.outputNoteId, &status);
      if (!copy) {
        Differ(QStringLiteral("document damaged"),
               QStringLiteral("%1: %2 cannot be read whole: %3")
                   .arg(output.path, Name(output, i), QString::fromLatin1(LNStatusText(status))));
      } else if (HexBytes<32>(copy->sha256) != detail.sha256 || HexBytes<16>(copy->unid) != detail.unid) {
        Differ(QStringLiteral("document differs"),
               QStringLiteral("%1: %2 differs from its record").arg(output.path, Name(output, i)));
      }
      // `source` is an open database only when this flag is set; otherwise the output is checked
      // against the manifest alone.
      if (!sourceHolds) continue;
      // The original is held against the same recorded digest as the copy, so a document passes
      // only if source, record and copy agree. An original that cannot be read is reported like
      // one that differs.
      const std::optional<NoteDigest> original = NoteContentSha256(source, document.noteId, &status);
      if (!original || HexBytes<32>(original->sha256) != detail.sha256) {
        Differ(QStringLiteral("source document differs"),
               QStringLiteral("%1 is not in the source as recorded").arg(Name(output, i)));
      }
    }
    // What no record claimed was added after the run or never recorded. A damaged or differing
    // document is already claimed, so it is not reported a second time here.
    for (const NOTEID id : held) {
      if (claimed.contains(id)) continue;
      Differ(QStringLiteral("document added"),
             QStringLiteral("%1: note %2 is not in the manifest").arg(output.path).arg(id));
    }
  }

  // Each folder named holds exactly the documents filed there; a view (met
  // through a ticked view such as ($All)) holds at least them.
  void CheckFolders(const ManifestContents& contents, const ManifestOutput& output, const LNDatabase& db) {
    // Groups the output's own note IDs, not those of the source, by folder name, since folder
    // entries refer to notes of the output. Documents recorded without a folder take no part.
    std::map<QString, std::vector<NOTEID>> filed;
    for (std::size_t i = 0; i < output.documents.size(); ++i) {
      const QString& folder = contents.Text(output.details[i].folder);
      if (!folder.isEmpty()) filed[folder].push_back(output.documents[i].outputNoteId);
    }
    for (auto& [name, filedThere] : filed) {
      const std::vector<NOTEID> claimed = SortedIds(std::move(filedThere));
      LNViewFolder folder;
      if (db.GetViewFolder(ToStoreText(name), &folder) != LNNOERROR) {
        Differ(QStringLiteral("folder missing"),
               QStringLiteral("%1: the folder %2 is missing").arg(output.path, name));
        continue;
      }
      if (!folder.IsOpen()) folder.Open(0);
      std::vector<NOTEID> entries;
      for (std::uint32_t i = 0; i < folder.GetEntryCount(); ++i) {
        const LNVFEntry entry = folder[i];
        if (!entry.IsNull()) entries.push_back(entry.GetNoteID());
      }
      // Sorting also folds repeats, so a note listed at several places in a view counts once.
      const std::vector<NOTEID> listed = SortedIds(std::move(entries));
      for (const NOTEID id : claimed) {
        if (!Holds(listed, id)) {
          Differ(QStringLiteral("folder entry missing"),
                 QStringLiteral("%1: note %2 is not in the folder %3").arg(output.path).arg(id).arg(name));
        }
      }
      if (!folder.IsFolder()) continue;
      for (const NOTEID id : listed) {
        if (!Holds(claimed, id)) {
          Differ(QStringLiteral("folder entry added"),
                 QStringLiteral("%1: note %2 is in the folder %3 but not filed there by the run")
                     .arg(output.path)
                     .arg(id)
                     .arg(name));
        }
      }
    }
  }

  VerifyOutcome& outcome_;
};

}  // namespace

// Returns false only when the manifest cannot be read; differences, however many, still give true
// and are found in `outcome`. The store session must be initialized before the call. A null `plan`
// leaves out the accounting without reporting a difference.
bool VerifyManifest(const QString& path, const RunPlan* plan, VerifyOutcome* outcome, QString* error) {
  outcome->manifest = QFileInfo(path).absoluteFilePath();
  const std::optional<ManifestContents> contents = ReadManifest(path);
  if (!contents) {
    *error = QStringLiteral("'%1' cannot be read as a run manifest").arg(path);
    return false;
  }
  Checker checker(*outcome);
  checker.CheckManifestItself(*contents);
  const bool sourceHolds = checker.CheckSource(contents->Source());
  LNDatabase sourceDb;
  // Stays 0 when the source changed or cannot be opened, and the loop over the outputs takes that
  // as the sign not to compare originals.
  DBHANDLE source = 0;
  if (sourceHolds) {
    // An unchanged source that the store cannot open is a difference, not a failure of the check:
    // the outputs are still verified against the manifest.
    try {
      TessaroApp().m_session.GetDatabase(ToStoreText(outcome->source), &sourceDb);
      sourceDb.Open();
      source = sourceDb.GetDatabaseHandle(1);
    } catch (const LNStatusError& failure) {
      checker.Differ(QStringLiteral("source unreadable"),
                     QStringLiteral("the source cannot be opened: %1")
                         .arg(QString::fromLatin1(LNStatusText(failure.GetStatus()))));
    }
  }
  for (const ManifestOutput& output : contents->outputs)
    checker.CheckOutput(*contents, output, source != 0, source);
  // Tests `sourceHolds` rather than the handle, because the accounting compares only note IDs of
  // the plan and the manifest and needs no open source.
  if (plan && sourceHolds) checker.CheckAccounting(*contents, *plan);
  // Closed only now, as the output checks read originals through its handle; it may never have
  // been opened, hence the test.
  if (sourceDb.IsOpen()) sourceDb.Close();
  return true;
}

QJsonObject VerifyOutcome::Json() const {
  QJsonArray listed;
  for (const ManifestDifference& difference : differences) {
    listed.append(
        QJsonObject{{QStringLiteral("kind"), difference.kind}, {QStringLiteral("text"), difference.text}});
  }
  // The counts are cast because QJsonValue takes whole numbers as int or qint64.
  return {{QStringLiteral("manifest"), manifest},
          {QStringLiteral("source"), source},
          {QStringLiteral("sourceChanged"), sourceChanged},
          {QStringLiteral("outputsChecked"), static_cast<qint64>(outputsChecked)},
          {QStringLiteral("documentsChecked"), static_cast<qint64>(documentsChecked)},
          {QStringLiteral("differences"), listed},
          {QStringLiteral("holds"), differences.empty()},
          {QStringLiteral("exitCode"), ExitCode()}};
}

QString VerifyOutcome::Text() const {
  QStringList lines;
  lines << QStringLiteral("Manifest: %1").arg(manifest);
  lines << QStringLiteral("Source: %1%2")
               .arg(source, sourceChanged ? QStringLiteral(" (changed since the run)") : QString());
  lines << QStringLiteral("Outputs checked: %1").arg(outputsChecked);
  lines << QStringLiteral("Documents checked: %1").arg(documentsChecked);
  lines << QStringLiteral("Differences: %1").arg(differences.size());
  // Only the sentence is printed; the kind of a difference appears in the JSON alone.
  for (const ManifestDifference& difference : differences) lines << QStringLiteral("  ") + difference.text;
  lines << QStringLiteral("Result: %1 (exit code %2)")
               .arg(differences.empty()
                        ? QStringLiteral("every claim of the manifest holds")
                        : QStringLiteral("the outputs or the source differ from the manifest"))
               .arg(ExitCode());
  return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// The plan of the manifest's options, when the tool wrote it and its source
// is unchanged: what the run was to copy.
std::optional<RunPlan> PlanOfManifest(const QString& path) {
  const std::optional<QJsonObject> run = ReadManifestRun(path);
  if (!run) return std::nullopt;
  const SplitOptions options = SplitOptionsFromJson(run->value(QStringLiteral("options")).toObject());
  const QJsonObject source = run->value(QStringLiteral("source")).toObject();
  // The whole identity must match, path included, because the plan is worked out from the source
  // as it is now: a changed file could select other documents and make a sound run look wrong.
  if (options.mode.isEmpty() || SourceIdentity(source.value(QStringLiteral("path")).toString()) != source)
    return std::nullopt;
  return PlanOfSplit(options);
}

int RunVerifyCommand(const SplitOptions& options) {
  // Without a plan the command still checks source, outputs, documents and folders; only the
  // comparison with the run's options falls away.
  const std::optional<RunPlan> plan = PlanOfManifest(options.manifest);
  TessaroApp().m_session.Initialize(800, 0, nullptr, true, nullptr);
  VerifyOutcome outcome;
  QString error;
  const bool read = VerifyManifest(options.manifest, plan ? &*plan : nullptr, &outcome, &error);
  // Placed before the test of `read`, so both ways out end the session. VerifyManifest's databases
  // are gone by now, and the outcome is printed from its own strings and counts.
  TessaroApp().m_session.Term(0);
  if (!read) {
    // Nothing goes to standard output in this case, even with JSON asked for, so a caller has to
    // look at the exit code before parsing.
    std::fprintf(stderr, "tessaro-split: %s\n", qPrintable(error));
    NoteRefusal(error);
    return kExitSourceMissing;
  }
  if (options.json) {
    // The JSON is written as UTF-8, whereas the text form below is converted to the local encoding
    // of the terminal.
    std::fputs(QJsonDocument(outcome.Json()).toJson(QJsonDocument::Indented).constData(), stdout);
  } else {
    std::fputs(outcome.Text().toLocal8Bit().constData(), stdout);
  }
  return outcome.ExitCode();
}
