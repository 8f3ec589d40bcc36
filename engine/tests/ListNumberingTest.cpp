/*
 * Checks how marker counters and texts follow from the list levels of a style sheet and from the
 * markers that come earlier. The fixture owns the markers in Owned and hands them over as plain
 * pointers, in document order, through Markers. A renumbering pass handles only the list of the
 * marker at its starting index, from that index on; Counters and Texts merely read what was stored
 * last, so a pass has to run first. After the fixed cases, a simple backward walk over the markers
 * serves as a reference and is compared with the real pass on random documents.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <random>
#include <vector>

#include "engine/WLItemKinds.h"
#include "engine/WLListNumbering.h"
#include "engine/WLListNumberingState.h"
#include "engine/WLStyle.h"

namespace {

// The defaults let an empty pair of braces stand for a plain decimal level that prints "1.". Tests
// fill the fields by position, so their order matters.
struct LevelSpec {
  TWLListType Type = wllstDecimal;
  const char* Pattern = "%s.";
  int StartFrom = 1;
  TWLListLevelOptions Options = wlloContinuous | wlloLevelReset;
};

class ListNumbering : public ::testing::Test {
protected:
  // Returns the index of the appended list, which is what markers store as their ListIndex. An
  // empty argument makes a list without levels.
  int AddList(std::initializer_list<LevelSpec> levels) {
    TWLListInfo& list = Sheet.ListStyles.Add();
    for (const LevelSpec& s : levels) {
      TWLListLevel& l = list.Levels.Add();
      l.ListType = s.Type;
      l.FormatString = s.Pattern;
      l.StartFrom = s.StartFrom;
      l.Options = s.Options;
    }
    return Sheet.ListStyles.Count() - 1;
  }
  // Takes reset before startFrom, the reverse of the marker's constructor. The returned reference
  // survives further calls because the markers live on the heap and only the pointers move when
  // the vectors grow.
  TWLMarkerItemInfo& Add(int list, int level, bool reset = false, int startFrom = 1) {
    Owned.push_back(std::make_unique<TWLMarkerItemInfo>(list, level, startFrom, reset));
    Markers.push_back(Owned.back().get());
    return *Owned.back();
  }
  void Renumber(int from = 0) { RenumberMarkers(Sheet, Markers, from); }
  std::vector<int> Counters() const {
    std::vector<int> v;
    for (auto* m : Markers) v.push_back(m->Counter);
    return v;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> v;
    for (auto* m : Markers) v.push_back(m->MarkerText);
    return v;
  }

  TWLStyle Sheet;
  std::vector<std::unique_ptr<TWLMarkerItemInfo>> Owned;
  std::vector<TWLMarkerItemInfo*> Markers;
};

TEST_F(ListNumbering, CountsAndRestarts) {
  int list = AddList({{}});
  Add(list, 0);
  Add(list, 0);
  Add(list, 0);
  Renumber();
  EXPECT_EQ(Counters(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"1.", "2.", "3."}));

  Markers[1]->Reset = true;
  Markers[1]->StartFrom = 7;
  // Starting at index 1 leaves marker 0 at 1; the reset marker takes its StartFrom of 7, and the
  // next one continues with 8.
  Renumber(1);
  EXPECT_EQ(Counters(), (std::vector<int>{1, 7, 8}));
}

// The levels run 0, 1, 1, 0, 1. With the reset option the last sublevel marker starts over at 1
// below the second parent; without it, the count carries on from 2 to 3.
TEST_F(ListNumbering, LevelResetDecidesWhetherSublevelsRestart) {
  for (TWLListLevelOptions sublevel : {TWLListLevelOptions(wlloLevelReset), TWLListLevelOptions(0)}) {
    // The fixture lasts for the whole test, so the previous round's markers have to go. The sheet
    // keeps its old lists, and AddList returns a fresh index.
    Owned.clear();
    Markers.clear();
    int list = AddList({{}, {wllstLowerAlpha, "%s)", 1, sublevel}});
    Add(list, 0);
    Add(list, 1);
    Add(list, 1);
    Add(list, 0);
    Add(list, 1);
    Renumber();
    if (sublevel)
      EXPECT_EQ(Counters(), (std::vector<int>{1, 1, 2, 2, 1}));
    else
      EXPECT_EQ(Counters(), (std::vector<int>{1, 1, 2, 2, 3}));
  }
}

// A level 2 marker with nothing before it implies an entry at level 1 that took the start value 5.
// The real level 1 marker that follows is therefore 5 + 1 = 6.
TEST_F(ListNumbering, DeeperMarkersOnlyCountAsOneStep) {
  int list = AddList({{}, {wllstDecimal, "%s", 5}, {}});
  Add(list, 2);
  Add(list, 1);
  Renumber();
  EXPECT_EQ(Markers[1]->Counter, 6);
}

// Two parents and three children give the last marker parent 2 and child 3. Legal numbering is an
// option of the child level and turns the parent's "ii" or "B" into "2" within the child's text.
TEST_F(ListNumbering, ParentLevelsAndLegalNumbering) {
  struct Case {
    TWLListType Parent;
    TWLListLevelOptions ChildOptions;
    const char* Expected;
  } cases[] = {
      {wllstDecimal, wlloLevelReset, "2.3"},
      {wllstLowerRoman, wlloLevelReset, "ii.3"},
      {wllstLowerRoman, wlloLevelReset | wlloLegalStyleNumbering, "2.3"},
      {wllstUpperAlpha, wlloLevelReset | wlloLegalStyleNumbering, "2.3"},
      {wllstUpperAlpha, wlloLevelReset, "B.3"},
  };
  for (const Case& c : cases) {
    Owned.clear();
    Markers.clear();
    // In these patterns the digit after the percent sign is a level index, so %0:s is the parent's
    // number and %1:s the child's own.
    int list = AddList({{c.Parent, "%0:s."}, {wllstDecimal, "%0:s.%1:s", 1, c.ChildOptions}});
    Add(list, 0);
    Add(list, 0);
    Add(list, 1);
    Add(list, 1);
    Add(list, 1);
    Renumber();
    EXPECT_EQ(Markers[4]->MarkerText, c.Expected);
  }
}

// No marker exists at level 1, so its place is filled with its StartFrom, 4, in its own format as
// IV. Patterns without digits take the levels in order from 0.
TEST_F(ListNumbering, SkippedLevelsShowTheirStartValue) {
  int list = AddList({{wllstDecimal, "%s"}, {wllstUpperRoman, "", 4}, {wllstLowerAlpha, "%s.%s.%s"}});
  Add(list, 0);
  Add(list, 2);
  Renumber();
  EXPECT_EQ(Markers[1]->MarkerText, "1.IV.a");
}

TEST_F(ListNumbering, ListsAreIndependentAndRenumberingStartsAtTheIndex) {
  int a = AddList({{}});
  int b = AddList({{wllstUpperAlpha, "%s"}});
  Add(a, 0);
  Add(b, 0);
  Add(a, 0);
  Add(b, 0);
  Renumber(0);
  // Index 0 belongs to list a, so only that list is numbered; both markers of b still hold the 1
  // they had before any pass.
  EXPECT_EQ(Counters(), (std::vector<int>{1, 1, 2, 1}));  // list b not touched yet
  Renumber(1);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"1.", "A", "2.", "B"}));

  Markers[0]->Counter = 40;  // a stale value before the index is taken as it is
  // The pass continues from the stored counter, 40 + 1 = 41, without recomputing it. Marker 3
  // belongs to list b and keeps its 2.
  Renumber(2);
  EXPECT_EQ(Markers[2]->Counter, 41);
  EXPECT_EQ(Markers[3]->Counter, 2);
}

TEST_F(ListNumbering, MarkersWithoutALevel) {
  int empty = AddList({});
  int list = AddList({{}, {wllstDecimal, "%0:s-%1:s"}});
  // The old text is there to show that a marker without a level has its text cleared by the pass.
  Add(empty, 0).MarkerText = "stale";
  Add(list, -1);
  Add(list, 7);  // beyond the last level: the last level
  Add(-1, 0);
  Renumber(0);
  Renumber(1);
  Renumber(3);
  EXPECT_EQ(LevelOf(*Markers[0], Sheet), nullptr);
  EXPECT_EQ(Markers[0]->MarkerText, "");
  EXPECT_EQ(LevelOf(*Markers[1], Sheet), nullptr);
  EXPECT_EQ(LevelOf(*Markers[2], Sheet), &Sheet.ListStyles[list].Levels[1]);
  // This is not a negative number: no level 0 marker comes earlier, so the first argument is empty
  // and the text is "", "-" and the counter 1.
  EXPECT_EQ(Markers[2]->MarkerText, "-1");
  EXPECT_EQ(LevelOf(*Markers[3], Sheet), nullptr);
  // Levels are limited at both ends: large values fall to the last allowed index, and negative
  // ones become -1, which stands for no level.
  EXPECT_EQ(ClampMarkerLevel(1000000), kWLMaxListLevels - 1);
  EXPECT_EQ(ClampMarkerLevel(-5), -1);
}

TEST_F(ListNumbering, RenumberingEveryListToleratesDamagedListNumbers) {
  int list = AddList({{}});
  Add(INT_MAX, 0);  // list numbers no sheet has: the invalid entry (a copy of the first list)
  Add(list, 0);
  Add(INT_MAX - 1, 3);
  Add(list, 0);
  RenumberAllMarkers(Sheet, Markers);
  // The two damaged list numbers differ, so they count as separate lists and each marker gets 1,
  // while the real list still counts 1, 2.
  EXPECT_EQ(Counters(), (std::vector<int>{1, 1, 1, 2}));
}

// One more than INT_MAX does not fit, so the counter stays at the limit instead of wrapping to a
// negative number. The last marker shows the same with a deeper marker in between.
TEST_F(ListNumbering, CountersSaturate) {
  int list = AddList({{wllstDecimal, "%s", INT_MAX}, {}});
  Add(list, 0, true, INT_MAX);
  Add(list, 0);
  Add(list, 1);
  Add(list, 0);
  Renumber();
  EXPECT_EQ(Markers[1]->Counter, INT_MAX);
  EXPECT_EQ(Markers[1]->MarkerText, "2147483647");
  EXPECT_EQ(Markers[3]->Counter, INT_MAX);
}

TEST_F(ListNumbering, EarlierMarkersContinueTheNumbering) {
  int list = AddList({{wllstDecimal, "%s."}, {wllstLowerAlpha, "%0:s.%1:s"}});
  // A numbering state saved with a selection: the copied list stood at 4, sublevel c.
  TWLMarkerState states[] = {{list, 0, false, 1, 4}, {list, 1, false, 1, 3}};
  TWLMarkerStateList earlierList(states);
  TWLEarlierMarkers earlier = earlierList.Earlier();
  Add(list, 1);
  Add(list, 0);
  RenumberMarkers(Sheet, Markers, 0, &earlier);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"4.d", "5."}));

  std::vector<TWLMarkerItemInfo*> before = {Markers[0], nullptr, Markers[1]};
  auto saved = CollectMarkerStates(before, std::span<TWLMarkerItemInfo* const>(Markers).first(1));
  // The null entry yields no state, and the second state describes Markers[1], the top-level
  // marker that was numbered 5.
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[1], (TWLMarkerState{list, 0, false, 1, 5}));
}

// ---------------------------------------------------------------- against a literal reference

// The counter rule as written: walk back through earlier markers of the list, nearest first.
int ReferenceCounter(const TWLStyle& sheet, const std::vector<TWLMarkerItemInfo*>& ms, size_t i) {
  const TWLMarkerItemInfo& m = *ms[i];
  if (m.Reset) return m.StartFrom;
  const int lv = MarkerLevelIndex(m, sheet);
  // Dereferenced without a check, so callers must first leave out markers that have no level.
  // Earlier counters are read as final, which means markers have to be handled in ascending order.
  const TWLListLevel& level = *LevelOf(m, sheet);
  // Held in a wider type so that adding 1 to INT_MAX cannot overflow before the result is limited
  // at the end.
  long long counter = level.StartFrom;
  for (size_t j = i; j-- > 0;) {
    const TWLMarkerItemInfo& p = *ms[j];
    if (p.ListIndex != m.ListIndex) continue;
    int pl = MarkerLevelIndex(p, sheet);
    if (pl < 0) continue;
    if (pl == lv) {
      counter = static_cast<long long>(p.Counter) + 1;
      break;
    }
    if (pl < lv) {
      // Ending at a parent also discards a step noted for deeper markers nearer by: levels 0, 2, 1
      // with StartFrom 1 give the last marker 1, not 2. Without the option the walk goes on past
      // the parent.
      if (level.Options & wlloLevelReset) {
        counter = level.StartFrom;
        break;
      }
      continue;
    }
    // Assigned, not incremented, so several deeper markers still count as one step. The walk
    // continues because an earlier marker of the same level takes precedence.
    counter = static_cast<long long>(level.StartFrom) + 1;
  }
  return counter > INT_MAX ? INT_MAX : static_cast<int>(counter);
}

std::string ReferenceText(const TWLStyle& sheet, const std::vector<TWLMarkerItemInfo*>& ms, size_t i) {
  const TWLMarkerItemInfo& m = *ms[i];
  const TWLListInfo& list = sheet.ListStyles[m.ListIndex];
  int cur = MarkerLevelIndex(m, sheet);
  const bool legal = (list.Levels[cur].Options & wlloLegalStyleNumbering) != 0;
  // Used for the outer levels only; the marker's own number keeps its own type even with legal
  // numbering. The range test relies on the alphabetic and Roman types being adjacent in the
  // enumeration.
  auto text = [&](int k, int v) {
    TWLListType t = list.Levels[k].ListType;
    if (legal && t >= wllstLowerAlpha && t <= wllstUpperRoman) t = wllstDecimal;
    return FormatListNumber(t, v);
  };
  std::vector<std::string> args(256);
  args[static_cast<size_t>(cur)] = FormatListNumber(list.Levels[cur].ListType, m.Counter);
  const std::string pattern = list.Levels[cur].FormatString;
  // Works outward: the nearest earlier marker on a shallower level supplies that level, levels
  // skipped in between get their start values, and the search then narrows to what lies above it.
  // Outer levels that are never found stay empty.
  for (size_t j = i; j-- > 0 && cur > 0;) {
    const TWLMarkerItemInfo& p = *ms[j];
    int pl = p.ListIndex == m.ListIndex ? MarkerLevelIndex(p, sheet) : -1;
    if (pl < 0 || pl >= cur) continue;
    args[static_cast<size_t>(pl)] = text(pl, p.Counter);
    for (int k = pl + 1; k < cur; ++k) args[static_cast<size_t>(k)] = text(k, list.Levels[k].StartFrom);
    cur = pl;
  }
  std::string out;
  for (size_t k = 0; k < pattern.size(); ++k) {
    if (pattern[k] == '%' && k + 3 < pattern.size() && pattern[k + 2] == ':' && pattern[k + 3] == 's') {
      out += args[static_cast<size_t>(pattern[k + 1] - '0')];
      k += 3;
    } else {
      out += pattern[k];
    }
  }
  return out;
}

TEST_F(ListNumbering, MatchesTheLiteralRuleOnRandomDocuments) {
  const TWLListType types[] = {wllstDecimal, wllstLowerAlpha, wllstUpperRoman, wllstBullet, wllstImageListCounter};
  // The fixed seed gives the same documents whenever the same build runs, so the round number in a
  // failure message identifies the case.
  std::mt19937 rng(12345);
  for (int round = 0; round < 200; ++round) {
    Sheet.ListStyles.Clear();
    Owned.clear();
    Markers.clear();
    for (int l = 0; l < 2; ++l) {
      TWLListInfo& list = Sheet.ListStyles.Add();
      int levels = 1 + static_cast<int>(rng() % 4);
      for (int k = 0; k < levels; ++k) {
        TWLListLevel& level = list.Levels.Add();
        level.ListType = types[rng() % 5];
        level.StartFrom = static_cast<int>(rng() % 4);
        level.Options = static_cast<TWLListLevelOptions>(rng() % 8);
        level.FormatString = "%0:s.%1:s.%2:s.%3:s";
      }
    }
    const int count = static_cast<int>(rng() % 30);
    // Goes out of range on purpose: list numbers run from -1 to 2 though the sheet has only lists
    // 0 and 1, and levels from -1 to 4 though a list has at most four.
    for (int i = 0; i < count; ++i)
      Add(static_cast<int>(rng() % 3) - (rng() % 9 == 0 ? 1 : 0), static_cast<int>(rng() % 6) - 1, rng() % 7 == 0,
          static_cast<int>(rng() % 5));
    // Arbitrary old counters show that the pass trusts values before its start and leaves other
    // lists alone.
    for (int i = 0; i < count; ++i) Markers[static_cast<size_t>(i)]->Counter = static_cast<int>(rng() % 9);
    // An empty document would make the modulus zero, so it starts at 0 instead and checks the pass
    // on no markers.
    const int from = count ? static_cast<int>(rng() % static_cast<unsigned>(count)) : 0;

    // Expected: the literal rule applied marker by marker from `from` on.
    std::vector<int> expectCounters;
    std::vector<std::string> expectTexts;
    {
      std::vector<std::unique_ptr<TWLMarkerItemInfo>> copies;
      std::vector<TWLMarkerItemInfo*> ms;
      for (auto* m : Markers) {
        // The reference works on copies because the real pass needs the same untouched starting
        // state. Counter and text are copied explicitly, so the comparison does not depend on what
        // Assign carries over.
        copies.push_back(std::make_unique<TWLMarkerItemInfo>());
        copies.back()->Assign(*m);
        copies.back()->Counter = m->Counter;
        copies.back()->MarkerText = m->MarkerText;
        ms.push_back(copies.back().get());
      }
      const int list = count ? ms[static_cast<size_t>(from)]->ListIndex : -1;
      for (size_t i = static_cast<size_t>(from); list >= 0 && i < ms.size(); ++i) {
        if (ms[i]->ListIndex != list) continue;
        if (MarkerLevelIndex(*ms[i], Sheet) < 0) {
          ms[i]->MarkerText.clear();
          continue;
        }
        // The counter has to be stored before the text, which formats it, and before the next
        // marker, which counts on from it.
        ms[i]->Counter = ReferenceCounter(Sheet, ms, i);
        ms[i]->MarkerText = ReferenceText(Sheet, ms, i);
      }
      for (auto* m : ms) {
        expectCounters.push_back(m->Counter);
        expectTexts.push_back(m->MarkerText);
      }
    }
    Renumber(from);
    ASSERT_EQ(Counters(), expectCounters) << "round " << round;
    ASSERT_EQ(Texts(), expectTexts) << "round " << round;
    // The one-marker recomposition agrees with the pass.
    for (int i = 0; i < count; ++i) {
      std::string before = Markers[static_cast<size_t>(i)]->MarkerText;
      // ReferenceText indexes the marker's level directly, so markers without one are skipped.
      if (MarkerLevelIndex(*Markers[static_cast<size_t>(i)], Sheet) < 0) continue;
      ComposeMarkerText(Sheet, Markers, i);
      EXPECT_EQ(Markers[static_cast<size_t>(i)]->MarkerText, ReferenceText(Sheet, Markers, static_cast<size_t>(i)));
      Markers[static_cast<size_t>(i)]->MarkerText = before;
    }
  }
}

}  // namespace
