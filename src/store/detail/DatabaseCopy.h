#pragma once
// Fills a new database from another: its design notes (forms, views,
// folders), and unless `designOnly` also its documents and the entries of its
// views and folders.

#include "store/LNStatus.h"

namespace store_detail {

class Database;

LNSTATUS CopyDatabaseContent(Database& source, Database& target, bool designOnly);

}  // namespace store_detail
