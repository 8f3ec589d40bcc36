// Basic types of the style sheet: enumerations, property masks, cursors, scaling, random ids.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/WLBase.h"
// TFontStyles and fsBold, fsItalic, fsUnderline, fsStrikeOut (bits 0 to 3) come from the surface.
#include "platform/WLCanvas.h"

// ---------------------------------------------------------------- small enumerations

enum TWLBiDiMode : uint8_t { wlbdUnspecified, wlbdLeftToRight, wlbdRightToLeft };
enum TWLSelectionMode : uint8_t { wlsmChar, wlsmWord, wlsmParagraph };
enum TWLSelectionStyle : uint8_t { wlssItems, wlssLines };
enum TWLLineSpacingType : uint8_t { wllsPercent, wllsSpaceBetween };
enum TWLAlignment : uint8_t { wlaLeft, wlaRight, wlaCenter, wlaJustify };
enum TWLBorderStyle : uint8_t { wlbNone, wlbSingle, wlbDouble, wlbTriple, wlbThickInside, wlbThickOutside };
enum TWLTabAlign : uint8_t { wltaLeft, wltaRight, wltaCenter };

using TWLCodePage = int;
using TWLStyleTemplateId = int32_t;

// ---------------------------------------------------------------- sets (bit masks)

// Extra decorations.
using TWLFontStyles = uint8_t;
constexpr TWLFontStyles wlfsOverline = 1 << 0;
constexpr TWLFontStyles wlfsAllCaps = 1 << 1;

// Edit restrictions of text (16-bit set).
using TWLProtectOptions = uint16_t;
constexpr TWLProtectOptions wlprStyleProtect = 1 << 0;
constexpr TWLProtectOptions wlprModifyProtect = 1 << 1;
constexpr TWLProtectOptions wlprDeleteProtect = 1 << 2;
constexpr TWLProtectOptions wlprConcateProtect = 1 << 3;
constexpr TWLProtectOptions wlprWLFInsertProtect = 1 << 4;
constexpr TWLProtectOptions wlprDoNotAutoSwitch = 1 << 5;
constexpr TWLProtectOptions wlprParaStartProtect = 1 << 6;
constexpr TWLProtectOptions wlprSticking = 1 << 7;
constexpr TWLProtectOptions wlprStickToTop = 1 << 8;
constexpr TWLProtectOptions wlprStickToBottom = 1 << 9;

// Text written verbatim into HTML or RTF.
using TWLTextOptions = uint8_t;
constexpr TWLTextOptions wlteoHTMLCode = 1 << 0;
constexpr TWLTextOptions wlteoRTFCode = 1 << 1;

// Paragraph options.
using TWLParaOptions = uint8_t;
constexpr TWLParaOptions wlpaoNoWrap = 1 << 0;
constexpr TWLParaOptions wlpaoReadOnly = 1 << 1;
constexpr TWLParaOptions wlpaoStyleProtect = 1 << 2;
constexpr TWLParaOptions wlpaoDoNotWantReturns = 1 << 3;
constexpr TWLParaOptions wlpaoKeepLinesTogether = 1 << 4;
constexpr TWLParaOptions wlpaoKeepWithNext = 1 << 5;

// Text style properties; the value is the bit number in TWLFontInfoProperties.
enum TWLFontInfoProperty : uint8_t {
  wlfiFontName, wlfiSize, wlfiCharset, wlfiUnicode, wlfiBold, wlfiItalic, wlfiUnderline,
  wlfiStrikeout, wlfiOverline, wlfiAllCaps, wlfiVShift, wlfiColor, wlfiBackColor, wlfiJump,
  wlfiHoverBackColor, wlfiHoverColor, wlfiJumpCursor, wlfiNextStyleNo, wlfiProtection,
  wlfiCharScale, wlfiBaseStyleNo, wlfiBiDiMode, wlfiCharSpacing, wlfiHTMLCode, wlfiRTFCode,
  wlfiCustom,
};
using TWLFontInfoProperties = uint32_t;
constexpr TWLFontInfoProperties WLFontProp(TWLFontInfoProperty p) { return TWLFontInfoProperties(1) << p; }
constexpr TWLFontInfoProperties wlAllFontInfoProperties = 0x3FFFFFF;

