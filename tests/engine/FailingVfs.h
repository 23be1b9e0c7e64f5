#pragma once
// A file system seam for SQLite: a VFS that wraps the default one, becomes the
// default while it lives, and counts the writes, syncs and deletes of the
// files whose path contains a given part. Armed, it fails every write or sync
// from the Nth one on with a chosen result code (SQLITE_FULL, SQLITE_IOERR),
// as a full or failing disk does. One instance at a time.

#include <sqlite3.h>

#include <string>
#include <vector>

class FailingVfs {
 public:
  enum class Op { Write, Sync };

  explicit FailingVfs(std::string watchedPathPart);
  ~FailingVfs();
  FailingVfs(const FailingVfs&) = delete;
  FailingVfs& operator=(const FailingVfs&) = delete;

  // Fails the `n`th (1-based) call of `op` and every later one; resets the counts.
  void Arm(Op op, int n, int resultCode);
  void Disarm();

  int Writes() const;
  int Syncs() const;
  // The write count at each deletion of a watched journal: one per commit.
  std::vector<int> WritesAtCommits() const;
};
