// Item basics: kind numbers, item flags, extra-property numbers, queries, checkpoints,
// word decorations and the bookkeeping of used styles.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/WLStyleTypes.h"

// ---------------------------------------------------------------- kinds (StyleNo values)

constexpr int wlkDefaultStyle = 2147483647;  // text in the paragraph style's default text style
constexpr int wlkBreak = -1;
constexpr int wlkCheckpoint = -2;   // WLF record only
constexpr int wlkPicture = -3;
constexpr int wlkHotspot = -4;
constexpr int wlkControl = -5;
constexpr int wlkBullet = -6;
constexpr int wlkBackground = -7;   // WLF record only
constexpr int wlkVersion = -8;      // WLF record only
constexpr int wlkDataBlock = -9;    // WLF record only
constexpr int wlkHotPicture = -10;
constexpr int wlkListMarker = -11;
constexpr int wlkTab = -12;
constexpr int wlkTable = -60;

// Kind tests: a hot picture is a picture and a hotspot is a bullet wherever kinds are tested.
inline bool IsTextStyleNo(int StyleNo) { return StyleNo >= 0; }
inline bool IsPictureStyleNo(int StyleNo) { return StyleNo == wlkPicture || StyleNo == wlkHotPicture; }
inline bool IsBulletStyleNo(int StyleNo) { return StyleNo == wlkBullet || StyleNo == wlkHotspot; }

// ---------------------------------------------------------------- item flags

using TWLItemFlags = uint8_t;
constexpr TWLItemFlags wlifContinuesPara = 1 << 0;
constexpr TWLItemFlags wlifPageBreakBefore = 1 << 1;
constexpr TWLItemFlags wlifLineBreak = 1 << 2;
constexpr TWLItemFlags wlifUnicode = 1 << 3;

// Item state byte.
constexpr uint8_t wlisSpellChecked = 1 << 0;

// Vertical alignment of inline objects.
enum TWLVAlign : uint8_t { wlvaBaseline, wlvaMiddle };

// Break styles (TWLBreakItemInfo::Style).
constexpr uint8_t wlbrLine = 0;
constexpr uint8_t wlbrRectangle = 1;
constexpr uint8_t wlbr3D = 2;

// ---------------------------------------------------------------- extra properties

enum TWLExtraItemProperty : uint8_t {
  wleipUnknown = 0,
  wleipVShift = 1,
  wleipVShiftAbs = 2,
  wleipResizeWidth = 3,
  wleipResizeHeight = 4,
  wleipTransparent = 5,
  wleipTransparentMode = 6,
  wleipTransparentColor = 7,
  wleipMinHeightOnPage = 8,
  wleipSpacing = 9,
  wleipResizable = 10,
  wleipDeleteProtect = 11,
  wleipNoHTMLImageSize = 12,
};
constexpr int wleipLast = 12;

enum TWLExtraItemStrProperty : uint8_t {
  wleispUnknown = 0,
  wleispHint = 1,
  wleispAlt = 2,
  wleispFileName = 3,
};
constexpr int wleispLast = 3;

// Names used in WLF property lines ("vshift", "hint", ...); unknown names give wleipUnknown.
const char* ExtraItemPropertyName(TWLExtraItemProperty Prop);
const char* ExtraItemStrPropertyName(TWLExtraItemStrProperty Prop);
TWLExtraItemProperty ExtraItemPropertyFromName(std::string_view Name);
TWLExtraItemStrProperty ExtraItemStrPropertyFromName(std::string_view Name);

// ---------------------------------------------------------------- queries