// Paragraph style properties; the value is the bit number in TWLParaInfoProperties.
enum TWLParaInfoProperty : uint8_t {
  wlpiFirstIndent, wlpiLeftIndent, wlpiRightIndent, wlpiSpaceBefore, wlpiSpaceAfter,
  wlpiAlignment, wlpiNextParaNo, wlpiDefStyleNo, wlpiLineSpacing, wlpiLineSpacingType,
  wlpiBackground_Color, wlpiBackground_BO_Left, wlpiBackground_BO_Top, wlpiBackground_BO_Right,
  wlpiBackground_BO_Bottom, wlpiBorder_Color, wlpiBorder_Style, wlpiBorder_Width,
  wlpiBorder_InternalWidth, wlpiBorder_BO_Left, wlpiBorder_BO_Top, wlpiBorder_BO_Right,
  wlpiBorder_BO_Bottom, wlpiBorder_Vis_Left, wlpiBorder_Vis_Top, wlpiBorder_Vis_Right,
  wlpiBorder_Vis_Bottom, wlpiNoWrap, wlpiReadOnly, wlpiStyleProtect, wlpiDoNotWantReturns,
  wlpiKeepLinesTogether, wlpiKeepWithNext, wlpiTabs, wlpiBiDiMode, wlpiCustom,
};
// The whole 36-value set; TWLParaInfoProperties1 is its low half (values 0..31),
// TWLParaInfoProperties2 its high half (value v at bit v - 32).
using TWLParaInfoProperties = uint64_t;
using TWLParaInfoProperties1 = uint32_t;
using TWLParaInfoProperties2 = uint32_t;
constexpr TWLParaInfoProperties WLParaProp(TWLParaInfoProperty p) { return TWLParaInfoProperties(1) << p; }
constexpr TWLParaInfoProperties wlAllParaInfoProperties = 0xFFFFFFFFFull;
constexpr TWLParaInfoProperties WLParaProps(TWLParaInfoProperties1 low, TWLParaInfoProperties2 high) {
  return TWLParaInfoProperties(low) | (TWLParaInfoProperties(high) << 32);
}

// ---------------------------------------------------------------- cursors

// Cursor numbers as the toolkit numbers them; the host maps them to its own cursors.
using TCursor = int16_t;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;
// Registered by the style sheet: the hand over hypertext and the arrow of the selection margin.
constexpr TCursor crWLJump = 101;
constexpr TCursor crWLFlipArrow = 106;

// Charset numbers of fonts.
constexpr uint8_t kWLAnsiCharset = 0;
constexpr uint8_t kWLDefaultCharset = 1;
constexpr uint8_t kWLSymbolCharset = 2;

// ---------------------------------------------------------------- drawing states

// State of a text run being drawn (used by the style sheet's drawing events).
using TWLTextDrawState = uint32_t;
constexpr TWLTextDrawState wltsSelected = 1 << 0;
constexpr TWLTextDrawState wltsHover = 1 << 1;
constexpr TWLTextDrawState wltsItemStart = 1 << 2;
constexpr TWLTextDrawState wltsItemEnd = 1 << 3;
constexpr TWLTextDrawState wltsDrawItemStart = 1 << 4;
constexpr TWLTextDrawState wltsDrawItemEnd = 1 << 5;
constexpr TWLTextDrawState wltsControlFocused = 1 << 6;
constexpr TWLTextDrawState wltsSpecialCharacters = 1 << 7;

// ---------------------------------------------------------------- scaling

// Screen-pixel lengths converted for another device by the ratio of its pixels per inch to the
// screen's; on the screen both conversions are identities. LeftMargin is already scaled.
struct TWLScaleRecord {
  int ScreenPPIX = 96;
  int ScreenPPIY = 96;
  int TargetPPIX = 96;
  int TargetPPIY = 96;
  int LeftMargin = 0;
  int ScaleX(int v) const { return ScreenPPIX == TargetPPIX ? v : MulDiv(v, TargetPPIX, ScreenPPIX); }
  int ScaleY(int v) const { return ScreenPPIY == TargetPPIY ? v : MulDiv(v, TargetPPIY, ScreenPPIY); }
};

// ---------------------------------------------------------------- random ids

// Source of the random numbers behind list ids and template ids. The default is a generator
// seeded from the system; tests install a fixed sequence. Results are reduced to 31 bits.
using TWLRandomSource = std::function<uint32_t()>;
void SetWLRandomSource(TWLRandomSource source);  // an empty function restores the default
// A random id in 1..0x7FFFFFFF.
int32_t WLRandomId();
