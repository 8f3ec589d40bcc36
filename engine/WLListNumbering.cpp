/*
 * Computes the counters of list markers and the texts built from them. RenumberMarkers makes one
 * forward pass over a list, earlier sequences included, and sets each counter before composing the
 * text that shows it. ComposeMarkerText rebuilds a single text by walking backwards and trusts the
 * counters already stored. Both hand their own way of finding parent markers to ComposeWith, which
 * fills one argument per level and applies the level's format string. Levels are compared after
 * MarkerLevelIndex has fitted them to the list style, not as stored in the marker.
 */
#include "engine/WLListNumbering.h"

#include <algorithm>
#include <climits>
#include <unordered_set>
#include <vector>

#include "engine/WLItemKinds.h"
#include "engine/WLMarkerFormat.h"
#include "engine/WLStyle.h"

namespace {

// Signed overflow is undefined in C++, so a counter at INT_MAX stays there.
int SaturatingIncrement(int v) { return v == INT_MAX ? INT_MAX : v + 1; }

// Relies on the letter and roman types standing next to each other in TWLListType.
bool IsLetterOrRoman(TWLListType t) { return t >= wllstLowerAlpha && t <= wllstUpperRoman; }

// Walks a marker sequence backwards from a position, then into the earlier sequences.
class TBackWalk {
public:
  TBackWalk(std::span<TWLMarkerItemInfo* const> Markers, int Pos, const TWLEarlierMarkers* Earlier)
      : FCur(Markers), FPos(Pos), FNext(Earlier) {}
  // Returns the nearest earlier marker and moves past it, so repeated calls never see the same
  // position twice. FPos is exclusive: the marker at the starting position itself is not returned.
  // Null entries are skipped.
  TWLMarkerItemInfo* Prev() {
    for (;;) {
      while (FPos > 0) {
        TWLMarkerItemInfo* m = FCur[static_cast<size_t>(--FPos)];
        if (m) return m;
      }
      if (!FNext) return nullptr;
      // Continues at the end of the preceding sequence. An empty one leaves FPos at 0, and the
      // outer loop goes on to the next.
      FCur = FNext->Markers;
      FPos = static_cast<int>(FCur.size());
      FNext = FNext->Before;
    }
  }

private:
  std::span<TWLMarkerItemInfo* const> FCur;
  int FPos;
  const TWLEarlierMarkers* FNext;
};

// Builds MarkerText from the marker's own counter and a lookup of its parents' counters:
// FindParent(level, out parentLevel, out counter) gives the nearest earlier marker of a lower
// level, each call continuing from the one found before.
template <class TFindParent>
void ComposeWith(TWLMarkerItemInfo& Marker, const TWLListInfo& List, int LevelIndex, TFindParent FindParent) {
  const TWLListLevel& own = List.Levels[LevelIndex];
  const bool legal = (own.Options & wlloLegalStyleNumbering) != 0;
  auto parentText = [&](int k, int value) {
    TWLListType t = List.Levels[k].ListType;
    // Legal style turns only the parents' numbers into decimals: an upper-roman parent with
    // counter 4 appears as 4 instead of IV. The marker's own number keeps its type.
    if (legal && IsLetterOrRoman(t)) t = wllstDecimal;
    return FormatListNumber(t, value);
  };
  // One slot for each level a pattern can address. Slots that are not filled stay empty strings,
  // including those of levels deeper than the marker.
  std::vector<std::string> args(static_cast<size_t>(std::max(kWLMaxListLevels, List.Levels.Count())));
  args[static_cast<size_t>(LevelIndex)] = FormatListNumber(own.ListType, Marker.Counter);
  int cur = LevelIndex;
  // Each parent found lies at a lower level than cur, so the loop ends at level 0 or when no
  // parent is left. For a marker at level 3 whose nearest parent is at level 1 with counter 2,
  // slot 1 gets that 2, slot 2 gets level 2's StartFrom, and the search goes on for level 0.
  while (cur > 0) {
    int parentLevel = -1, parentCounter = 0;
    if (!FindParent(cur, parentLevel, parentCounter)) break;
    args[static_cast<size_t>(parentLevel)] = parentText(parentLevel, parentCounter);
    for (int k = parentLevel + 1; k < cur; ++k) args[static_cast<size_t>(k)] = parentText(k, List.Levels[k].StartFrom);
    cur = parentLevel;
  }
  Marker.MarkerText = FormatMarkerPattern(own.FormatString, args);
}

}  // namespace

