/*
 * Turns a sparse format, a property mask plus values, into the index of a style that has it. The
 * convert functions check the index and the protection, then pass ApplyTo as an edit callback to
 * the find-or-add functions, which edit a detached copy, search the table and append only when
 * nothing equal turns up. ApplyTo and Matches read the same mask bits, so a property added to one
 * belongs in the other too. Callers must use the returned index, because the entry they passed in
 * keeps its old look.
 */
#include "engine/WLStyleFormat.h"

#include "engine/WLStyle.h"

namespace {
// The bit argument is a property number from 0 to 63, not a mask. The 64-bit one matters: shifting
// a plain int would fail for the higher properties.
bool Has(uint64_t mask, int bit) { return (mask & (uint64_t(1) << bit)) != 0; }

void SetBit(uint8_t& v, uint8_t bit, bool on) { v = static_cast<uint8_t>(on ? (v | bit) : (v & ~bit)); }

// The mask bit is set even when the style is switched off. That is how Bold(false) clears bold in
// ApplyTo, where an unset mask bit would leave it alone.
TWLTextFormat StyleFlag(TWLFontInfoProperty p, TFontStyles bit, bool on) {
  TWLTextFormat f;
  f.Mask = WLFontProp(p);
  f.Style = on ? bit : 0;
  return f;
}

// Pairs each property number, tested in Mask, with the bit that holds its value in Style. ApplyTo
// and Matches both loop over this table, so a new row reaches both.
constexpr struct {
  TWLFontInfoProperty Prop;
  TFontStyles Bit;
} kStyleBits[] = {{wlfiBold, fsBold}, {wlfiItalic, fsItalic}, {wlfiUnderline, fsUnderline}, {wlfiStrikeout, fsStrikeOut}};
constexpr struct {
  TWLFontInfoProperty Prop;
  TWLFontStyles Bit;
} kStyleExBits[] = {{wlfiOverline, wlfsOverline}, {wlfiAllCaps, wlfsAllCaps}};
}  // namespace

int WLFindOrAddTextStyle(TWLStyle& Sheet, int StyleNo, const std::function<void(TFontInfo&)>& Edit,
                         const TWLStyleAddedEvent& Added) {
  if (!Sheet.TextStyles.IsValidIndex(StyleNo)) return StyleNo;
  // Edit works on a local copy, so text that already uses StyleNo is unaffected whatever the
  // callback does.
  TFontInfo copy;
  copy.Assign(Sheet.TextStyles[StyleNo]);
  if (Edit) Edit(copy);
  int index = Sheet.TextStyles.FindEqualStyle(StyleNo, copy, wlAllFontInfoProperties);
  if (index >= 0) return index;
  // Cleared after the search and only for an append, so the comparison still sees the flag copied
  // from the source style.
  copy.Standard = false;
  Sheet.TextStyles.Add().Assign(copy);
  index = Sheet.TextStyles.Count() - 1;
  // Runs once the entry is complete, so the callback can read it by index. A reused style raises
  // no event.
  if (Added) Added(index);
  return index;
}

// Follows the same steps as WLFindOrAddTextStyle, on the paragraph table; a change to the order of
// steps in one should be made in both.
int WLFindOrAddParaStyle(TWLStyle& Sheet, int ParaNo, const std::function<void(TParaInfo&)>& Edit,
                         const TWLStyleAddedEvent& Added) {
  if (!Sheet.ParaStyles.IsValidIndex(ParaNo)) return ParaNo;
  TParaInfo copy;
  copy.Assign(Sheet.ParaStyles[ParaNo]);
  if (Edit) Edit(copy);
  int index = Sheet.ParaStyles.FindEqualStyle(ParaNo, copy, wlAllParaInfoProperties);
  if (index >= 0) return index;
  copy.Standard = false;
  Sheet.ParaStyles.Add().Assign(copy);
  index = Sheet.ParaStyles.Count() - 1;
  if (Added) Added(index);
  return index;
}

// ---------------------------------------------------------------- text formats

