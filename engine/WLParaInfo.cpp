/*
 * Implements paragraph styles: copying, comparing, scoring how alike two are, and translating
 * their references when styles are renumbered. Properties are picked by bit masks, but in opposite
 * senses: CopyMaskedProperties copies what the mask names, while IsEqual skips it. TParaInfo adds
 * references to other styles and builds its copying and comparing on the base class versions.
 * TParaInfos searches its entries through IsEqual, turning a mask of properties to compare into an
 * ignore set. Tab lists stay sorted by position, which their binary searches depend on.
 */
#include "engine/WLParaInfo.h"

#include <algorithm>

#include "engine/WLStyleInternal.h"
#include "engine/WLStyleSimilarity.h"

// ---------------------------------------------------------------- TWLBorder

int TWLBorder::TotalBorderWidth() const {
  // Width is the thickness of one line and InternalWidth the gap between lines. With Width 2 and
  // InternalWidth 3, a double border takes 7, a triple one 12, and the two thick styles 9, as they
  // count three line widths but one gap. Any other style takes no room.
  switch (Style) {
    case wlbSingle: return Width;
    case wlbDouble: return 2 * Width + InternalWidth;
    case wlbTriple: return 3 * Width + 2 * InternalWidth;
    case wlbThickInside:
    case wlbThickOutside: return 3 * Width + InternalWidth;
    default: return 0;
  }
}

// Fields count even when they have no visible effect: two borders without a style still differ if
// their colours do.
bool TWLBorder::IsEqual(const TWLBorder& o) const {
  return Style == o.Style && Color == o.Color && Width == o.Width && InternalWidth == o.InternalWidth &&
         BorderOffsets == o.BorderOffsets && VisibleBorders == o.VisibleBorders;
}

// ---------------------------------------------------------------- TWLTabInfos

int TWLTabInfos::Add(const TWLTabInfo& Tab) {
  // upper_bound puts a new tab after those already at the same position, so duplicates are kept in
  // the order they were added.
  auto it = std::upper_bound(FItems.begin(), FItems.end(), Tab.Position,
                             [](int pos, const TWLTabInfo& t) { return pos < t.Position; });
  // Inserting can move the storage, so the index is taken from the iterator that insert returns.
  it = FItems.insert(it, Tab);
  return static_cast<int>(it - FItems.begin());
}

int TWLTabInfos::Add(int Position, TWLTabAlign Align, const std::string& Leader) {
  return Add(TWLTabInfo{Align, Position, Leader});
}

void TWLTabInfos::Delete(int Index) {
  if (Index >= 0 && Index < Count()) FItems.erase(FItems.begin() + Index);
}

// Returns the tab's new index, or -1 for a bad index. The tab is taken out and added again to keep
// the list sorted, so indexes held by the caller may shift: in 10, 20, 30, moving tab 0 to 25
// returns 1.
int TWLTabInfos::SetPosition(int Index, int Position) {
  if (Index < 0 || Index >= Count()) return -1;
  TWLTabInfo tab = FItems[static_cast<size_t>(Index)];
  FItems.erase(FItems.begin() + Index);
  tab.Position = Position;
  return Add(tab);
}

// Alignment plays no part in the sort order, so the tab can be changed in place. The same holds
// for the leader below.
void TWLTabInfos::SetAlign(int Index, TWLTabAlign Align) {
  if (Index >= 0 && Index < Count()) FItems[static_cast<size_t>(Index)].Align = Align;
}

void TWLTabInfos::SetLeader(int Index, const std::string& Leader) {
  if (Index >= 0 && Index < Count()) FItems[static_cast<size_t>(Index)].Leader = Leader;
}

// Binary search for an exact position; among duplicates it gives the first.
int TWLTabInfos::Find(int Position) const {
  auto it = std::lower_bound(FItems.begin(), FItems.end(), Position,
                             [](const TWLTabInfo& t, int pos) { return t.Position < pos; });
  if (it == FItems.end() || it->Position != Position) return -1;
  return static_cast<int>(it - FItems.begin());
}

