/*
 * Renders a RunPlan as a JSON object for scripts or as lines of text for people. Both forms draw
 * on the same fields and totals of the plan, so a change to one usually has to be made in the
 * other. JSON carries exact byte counts, while the text rounds them to megabytes. Nothing is
 * printed here: PrintPlan in SplitRunner.cpp picks the form by the --json option and writes it to
 * standard output.
 */
#include "PlanReport.h"

#include <QJsonArray>
#include <QStringList>

#include "engine/RunPlan.h"

namespace {

// QJsonValue holds signed 64-bit integers and has no unsigned 64-bit constructor, so the plan's
// counters are converted here first. A value above 2^63 - 1 would come out negative.
qint64 Number(std::uint64_t value) { return static_cast<qint64>(value); }

// Counts 1024 * 1024 bytes to the megabyte and keeps one decimal: 1,572,864 bytes give "1.5 MB",
// and 50,000 bytes give "0.0 MB".
QString Megabytes(std::uint64_t bytes) {
  return QString::number(static_cast<double>(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB");
}

}  // namespace

QJsonObject PlanJson(const RunPlan& plan, const QString& mode, const QString& source) {
  QJsonArray outputs;
  for (const PlannedOutput& output : plan.outputs) {
    outputs.append(QJsonObject{{QStringLiteral("name"), output.name},
                               {QStringLiteral("folders"), QJsonArray::fromStringList(output.folders)},
                               {QStringLiteral("documents"), Number(output.documents)},
                               {QStringLiteral("bytes"), Number(output.bytes)},
                               {QStringLiteral("duplicates"), Number(output.duplicates)}});
  }
  // Stays in the object as an empty array when no folder is reached this way, so a script finds
  // the key in either case; PlanText drops the whole section instead.
  QJsonArray reached;
  for (const FolderReachedThroughView& folder : plan.reachedThroughViews) {
    reached.append(QJsonObject{{QStringLiteral("folder"), folder.folder},
                               {QStringLiteral("documents"), Number(folder.documents)}});
  }
  // Space that exactly equals the need counts as enough. PlanText makes the same comparison for
  // its "(not enough)" note, and the two must agree.
  return {
      {QStringLiteral("mode"), mode},
      {QStringLiteral("source"), source},
      {QStringLiteral("outputs"), outputs},
      {QStringLiteral("partsEstimated"), plan.partsEstimated},
      {QStringLiteral("documents"), Number(plan.Documents())},
      {QStringLiteral("bytes"), Number(plan.Bytes())},
      {QStringLiteral("duplicates"), Number(plan.Duplicates())},
      {QStringLiteral("notOpened"), Number(plan.notOpened)},
      {QStringLiteral("notDocuments"), Number(plan.notDocuments)},
      {QStringLiteral("unchecked"), Number(plan.Unchecked())},
      {QStringLiteral("uncheckedReason"),
       QStringLiteral("bodies and attachments are not read by the plan: a damaged one shows in the run")},
      {QStringLiteral("untickedFoldersReachedThroughViews"), reached},
      {QStringLiteral("freeSpace"), QJsonObject{{QStringLiteral("needed"), Number(plan.needed)},
                                                {QStringLiteral("available"), Number(plan.available)},
                                                {QStringLiteral("enough"), plan.needed <= plan.available}}}};
}

QString PlanText(const RunPlan& plan, const QString& mode, const QString& source) {
  QStringList lines;
  // The two-argument arg() fills both places in one pass, so a source path that itself contains
  // "%1" or "%2" is left as it is.
  lines << QStringLiteral("Plan of a %1 split of %2 (nothing was written)").arg(mode, source);
  lines << QStringLiteral("Databases to make (%1):").arg(plan.outputs.size());
  for (const PlannedOutput& output : plan.outputs) {
    lines << QStringLiteral("  %1: %2 documents, %3, %4 duplicates passed over")
                 .arg(output.name)
                 .arg(output.documents)
                 .arg(Megabytes(output.bytes))
                 .arg(output.duplicates);
    lines << QStringLiteral("    folders: %1").arg(output.folders.join(QStringLiteral(", ")));
  }
  if (plan.partsEstimated) {
    lines << QStringLiteral(
        "  (where one part ends is an estimate: the split measures each part's file as it is written)");
  }
  lines << QStringLiteral("Documents: %1 (%2)").arg(plan.Documents()).arg(Megabytes(plan.Bytes()));
  lines << QStringLiteral("Duplicates passed over: %1").arg(plan.Duplicates());
  lines << QStringLiteral("Entries that cannot be opened: %1; design notes met as documents: %2")
               .arg(plan.notOpened)
               .arg(plan.notDocuments);
  lines << QStringLiteral(
               "Not checked: %1 documents (bodies and attachments are not read by the plan: a damaged one "
               "shows in the run)")
               .arg(plan.Unchecked());
  if (!plan.reachedThroughViews.empty()) {
    lines << QStringLiteral("Unticked folders whose documents come in through a ticked view:");
    for (const FolderReachedThroughView& folder : plan.reachedThroughViews)
      lines << QStringLiteral("  %1: %2 documents").arg(folder.folder).arg(folder.documents);
  }
  // The third place becomes empty text when the space suffices, so the line then ends after
  // "available".
  lines << QStringLiteral("Free space: %1 needed, %2 available%3")
               .arg(Megabytes(plan.needed), Megabytes(plan.available),
                    plan.needed <= plan.available ? QString() : QStringLiteral(" (not enough)"));
  return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
