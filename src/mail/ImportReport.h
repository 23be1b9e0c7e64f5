#pragma once
// What an import did, message by message counted.

#include <cstdint>
#include <string>
#include <vector>

namespace mail {

struct MessageProblem {
  std::string position;  // file, and for mbox files the byte offset of the message
  std::string reason;
};

// What became of one mbox file, or of one folder of message files.
struct SourceFileReport {
  std::string path;
  std::uint64_t messagesRead = 0;
  std::uint64_t documentsMade = 0;
  std::uint64_t duplicatesMerged = 0;
  std::vector<MessageProblem> leftOut;  // position (mbox: with the byte offset) and reason
  std::uint64_t flagsMapped = 0;        // documents given the state the source kept
  std::uint64_t datesFromHeader = 0, datesFromSeparator = 0, datesFromFileTime = 0;
  std::uint64_t suspectDates = 0;  // before 1990 or more than a day ahead of the import
};

struct ImportReport {
  std::uint64_t messagesRead = 0;
  std::uint64_t documentsMade = 0;
  std::uint64_t duplicatesMerged = 0;  // messages filed into the document of an identical one
  std::uint64_t foldersMade = 0;
  std::uint64_t bytesRead = 0;
  std::uint64_t datesFromSeparator = 0;  // no usable Date header: the mbox separator's date
  std::uint64_t datesFromFileTime = 0;   // neither: the file's modification time
  std::vector<MessageProblem> refused;   // not imported
  std::vector<MessageProblem> damaged;   // imported with what could be read, kept whole
  std::vector<MessageProblem> passedOver;  // files and links of a source not read, with the reason
  std::vector<SourceFileReport> files;     // in import order

  bool Complete() const { return refused.empty() && passedOver.empty(); }
};

}  // namespace mail