// Removes each tab at a listed position, duplicates included. Positions need not be sorted, and
// those without a tab are ignored.
void TWLTabInfos::DeleteList(const std::vector<int>& Positions) {
  std::erase_if(FItems, [&](const TWLTabInfo& t) {
    return std::find(Positions.begin(), Positions.end(), t.Position) != Positions.end();
  });
}

// Keeps a tab only if Other holds one equal to it under TWLTabInfo's own comparison; a matching
// position is not enough by itself.
void TWLTabInfos::IntersectWith(const TWLTabInfos& Other) {
  std::erase_if(FItems, [&](const TWLTabInfo& t) {
    return std::find(Other.FItems.begin(), Other.FItems.end(), t) == Other.FItems.end();
  });
}

// Where both lists have a tab at a position, the one from Other wins. Overwriting in place is
// enough there because the position, and so the order, does not change.
void TWLTabInfos::AddFrom(const TWLTabInfos& Other) {
  for (const TWLTabInfo& t : Other.FItems) {
    int i = Find(t.Position);
    if (i >= 0)
      FItems[static_cast<size_t>(i)] = t;
    else
      Add(t);
  }
}

// ---------------------------------------------------------------- TCustomWLParaInfo

namespace {
bool Has(uint64_t set, TWLParaInfoProperty p) { return (set & WLParaProp(p)) != 0; }

struct OptionBit {
  TWLParaInfoProperty Prop;
  TWLParaOptions Bit;
};
// Ties each option's property to its bit in Options. Masked copying and IsEqual both walk this
// table, so an option missing here is ignored by both. SimilarityScore has its own table, which
// needs the new option too.
constexpr OptionBit kOptionBits[] = {
    {wlpiNoWrap, wlpaoNoWrap},
    {wlpiReadOnly, wlpaoReadOnly},
    {wlpiStyleProtect, wlpaoStyleProtect},
    {wlpiDoNotWantReturns, wlpaoDoNotWantReturns},
    {wlpiKeepLinesTogether, wlpaoKeepLinesTogether},
    {wlpiKeepWithNext, wlpaoKeepWithNext},
};
}  // namespace

// 100 percent and a space between lines of 0 or less both count as single spacing. Line spacing
// types other than these two give false.
bool TCustomWLParaInfo::HasNonSingleLineSpacing() const {
  return (LineSpacingType == wllsPercent && LineSpacing != 100) ||
         (LineSpacingType == wllsSpaceBetween && LineSpacing > 0);
}

std::unique_ptr<TCustomWLInfo> TCustomWLParaInfo::NewInstance() const { return std::make_unique<TCustomWLParaInfo>(); }

void TCustomWLParaInfo::Assign(const TCustomWLInfo& Source) {
  if (&Source == this) return;
  TCustomWLInfo::Assign(Source);
  auto* s = dynamic_cast<const TCustomWLParaInfo*>(&Source);
  // A source of another kind has passed on only what the base class copies; the paragraph fields
  // keep their values.
  if (!s) return;
  FirstIndent = s->FirstIndent;
  LeftIndent = s->LeftIndent;
  RightIndent = s->RightIndent;
  SpaceBefore = s->SpaceBefore;
  SpaceAfter = s->SpaceAfter;
  LineSpacing = s->LineSpacing;
  LineSpacingType = s->LineSpacingType;
  Alignment = s->Alignment;
  Border = s->Border;
  Background = s->Background;
  Options = s->Options;
  BiDiMode = s->BiDiMode;
  Tabs = s->Tabs;
}

