// The handled-note set: membership, repeats, far-apart and unaligned note IDs,
// and clearing.

#include <gtest/gtest.h>

#include <limits>

#include "store/NoteIdSet.h"

namespace {

TEST(NoteIdSetTest, InsertReportsOnlyTheFirstArrival) {
  NoteIdSet set;
  EXPECT_TRUE(set.empty());
  EXPECT_TRUE(set.insert(4));
  EXPECT_FALSE(set.insert(4));
  EXPECT_TRUE(set.insert(8));
  EXPECT_TRUE(set.contains(4));
  EXPECT_TRUE(set.contains(8));
  EXPECT_FALSE(set.contains(12));
  EXPECT_FALSE(set.contains(0));
  EXPECT_EQ(set.size(), 2u);
}

// Neighbours of each ID, across word and page edges, at both ends of the range
// and with unaligned IDs beside aligned ones: no ID stands for another.
TEST(NoteIdSetTest, IdsNeverStandForTheirNeighbours) {
  constexpr NOTEID kLast = std::numeric_limits<NOTEID>::max();
  const NOTEID ids[] = {4, 252, 256, 260, 4 * 32768 - 4, 4 * 32768, 4 * 32768 + 4, kLast - 3, kLast, 5, 6, 7};
  NoteIdSet set;
  for (NOTEID id : ids) EXPECT_TRUE(set.insert(id)) << id;
  EXPECT_EQ(set.size(), std::size(ids));
  for (NOTEID id : ids) EXPECT_TRUE(set.contains(id)) << id;
  for (NOTEID id : {8u, 248u, 264u, 4u * 32768 - 8, 4u * 32768 + 8, kLast - 7, kLast - 1, 1u, 9u})
    EXPECT_FALSE(set.contains(id)) << id;
  for (NOTEID id : ids) EXPECT_FALSE(set.insert(id)) << id;
}

TEST(NoteIdSetTest, ClearEmptiesTheSet) {
  NoteIdSet set;
  set.insert(4);
  set.insert(1'000'000);
  set.insert(7);
  set.clear();
  EXPECT_TRUE(set.empty());
  EXPECT_FALSE(set.contains(4));
  EXPECT_FALSE(set.contains(1'000'000));
  EXPECT_FALSE(set.contains(7));
  EXPECT_TRUE(set.insert(4));
}

}  // namespace
