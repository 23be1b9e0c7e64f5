#pragma once
// What an export did.

#include <cstdint>
#include <vector>

#include "mail/ImportReport.h"

namespace mail {

struct ExportReport {
  std::uint64_t documents = 0;        // documents read from the database
  std::uint64_t messagesWritten = 0;  // one per document and folder it is filed in
  std::uint64_t exactCopies = 0;      // messages written back byte for byte as they came in
  std::uint64_t builtMessages = 0;    // messages built from a document's items
  std::uint64_t folders = 0;
  std::uint64_t bytesWritten = 0;
  std::vector<MessageProblem> failed;  // documents that could not be read (damaged)

  bool Complete() const { return failed.empty(); }
};

}  // namespace mail