// Sides, colours and widths are copied one by one, so a mask can change the left border offset and
// leave the other three alone. Fields not named in the mask keep their values.
void TCustomWLParaInfo::CopyMaskedProperties(const TCustomWLParaInfo& S, TWLParaInfoProperties M) {
  if (Has(M, wlpiFirstIndent)) FirstIndent = S.FirstIndent;
  if (Has(M, wlpiLeftIndent)) LeftIndent = S.LeftIndent;
  if (Has(M, wlpiRightIndent)) RightIndent = S.RightIndent;
  if (Has(M, wlpiSpaceBefore)) SpaceBefore = S.SpaceBefore;
  if (Has(M, wlpiSpaceAfter)) SpaceAfter = S.SpaceAfter;
  if (Has(M, wlpiAlignment)) Alignment = S.Alignment;
  if (Has(M, wlpiLineSpacing)) LineSpacing = S.LineSpacing;
  if (Has(M, wlpiLineSpacingType)) LineSpacingType = S.LineSpacingType;
  if (Has(M, wlpiBackground_Color)) Background.Color = S.Background.Color;
  if (Has(M, wlpiBackground_BO_Left)) Background.BorderOffsets.Left = S.Background.BorderOffsets.Left;
  if (Has(M, wlpiBackground_BO_Top)) Background.BorderOffsets.Top = S.Background.BorderOffsets.Top;
  if (Has(M, wlpiBackground_BO_Right)) Background.BorderOffsets.Right = S.Background.BorderOffsets.Right;
  if (Has(M, wlpiBackground_BO_Bottom)) Background.BorderOffsets.Bottom = S.Background.BorderOffsets.Bottom;
  if (Has(M, wlpiBorder_Color)) Border.Color = S.Border.Color;
  if (Has(M, wlpiBorder_Style)) Border.Style = S.Border.Style;
  if (Has(M, wlpiBorder_Width)) Border.Width = S.Border.Width;
  if (Has(M, wlpiBorder_InternalWidth)) Border.InternalWidth = S.Border.InternalWidth;
  if (Has(M, wlpiBorder_BO_Left)) Border.BorderOffsets.Left = S.Border.BorderOffsets.Left;
  if (Has(M, wlpiBorder_BO_Top)) Border.BorderOffsets.Top = S.Border.BorderOffsets.Top;
  if (Has(M, wlpiBorder_BO_Right)) Border.BorderOffsets.Right = S.Border.BorderOffsets.Right;
  if (Has(M, wlpiBorder_BO_Bottom)) Border.BorderOffsets.Bottom = S.Border.BorderOffsets.Bottom;
  if (Has(M, wlpiBorder_Vis_Left)) Border.VisibleBorders.Left = S.Border.VisibleBorders.Left;
  if (Has(M, wlpiBorder_Vis_Top)) Border.VisibleBorders.Top = S.Border.VisibleBorders.Top;
  if (Has(M, wlpiBorder_Vis_Right)) Border.VisibleBorders.Right = S.Border.VisibleBorders.Right;
  if (Has(M, wlpiBorder_Vis_Bottom)) Border.VisibleBorders.Bottom = S.Border.VisibleBorders.Bottom;
  // Clears the bit and then takes the source's, so an option can be switched off as well as on
  // while the other bits stay.
  for (const OptionBit& o : kOptionBits)
    if (Has(M, o.Prop)) Options = static_cast<TWLParaOptions>((Options & ~o.Bit) | (S.Options & o.Bit));
  // The whole tab list is replaced, not merged; AddFrom is the merging call.
  if (Has(M, wlpiTabs)) Tabs = S.Tabs;
  if (Has(M, wlpiBiDiMode)) BiDiMode = S.BiDiMode;
}

// The flag is unused because this class adds no references to other styles; TParaInfo handles its
// own. Options is compared as a whole here, while IsEqual looks only at the bits in kOptionBits.
bool TCustomWLParaInfo::SameCoreProperties(const TCustomWLInfo& Other, bool /*IgnoreReferences*/) const {
  auto* o = dynamic_cast<const TCustomWLParaInfo*>(&Other);
  if (!o) return false;
  return Alignment == o->Alignment && FirstIndent == o->FirstIndent && LeftIndent == o->LeftIndent &&
         RightIndent == o->RightIndent && SpaceBefore == o->SpaceBefore && SpaceAfter == o->SpaceAfter &&
         LineSpacing == o->LineSpacing && LineSpacingType == o->LineSpacingType && Options == o->Options &&
         BiDiMode == o->BiDiMode && Background == o->Background && Tabs == o->Tabs && Border == o->Border;
}

