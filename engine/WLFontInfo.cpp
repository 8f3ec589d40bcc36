/*
 * Copies, compares and ranks text styles, and searches their table for a style that fits. The base
 * class handles the visual attributes, and TFontInfo calls it first and then adds Unicode, the
 * next-style reference and the style template data. Comparison comes in three strengths: a fixed
 * core set, a set with a mask of properties to ignore, and a numeric similarity score. The table
 * searches use the masked one. Style numbers held in a style are indexes into a table, so they
 * have to be translated when styles are renumbered or merged.
 */
#include "engine/WLFontInfo.h"

#include "engine/WLStyleInternal.h"
#include "engine/WLStyleSimilarity.h"

// Folds only the ASCII letters, independent of locale: "Arial" equals "ARIAL", while bytes above
// 127 must match exactly. Different lengths are unequal at once, so the loop can index both
// strings.
bool WLSameTextCI(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i) {
    unsigned char a = static_cast<unsigned char>(A[i]), b = static_cast<unsigned char>(B[i]);
    if (a >= 'A' && a <= 'Z') a = static_cast<unsigned char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<unsigned char>(b - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

namespace {
bool Has(uint64_t set, TWLFontInfoProperty p) { return (set & WLFontProp(p)) != 0; }
bool Ignored(uint64_t ignore, TWLFontInfoProperty p) { return Has(ignore, p); }
// True when both have the bit or both lack it; the other bits play no part.
bool SameBit(unsigned a, unsigned b, unsigned bit) { return (a & bit) == (b & bit); }
// Clears the bit in the target, then takes it from the source, so a cleared bit is copied too.
// With bit 2, target 5 and source 2 give 7, and target 7 and source 0 give 5.
void CopyBit(uint8_t& dst, uint8_t src, uint8_t bit) { dst = static_cast<uint8_t>((dst & ~bit) | (src & bit)); }
}  // namespace

// ---------------------------------------------------------------- TCustomWLFontInfo

std::unique_ptr<TCustomWLInfo> TCustomWLFontInfo::NewInstance() const { return std::make_unique<TCustomWLFontInfo>(); }

void TCustomWLFontInfo::Assign(const TCustomWLInfo& Source) {
  if (&Source == this) return;
  TCustomWLInfo::Assign(Source);
  // The common part has been copied by now. A source of another class has no font attributes, so
  // the present ones stay as they are.
  auto* s = dynamic_cast<const TCustomWLFontInfo*>(&Source);
  if (!s) return;
  BiDiMode = s->BiDiMode;
  Jump = s->Jump;
  JumpCursor = s->JumpCursor;
  FontName = s->FontName;
  Size = s->Size;
  Color = s->Color;
  BackColor = s->BackColor;
  HoverColor = s->HoverColor;
  HoverBackColor = s->HoverBackColor;
  Style = s->Style;
  StyleEx = s->StyleEx;
  VShift = s->VShift;
  Charset = s->Charset;
  Protection = s->Protection;
  Options = s->Options;
  CharScale = s->CharScale;
  CharSpacing = s->CharSpacing;
}

// Takes over only what a font object can express. Background, overline, all caps, scaling, spacing
// and the other attributes keep their values.
void TCustomWLFontInfo::AssignFont(const TWLFont& Font) {
  FontName = Font.Name;
  Size = Font.Size();
  Color = Font.Color;
  Style = Font.Style;
  Charset = Font.Charset;
}

void TCustomWLFontInfo::AssignToFont(TWLFont& Font) const {
  Font.Name = FontName;
  // Size is in points and a negative Height means character height in pixels: 12 points at 96
  // pixels per inch give -16. MulDiv rounds to the nearest, so 10 points give -13. A font without
  // a resolution is treated as 96.
  Font.Height = -MulDiv(Size, Font.PixelsPerInch > 0 ? Font.PixelsPerInch : 96, 72);
  Font.Color = Color;
  Font.Style = Style;
  Font.Charset = Charset;
}

// Each mask bit moves one property. Style, StyleEx and Options pack several properties in one
// value, so they are copied bit by bit; copying them whole would overwrite attributes outside the
// mask. The two properties that exist only in TFontInfo are handled by its override.
void TCustomWLFontInfo::CopyMaskedProperties(const TCustomWLFontInfo& Source, TWLFontInfoProperties Mask) {
  if (Has(Mask, wlfiFontName)) FontName = Source.FontName;
  if (Has(Mask, wlfiSize)) Size = Source.Size;
  if (Has(Mask, wlfiCharset)) Charset = Source.Charset;
  if (Has(Mask, wlfiBold)) CopyBit(Style, Source.Style, fsBold);
  if (Has(Mask, wlfiItalic)) CopyBit(Style, Source.Style, fsItalic);
  if (Has(Mask, wlfiUnderline)) CopyBit(Style, Source.Style, fsUnderline);
  if (Has(Mask, wlfiStrikeout)) CopyBit(Style, Source.Style, fsStrikeOut);
  if (Has(Mask, wlfiOverline)) CopyBit(StyleEx, Source.StyleEx, wlfsOverline);
  if (Has(Mask, wlfiAllCaps)) CopyBit(StyleEx, Source.StyleEx, wlfsAllCaps);
  if (Has(Mask, wlfiVShift)) VShift = Source.VShift;
  if (Has(Mask, wlfiColor)) Color = Source.Color;
  if (Has(Mask, wlfiBackColor)) BackColor = Source.BackColor;
  if (Has(Mask, wlfiJump)) Jump = Source.Jump;
  if (Has(Mask, wlfiHoverBackColor)) HoverBackColor = Source.HoverBackColor;
  if (Has(Mask, wlfiHoverColor)) HoverColor = Source.HoverColor;
  if (Has(Mask, wlfiJumpCursor)) JumpCursor = Source.JumpCursor;
  if (Has(Mask, wlfiProtection)) Protection = Source.Protection;
  if (Has(Mask, wlfiCharScale)) CharScale = Source.CharScale;
  if (Has(Mask, wlfiBaseStyleNo)) BaseStyleNo = Source.BaseStyleNo;
  if (Has(Mask, wlfiBiDiMode)) BiDiMode = Source.BiDiMode;
  if (Has(Mask, wlfiCharSpacing)) CharSpacing = Source.CharSpacing;
  if (Has(Mask, wlfiHTMLCode)) CopyBit(Options, Source.Options, wlteoHTMLCode);
  if (Has(Mask, wlfiRTFCode)) CopyBit(Options, Source.Options, wlteoRTFCode);
}

// Strict comparison without a mask. BaseStyleNo is not compared, so two styles that differ only in
// their parent count as the same here, unlike in IsEqual.
bool TCustomWLFontInfo::SameCoreProperties(const TCustomWLInfo& Other, bool /*IgnoreReferences*/) const {
  auto* o = dynamic_cast<const TCustomWLFontInfo*>(&Other);
  if (!o) return false;
  if (Size != o->Size || Charset != o->Charset || Style != o->Style || StyleEx != o->StyleEx ||
      !WLSameTextCI(FontName, o->FontName) || VShift != o->VShift || Color != o->Color ||
      BackColor != o->BackColor || Jump != o->Jump)
    return false;
  // Jump is equal on both sides by this point. Hover colours and the cursor have an effect only on
  // links, so for other text a difference in them is no difference.
  if (Jump && (HoverColor != o->HoverColor || HoverBackColor != o->HoverBackColor || JumpCursor != o->JumpCursor))
    return false;
  return Protection == o->Protection && Options == o->Options && CharScale == o->CharScale &&
         CharSpacing == o->CharSpacing && BiDiMode == o->BiDiMode;
}

bool TCustomWLFontInfo::IsEqual(const TCustomWLInfo& Other, uint64_t Ignore) const {
  auto* o = dynamic_cast<const TCustomWLFontInfo*>(&Other);
  if (!o) return false;
  // A property speaks against equality only if it is not in the ignore mask and its values are
  // unequal.
  auto differs = [&](TWLFontInfoProperty p, bool equal) { return !Ignored(Ignore, p) && !equal; };
  if (differs(wlfiSize, Size == o->Size) || differs(wlfiCharset, Charset == o->Charset) ||
      differs(wlfiBold, SameBit(Style, o->Style, fsBold)) || differs(wlfiItalic, SameBit(Style, o->Style, fsItalic)) ||
      differs(wlfiUnderline, SameBit(Style, o->Style, fsUnderline)) ||
      differs(wlfiStrikeout, SameBit(Style, o->Style, fsStrikeOut)) ||
      differs(wlfiOverline, SameBit(StyleEx, o->StyleEx, wlfsOverline)) ||
      differs(wlfiAllCaps, SameBit(StyleEx, o->StyleEx, wlfsAllCaps)) ||
      differs(wlfiFontName, WLSameTextCI(FontName, o->FontName)) || differs(wlfiVShift, VShift == o->VShift) ||
      differs(wlfiColor, Color == o->Color) || differs(wlfiBackColor, BackColor == o->BackColor) ||
      differs(wlfiJump, Jump == o->Jump))
    return false;
  // The Jump of this object decides. If Jump itself is ignored, the other style may be no link and
  // its hover values are still compared, so swapping the two sides can change the result.
  if (Jump && (differs(wlfiHoverColor, HoverColor == o->HoverColor) ||
               differs(wlfiHoverBackColor, HoverBackColor == o->HoverBackColor) ||
               differs(wlfiJumpCursor, JumpCursor == o->JumpCursor)))
    return false;
  return !(differs(wlfiProtection, Protection == o->Protection) ||
           differs(wlfiRTFCode, SameBit(Options, o->Options, wlteoRTFCode)) ||
           differs(wlfiHTMLCode, SameBit(Options, o->Options, wlteoHTMLCode)) ||
           differs(wlfiCharScale, CharScale == o->CharScale) ||
           differs(wlfiCharSpacing, CharSpacing == o->CharSpacing) ||
           differs(wlfiBiDiMode, BiDiMode == o->BiDiMode) ||
           differs(wlfiBaseStyleNo, BaseStyleNo == o->BaseStyleNo));
}

// Higher means closer. The weights rank the attributes against each other, so changing one shifts
// which style wins. Sums saturate instead of overflowing.
int64_t TCustomWLFontInfo::SimilarityScore(const TCustomWLInfo& Other) const {
  auto* b = dynamic_cast<const TCustomWLFontInfo*>(&Other);
  if (!b) return 0;
  const TCustomWLFontInfo& a = *this;
  int64_t r = 0;
  auto add = [&r](int64_t v) { r = SaturatingAdd(r, v); };
  add(ValueSimilarity(a.Size, b->Size, 10000));
  add(ValueSimilarity(a.VShift, b->VShift, 1000));
  add(ValueSimilarity(a.CharScale, b->CharScale, 300));
  add(ValueSimilarity(a.CharSpacing, b->CharSpacing, 1000));
  add(ColorSimilarity(a.Color, b->Color, 3333, 3000));
  add(ColorSimilarity(a.BackColor, b->BackColor, 10000, 50000));
  if (a.BiDiMode == b->BiDiMode) add(10000);
  if (WLSameTextCI(a.FontName, b->FontName)) add(10000);
  // Agreement counts whether the bit is set or clear in both. With the two StyleEx bits and the
  // plain check below, two plain styles get 350000 here, while bold against plain gets 250000: one
  // bit and the plain check are lost.
  for (TFontStyles bit : {fsBold, fsItalic, fsUnderline, fsStrikeOut})
    if (SameBit(a.Style, b->Style, bit)) add(50000);
  if (SameBit(a.StyleEx, b->StyleEx, wlfsOverline)) add(50000);
  if (SameBit(a.StyleEx, b->StyleEx, wlfsAllCaps)) add(50000);
  bool plainA = a.Style == 0 && a.StyleEx == 0, plainB = b->Style == 0 && b->StyleEx == 0;
  if (plainA == plainB) add(50000);
  // Link attributes add points only if both styles are links, and the two colour scores are
  // halved.
  if (a.Jump && b->Jump) {
    if (a.JumpCursor == b->JumpCursor) add(5000);
    add(ColorSimilarity(a.HoverColor, b->HoverColor, 3333, 3000) / 2);
    add(ColorSimilarity(a.HoverBackColor, b->HoverBackColor, 10000, 50000) / 2);
  }
  // Protection gives no points for a match but costs 100000 for a mismatch, as much as two of the
  // 50000 matches.
  if (a.Protection != b->Protection) add(-100000);
  if (SameBit(a.Options, b->Options, wlteoHTMLCode)) add(50000);
  if (SameBit(a.Options, b->Options, wlteoRTFCode)) add(50000);
  if (a.Charset == b->Charset)
    add(50000);
  else if (a.Charset == kWLDefaultCharset || b->Charset == kWLDefaultCharset)
    add(12500);
  return r;
}

void TCustomWLFontInfo::MarkAsInvalid() {
  Color = 0xFFFFFF;
  BackColor = 0x0000FF;
}

// ---------------------------------------------------------------- TFontInfo

std::unique_ptr<TCustomWLInfo> TFontInfo::NewInstance() const { return std::make_unique<TFontInfo>(); }

void TFontInfo::Assign(const TCustomWLInfo& Source) {
  if (&Source == this) return;
  TCustomWLFontInfo::Assign(Source);
  // A source that is only a TCustomWLFontInfo supplies the visual part, and the three fields below
  // keep their values.
  if (auto* s = dynamic_cast<const TFontInfo*>(&Source)) {
    Unicode = s->Unicode;
    NextStyleNo = s->NextStyleNo;
    ModifiedProperties = s->ModifiedProperties;
  }
}

void TFontInfo::CopyMaskedProperties(const TCustomWLFontInfo& Source, TWLFontInfoProperties Mask) {
  TCustomWLFontInfo::CopyMaskedProperties(Source, Mask);
  if (auto* s = dynamic_cast<const TFontInfo*>(&Source)) {
    if (Has(Mask, wlfiUnicode)) Unicode = s->Unicode;
    if (Has(Mask, wlfiNextStyleNo)) NextStyleNo = s->NextStyleNo;
  }
}

// IgnoreReferences leaves out NextStyleNo, which is an index and cannot be compared directly
// between two tables.
bool TFontInfo::SameCoreProperties(const TCustomWLInfo& Other, bool IgnoreReferences) const {
  auto* o = dynamic_cast<const TFontInfo*>(&Other);
  if (!o || !TCustomWLFontInfo::SameCoreProperties(Other, IgnoreReferences)) return false;
  if (Unicode != o->Unicode || ModifiedProperties != o->ModifiedProperties || StyleTemplateId != o->StyleTemplateId)
    return false;
  return IgnoreReferences || NextStyleNo == o->NextStyleNo;
}

// Compares with a style of a table whose numbering differs; Map gives the new index for each old
// one. With Map {4, -1, 2}, a NextStyleNo of 0 requires 4 in Existing.
bool TFontInfo::SameCorePropertiesMapped(const TCustomWLInfo& Existing, const std::vector<int>& Map) const {
  if (!SameCoreProperties(Existing, true)) return false;
  // The cast needs no check, as SameCoreProperties has already refused any other class.
  auto& e = static_cast<const TFontInfo&>(Existing);
  // A reference that is negative, outside the map or mapped to a negative value has no counterpart
  // to compare with, so it does not prevent a match.
  if (NextStyleNo < 0 || static_cast<size_t>(NextStyleNo) >= Map.size() || Map[static_cast<size_t>(NextStyleNo)] < 0)
    return true;
  return Map[static_cast<size_t>(NextStyleNo)] == e.NextStyleNo;
}

bool TFontInfo::IsEqual(const TCustomWLInfo& Other, uint64_t Ignore) const {
  auto* o = dynamic_cast<const TFontInfo*>(&Other);
  if (!o || !TCustomWLFontInfo::IsEqual(Other, Ignore)) return false;
  if (!Ignored(Ignore, wlfiUnicode) && Unicode != o->Unicode) return false;
  if (!Ignored(Ignore, wlfiNextStyleNo) && NextStyleNo != o->NextStyleNo) return false;
  // The template id and the set of modified properties have no bit in this check, so no mask can
  // make it overlook them.
  return StyleTemplateId == o->StyleTemplateId && ModifiedProperties == o->ModifiedProperties;
}

void TFontInfo::UpdateStyleReferences(const std::vector<int>& Map, const std::vector<int>* TextMap) {
  TCustomWLFontInfo::UpdateStyleReferences(Map, TextMap);
  // The next style lies in the same table as this one, so it goes through Map and not through
  // TextMap.
  NextStyleNo = WLTranslateStyleReference(Map, NextStyleNo);
}

// ---------------------------------------------------------------- TFontInfos

std::unique_ptr<TCustomWLInfo> TFontInfos::CreateEntry() const { return std::make_unique<TFontInfo>(); }

bool TFontInfos::AcceptsEntry(const TCustomWLInfo& Entry) const { return dynamic_cast<const TFontInfo*>(&Entry) != nullptr; }

int TFontInfos::FindEqualStyle(int BaseStyle, const TFontInfo& Style, TWLFontInfoProperties Mask) const {
  // Mask names what must match, whereas IsEqual wants what to ignore, hence the complement.
  uint64_t ignore = wlAllFontInfoProperties & ~static_cast<uint64_t>(Mask);
  // The base style is tried first so that text keeps its present style if that already fits; after
  // that the lowest matching index wins, and -1 means no match.
  if (IsValidIndex(BaseStyle) && Style.IsEqual(Items(BaseStyle), ignore)) return BaseStyle;
  for (int i = 0; i < Count(); ++i)
    if (i != BaseStyle && Style.IsEqual(Items(i), ignore)) return i;
  return -1;
}

int TFontInfos::FindStyleForCharset(int BaseStyle, uint8_t Charset) const {
  const TFontInfo& base = Items(BaseStyle);
  if (IsValidIndex(BaseStyle) && base.Charset == Charset && !base.Unicode) return BaseStyle;
  // A candidate may differ from the base style in these two properties only. The loop then asks
  // for exact values in both: the wanted charset and not Unicode. Everything else that IsEqual
  // checks, the style references included, has to agree.
  uint64_t ignore = WLFontProp(wlfiCharset) | WLFontProp(wlfiUnicode);
  for (int i = 0; i < Count(); ++i) {
    if (i == BaseStyle) continue;
    const TFontInfo& e = Items(i);
    if (e.Charset == Charset && !e.Unicode && base.IsEqual(e, ignore)) return i;
  }
  return -1;
}