TWLTextFormat TWLTextFormat::Bold(bool On) { return StyleFlag(wlfiBold, fsBold, On); }
TWLTextFormat TWLTextFormat::Italic(bool On) { return StyleFlag(wlfiItalic, fsItalic, On); }
TWLTextFormat TWLTextFormat::Underline(bool On) { return StyleFlag(wlfiUnderline, fsUnderline, On); }
TWLTextFormat TWLTextFormat::StrikeOut(bool On) { return StyleFlag(wlfiStrikeout, fsStrikeOut, On); }

TWLTextFormat TWLTextFormat::Font(const std::string& Name) {
  TWLTextFormat f;
  f.Mask = WLFontProp(wlfiFontName);
  f.FontName = Name;
  return f;
}

TWLTextFormat TWLTextFormat::FontSize(int Points) {
  TWLTextFormat f;
  f.Mask = WLFontProp(wlfiSize);
  f.Size = Points;
  return f;
}

TWLTextFormat TWLTextFormat::TextColor(TColor Color) {
  TWLTextFormat f;
  f.Mask = WLFontProp(wlfiColor);
  f.Color = Color;
  return f;
}

TWLTextFormat TWLTextFormat::TextBackColor(TColor Color) {
  TWLTextFormat f;
  f.Mask = WLFontProp(wlfiBackColor);
  f.BackColor = Color;
  return f;
}

// Only masked properties are written. With Mask holding just wlfiBold, a bold italic target given
// Style 0 loses bold and keeps italic.
void TWLTextFormat::ApplyTo(TCustomWLFontInfo& Target) const {
  for (auto& b : kStyleBits)
    if (Has(Mask, b.Prop)) SetBit(Target.Style, b.Bit, (Style & b.Bit) != 0);
  for (auto& b : kStyleExBits)
    if (Has(Mask, b.Prop)) SetBit(Target.StyleEx, b.Bit, (StyleEx & b.Bit) != 0);
  if (Has(Mask, wlfiFontName)) Target.FontName = FontName;
  if (Has(Mask, wlfiSize)) Target.Size = Size;
  if (Has(Mask, wlfiColor)) Target.Color = Color;
  if (Has(Mask, wlfiBackColor)) {
    // Must come before BackColor is overwritten, since it compares the hover colour with the old
    // background. If both were clNone and the format says red, both become red; a hover colour
    // that differed stays.
    if (Target.Jump && Target.HoverBackColor == Target.BackColor) Target.HoverBackColor = BackColor;
    Target.BackColor = BackColor;
  }
}

// An empty mask matches every style. The hover colour needs no test: when BackColor already
// agrees, ApplyTo could only write the value the hover colour already has.
bool TWLTextFormat::Matches(const TCustomWLFontInfo& S) const {
  for (auto& b : kStyleBits)
    if (Has(Mask, b.Prop) && (S.Style & b.Bit) != (Style & b.Bit)) return false;
  for (auto& b : kStyleExBits)
    if (Has(Mask, b.Prop) && (S.StyleEx & b.Bit) != (StyleEx & b.Bit)) return false;
  if (Has(Mask, wlfiFontName) && S.FontName != FontName) return false;
  if (Has(Mask, wlfiSize) && S.Size != Size) return false;
  if (Has(Mask, wlfiColor) && S.Color != Color) return false;
  return !(Has(Mask, wlfiBackColor) && S.BackColor != BackColor);
}

// ---------------------------------------------------------------- paragraph formats

TWLParaFormat TWLParaFormat::Align(TWLAlignment Alignment) {
  TWLParaFormat f;
  f.Mask = WLParaProp(wlpiAlignment);
  f.Alignment = Alignment;
  return f;
}

// All three indents are masked together, so a zero is applied rather than skipped: Indents(0, 20,
// 0) also resets the first and right indents.
TWLParaFormat TWLParaFormat::Indents(int FirstIndent, int LeftIndent, int RightIndent) {
  TWLParaFormat f;
  f.Mask = WLParaProp(wlpiFirstIndent) | WLParaProp(wlpiLeftIndent) | WLParaProp(wlpiRightIndent);
  f.FirstIndent = FirstIndent;
  f.LeftIndent = LeftIndent;
  f.RightIndent = RightIndent;
  return f;
}

