// Option sets, warnings and small records of the document container and its WLF reader/writer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/WLBase.h"

// A forward declaration is enough for the pointer in TWLBackgroundInfo, but code that destroys
// such a record needs the full type.
class TWLGraphic;

// ---------------------------------------------------------------- viewer options (TWLOptions)

using TWLOptions = uint32_t;
constexpr TWLOptions wloAllowSelection = 1u << 0;
constexpr TWLOptions wloSingleClick = 1u << 1;
constexpr TWLOptions wloScrollToEnd = 1u << 2;
constexpr TWLOptions wloClientTextWidth = 1u << 3;
constexpr TWLOptions wloShowCheckpoints = 1u << 4;
constexpr TWLOptions wloShowPageBreaks = 1u << 5;
constexpr TWLOptions wloShowSpecialCharacters = 1u << 6;
// Not part of wlDefaultOptions; TWLStandaloneData adds it, which gives 64805 + 128 = 64933.
constexpr TWLOptions wloTagsArePChars = 1u << 7;
constexpr TWLOptions wloAutoCopyText = 1u << 8;
constexpr TWLOptions wloAutoCopyUnicodeText = 1u << 9;
constexpr TWLOptions wloAutoCopyWLF = 1u << 10;
constexpr TWLOptions wloAutoCopyImage = 1u << 11;
constexpr TWLOptions wloAutoCopyRTF = 1u << 12;
constexpr TWLOptions wloFormatInvalidate = 1u << 13;
constexpr TWLOptions wloDblClickSelectsWord = 1u << 14;
constexpr TWLOptions wloRClickDeselects = 1u << 15;
constexpr TWLOptions wloDisallowDrag = 1u << 16;
constexpr TWLOptions wloShowItemHints = 1u << 17;
// The sum of bits 0, 2, 5, 8 and 10 to 15: selection, scroll to end, page breaks, auto-copy of
// text, WLF, image and RTF, then the three from wloFormatInvalidate to wloRClickDeselects.
// Renumbering a flag above silently changes this set.
constexpr TWLOptions wlDefaultOptions = 64805;

using TWLRTFOptions = uint32_t;
constexpr TWLRTFOptions wlrtfSaveStyleSheet = 1u << 0;
constexpr TWLRTFOptions wlrtfDuplicateUnicode = 1u << 1;
constexpr TWLRTFOptions wlrtfSaveEMFAsWMF = 1u << 2;
constexpr TWLRTFOptions wlrtfSaveJpegAsJpeg = 1u << 3;
constexpr TWLRTFOptions wlrtfSaveBitmapDefault = 1u << 4;
constexpr TWLRTFOptions wlrtfSaveEMFDefault = 1u << 5;
// Comes to 2 + 4 + 8 = 14, the number TWLStandaloneData writes out for its RTFOptions, so the two
// have to be changed together.
constexpr TWLRTFOptions wlDefaultRTFOptions = wlrtfDuplicateUnicode | wlrtfSaveEMFAsWMF | wlrtfSaveJpegAsJpeg;

// ---------------------------------------------------------------- WLF options (TWLFOptions)

using TWLFOptions = uint16_t;
constexpr TWLFOptions wlfoSavePicturesBody = 1u << 0;
constexpr TWLFOptions wlfoSaveControlsBody = 1u << 1;
// Neither option set below includes this bit, the three after it or wlfoUseStyleNames; a caller
// that wants them has to add them.
constexpr TWLFOptions wlfoIgnoreUnknownPicFmt = 1u << 2;
constexpr TWLFOptions wlfoIgnoreUnknownCtrls = 1u << 3;
constexpr TWLFOptions wlfoConvUnknownStylesToZero = 1u << 4;
constexpr TWLFOptions wlfoConvLargeImageIdxToZero = 1u << 5;
constexpr TWLFOptions wlfoSaveBinary = 1u << 6;
constexpr TWLFOptions wlfoUseStyleNames = 1u << 7;
// Saving and loading are separate bits, so a document can write its background without reading one
// back. The same holds for the layout and document property pairs.
constexpr TWLFOptions wlfoSaveBack = 1u << 8;
constexpr TWLFOptions wlfoLoadBack = 1u << 9;
// Styles have save bits but no load bits: on reading, the choice is a TWLFReaderStyleMode, held
// separately for text and paragraph styles.
constexpr TWLFOptions wlfoSaveTextStyles = 1u << 10;
constexpr TWLFOptions wlfoSaveParaStyles = 1u << 11;
constexpr TWLFOptions wlfoSaveLayout = 1u << 12;
constexpr TWLFOptions wlfoLoadLayout = 1u << 13;
constexpr TWLFOptions wlfoSaveDocProperties = 1u << 14;
// The top bit of the 16-bit type; another option needs a wider TWLFOptions.
constexpr TWLFOptions wlfoLoadDocProperties = 1u << 15;
// The editor control's default (49219).
constexpr TWLFOptions wlDefaultWLFOptions = wlfoSavePicturesBody | wlfoSaveControlsBody | wlfoSaveBinary |
                                            wlfoSaveDocProperties | wlfoLoadDocProperties;
