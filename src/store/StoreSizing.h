#pragma once
// File sizes for a split that keeps each output file within a size: what a
// file holds, and the most that copying a note can make another file grow.

#include <cstdint>

#include "store/LNStatus.h"

class LNDatabase;

namespace store {

// The bytes `db` (open) will hold once everything written to it is
// committed, uncommitted pages included; 0 when it is not open.
std::uint64_t StoredBytes(const LNDatabase& db);

// An upper bound of what copying note `id` of `source` adds to the file of
// `target`: the note's stored bytes rounded up to whole pages of `target`,
// body by body, and the pages its rows, its index and view entries and a
// split of each table's tree may take. Counts bytes as stored, so it holds
// whether bodies are kept plain or compressed. 0 when the note cannot be read
// (its copy then fails and adds nothing).
std::uint64_t CopyGrowthBound(const LNDatabase& source, NOTEID id, const LNDatabase& target);

// An upper bound of what making a folder adds to the file of `target`.
std::uint64_t NewFolderGrowthBound(const LNDatabase& target);

}  // namespace store
