#include "app/TessaroApp.h"

#include <QtGlobal>
#include <algorithm>
#include <mutex>

namespace {

// The program has one object; tests may make a local one while another
// lives, and the older one answers again when the local one ends. Objects
// come and go on one thread before any worker starts; workers only read
// g_current.
std::mutex g_mutex;
std::vector<CTessaroApp*> g_live;
std::atomic<CTessaroApp*> g_current{nullptr};

}  // namespace

CTessaroApp::CTessaroApp() {
  std::lock_guard lock(g_mutex);
  g_live.push_back(this);
  g_current.store(this);
}

CTessaroApp::~CTessaroApp() {
  // Shutdown order: the date ranges, then the log file; the members follow in
  // reverse order of declaration.
  m_dateRanges.clear();
  m_logFile.Close();
  std::lock_guard lock(g_mutex);
  g_live.erase(std::remove(g_live.begin(), g_live.end(), this), g_live.end());
  g_current.store(g_live.empty() ? nullptr : g_live.back());
}

CTessaroApp& TessaroApp() {
  CTessaroApp* current = g_current.load();
  if (current == nullptr) qFatal("TessaroApp(): no application object exists");
  return *current;
}
