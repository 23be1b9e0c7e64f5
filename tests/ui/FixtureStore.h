#pragma once
// Small source databases for the page tests, written with the store's own
// authoring API.

#include <QString>
#include <string>
#include <vector>

#include "store/LNStatus.h"

struct FixtureFolder {
  std::string name;
  int documents = 0;     // new mails filed into it
  bool isFolder = true;  // false: a view
  int viewType = 0;
  std::vector<std::string> senders{};  // "INetFrom" of its mails in turn; none when empty
};

// Writes a database at `path` with these folders and views, in this order.
// Returns their note IDs, in the same order.
std::vector<NOTEID> WriteFixtureStore(const QString& path, const std::vector<FixtureFolder>& folders);