// What the main window uses.
constexpr TWLFOptions wlMainWindowWLFOptions = wlfoSavePicturesBody | wlfoSaveControlsBody | wlfoSaveBinary |
                                               wlfoSaveBack | wlfoLoadBack | wlfoSaveTextStyles |
                                               wlfoSaveParaStyles | wlfoSaveLayout | wlfoLoadLayout;

// ---------------------------------------------------------------- WLF warnings

using TWLFWarnings = uint8_t;
// Each warning is its own bit, so one value can report several at once, but not how often each
// occurred.
constexpr TWLFWarnings wlwUnknownPictureClass = 1u << 0;
constexpr TWLFWarnings wlwUnknownControlClass = 1u << 1;
constexpr TWLFWarnings wlwStyleIndexReplaced = 1u << 2;
constexpr TWLFWarnings wlwImageIndexReplaced = 1u << 3;
constexpr TWLFWarnings wlwTextToUnicode = 1u << 4;
constexpr TWLFWarnings wlwTextFromUnicode = 1u << 5;
constexpr TWLFWarnings wlwBadPictureData = 1u << 6;
// Takes the last of the eight bits; one more warning needs a wider TWLFWarnings.
constexpr TWLFWarnings wlwUnknownStyleProperty = 1u << 7;

enum TWLFReaderStyleMode : uint8_t { wlf_sIgnore, wlf_sInsertMap, wlf_sInsertMerge };

// ---------------------------------------------------------------- hooks

enum TWLItemAction : uint8_t {
  wliaInserting,
  wliaInserted,
  wliaTextModifying,
  wliaDestroying,
  wliaMovingToUndoList,
};

enum TWLControlAction : uint8_t { wlcaBeforeWLFSave, wlcaAfterWLFSave, wlcaAfterWLFLoad };

// ---------------------------------------------------------------- WLF records

// Page layout saved with a document (data block type 3).
struct TWLLayoutInfo {
  int LeftMargin = 0;
  int RightMargin = 0;
  int TopMargin = 0;
  int BottomMargin = 0;
  int MinTextWidth = 0;
  int MaxTextWidth = 0;
  uint8_t BiDiMode = 0;
  int StartsMidParagraph = 0;
  int EndsMidParagraph = 0;
  int StartMarkerList = -1;
  int StartMarkerLevel = 0;
  bool Loaded = false;
};

// Document background as WLF stores it (record -7). Style: 0 none, 1 stretched, 2 tiled,
// 3 tiled and scrolled, 4 centered.
struct TWLBackgroundInfo {
  int Style = 0;
  TColor Color = clNone;
  // Owned by the record, which can therefore be moved but not copied.
  std::unique_ptr<TWLGraphic> Image;
};

// One list marker that precedes a saved selection (data block type 6).
struct TWLMarkerState {
  int ListIndex = -1;
  int Level = 0;
  bool Reset = false;
  int StartFrom = 1;
  int Counter = 1;
  // Compares all five fields, Counter included, so two markers of the same list and level still
  // differ when their counters do.
  bool operator==(const TWLMarkerState&) const = default;
};

// A range of the document: from before character StartOffs of item StartItemNo to before
// character EndOffs of item EndItemNo (text: 1..length+1; other items: 0 before, 1 after).
struct TWLItemRange {
  // The end item belongs to the range. In the text "abcd", offsets 2 to 4 within one item select
  // "bc", and 1 to 5 select it all. Offsets in Unicode text count 16-bit units, not bytes.
  int StartItemNo = 0;
  int StartOffs = 0;
  int EndItemNo = 0;
  // With every field left at 0 the range selects nothing: ExportText clamps both offsets to the
  // start of a text item 0 and skips an item 0 of another kind.
  int EndOffs = 0;
};
