#pragma once
// Makes the form, UNID and items of each planned document of a demo mailbox.
// Each document draws its words from a generator stream of its own (seed and
// position), so a document's content does not depend on the others'.

#include <cstdint>
#include <string>
#include <vector>

#include "DemoText.h"
#include "PlannedDocument.h"
#include "store/StoreWriter.h"

class DemoItems {
 public:
  // `contacts`: how many Person documents the mailbox has.
  DemoItems(std::uint64_t seed, std::size_t contacts);

  static std::string Form(const PlannedDocument& document);
  // 32 upper-case hex digits.
  std::string Unid(std::size_t position) const;
  // The items of the document written at `position`, "Form" excepted.
  std::vector<store::Item> Make(const PlannedDocument& document, std::size_t position) const;

 private:
  std::vector<store::Item> Mail(const PlannedDocument& document, SplitMix64& rng) const;
  std::vector<store::Item> Person(const PlannedDocument& document) const;
  std::vector<store::Item> Group(const PlannedDocument& document, SplitMix64& rng) const;
  std::vector<store::Item> Appointment(const PlannedDocument& document, SplitMix64& rng) const;
  std::vector<store::Item> Task(const PlannedDocument& document, SplitMix64& rng) const;
  void AddBody(std::vector<store::Item>& items, const PlannedDocument& document, const std::string& greeted,
               const std::string& signer, SplitMix64& rng) const;

  std::uint64_t seed_;
  DemoText text_;
  std::vector<std::string> contactNames_;
};
