#pragma once
// The design of a mail file: its forms and its views and folders, as the
// template database holds them and as every demo mailbox starts. No documents.

#include <map>
#include <string>
#include <vector>

#include "store/StoreWriter.h"

class MailDesign {
 public:
  static const std::vector<std::string>& Forms();
  // In the order they are written, which is the store's listing order.
  static const std::vector<store::ViewDesign>& Views();

  // Adds the forms, then the views and folders. Returns each view's and
  // folder's note ID by name.
  static std::map<std::string, NOTEID> Write(store::StoreWriter& writer);
};
