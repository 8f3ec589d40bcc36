/*
 * Saves the counters of the markers in front of a selection and turns loaded states back into
 * marker objects, which RenumberMarkers can then read as an earlier sequence.
 */
#include "engine/WLListNumberingState.h"

#include <algorithm>

#include "engine/WLItemKinds.h"

TWLMarkerStateList::TWLMarkerStateList(std::span<const TWLMarkerState> States) {
  FItems.reserve(States.size());
  FPointers.reserve(States.size());
  for (const TWLMarkerState& s : States) {
    auto m = std::make_unique<TWLMarkerItemInfo>(s.ListIndex, ClampMarkerLevel(s.Level), s.StartFrom, s.Reset);
    // The saved counter is set directly, because renumbering reads earlier markers without
    // recomputing them.
    m->Counter = s.Counter;
    FPointers.push_back(m.get());
    FItems.push_back(std::move(m));
  }
}

TWLMarkerStateList::~TWLMarkerStateList() = default;

TWLEarlierMarkers TWLMarkerStateList::Earlier(const TWLEarlierMarkers* Before) const {
  // The span points into FPointers, so this list must outlive the result.
  return TWLEarlierMarkers{std::span<TWLMarkerItemInfo* const>(FPointers), Before};
}

std::vector<TWLMarkerState> CollectMarkerStates(std::span<TWLMarkerItemInfo* const> Before,
                                                std::span<TWLMarkerItemInfo* const> Selected) {
  std::vector<int> lists;
  for (const TWLMarkerItemInfo* m : Selected)
    if (m && m->ListIndex >= 0 && std::find(lists.begin(), lists.end(), m->ListIndex) == lists.end())
      lists.push_back(m->ListIndex);
  std::vector<TWLMarkerState> states;
  for (const TWLMarkerItemInfo* m : Before) {
    if (!m || std::find(lists.begin(), lists.end(), m->ListIndex) == lists.end()) continue;
    states.push_back(TWLMarkerState{m->ListIndex, m->Level, m->Reset, m->StartFrom, m->Counter});
  }
  return states;
}