// The value and its type travel together because the number means nothing without its unit: 150 is
// one and a half lines only under wllsPercent.
TWLParaFormat TWLParaFormat::Spacing(int LineSpacing, TWLLineSpacingType Type) {
  TWLParaFormat f;
  f.Mask = WLParaProp(wlpiLineSpacing) | WLParaProp(wlpiLineSpacingType);
  f.LineSpacing = LineSpacing;
  f.LineSpacingType = Type;
  return f;
}

// The factories above do not cover space before, space after or background colour; a caller sets
// those mask bits and values directly.
void TWLParaFormat::ApplyTo(TCustomWLParaInfo& T) const {
  if (Has(Mask, wlpiAlignment)) T.Alignment = Alignment;
  if (Has(Mask, wlpiFirstIndent)) T.FirstIndent = FirstIndent;
  if (Has(Mask, wlpiLeftIndent)) T.LeftIndent = LeftIndent;
  if (Has(Mask, wlpiRightIndent)) T.RightIndent = RightIndent;
  if (Has(Mask, wlpiSpaceBefore)) T.SpaceBefore = SpaceBefore;
  if (Has(Mask, wlpiSpaceAfter)) T.SpaceAfter = SpaceAfter;
  if (Has(Mask, wlpiLineSpacing)) T.LineSpacing = LineSpacing;
  if (Has(Mask, wlpiLineSpacingType)) T.LineSpacingType = LineSpacingType;
  if (Has(Mask, wlpiBackground_Color)) T.Background.Color = BackgroundColor;
}

bool TWLParaFormat::Matches(const TCustomWLParaInfo& T) const {
  // True unless some masked property differs, so an empty mask matches here as well.
  return !((Has(Mask, wlpiAlignment) && T.Alignment != Alignment) ||
           (Has(Mask, wlpiFirstIndent) && T.FirstIndent != FirstIndent) ||
           (Has(Mask, wlpiLeftIndent) && T.LeftIndent != LeftIndent) ||
           (Has(Mask, wlpiRightIndent) && T.RightIndent != RightIndent) ||
           (Has(Mask, wlpiSpaceBefore) && T.SpaceBefore != SpaceBefore) ||
           (Has(Mask, wlpiSpaceAfter) && T.SpaceAfter != SpaceAfter) ||
           (Has(Mask, wlpiLineSpacing) && T.LineSpacing != LineSpacing) ||
           (Has(Mask, wlpiLineSpacingType) && T.LineSpacingType != LineSpacingType) ||
           (Has(Mask, wlpiBackground_Color) && T.Background.Color != BackgroundColor));
}

// ---------------------------------------------------------------- conversions

int WLConvertTextStyle(TWLStyle& Sheet, int StyleNo, const TWLTextFormat& Format, const TWLStyleAddedEvent& Added) {
  // The index is tested first so that the protection flag is read from a real entry. A protected
  // style returns its own index, the same answer as a format that changes nothing.
  if (!Sheet.TextStyles.IsValidIndex(StyleNo) || (Sheet.TextStyles[StyleNo].Protection & wlprStyleProtect)) return StyleNo;
  // Capturing Format by reference is enough, because the edit runs before this call returns and is
  // not stored.
  return WLFindOrAddTextStyle(Sheet, StyleNo, [&](TFontInfo& s) { Format.ApplyTo(s); }, Added);
}

int WLConvertParaStyle(TWLStyle& Sheet, int ParaNo, const TWLParaFormat& Format, const TWLStyleAddedEvent& Added) {
  if (!Sheet.ParaStyles.IsValidIndex(ParaNo) || (Sheet.ParaStyles[ParaNo].Options & wlpaoStyleProtect)) return ParaNo;
  return WLFindOrAddParaStyle(Sheet, ParaNo, [&](TParaInfo& s) { Format.ApplyTo(s); }, Added);
}

// Repeated calls settle on one twin: the first appends it if needed, later ones find it while it
// stays unchanged. Style protection is not consulted, unlike in WLConvertTextStyle.
int WLFindOrAddUnicodeTwin(TWLStyle& Sheet, int StyleNo, const TWLStyleAddedEvent& Added) {
  if (!Sheet.TextStyles.IsValidIndex(StyleNo) || Sheet.TextStyles[StyleNo].Unicode) return StyleNo;
  return WLFindOrAddTextStyle(Sheet, StyleNo, [](TFontInfo& s) { s.Unicode = true; }, Added);
}