bool TCustomWLParaInfo::IsEqual(const TCustomWLInfo& Other, uint64_t I) const {
  auto* o = dynamic_cast<const TCustomWLParaInfo*>(&Other);
  if (!o) return false;
  auto same = [&](TWLParaInfoProperty p, bool equal) { return Has(I, p) || equal; };
  const TWLRect &bo = Background.BorderOffsets, &obo = o->Background.BorderOffsets;
  const TWLRect &ro = Border.BorderOffsets, &oro = o->Border.BorderOffsets;
  const TWLBooleanRect &v = Border.VisibleBorders, &ov = o->Border.VisibleBorders;
  if (!(same(wlpiAlignment, Alignment == o->Alignment) && same(wlpiFirstIndent, FirstIndent == o->FirstIndent) &&
        same(wlpiLeftIndent, LeftIndent == o->LeftIndent) && same(wlpiRightIndent, RightIndent == o->RightIndent) &&
        same(wlpiSpaceBefore, SpaceBefore == o->SpaceBefore) && same(wlpiSpaceAfter, SpaceAfter == o->SpaceAfter) &&
        same(wlpiLineSpacing, LineSpacing == o->LineSpacing) &&
        same(wlpiLineSpacingType, LineSpacingType == o->LineSpacingType) &&
        same(wlpiBiDiMode, BiDiMode == o->BiDiMode) && same(wlpiTabs, Tabs == o->Tabs) &&
        same(wlpiBackground_Color, Background.Color == o->Background.Color) &&
        same(wlpiBackground_BO_Left, bo.Left == obo.Left) && same(wlpiBackground_BO_Top, bo.Top == obo.Top) &&
        same(wlpiBackground_BO_Right, bo.Right == obo.Right) &&
        same(wlpiBackground_BO_Bottom, bo.Bottom == obo.Bottom) &&
        same(wlpiBorder_Color, Border.Color == o->Border.Color) &&
        same(wlpiBorder_Style, Border.Style == o->Border.Style) &&
        same(wlpiBorder_Width, Border.Width == o->Border.Width) &&
        same(wlpiBorder_InternalWidth, Border.InternalWidth == o->Border.InternalWidth) &&
        same(wlpiBorder_BO_Left, ro.Left == oro.Left) && same(wlpiBorder_BO_Top, ro.Top == oro.Top) &&
        same(wlpiBorder_BO_Right, ro.Right == oro.Right) && same(wlpiBorder_BO_Bottom, ro.Bottom == oro.Bottom) &&
        same(wlpiBorder_Vis_Left, v.Left == ov.Left) && same(wlpiBorder_Vis_Top, v.Top == ov.Top) &&
        same(wlpiBorder_Vis_Right, v.Right == ov.Right) && same(wlpiBorder_Vis_Bottom, v.Bottom == ov.Bottom)))
    return false;
  for (const OptionBit& ob : kOptionBits)
    if (!same(ob.Prop, (Options & ob.Bit) == (o->Options & ob.Bit))) return false;
  return true;
}

