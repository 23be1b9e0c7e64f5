#pragma once
// Room on the output file system before a run: the selected documents' sizes
// plus the template that every output starts from, against the free space.

#include <QString>
#include <cstdint>
#include <functional>

#include "engine/FolderTransfer.h"

class FolderTree;

struct FreeSpaceCheck {
  std::uint64_t needed = 0;     // bytes: the selected documents and the template
  std::uint64_t available = 0;  // bytes free to this user on the output file system
  bool Enough() const { return needed <= available; }
  // The wizard's Yes/No question, with both figures.
  QString Question() const;
  // The refusal of tessaro-split, with both figures.
  QString Refusal() const;
};

// Sums the sizes of the documents of the taken folders that `rule` selects,
// each once, and adds the template's size.
FreeSpaceCheck CheckFreeSpace(const FolderTree& tree, const SelectionRule& rule, const QString& outputDir);
// True when the output file system has room for the whole source file and the
// template: then any selection fits, and no document needs to be read (on a
// large mailbox that reading takes about a second).
bool RoomForWholeSource(const QString& outputDir);
// The rule by which a run of the output page selects documents at least once:
// the sender rule, any date range, or every document.
SelectionRule OutputPageSpaceRule();

namespace FreeSpace {
// Bytes free to this user on the file system of `directory`; the largest
// number when the file system does not say (nothing is refused then).
std::uint64_t Available(const QString& directory);

// Replaces the free-space reading until the scope ends; for tests.
class Override {
 public:
  explicit Override(std::function<std::uint64_t(const QString&)> available);
  ~Override();
  Override(const Override&) = delete;
  Override& operator=(const Override&) = delete;
};
}  // namespace FreeSpace
