/*
 * Declares stateless writers that put the result of an import or export on a stream the caller
 * supplies, as text or as JSON.
 */
#pragma once
// The import and export commands' results, as text for people or as JSON.

#include <ostream>
#include <string>

#include "mail/ExportReport.h"
#include "mail/ImportReport.h"

class MailReport {
 public:
  static void ImportText(std::ostream& out, const std::string& database, const std::string& manifest,
                         const mail::ImportReport& report);
  static void ImportJson(std::ostream& out, const std::string& database, const std::string& manifest,
                         const mail::ImportReport& report);
  // Takes no database path and no format, unlike the JSON form, so a caller has neither to pass
  // for text.
  static void ExportText(std::ostream& out, const std::string& directory, const mail::ExportReport& report);
  static void ExportJson(std::ostream& out, const std::string& database, const std::string& directory,
                         const std::string& format, const mail::ExportReport& report);
};
