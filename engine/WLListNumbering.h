// Counters and display texts of list markers, computed from the markers of a document in
// document order.
#pragma once

#include <span>
#include <string>

#include "engine/WLListStyle.h"

class TWLMarkerItemInfo;
class TWLStyle;

// Levels a marker text can refer to ("%0:s" .. "%255:s"); deeper levels are never addressed by
// a pattern, and a level number read from a file is clamped to this range.
constexpr int kWLMaxListLevels = 256;

// Clamps a marker level taken from outside input: negatives mean "no level" (-1), anything above
// the addressable levels becomes the deepest one.
int ClampMarkerLevel(int Level);

// The counter as text in the numbering of a list type: decimal digits, letters, roman numerals;
// empty for bullet, picture, image-list and Unicode-bullet types.
std::string FormatListNumber(TWLListType Type, int Value);

// The list style a marker refers to (the table's invalid entry when out of range), or nullptr
// when ListIndex is below 0.
const TWLListInfo* MarkerListStyle(const TWLMarkerItemInfo& Marker, const TWLStyle& StyleSheet);
// The index of the level a marker uses: its Level, or the last level when beyond it; -1 when
// it has none (negative ListIndex or Level, or a list style without levels).
int MarkerLevelIndex(const TWLMarkerItemInfo& Marker, const TWLStyle& StyleSheet);
// The marker's level object, or nullptr when it has none (see MarkerLevelIndex).
const TWLListLevel* LevelOf(const TWLMarkerItemInfo& Marker, const TWLStyle& StyleSheet);

// Markers that come before a document's own list: the containing document's markers that
// precede a nested document, or the numbering state loaded with pasted content. Markers are in
// document order; Before, when set, precedes this whole sequence.
struct TWLEarlierMarkers {
  std::span<TWLMarkerItemInfo* const> Markers;
  const TWLEarlierMarkers* Before = nullptr;
};

// Recomputes the counters (and texts) of the markers of the list of Markers[FromIndex], from
// there to the end. Counters saturate at the integer limits instead of overflowing.
void RenumberMarkers(const TWLStyle& StyleSheet, std::span<TWLMarkerItemInfo* const> Markers, int FromIndex,
                     const TWLEarlierMarkers* Earlier = nullptr);
// Recomputes the counters of every list, from the start.
void RenumberAllMarkers(const TWLStyle& StyleSheet, std::span<TWLMarkerItemInfo* const> Markers,
                        const TWLEarlierMarkers* Earlier = nullptr);

// Recomputes MarkerText of Markers[Index] from its counter and the counters of the nearest
// earlier markers of its parent levels.
void ComposeMarkerText(const TWLStyle& StyleSheet, std::span<TWLMarkerItemInfo* const> Markers, int Index,
                       const TWLEarlierMarkers* Earlier = nullptr);
