// The numbering state saved with a selection (the markers before it) and read back, so that
// pasted numbering continues where the copied one stood.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/CWLDataTypes.h"
#include "engine/WLListNumbering.h"

// Marker objects standing for loaded states, usable as the earlier markers of the content read
// with them. Levels are clamped like every level taken from a file.
class TWLMarkerStateList {
public:
  TWLMarkerStateList() = default;
  explicit TWLMarkerStateList(std::span<const TWLMarkerState> States);
  ~TWLMarkerStateList();
  TWLMarkerStateList(const TWLMarkerStateList&) = delete;
  TWLMarkerStateList& operator=(const TWLMarkerStateList&) = delete;

  int Count() const { return static_cast<int>(FPointers.size()); }
  TWLEarlierMarkers Earlier(const TWLEarlierMarkers* Before = nullptr) const;

private:
  std::vector<std::unique_ptr<TWLMarkerItemInfo>> FItems;
  std::vector<TWLMarkerItemInfo*> FPointers;
};

// The states to save: the markers of Before (those preceding the selection, in order) that
// belong to a list used by a marker of Selected.
std::vector<TWLMarkerState> CollectMarkerStates(std::span<TWLMarkerItemInfo* const> Before,
                                                std::span<TWLMarkerItemInfo* const> Selected);
