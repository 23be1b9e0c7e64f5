#pragma once
// Exports a mail database into a directory: every folder to an mbox file,
// a Maildir++ folder or a directory of .eml files; documents in no folder
// go to "Unfiled". A document that came in through import is written back
// byte for byte; any other one as a MIME message built from its items.
// One document is held at a time.

#include <functional>
#include <string>

#include "mail/ExportReport.h"
#include "mail/FolderOutput.h"

namespace mail {

class MailExporter {
 public:
  // Throws MailError when the database cannot be opened or `directory`
  // exists and is not empty (export never overwrites), or a write fails.
  // Damaged documents are listed in the report and passed over.
  static ExportReport Export(const std::string& databasePath, const std::string& directory,
                             ExportFormat format,
                             const std::function<void(const ExportReport&)>& onMessage = {});
};

}  // namespace mail
