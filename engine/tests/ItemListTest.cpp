// The gap-buffer item list against a plain vector under random inserts, erases and reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/WLItemKinds.h"
#include "engine/WLItemList.h"

namespace {

// An entry that lost its item gets a "!", which the model's dump does not add, so a missing item
// shows up as a difference as well as a wrong text.
std::string Dump(const TWLItemList& l) {
  std::string s;
  for (const TWLItemEntry& e : l) s += e.Text + (e.Item ? "" : "!") + ",";
  return s;
}

std::string Dump(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& t : v) s += t + ",";
  return s;
}

TEST(ItemListTest, BehavesLikeAVector) {
  uint32_t r = 7;
  auto next = [&](int n) {
    r = r * 1103515245u + 12345u;
    // Gives 0 to n - 1 and needs n above zero, so the cases that index an existing entry leave
    // early on an empty model. The high bits are used because the low bits of such a generator
    // repeat after short cycles.
    return static_cast<int>((r >> 16) % static_cast<uint32_t>(n));
  };
  TWLItemList list;
  std::vector<std::string> model;
  // Numbers every inserted text, so no two entries are alike and a misplaced one cannot go
  // unnoticed.
  int counter = 0;
  for (int step = 0; step < 3000; ++step) {
    const int n = static_cast<int>(model.size());
    switch (next(6)) {
      case 0: {
        std::string t = "t" + std::to_string(counter++);
        list.emplace_back(t, std::make_unique<TWLTextItemInfo>());
        model.push_back(t);
        break;
      }
      case 1: case 2: {
        // The range includes n itself, so inserting at the end is covered.
        const int at = next(n + 1);
        std::string t = "i" + std::to_string(counter++);
        list.insert(list.begin() + at, TWLItemEntry(t, std::make_unique<TWLTextItemInfo>()));
        model.insert(model.begin() + at, t);
        break;
      }
      case 3: {
        if (n == 0) break;
        // The count stays within what is left: with n = 10 and at = 8, k is 1 or 2.
        const int at = next(n), k = 1 + next(std::min(n - at, 4));
        list.erase(list.begin() + at, list.begin() + at + k);
        model.erase(model.begin() + at, model.begin() + at + k);
        break;
      }
      case 4: {
        // k can be 0, so inserting an empty range is tried as well.
        const int at = next(n + 1), k = next(5);
        TWLItemList more;
        for (int i = 0; i < k; ++i) {
          std::string t = "r" + std::to_string(counter++);
          more.push_back(TWLItemEntry(t, std::make_unique<TWLTextItemInfo>()));
          // Adding i keeps the new entries in the order they have in the other list.
          model.insert(model.begin() + at + i, t);
        }
        list.insert(list.begin() + at, std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
        break;
      }
      default: {
        if (n == 0) break;
        const int at = next(n);
        ASSERT_EQ(list[static_cast<size_t>(at)].Text, model[static_cast<size_t>(at)]);
        break;
      }
    }
    ASSERT_EQ(list.size(), model.size());
    // Sizes are compared after every step, the full contents only now and then, as a dump walks
    // the whole list.
    if (step % 97 == 0) {
      ASSERT_EQ(Dump(list), Dump(model)) << step;
    }
  }
  ASSERT_EQ(Dump(list), Dump(model));
  if (!model.empty()) {
    EXPECT_EQ(list.back().Text, model.back());
  }
  TWLItemList moved(std::move(list));
  EXPECT_EQ(moved.size(), model.size());
  // A list that has been moved from must be empty, not merely valid.
  EXPECT_TRUE(list.empty());
  moved.clear();
  EXPECT_TRUE(moved.empty());
}

TEST(ItemListTest, EraseAwayFromTheGapKeepsTheOthers) {
  TWLItemList l;
  for (const char* t : {"a", "b", "c", "d"}) l.emplace_back(t, std::make_unique<TWLTextItemInfo>());
  // Inserting at index 1 each time leaves a, forty x, then b, c, d: 44 entries.
  for (int i = 0; i < 40; ++i) l.insert(l.begin() + 1, TWLItemEntry("x", std::make_unique<TWLTextItemInfo>()));
  l.erase(l.begin());
  EXPECT_EQ(l.front().Text, "x");
  // With a gone there are 43 entries, so size - 2 is index 41: the x entries fill 0 to 39, b is at
  // 40 and d at 42.
  l.erase(l.begin() + static_cast<std::ptrdiff_t>(l.size()) - 2);  // c
  EXPECT_EQ(l.size(), 42u);
  EXPECT_EQ(l.back().Text, "d");
  EXPECT_EQ(l[l.size() - 2].Text, "b");
  for (size_t i = 0; i < 40; ++i) EXPECT_EQ(l[i].Text, "x");
}

}  // namespace
