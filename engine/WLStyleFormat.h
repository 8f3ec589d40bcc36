// Find-or-add formatting: a style is never changed in place. Formatting copies the style, changes
// the copy, and reuses the sheet's style equal to it on every property (the original index tried
// first) or appends the copy as a non-standard style. Commands and the window format this way.
#pragma once

#include <functional>
#include <string>

#include "engine/WLFontInfo.h"
#include "engine/WLParaInfo.h"

class TWLStyle;

// Called with the index of a style just appended by a find-or-add below.
using TWLStyleAddedEvent = std::function<void(int Index)>;

// The copy of text style StyleNo changed by Edit, found or appended. An index outside the table
// is answered unchanged (there is no style to copy).
int WLFindOrAddTextStyle(TWLStyle& Sheet, int StyleNo, const std::function<void(TFontInfo&)>& Edit,
                         const TWLStyleAddedEvent& Added = nullptr);
int WLFindOrAddParaStyle(TWLStyle& Sheet, int ParaNo, const std::function<void(TParaInfo&)>& Edit,
                         const TWLStyleAddedEvent& Added = nullptr);

// A character format: the properties named in Mask take the values below. Font-style bits
// (wlfiBold, wlfiItalic, wlfiUnderline, wlfiStrikeout) are read from Style, wlfiOverline and
// wlfiAllCaps from StyleEx. Setting wlfiBackColor on a hyperlink whose hover background equals
// its background moves the hover background along, so hovering keeps looking the same.
struct TWLTextFormat {
  TWLFontInfoProperties Mask = 0;
  TFontStyles Style = 0;
  TWLFontStyles StyleEx = 0;
  std::string FontName;
  int Size = 10;
  TColor Color = clWindowText;
  TColor BackColor = clNone;

  static TWLTextFormat Bold(bool On);
  static TWLTextFormat Italic(bool On);
  static TWLTextFormat Underline(bool On);
  static TWLTextFormat StrikeOut(bool On);
  static TWLTextFormat Font(const std::string& Name);
  static TWLTextFormat FontSize(int Points);
  static TWLTextFormat TextColor(TColor Color);
  static TWLTextFormat TextBackColor(TColor Color);

  void ApplyTo(TCustomWLFontInfo& Target) const;
  // Would applying change nothing?
  bool Matches(const TCustomWLFontInfo& Style) const;
};

// A paragraph format: the properties named in Mask (wlpiAlignment, wlpiFirstIndent, wlpiLeftIndent,
// wlpiRightIndent, wlpiSpaceBefore, wlpiSpaceAfter, wlpiLineSpacing, wlpiLineSpacingType,
// wlpiBackground_Color) take the values below.
struct TWLParaFormat {
  TWLParaInfoProperties Mask = 0;
  TWLAlignment Alignment = wlaLeft;
  int FirstIndent = 0;
  int LeftIndent = 0;
  int RightIndent = 0;
  int SpaceBefore = 0;
  int SpaceAfter = 0;
  int LineSpacing = 100;
  TWLLineSpacingType LineSpacingType = wllsPercent;
  TColor BackgroundColor = clNone;

  static TWLParaFormat Align(TWLAlignment Alignment);
  static TWLParaFormat Indents(int FirstIndent, int LeftIndent, int RightIndent);
  static TWLParaFormat Spacing(int LineSpacing, TWLLineSpacingType Type = wllsPercent);

  void ApplyTo(TCustomWLParaInfo& Target) const;
  bool Matches(const TCustomWLParaInfo& Style) const;
};

// The style conversion of the formatting commands: a style protected against style changes
// (wlprStyleProtect, wlpaoStyleProtect) stays; otherwise the formatted copy is found or added.
int WLConvertTextStyle(TWLStyle& Sheet, int StyleNo, const TWLTextFormat& Format,
                       const TWLStyleAddedEvent& Added = nullptr);
int WLConvertParaStyle(TWLStyle& Sheet, int ParaNo, const TWLParaFormat& Format,
                       const TWLStyleAddedEvent& Added = nullptr);

// The style equal to StyleNo in every property but Unicode True, found or added: the home of
// UTF-16 text that an 8-bit style's code page cannot hold. A Unicode style answers itself.
int WLFindOrAddUnicodeTwin(TWLStyle& Sheet, int StyleNo, const TWLStyleAddedEvent& Added = nullptr);
