#pragma once
// Reads a store for the inspection commands: its views and folders, its
// documents as the splits see them, and single notes with everything stored.
// The store is opened read-only and stays byte-identical.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "store/LNDatabase.h"
#include "store/LNNotesSession.h"
#include "store/StoreWriter.h"

struct ViewSummary {
  std::string name;
  NOTEID noteId = 0;
  int type = 0;
  bool isFolder = false;
  std::uint32_t entries = 0;
  std::uint32_t nullEntries = 0;  // category rows
  bool refusesFullOpen = false;   // refuses LNVFOPEN_READ_DOCUMENTS
};

enum class DocumentDamage { None, Header, Body };

struct DocumentSummary {
  NOTEID noteId = 0;
  std::string unid;
  std::string form;
  std::optional<std::string> subject;  // nullopt: no "Subject" item
  std::string sender;                  // by the sender address rule; empty without "Subject"
  LNDatetime created;
  std::uint32_t size = 0;
  std::vector<std::string> folders;  // the folders that hold it, in listing order
  DocumentDamage damage = DocumentDamage::None;
};

class StoreReader {
 public:
  // Throws ToolError when the file cannot be opened as a store.
  explicit StoreReader(const std::string& path);
  ~StoreReader();
  StoreReader(const StoreReader&) = delete;
  StoreReader& operator=(const StoreReader&) = delete;

  std::uint64_t FileSize() const { return db_.GetSize(); }
  std::size_t DocumentCount() const;
  // Views and folders in the store's listing order.
  std::vector<ViewSummary> Views() const;
  // The views and folders whose design note is damaged (name and note ID only).
  std::vector<ViewSummary> DamagedViews() const;
  // Every document in note ID order; or, given a view or folder name, that
  // one's documents in entry order (null entries left out). Throws ToolError
  // when there is no view or folder of that name.
  std::vector<DocumentSummary> Documents(const std::optional<std::string>& viewName) const;
  // The UNID of every document that opens, by note ID: its header only.
  std::map<NOTEID, std::string> DocumentUnids() const;
  // Everything stored for one note; throws ToolError when there is none.
  store::NoteInfo Note(NOTEID noteId) const;
  // The bytes of one body item, unpacked. Throws LNStatusError (store::ReadBodyItem).
  std::string BodyItem(NOTEID noteId, const std::string& itemName) const {
    return store::ReadBodyItem(db_, noteId, itemName);
  }

 private:
  std::vector<NOTEID> EntriesOf(const std::string& viewName) const;
  std::map<NOTEID, std::vector<std::string>> FolderMemberships() const;
  DocumentSummary Summarize(NOTEID noteId) const;
  void ReadAsSplitsDo(DocumentSummary& summary) const;

  std::string path_;
  LNNotesSession session_;
  LNDatabase db_;
};
