#include "DemoMailbox.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "DemoCast.h"
#include "DemoItems.h"
#include "DemoLayout.h"
#include "DemoPlan.h"
#include "MailDesign.h"
#include "NewStore.h"
#include "StatusText.h"
#include "ToolError.h"
#include "ViewEntryLists.h"
#include "store/StoreWriter.h"

namespace {

constexpr std::uint64_t kBytesPerMb = 1024 * 1024;
// How much file a mailbox takes beyond its bodies and attachments, measured
// on demo mailboxes from 3 MB to 1 GB: the design, a share per document
// (header, summary items, index rows, view entries), and for each value
// larger than a page the unused end of the last page it spills into.
constexpr std::uint64_t kDesignBytes = 96 * 1024;
constexpr std::uint64_t kBytesPerDocument = 800;
constexpr std::uint64_t kPageBytes = 16 * 1024;
constexpr std::uint64_t kSpilledValueSlack = 5800;

std::uint64_t FileBytesOfValue(std::uint64_t valueBytes) {
  return valueBytes + (valueBytes > kPageBytes ? kSpilledValueSlack : 0);
}

struct DamagedNote {
  NOTEID noteId;
  store::Damage damage;
};

// What the bodies and attachments may take of a file of `targetMb` MB.
std::uint64_t ValueBytesFor(std::uint64_t targetMb, std::size_t documents) {
  const std::uint64_t target = targetMb * kBytesPerMb;
  const std::uint64_t overhead = kDesignBytes + documents * kBytesPerDocument;
  return target > overhead ? target - overhead : 0;
}

std::size_t CountPersons(const DemoPlan& plan) {
  return static_cast<std::size_t>(
      std::count_if(plan.Documents().begin(), plan.Documents().end(),
                    [](const PlannedDocument& document) { return document.kind == DocumentKind::Person; }));
}

std::size_t Beyond(std::uint64_t wanted, std::size_t own) {
  return wanted > own ? static_cast<std::size_t>(wanted - own) : 0;
}

std::vector<DamagedNote> WriteContent(store::StoreWriter& writer, const DemoPlan& plan, std::uint64_t seed,
                                      std::size_t extraFolders) {
  for (const std::string& form : MailDesign::Forms()) writer.AddForm(form);
  std::vector<NOTEID> viewIds;
  for (const store::ViewDesign& view : DemoLayout::Views()) viewIds.push_back(writer.AddView(view));
  for (std::size_t n = 0; n < extraFolders; ++n) viewIds.push_back(writer.AddView(DemoLayout::ExtraFolder(n)));

  const DemoItems items(seed, CountPersons(plan));
  ViewEntryLists entries(viewIds.size());
  std::vector<DamagedNote> damaged;
  for (std::size_t i = 0; i < plan.Documents().size(); ++i) {
    const PlannedDocument& document = plan.Documents()[i];
    const NOTEID noteId =
        writer.AddDocument(DemoItems::Form(document), LNDatetime::FromTicks(document.created),
                           items.Make(document, i), items.Unid(i));
    for (std::uint16_t view : document.places) entries.Add(view, noteId, document);
    if (document.damage != PlannedDamage::None) {
      damaged.push_back(
          {noteId, document.damage == PlannedDamage::Header ? store::Damage::Header : store::Damage::Body});
    }
  }
  entries.WriteTo(writer, viewIds);
  return damaged;
}

DemoPlan MakePlan(const DemoOptions& options, std::size_t extraFolders) {
  DemoPlan plan(options.mails, options.seed, extraFolders, Beyond(options.senders, DemoCast::Senders().size()));
  if (options.targetMb > 0) {
    plan.ScaleValuesTo(ValueBytesFor(options.targetMb, plan.Documents().size()), FileBytesOfValue);
  }
  return plan;
}

}  // namespace

DemoSummary DemoMailbox::Write(const std::string& path) const {
  const std::size_t extraFolders = Beyond(options_.folders, DemoLayout::FolderCount());
  const DemoPlan plan = MakePlan(options_, extraFolders);

  std::vector<DamagedNote> damaged;
  {
    NewStore output(path);
    damaged = WriteContent(output.Writer(), plan, options_.seed, extraFolders);
    output.Finish();
  }
  // Damage comes last, on the finished file, as a disk fault would.
  for (const DamagedNote& note : damaged) {
    const LNSTATUS status = store::DamageNote(path, note.noteId, note.damage);
    if (status != LNNOERROR) {
      throw ToolError::Failure("cannot damage note " + std::to_string(note.noteId) + " of " + path + ": " +
                               StatusText(status));
    }
  }
  return {plan.Documents().size(), damaged.size(), std::filesystem::file_size(path)};
}