// Kind-dependent questions that formatting and editing ask an item (QueryFlag).
enum TWLItemQuery : uint8_t {
  wliqFullLine,               // occupies a line of its own (breaks, tables)
  wliqHypertext,              // is a hyperlink
  wliqChangesOnHover,         // is drawn differently under the mouse
  wliqResizable,              // the user may resize it
  wliqFocusable,              // accepts the keyboard focus (controls)
  wliqDrawnByPicture,         // drawn by a picture or an image-list image
  wliqSizeFromWidthChange,    // DocumentWidthChanged fills in the size (tabs, markers)
  wliqChangesCanvasFont,      // the formatter selects the text style again after it
  wliqSplitsAcrossPages,      // printing makes pieces that may be split between pages
  wliqHasSubDocuments,        // owns nested documents (tables)
  wliqTakesPartInTextStyle,   // its linked text style counts as the text style at the caret
};

// State of a non-text item being painted.
using TWLItemDrawState = uint32_t;
constexpr TWLItemDrawState wlidsSelected = 1 << 0;
constexpr TWLItemDrawState wlidsHover = 1 << 1;
constexpr TWLItemDrawState wlidsCurrent = 1 << 2;
constexpr TWLItemDrawState wlidsRightToLeft = 1 << 3;
constexpr TWLItemDrawState wlidsSpecialCharacters = 1 << 4;
constexpr TWLItemDrawState wlidsControlFocused = 1 << 5;
constexpr TWLItemDrawState wlidsPrinting = 1 << 6;

// What DocumentWidthChanged reports back to the formatter.
struct TWLItemMeasure {
  int Descent = 0;       // how far the item reaches below the baseline
  int HShift = 0;        // how far the item is shifted right
  bool SizeSet = false;  // Width and Height below are the item's size on the line
  int Width = 0;
  int Height = 0;
};

// ---------------------------------------------------------------- checkpoints

class TCustomWLItemInfo;

// A checkpoint placed before an item. The document links its checkpoints in item order.
class TWLCPInfo {
public:
  TWLCPInfo() = default;
  TWLCPInfo(const TWLCPInfo&) = delete;
  TWLCPInfo& operator=(const TWLCPInfo&) = delete;

  std::string Name;
  std::string Tag;
  bool RaiseEvent = false;
  bool Persistent = false;
  // Chain of the document's checkpoints (not owned).
  TWLCPInfo* Prev = nullptr;
  TWLCPInfo* Next = nullptr;
  // The item that holds this checkpoint (nullptr: pending or trailing).
  TCustomWLItemInfo* ItemInfo = nullptr;

  // Name, tag and flags, without links.
  void Assign(const TWLCPInfo& Source);
};

// ---------------------------------------------------------------- word decorations

enum TWLWordPainterKind : uint8_t { wlwpMisspelling, wlwpCustom };

// A decoration of a character range of a text item (1-based start, length in characters).
struct TWLWordPainter {
  int StartOffs = 1;
  int Length = 0;
  TWLWordPainterKind Kind = wlwpMisspelling;
  bool operator==(const TWLWordPainter&) const = default;
};

// ---------------------------------------------------------------- used styles

// Which styles the items of a document use, and the new indices after the unused ones are
// removed. A table whose vector is empty is not tracked: its references stay unchanged.
struct TWLUsedStyles {
  std::vector<bool> TextStyles;
  std::vector<bool> ParaStyles;
  std::vector<bool> ListStyles;

  // Sizes the vectors to the table counts, all unused.
  void Init(int TextCount, int ParaCount, int ListCount);
  void MarkText(int Index);
  void MarkPara(int Index);
  void MarkList(int Index);
  // Computes the new indices; call after collecting, before renumbering.
  void Prepare();
  // New index of an old one: (number of used styles at or before it) - 1. References outside
  // a tracked table, and untracked tables, stay as they are.
  int NewText(int Old) const { return NewIndex(TextStyles, FTextNew, Old); }
  int NewPara(int Old) const { return NewIndex(ParaStyles, FParaNew, Old); }
  int NewList(int Old) const { return NewIndex(ListStyles, FListNew, Old); }

private:
  static int NewIndex(const std::vector<bool>& Used, const std::vector<int>& New, int Old);
  std::vector<int> FTextNew, FParaNew, FListNew;
};
