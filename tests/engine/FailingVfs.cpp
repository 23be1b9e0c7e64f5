/*
 * Wraps SQLite's default VFS so that writes and syncs of chosen files can be counted and made to
 * fail. The constructor registers a modified copy as the default; opening a file through it puts a
 * small header before the real file object and hands SQLite methods that forward to that object.
 * Writes and syncs first ask a shared counter whether to fail, and deletes note the write count so
 * far. All state sits in one global, because SQLite calls plain functions, so connections opened
 * through the wrapper must be closed before it is destroyed.
 */
#include "FailingVfs.h"

#include <cstring>
#include <mutex>

namespace {

struct Shim {
  sqlite3_vfs vfs{};
  sqlite3_vfs* real = nullptr;
  sqlite3_io_methods methods{};
  std::string watched;
  // Guards the counters and the failure settings. The path part, the real VFS and the method table
  // are filled in before registration and only read afterwards, so they are used without it.
  std::mutex mutex;
  int writes = 0, syncs = 0;
  std::vector<int> writesAtCommits;
  FailingVfs::Op failOp = FailingVfs::Op::Write;
  int failAt = 0;  // 0: never
  int failCode = SQLITE_OK;
};

Shim* g_shim = nullptr;

// The wrapped file sits right after our header in the memory SQLite gives.
struct ShimFile {
  // Must stay the first member: SQLite sees the object as a sqlite3_file and reads the method
  // pointer from its start.
  sqlite3_file base;
  bool watched;
  sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

ShimFile* Cast(sqlite3_file* file) { return reinterpret_cast<ShimFile*>(file); }

// Counts a watched call; returns the code to fail it with, or SQLITE_OK.
int Count(ShimFile* file, FailingVfs::Op op) {
  if (!file->watched) return SQLITE_OK;
  std::lock_guard lock(g_shim->mutex);
  // Counting comes before the comparison, so failed calls count too. With failAt 3, calls 1 and 2
  // pass and calls 3, 4 and later get failCode.
  const int n = op == FailingVfs::Op::Write ? ++g_shim->writes : ++g_shim->syncs;
  return g_shim->failAt != 0 && op == g_shim->failOp && n >= g_shim->failAt ? g_shim->failCode : SQLITE_OK;
}

int Close(sqlite3_file* f) { return Cast(f)->Real()->pMethods->xClose(Cast(f)->Real()); }
int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
  return Cast(f)->Real()->pMethods->xRead(Cast(f)->Real(), buffer, amount, offset);
}
int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
  // Asked before the real write, so a call made to fail leaves the file's bytes untouched.
  const int failure = Count(Cast(f), FailingVfs::Op::Write);
  if (failure != SQLITE_OK) return failure;
  return Cast(f)->Real()->pMethods->xWrite(Cast(f)->Real(), buffer, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  return Cast(f)->Real()->pMethods->xTruncate(Cast(f)->Real(), size);
}
int Sync(sqlite3_file* f, int flags) {
  const int failure = Count(Cast(f), FailingVfs::Op::Sync);
  if (failure != SQLITE_OK) return failure;
  return Cast(f)->Real()->pMethods->xSync(Cast(f)->Real(), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
  return Cast(f)->Real()->pMethods->xFileSize(Cast(f)->Real(), size);
}
int Lock(sqlite3_file* f, int level) { return Cast(f)->Real()->pMethods->xLock(Cast(f)->Real(), level); }
int Unlock(sqlite3_file* f, int level) { return Cast(f)->Real()->pMethods->xUnlock(Cast(f)->Real(), level); }
int CheckReservedLock(sqlite3_file* f, int* out) {
  return Cast(f)->Real()->pMethods->xCheckReservedLock(Cast(f)->Real(), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
  return Cast(f)->Real()->pMethods->xFileControl(Cast(f)->Real(), op, arg);
}
int SectorSize(sqlite3_file* f) { return Cast(f)->Real()->pMethods->xSectorSize(Cast(f)->Real()); }
int DeviceCharacteristics(sqlite3_file* f) {
  return Cast(f)->Real()->pMethods->xDeviceCharacteristics(Cast(f)->Real());
}

bool IsWatched(const char* name) {
  // SQLite passes a null name for temporary files, which are not watched. A substring match also
  // catches the "-journal" file beside a watched database.
  return name != nullptr && std::strstr(name, g_shim->watched.c_str()) != nullptr;
}

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  ShimFile* file = Cast(f);
  // A null method table tells SQLite not to close the file, so it is filled in only once the real
  // open has succeeded.
  file->base.pMethods = nullptr;
  file->watched = IsWatched(name);
  const int rc = g_shim->real->xOpen(g_shim->real, name, file->Real(), flags, outFlags);
  if (rc == SQLITE_OK) file->base.pMethods = &g_shim->methods;
  return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
  if (IsWatched(name)) {
    std::lock_guard lock(g_shim->mutex);
    g_shim->writesAtCommits.push_back(g_shim->writes);
  }
  return g_shim->real->xDelete(g_shim->real, name, syncDir);
}

}  // namespace

FailingVfs::FailingVfs(std::string watchedPathPart) {
  g_shim = new Shim;
  // Looked up before registration; afterwards the default would be this wrapper itself and the
  // calls would loop.
  g_shim->real = sqlite3_vfs_find(nullptr);
  g_shim->watched = std::move(watchedPathPart);
  sqlite3_vfs& vfs = g_shim->vfs;
  vfs = *g_shim->real;
  vfs.zName = "tessaro-failing";
  // Room for our header plus the real file object, which Real() finds directly behind it.
  vfs.szOsFile = static_cast<int>(sizeof(ShimFile)) + g_shim->real->szOsFile;
  vfs.xOpen = Open;
  vfs.xDelete = Delete;
  sqlite3_io_methods& m = g_shim->methods;
  m.iVersion = 1;  // no shared memory, no memory mapping: the rollback journal needs neither
  m.xClose = Close;
  m.xRead = Read;
  m.xWrite = Write;
  m.xTruncate = Truncate;
  m.xSync = Sync;
  m.xFileSize = FileSize;
  m.xLock = Lock;
  m.xUnlock = Unlock;
  m.xCheckReservedLock = CheckReservedLock;
  m.xFileControl = FileControl;
  m.xSectorSize = SectorSize;
  m.xDeviceCharacteristics = DeviceCharacteristics;
  sqlite3_vfs_register(&vfs, 1);
}

FailingVfs::~FailingVfs() {
  // SQLite holds a pointer into g_shim, so it must let go of it before the memory is freed.
  sqlite3_vfs_unregister(&g_shim->vfs);
  delete g_shim;
  g_shim = nullptr;
}

void FailingVfs::Arm(Op op, int n, int resultCode) {
  std::lock_guard lock(g_shim->mutex);
  g_shim->writes = g_shim->syncs = 0;
  g_shim->writesAtCommits.clear();
  g_shim->failOp = op;
  g_shim->failAt = n;
  g_shim->failCode = resultCode;
}

// Goes through Arm, so the counts and recorded commits are cleared as well; read them first.
void FailingVfs::Disarm() { Arm(Op::Write, 0, SQLITE_OK); }

int FailingVfs::Writes() const {
  std::lock_guard lock(g_shim->mutex);
  return g_shim->writes;
}

int FailingVfs::Syncs() const {
  std::lock_guard lock(g_shim->mutex);
  return g_shim->syncs;
}

std::vector<int> FailingVfs::WritesAtCommits() const {
  std::lock_guard lock(g_shim->mutex);
  return g_shim->writesAtCommits;
}