int ClampMarkerLevel(int Level) {
  if (Level < 0) return -1;
  return Level >= kWLMaxListLevels ? kWLMaxListLevels - 1 : Level;
}

std::string FormatListNumber(TWLListType Type, int Value) {
  switch (Type) {
    case wllstDecimal:
    case wllstImageListCounter: return std::to_string(Value);
    case wllstLowerAlpha: return NumberToAlpha(Value, false);
    case wllstUpperAlpha: return NumberToAlpha(Value, true);
    case wllstLowerRoman: return NumberToRoman(Value, true);
    case wllstUpperRoman: return NumberToRoman(Value, false);
    case wllstBullet:
    case wllstPicture:
    case wllstImageList:
    case wllstUnicodeBullet: break;
  }
  return std::string();
}

const TWLListInfo* MarkerListStyle(const TWLMarkerItemInfo& Marker, const TWLStyle& StyleSheet) {
  if (Marker.ListIndex < 0) return nullptr;
  return &StyleSheet.ListStyles.Items(Marker.ListIndex);
}

int MarkerLevelIndex(const TWLMarkerItemInfo& Marker, const TWLStyle& StyleSheet) {
  if (Marker.Level < 0) return -1;
  const TWLListInfo* list = MarkerListStyle(Marker, StyleSheet);
  if (!list || list->Levels.Count() == 0) return -1;
  // A level beyond the list style uses its last one: Level 5 in a style with three levels gives 2.
  return Marker.Level < list->Levels.Count() ? Marker.Level : list->Levels.Count() - 1;
}

const TWLListLevel* LevelOf(const TWLMarkerItemInfo& Marker, const TWLStyle& StyleSheet) {
  int index = MarkerLevelIndex(Marker, StyleSheet);
  return index < 0 ? nullptr : &MarkerListStyle(Marker, StyleSheet)->Levels[index];
}

void ComposeMarkerText(const TWLStyle& StyleSheet, std::span<TWLMarkerItemInfo* const> Markers, int Index,
                       const TWLEarlierMarkers* Earlier) {
  if (Index < 0 || static_cast<size_t>(Index) >= Markers.size() || !Markers[static_cast<size_t>(Index)]) return;
  TWLMarkerItemInfo& marker = *Markers[static_cast<size_t>(Index)];
  int levelIndex = MarkerLevelIndex(marker, StyleSheet);
  if (levelIndex < 0) {
    marker.MarkerText.clear();
    return;
  }
  const TWLListInfo& list = *MarkerListStyle(marker, StyleSheet);
  // The walk only moves backwards, so each parent search continues from the one before.
  TBackWalk walk(Markers, Index, Earlier);
  ComposeWith(marker, list, levelIndex, [&](int cur, int& level, int& counter) {
    while (TWLMarkerItemInfo* m = walk.Prev()) {
      // Markers of other lists may stand between those of this one and do not interrupt its
      // numbering.
      if (m->ListIndex != marker.ListIndex) continue;
      int l = MarkerLevelIndex(*m, StyleSheet);
      if (l >= 0 && l < cur) {
        level = l;
        counter = m->Counter;
        return true;
      }
    }
    return false;
  });
}