namespace {
// Tabs are paired by index, not by position, up to the length of the shorter list. An extra tab at
// the front therefore shifts all later pairs.
int64_t TabScore(const TWLTabInfos& a, const TWLTabInfos& b) {
  int64_t r = 0;
  int k = std::min(a.Count(), b.Count());
  for (int i = 0; i < k; ++i) {
    r = SaturatingAdd(r, ValueSimilarity(a[i].Position, b[i].Position, 200));
    if (a[i].Align == b[i].Align) r += 100;
    if (a[i].Leader == b[i].Leader) r += 50;
  }
  // The three terms come to -400 for each tab without a partner: 3 tabs against 5 give 2400 - 1200
  // - 2000 = -800. With equal counts they cancel out.
  return r + 800 * int64_t(k) - 400 * int64_t(a.Count()) - 400 * int64_t(b.Count());
}

int64_t BorderScore(const TWLBorder& a, const TWLBorder& b) {
  bool onA[4] = {a.VisibleBorders.Left, a.VisibleBorders.Top, a.VisibleBorders.Right, a.VisibleBorders.Bottom};
  bool onB[4] = {b.VisibleBorders.Left, b.VisibleBorders.Top, b.VisibleBorders.Right, b.VisibleBorders.Bottom};
  int offA[4] = {a.BorderOffsets.Left, a.BorderOffsets.Top, a.BorderOffsets.Right, a.BorderOffsets.Bottom};
  int offB[4] = {b.BorderOffsets.Left, b.BorderOffsets.Top, b.BorderOffsets.Right, b.BorderOffsets.Bottom};
  int k = 0;
  for (int i = 0; i < 4; ++i) {
    // A side counts as shown only if it is visible and the border has a style, so visibility flags
    // on a border without a style have no effect.
    onA[i] = onA[i] && a.Style != wlbNone;
    onB[i] = onB[i] && b.Style != wlbNone;
    if (onA[i] && onB[i]) ++k;
  }
  int64_t r = 0;
  // Colour, widths and style matter only if at least one side is shown in both, and then once for
  // each such side.
  if (k > 0) {
    int64_t perSide = SaturatingAdd(ColorSimilarity(a.Color, b.Color, 3333, 3000),
                                    SaturatingAdd(ValueSimilarity(a.Width, b.Width, 1000),
                                                  ValueSimilarity(a.InternalWidth, b.InternalWidth, 1000)));
    if (a.Style == b.Style) perSide += 1000;
    r = SaturatingAdd(r, perSide * k);
  }
  for (int i = 0; i < 4; ++i) {
    // Sides hidden in both earn as much as a mismatch costs. Two borders without a style score
    // 80000 whatever their colours or widths; a border on the left only, against none, scores
    // 60000 - 20000 = 40000.
    if (!onA[i] && !onB[i]) r += 20000;
    else if (onA[i] != onB[i]) r -= 20000;
    else r = SaturatingAdd(r, ValueSimilarity(offA[i], offB[i], 100));
  }
  return r;
}
}  // namespace

// Gives a higher total the more alike the styles are; mismatches can add negative amounts. The
// result is meant for ranking candidates, not as a test of equality. A style of another kind
// scores 0, which is not a lower bound. NextParaNo and DefStyleNo take no part.
int64_t TCustomWLParaInfo::SimilarityScore(const TCustomWLInfo& Other) const {
  auto* b = dynamic_cast<const TCustomWLParaInfo*>(&Other);
  if (!b) return 0;
  const TCustomWLParaInfo& a = *this;
  int64_t r = 0;
  // Each addition saturates, so extreme values cannot wrap the total around.
  auto add = [&r](int64_t v) { r = SaturatingAdd(r, v); };
  add(ValueSimilarity(a.FirstIndent, b->FirstIndent, 1000));
  add(ValueSimilarity(a.LeftIndent, b->LeftIndent, 1000));
  add(ValueSimilarity(a.RightIndent, b->RightIndent, 1000));
  add(ValueSimilarity(a.SpaceBefore, b->SpaceBefore, 1000));
  add(ValueSimilarity(a.SpaceAfter, b->SpaceAfter, 1000));
  add(ColorSimilarity(a.Background.Color, b->Background.Color, 10000, 50000));
  const TWLRect &ao = a.Background.BorderOffsets, &bo = b->Background.BorderOffsets;
  add(ValueSimilarity(ao.Left, bo.Left, 100));
  add(ValueSimilarity(ao.Top, bo.Top, 100));
  add(ValueSimilarity(ao.Right, bo.Right, 100));
  add(ValueSimilarity(ao.Bottom, bo.Bottom, 100));
  add(TabScore(a.Tabs, b->Tabs));
  add(BorderScore(a.Border, b->Border));
  if (a.Alignment == b->Alignment) add(50000);
  if (a.BiDiMode == b->BiDiMode) add(10000);
  // An option earns its points when both styles agree on it, whether set or clear. Read-only
  // weighs most: agreeing on it is worth twice as much as having the same alignment.
  static constexpr struct { TWLParaOptions Bit; int Score; } kOptionScores[] = {
      {wlpaoNoWrap, 1000}, {wlpaoReadOnly, 100000}, {wlpaoStyleProtect, 1000},
      {wlpaoDoNotWantReturns, 10000}, {wlpaoKeepLinesTogether, 500}, {wlpaoKeepWithNext, 500},
  };
  for (const auto& o : kOptionScores)
    if ((a.Options & o.Bit) == (b->Options & o.Bit)) add(o.Score);
  // LineSpacing values can be compared only under the same type, since 100 as a percentage and 100
  // as a distance mean different things. With different types, points are lost only if just one of
  // the two is single spaced: 100 percent against a space between of 0 costs nothing.
  if (a.LineSpacingType == b->LineSpacingType)
    add(ValueSimilarity(a.LineSpacing, b->LineSpacing, 5000));
  else if (a.HasNonSingleLineSpacing() != b->HasNonSingleLineSpacing())
    add(-20000);
  return r;
}

