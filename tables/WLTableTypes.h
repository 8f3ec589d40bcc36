// Option sets and small value types of tables: behaviour and printing switches, border styles,
// vertical alignment of cells, background placement of tables and cells, four-sided switches.
#pragma once

#include <cstdint>

#include "engine/WLParaInfo.h"
#include "platform/WLBase.h"

// TWLTableOptions, stored as a 16-bit value; bit 0 first.
using TWLTableOptions = uint16_t;
constexpr TWLTableOptions wltoEditing = 1u << 0;
constexpr TWLTableOptions wltoRowSizing = 1u << 1;
constexpr TWLTableOptions wltoColSizing = 1u << 2;
constexpr TWLTableOptions wltoRowSelect = 1u << 3;
constexpr TWLTableOptions wltoColSelect = 1u << 4;
constexpr TWLTableOptions wltoNoCellSelect = 1u << 5;
constexpr TWLTableOptions wltoRTFSaveCellPixelBestWidth = 1u << 6;
constexpr TWLTableOptions wltoRTFAllowAutofit = 1u << 7;
constexpr TWLTableOptions wltoHideGridLines = 1u << 8;
constexpr TWLTableOptions wltoOverlappingCorners = 1u << 9;
constexpr TWLTableOptions wltoCellBelowBorders = 1u << 10;
constexpr TWLTableOptions wltoIgnoreContentWidth = 1u << 11;
constexpr TWLTableOptions wltoIgnoreContentHeight = 1u << 12;
constexpr int kWLTableOptionCount = 13;
constexpr TWLTableOptions wlDefaultTableOptions =
    wltoEditing | wltoRowSizing | wltoColSizing | wltoRowSelect | wltoColSelect;

using TWLTablePrintOptions = uint8_t;
constexpr TWLTablePrintOptions wltoHalftoneBorders = 1u << 0;
constexpr TWLTablePrintOptions wltoRowsSplit = 1u << 1;
constexpr TWLTablePrintOptions wltoWhiteBackground = 1u << 2;
constexpr int kWLTablePrintOptionCount = 3;
constexpr TWLTablePrintOptions wlDefaultTablePrintOptions = wltoHalftoneBorders | wltoRowsSplit;

enum TWLTableBorderStyle : uint8_t { wltbRaised, wltbLowered, wltbColor, wltbRaisedColor, wltbLoweredColor };
constexpr int kWLTableBorderStyleCount = 5;

enum TWLCellVAlign : uint8_t { wlcTop, wlcMiddle, wlcBottom, wlcVDefault };
constexpr int kWLCellVAlignCount = 4;

// Placement of a table or cell background picture.
enum TWLItemBackgroundStyle : uint8_t { wlbsColor, wlbsStretched, wlbsCentered, wlbsTiled };
constexpr int kWLItemBackgroundStyleCount = 4;

// A requested length: positive pixels, negative percent, 0 automatic.
using TWLHTMLLength = int;

// Which sides of a border are drawn: TWLBooleanRect of the paragraph borders.
inline bool AllSidesVisible(const TWLBooleanRect& b) { return b.Left && b.Top && b.Right && b.Bottom; }

