#pragma once
// `tessaro-store verify MANIFEST`: checks an import manifest against the
// store and the source files as they are now. Every message's document must
// exist with the UNID given, hold exactly the message's bytes and be filed in
// the folders given; every message of an unchanged source must be in the
// manifest; the store must hold no other document. A source file that
// changed since the import is reported as changed, its messages not compared.

#include <cstdint>
#include <string>
#include <vector>

struct ImportDifference {
  std::string what;   // "missing document", "content differs", "source changed"...
  std::string where;  // the document, message or file
  std::string detail;
};

struct ImportVerification {
  std::string manifest;
  std::string store;
  std::uint64_t messages = 0;   // message records checked
  std::uint64_t documents = 0;  // documents of the store checked
  std::vector<ImportDifference> differences;
};

// Throws ToolError when the manifest cannot be read as one.
ImportVerification VerifyImport(const std::string& manifestPath);