// Overwrites spacing, side indents and most border fields in place, so the earlier values are
// lost. FirstIndent, InternalWidth and VisibleBorders are left as they were.
void TCustomWLParaInfo::MarkAsInvalid() {
  SpaceBefore = SpaceAfter = LeftIndent = RightIndent = 1;
  Border.Style = wlbSingle;
  Border.Width = 2;
  Border.Color = 0x0000FF;
  Border.BorderOffsets = TWLRect{1, 1, 1, 1};
}

// ---------------------------------------------------------------- TParaInfo

std::unique_ptr<TCustomWLInfo> TParaInfo::NewInstance() const { return std::make_unique<TParaInfo>(); }

void TParaInfo::Assign(const TCustomWLInfo& Source) {
  if (&Source == this) return;
  TCustomWLParaInfo::Assign(Source);
  // A plain TCustomWLParaInfo is a valid source too; the references and the sets of modified
  // properties then keep their values.
  if (auto* s = dynamic_cast<const TParaInfo*>(&Source)) {
    NextParaNo = s->NextParaNo;
    DefStyleNo = s->DefStyleNo;
    ModifiedProperties1 = s->ModifiedProperties1;
    ModifiedProperties2 = s->ModifiedProperties2;
  }
}

// The two sets of modified properties are not governed by the mask and stay as they are.
void TParaInfo::CopyMaskedProperties(const TCustomWLParaInfo& Source, TWLParaInfoProperties Mask) {
  TCustomWLParaInfo::CopyMaskedProperties(Source, Mask);
  if (auto* s = dynamic_cast<const TParaInfo*>(&Source)) {
    if (Has(Mask, wlpiNextParaNo)) NextParaNo = s->NextParaNo;
    if (Has(Mask, wlpiDefStyleNo)) DefStyleNo = s->DefStyleNo;
  }
}

bool TParaInfo::SameCoreProperties(const TCustomWLInfo& Other, bool IgnoreReferences) const {
  auto* o = dynamic_cast<const TParaInfo*>(&Other);
  if (!o || !TCustomWLParaInfo::SameCoreProperties(Other, IgnoreReferences)) return false;
  if (ModifiedProperties1 != o->ModifiedProperties1 || ModifiedProperties2 != o->ModifiedProperties2 ||
      StyleTemplateId != o->StyleTemplateId)
    return false;
  // NextParaNo and DefStyleNo are indexes, which mean something only within their own style sheet.
  // When styles from two sheets are compared, the caller passes IgnoreReferences so that differing
  // numbers do not matter.
  return IgnoreReferences || (NextParaNo == o->NextParaNo && DefStyleNo == o->DefStyleNo);
}

