#pragma once
// A realistic mail file for demonstrations, tests and the benchmark: the mail
// design, user views and nested folders, received and sent mail, drafts,
// contacts, appointments and tasks over several years, attachments, and a few
// damaged documents. The same options give the same mailbox.

#include <cstdint>
#include <string>

struct DemoOptions {
  std::uint64_t mails = 20000;  // received and sent mail and drafts
  std::uint64_t seed = 1;
  std::uint64_t targetMb = 0;  // 0: bodies and attachments keep their natural sizes
  std::uint64_t folders = 0;   // folders in all; 0 or fewer than the demo's own: the demo's own
  std::uint64_t senders = 0;   // senders of received mail; 0 or fewer than the demo's cast: the cast
};

struct DemoSummary {
  std::uint64_t documents = 0;
  std::uint64_t damagedDocuments = 0;
  std::uint64_t fileBytes = 0;
};

class DemoMailbox {
 public:
  explicit DemoMailbox(const DemoOptions& options) : options_(options) {}

  // Writes the mailbox as a new store at `path`; never overwrites a file.
  // Throws ToolError or LNStatusError; a half-written store is removed.
  DemoSummary Write(const std::string& path) const;

 private:
  DemoOptions options_;
};
