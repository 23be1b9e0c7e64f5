/*
 * Declares static functions that each write one complete JSON object to the given stream from data
 * the caller has already read. The class holds no state, so calls do not depend on each other.
 */
#pragma once
// The inspection commands' results as JSON (see `tessaro-store --help`).

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "StoreReader.h"

class JsonReport {
 public:
  static void Info(std::ostream& out, const std::string& path, std::uint64_t fileSize, std::size_t documents,
                   const std::vector<ViewSummary>& views, const std::vector<ViewSummary>& damagedViews);
  static void Docs(std::ostream& out, const std::optional<std::string>& viewName,
                   const std::vector<DocumentSummary>& documents);
  static void Show(std::ostream& out, const store::NoteInfo& note);
};
