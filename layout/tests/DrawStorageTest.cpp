// The block storage of draw items against a plain list doing the same operations: inserts,
// deletes, reuse windows and shifts over many blocks.
#include <gtest/gtest.h>

#include <vector>

#include "engine/CWLDataRoot.h"
#include "engine/WLItem.h"
#include "layout/DLines.h"
#include "layout/tests/LayoutTestSupport.h"

namespace {

TWLDrawLineInfo Piece(int n) {
  TWLDrawLineInfo d(n * 3, n * 7, n % 11, 10 + n % 5, n, n % 4 == 0);
  d.FirstChar = n % 13;
  d.Length = n % 9;
  d.SpacingBelow = n % 3 - 1;
  d.SpaceBefore = n % 2;
  return d;
}

void ExpectSame(const TWLDrawLines& list, const std::vector<TWLDrawLineInfo>& ref) {
  ASSERT_EQ(list.Count(), static_cast<int>(ref.size()));
  for (int i = 0; i < list.Count(); ++i) {
    const TWLDrawLineInfo d = list.Get(i);
    const TWLDrawLineInfo& e = ref[static_cast<size_t>(i)];
    ASSERT_EQ(std::vector<int>({d.SpaceBefore, d.Left, d.Top, d.Width, d.Height, d.ItemNo, d.FirstChar, d.Length,
                                d.SpacingBelow, d.LineStart}),
              std::vector<int>({e.SpaceBefore, e.Left, e.Top, e.Width, e.Height, e.ItemNo, e.FirstChar, e.Length,
                                e.SpacingBelow, e.LineStart}))
        << "at " << i;
  }
}

TEST(DrawStorage, RandomOperationsMatchAPlainList) {
  TWLDrawLines list;
  std::vector<TWLDrawLineInfo> ref;
  for (int i = 0; i < 3000; ++i) {
    list.Insert(i, Piece(i));
    ref.push_back(Piece(i));
  }
  TTestRandom r(77);
  int next = 5000;
  for (int round = 0; round < 300; ++round) {
    const int n = static_cast<int>(ref.size());
    const int at = r.Next(n);
    switch (r.Next(4)) {
      case 0: {  // a burst of inserts in one place
        const int k = 1 + r.Next(600);
        for (int j = 0; j < k; ++j) {
          list.Insert(at + j, Piece(next));
          ref.insert(ref.begin() + at + j, Piece(next++));
        }
        break;
      }
      case 1: {  // a burst of deletes
        const int k = std::min(n - at, 1 + r.Next(700));
        for (int j = 0; j < k; ++j) list.Delete(at);
        ref.erase(ref.begin() + at, ref.begin() + at + k);
        break;
      }
      case 2: {  // everything from a point moves, as below an edit
        const int dTop = r.Next(200) - 100, dItem = r.Next(7) - 3;
        list.ShiftFrom(at, dTop, dItem);
        for (size_t j = static_cast<size_t>(at); j < ref.size(); ++j) {
          ref[j].Top += dTop;
          ref[j].ItemNo += dItem;
        }
        break;
      }
      default: {  // a partial reformat: the window, refilled partly or beyond
        const int last = std::min(n - 1, at + r.Next(300));
        const int refill = r.Next(2 * (last - at + 1) + 1);
        list.MarkForReuse(at, last);
        for (int j = 0; j < refill; ++j) list.Insert(at + j, Piece(next + j));
        list.PurgeReuse();
        ref.erase(ref.begin() + at, ref.begin() + last + 1);
        for (int j = 0; j < refill; ++j) ref.insert(ref.begin() + at + j, Piece(next + j));
        next += refill;
        break;
      }
    }
    ExpectSame(list, ref);
  }
  // Nothing left over: emptied, no block stays (one alone would hold 9 KB).
  while (!ref.empty()) {
    list.Delete(0);
    ref.erase(ref.begin());
  }
  ExpectSame(list, ref);
  EXPECT_LE(list.MemoryBytes(), 4096u);
}

// Items link to their first piece whatever pieces come and go around them, blocks included.
TEST(DrawStorage, ItemsFindTheirFirstPieceAfterEveryChange) {
  TWLStandaloneData doc;
  const int items = 1500;
  for (int i = 0; i < items; ++i) doc.AppendText("x", 0, 0);
  TWLDrawLines list;
  for (int i = 0; i < 3 * items; ++i) list.Add(std::make_unique<TWLDrawLineInfo>(0, i, 1, 1, i / 3, true));
  list.RelinkItems(doc);
  TTestRandom r(5);
  for (int round = 0; round < 200; ++round) {
    const int n = list.Count();
    const int at = r.Next(n);
    if (r.Next(2) == 0 && n > 10) {
      // Pieces go, sometimes a whole block's worth or an item's all but its last.
      const int k = std::min(n - at - 1, 1 + r.Next(round % 5 == 0 ? 900 : 4));
      for (int j = 0; j < k; ++j) list.Delete(at);
    } else {
      // More pieces of the item shown at that place (item numbers stay in order).
      const int item = list[at]->ItemNo;
      const int k = 1 + r.Next(round % 5 == 1 ? 700 : 3);
      for (int j = 0; j < k; ++j) list.Insert(at, TWLDrawLineInfo(0, 0, 1, 1, item, false));
    }
    list.ShiftFrom(r.Next(list.Count()), r.Next(9) - 4, 0);
    list.RelinkItems(doc);
    std::vector<int> first(static_cast<size_t>(items), -1);
    for (int i = list.Count() - 1; i >= 0; --i) first[static_cast<size_t>(list[i]->ItemNo)] = i;
    for (int i = 0; i < items; ++i) {
      if (first[static_cast<size_t>(i)] < 0) continue;
      ASSERT_EQ(doc.GetItem(i)->DrawItemNo, first[static_cast<size_t>(i)]) << "item " << i << " round " << round;
    }
  }
}

// Data an item kind keeps per piece travels with its piece and reads back with absolute values.
class TTaggedPiece : public TWLDrawLineInfo {
public:
  int Tag = 0;
};

TEST(DrawStorage, ExtraDataTravelsWithItsPiece) {
  TWLDrawLines list;
  for (int i = 0; i < 600; ++i) {
    if (i % 50 == 7) {
      auto t = std::make_unique<TTaggedPiece>();
      t->AssignFields(Piece(i));
      t->Tag = i;
      list.Add(std::move(t));
    } else {
      list.Add(std::make_unique<TWLDrawLineInfo>(Piece(i)));
    }
  }
  for (int j = 0; j < 300; ++j) list.Insert(3, Piece(9000 + j));  // splits blocks before them
  list.ShiftFrom(0, 1000, 2);
  int found = 0;
  for (int i = 0; i < list.Count(); ++i) {
    TWLDrawLineInfo* e = list.Extra(i);
    if (!e) continue;
    auto* t = dynamic_cast<TTaggedPiece*>(e);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Top, Piece(t->Tag).Top + 1000);
    EXPECT_EQ(t->ItemNo, t->Tag + 2);
    EXPECT_EQ(list[i]->ItemNo, t->Tag + 2);
    ++found;
  }
  EXPECT_EQ(found, 12);
}

}  // namespace
