/*
 * Checks the reuse window of the draw line list: marked slots still count towards the list's size,
 * inserts at the window's start refill them, and a purge removes those left over.
 */
#include "layout/DLines.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<TWLDrawLineInfo> Piece(int itemNo) {
  return std::make_unique<TWLDrawLineInfo>(0, 0, 0, 0, itemNo, false);
}

std::vector<int> ItemNos(const TWLDrawLines& list) {
  std::vector<int> r;
  // A slot awaiting reuse reads as null and shows as -1, so no real piece may use that number.
  for (int i = 0; i < list.Count(); ++i) r.push_back(list[i] ? list[i]->ItemNo : -1);
  return r;
}

TEST(DrawLines, ReuseWindowRefillsSlotsInPlace) {
  TWLDrawLines list;
  for (int i = 0; i < 6; ++i) list.Add(Piece(i));
  // Both ends are inclusive: slots 1, 2 and 3 make a window of three.
  list.MarkForReuse(1, 3);
  EXPECT_EQ(list.ReuseStart(), 1);
  EXPECT_EQ(list.ReuseCount(), 3);
  EXPECT_EQ(list.Count(), 6);
  list.Insert(1, Piece(10));
  list.Insert(2, Piece(11));
  EXPECT_EQ(ItemNos(list), (std::vector<int>{0, 10, 11, -1, 4, 5}));
  EXPECT_EQ(list.ReuseStart(), 3);
  EXPECT_EQ(list.ReuseCount(), 1);
  // Deleting the piece just before the window gives its slot back.
  list.Delete(2);
  EXPECT_EQ(list.ReuseStart(), 2);
  EXPECT_EQ(list.ReuseCount(), 2);
  list.PurgeReuse();
  EXPECT_EQ(ItemNos(list), (std::vector<int>{0, 10, 4, 5}));
  EXPECT_EQ(list.ReuseStart(), -1);
  EXPECT_EQ(list.ReuseCount(), 0);
}

TEST(DrawLines, WindowOverflowInsertsAndShrinkage) {
  TWLDrawLines list;
  for (int i = 0; i < 3; ++i) list.Add(Piece(i));
  list.MarkForReuse(1, 1);
  list.Insert(1, Piece(7));  // fills the slot
  list.Insert(2, Piece(8));  // window used up: the list grows
  EXPECT_EQ(ItemNos(list), (std::vector<int>{0, 7, 8, 2}));
  // The window covers all four pieces; the insert refills slot 0 and the purge drops the other
  // three.
  list.MarkForReuse(0, 3);
  list.Insert(0, Piece(9));
  list.PurgeReuse();
  EXPECT_EQ(ItemNos(list), (std::vector<int>{9}));
}

}  // namespace
