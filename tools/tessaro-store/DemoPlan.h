#pragma once
// Plans the documents of a demo mailbox: which kinds, when created, from whom,
// in which views and folders, how large, which are damaged. Deterministic for
// a seed. The plan is small (no text), so that even a mailbox of several GB
// is planned in memory and written document by document.

#include <cstdint>
#include <string>
#include <vector>

#include "PlannedDocument.h"
#include "SplitMix64.h"

class DemoPlan {
 public:
  // The fewest mails for which every kind of case the demo shows is present.
  static constexpr std::uint64_t kMinimumMails = 50;

  // Plans `mails` mails (received, sent and drafts) and, in proportion,
  // contacts, groups, appointments and tasks. `mails` >= kMinimumMails.
  // A larger demo adds `extraFolders` folders (DemoLayout::ExtraFolder), each
  // with received mail, and `extraSenders` senders (DemoCast::SenderAt), each
  // with at least one received mail while there are mails enough. Without
  // them the plan is the same as before they existed.
  DemoPlan(std::uint64_t mails, std::uint64_t seed, std::size_t extraFolders = 0, std::size_t extraSenders = 0);

  // In order of creation, the order they are written in.
  const std::vector<PlannedDocument>& Documents() const { return documents_; }

  // How many bytes of file a body or attachment of so many bytes takes.
  using FileBytesOfValue = std::uint64_t (*)(std::uint64_t valueBytes);

  // Grows or shrinks every body and attachment by one factor (within sane
  // bounds per value) so that together they take about `fileBytes`.
  void ScaleValuesTo(std::uint64_t fileBytes, FileBytesOfValue fileBytesOf);

 private:
  void PlanReceived(std::uint64_t count);
  void PlanSent(std::uint64_t count);
  void PlanDrafts(std::uint64_t count);
  void PlanContacts(std::uint64_t persons, std::uint64_t groups);
  void PlanAppointments(std::uint64_t count);
  void PlanTasks(std::uint64_t count);
  void PlanDamage();

  // Adds a document, listed in ($All) as every document is.
  PlannedDocument& AddDocument(DocumentKind kind, std::uint64_t bodyBytes);
  static void Place(PlannedDocument& document, const std::string& placeName);
  static void PlaceByCategory(PlannedDocument& document);
  // Files a received mail into a second folder besides `folder`.
  void PlaceAlsoElsewhere(PlannedDocument& mail, const std::string& folder);
  void MaybeAttach(PlannedDocument& document);
  std::int64_t CreatedBetween(int firstYear, int lastYear);
  std::int64_t CreatedRecently();
  std::int64_t TimeOfDay();
  std::uint64_t SizeBetween(std::uint64_t low, std::uint64_t high);
  std::size_t PickHome();
  std::size_t PickSender();
  // Received mail number `i` of those left to chance: maybe an added folder and sender.
  void SpreadOverExtras(PlannedDocument& mail, std::uint64_t i);

  std::size_t extraFolders_ = 0;
  std::size_t extraSenders_ = 0;
  SplitMix64 rng_;
  std::vector<PlannedDocument> documents_;
};
