#pragma once
// The application object: every piece of state that outlives one wizard page
// or that a page hands to a worker thread.
//
// One instance exists at a time; it registers itself on construction and is
// reached through TessaroApp(). Threads: the UI thread and at most one worker.
// Fields a worker reads are written by the UI thread before it starts the
// worker; while m_running is 1 the pages leave alone what the worker writes.
// The two flags that both threads touch during a run are atomics.

#include <QString>
#include <atomic>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "app/DateRange.h"
#include "app/FolderRecord.h"
#include "app/RunHold.h"
#include "app/RunLogFile.h"
#include "store/LNDatabase.h"
#include "store/LNNotesSession.h"

class CTessaroApp {
 public:
  CTessaroApp();
  ~CTessaroApp();
  CTessaroApp(const CTessaroApp&) = delete;
  CTessaroApp& operator=(const CTessaroApp&) = delete;

  using CopiedNoteIds = std::map<NOTEID, std::int32_t>;
  using SenderSet = std::set<QString>;  // ordered by UTF-16 code units, case-sensitive

  std::vector<DateRange> m_dateRanges;            // chosen on the date page, in the order added
  std::map<NOTEID, QString> m_folderNames;        // folder note ID -> name, filled by the option page
  CopiedNoteIds m_copiedNoteIds;                  // documents handled in this run (a set; values unused)
  std::pair<CopiedNoteIds::iterator, bool> m_copiedInsert{};  // latest insertion into m_copiedNoteIds
  std::pair<SenderSet::iterator, bool> m_senderInsert{};      // latest insertion into m_senders
  SenderSet m_senders;                            // every address the sender scan met, "" included
  SenderSet m_selectedSenders;                    // addresses checked on the sender page
  LNNotesSession m_session;                       // process-wide store session
  LNDatabase m_sourceDb;                          // the opened source database
  QString m_sourcePath;                           // its full path
  std::int32_t m_savePageFrom = 0;                // 130, 132 or 133: the page that opened the output page
  FolderRecord m_folderEntry;                     // record being filled by the scan
  std::vector<FolderRecord> m_folders;            // folders and views found by the scan, ($All) last
  RunLogFile m_logFile;                           // the run log
  std::atomic<std::uint8_t> m_continue{1};        // 1 = go on, 0 = stop requested
  std::uint64_t m_warningCount = 0;               // documents that could not be opened, since start
  std::uint64_t m_errorCount = 0;                 // documents that could not be copied, since start
  DBHANDLE m_sourceDbHandle = 0;                  // core handle of m_sourceDb
  std::uint8_t m_singleOutput = 1;                // 1 = one output database; 0 = one per folder or range
  std::uint64_t m_sourceSize = 0;                 // source size in bytes
  std::atomic<std::int32_t> m_running{0};         // 1 while a worker runs
  RunHold m_runHold;                              // held while the Stop question is open
};

// The current application object. Exactly one must exist.
CTessaroApp& TessaroApp();