// Compares this style with one from a collection it is being merged into. Map is indexed by this
// style's own paragraph style numbers and gives the numbers in that collection. DefStyleNo is not
// compared.
bool TParaInfo::SameCorePropertiesMapped(const TCustomWLInfo& Existing, const std::vector<int>& Map) const {
  if (!SameCoreProperties(Existing, true)) return false;
  // The static_cast is valid because SameCoreProperties returns true only after its own
  // dynamic_cast to TParaInfo has succeeded.
  auto& e = static_cast<const TParaInfo&>(Existing);
  // If NextParaNo is negative, beyond the map or mapped to a negative number, there is nothing to
  // compare it with, and matching core properties are enough. The range checks must come before
  // Map is indexed.
  if (NextParaNo < 0 || static_cast<size_t>(NextParaNo) >= Map.size() || Map[static_cast<size_t>(NextParaNo)] < 0)
    return true;
  // With NextParaNo 2 and a map of 0, 3, 5, the existing style must have NextParaNo 5.
  return Map[static_cast<size_t>(NextParaNo)] == e.NextParaNo;
}

bool TParaInfo::IsEqual(const TCustomWLInfo& Other, uint64_t Ignore) const {
  auto* o = dynamic_cast<const TParaInfo*>(&Other);
  if (!o || !TCustomWLParaInfo::IsEqual(Other, Ignore)) return false;
  if (!Has(Ignore, wlpiNextParaNo) && NextParaNo != o->NextParaNo) return false;
  if (!Has(Ignore, wlpiDefStyleNo) && DefStyleNo != o->DefStyleNo) return false;
  // The ignore set has no say over these three: styles that look the same but differ in template
  // or modified properties are not equal.
  return StyleTemplateId == o->StyleTemplateId && ModifiedProperties1 == o->ModifiedProperties1 &&
         ModifiedProperties2 == o->ModifiedProperties2;
}

// Must run when styles are renumbered, or the stored indexes would point at other styles.
// NextParaNo goes through the paragraph style map and DefStyleNo through the text style map; a
// null TextMap leaves DefStyleNo alone.
void TParaInfo::UpdateStyleReferences(const std::vector<int>& Map, const std::vector<int>* TextMap) {
  TCustomWLParaInfo::UpdateStyleReferences(Map, TextMap);
  NextParaNo = WLTranslateStyleReference(Map, NextParaNo);
  if (TextMap) DefStyleNo = WLTranslateStyleReference(*TextMap, DefStyleNo);
}

// ---------------------------------------------------------------- TParaInfos

std::unique_ptr<TCustomWLInfo> TParaInfos::CreateEntry() const { return std::make_unique<TParaInfo>(); }

// Classes derived from TParaInfo pass as well; a plain TCustomWLParaInfo does not.
bool TParaInfos::AcceptsEntry(const TCustomWLInfo& Entry) const { return dynamic_cast<const TParaInfo*>(&Entry) != nullptr; }

// Returns the index of a style that matches in the properties named by Mask, or -1. BaseStyle is
// tried first, so it wins over an equal style with a lower index; after that the lowest index
// wins. A BaseStyle out of range just skips the first try.
int TParaInfos::FindEqualStyle(int BaseStyle, const TParaInfo& Style, TWLParaInfoProperties Mask) const {
  // IsEqual wants the properties to skip, so the mask is inverted within the set of known
  // properties. A Mask of 0 ignores all of them, but the template and modified properties must
  // still match.
  uint64_t ignore = wlAllParaInfoProperties & ~Mask;
  if (IsValidIndex(BaseStyle) && Style.IsEqual(Items(BaseStyle), ignore)) return BaseStyle;
  for (int i = 0; i < Count(); ++i)
    if (i != BaseStyle && Style.IsEqual(Items(i), ignore)) return i;
  return -1;
}