// One forward pass over the list from its very first marker. Per level it keeps the latest
// marker seen, which answers both the counter walk and the parent search of the texts without
// walking back from every marker.
void RenumberMarkers(const TWLStyle& StyleSheet, std::span<TWLMarkerItemInfo* const> Markers, int FromIndex,
                     const TWLEarlierMarkers* Earlier) {
  if (FromIndex < 0 || static_cast<size_t>(FromIndex) >= Markers.size() || !Markers[static_cast<size_t>(FromIndex)])
    return;
  const int listIndex = Markers[static_cast<size_t>(FromIndex)]->ListIndex;
  if (listIndex < 0) return;
  const TWLListInfo& list = StyleSheet.ListStyles.Items(listIndex);
  // With no levels, the per-level table below is empty, but MarkerLevelIndex then gives -1 for
  // each marker, so the table is never indexed.
  const int levelCount = list.Levels.Count();

  std::vector<std::span<TWLMarkerItemInfo* const>> sequences;
  // The chain runs from the nearest sequence to the oldest, so inserting at the front restores
  // document order: Earlier B with Before A gives A, B, Markers.
  for (const TWLEarlierMarkers* e = Earlier; e; e = e->Before) sequences.insert(sequences.begin(), e->Markers);
  sequences.push_back(Markers);
  const size_t ownSequence = sequences.size() - 1;

  struct TLast {
    long long Order = -1;  // position in the pass; -1: none yet
    int Counter = 0;
  };
  std::vector<TLast> last(static_cast<size_t>(levelCount));
  int deepestSeen = -1;
  long long order = 0;

  for (size_t s = 0; s < sequences.size(); ++s) {
    std::span<TWLMarkerItemInfo* const> seq = sequences[s];
    for (size_t i = 0; i < seq.size(); ++i, ++order) {
      TWLMarkerItemInfo* m = seq[i];
      if (!m || m->ListIndex != listIndex) continue;
      int lv = MarkerLevelIndex(*m, StyleSheet);
      if (lv < 0) {
        // A marker without a level loses its text and takes no part in the counting.
        if (s == ownSequence && i >= static_cast<size_t>(FromIndex)) m->MarkerText.clear();
        continue;
      }
      // Markers of earlier sequences and those before FromIndex are only read. Their stored
      // counters must already be right, as the new ones continue from them.
      if (s == ownSequence && i >= static_cast<size_t>(FromIndex)) {
        const TWLListLevel& level = list.Levels[lv];
        if (m->Reset) {
          m->Counter = m->StartFrom;
        } else {
          // Nearest earlier marker at this level, and nearest at a parent level.
          const TLast& same = last[static_cast<size_t>(lv)];
          long long parentOrder = -1;
          for (int k = 0; k < lv; ++k) parentOrder = std::max(parentOrder, last[static_cast<size_t>(k)].Order);
          const bool levelReset = (level.Options & wlloLevelReset) != 0;
          // With level-reset on level 1 and StartFrom 1 throughout, markers at levels 0, 1, 1, 0,
          // 1 count 1, 1, 2, 2, 1; without the option the last one gets 3. A level's first marker
          // that follows only deeper ones starts one higher, at 2.
          if (same.Order >= 0 && !(levelReset && parentOrder > same.Order))
            m->Counter = SaturatingIncrement(same.Counter);
          else if (levelReset && parentOrder >= 0)
            m->Counter = level.StartFrom;
          else if (deepestSeen > lv)
            m->Counter = SaturatingIncrement(level.StartFrom);
          else
            m->Counter = level.StartFrom;
        }
        ComposeWith(*m, list, lv, [&](int cur, int& parentLevel, int& counter) {
          long long best = -1;
          // The highest Order below cur is the nearest parent. The next call searches still lower
          // levels, whose latest markers all precede the one just found, so this matches the
          // backward walk in ComposeMarkerText.
          for (int k = 0; k < cur; ++k) {
            if (last[static_cast<size_t>(k)].Order > best) {
              best = last[static_cast<size_t>(k)].Order;
              parentLevel = k;
            }
          }
          if (best < 0) return false;
          counter = last[static_cast<size_t>(parentLevel)].Counter;
          return true;
        });
      }
      // Done after the counter is set, since that step needs the previous marker of this level.
      // Markers that were only read are recorded too.
      last[static_cast<size_t>(lv)] = TLast{order, m->Counter};
      deepestSeen = std::max(deepestSeen, lv);
    }
  }
}

void RenumberAllMarkers(const TWLStyle& StyleSheet, std::span<TWLMarkerItemInfo* const> Markers,
                        const TWLEarlierMarkers* Earlier) {
  // The first marker of each list renumbers that list to the end. List numbers are only looked
  // up, never used as a size: a damaged one must not allocate.
  std::unordered_set<int> done;
  for (size_t i = 0; i < Markers.size(); ++i) {
    TWLMarkerItemInfo* m = Markers[i];
    // insert reports false for a list already handled, so each list is renumbered once, from its
    // first marker. Null entries and markers without a list are passed over.
    if (!m || m->ListIndex < 0 || !done.insert(m->ListIndex).second) continue;
    RenumberMarkers(StyleSheet, Markers, static_cast<int>(i), Earlier);
  }
}
