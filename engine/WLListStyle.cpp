/*
 * Implements list styles: the marker font, the level with its picture and indents, the list made
 * of levels, and the table that holds the lists. Comparison is layered: a list compares its own
 * fields and then its levels, and a level compares its font and picture. Equality demands a full
 * match, while the similarity scores add up partial matches so that candidates can be ranked. The
 * list ID is drawn on first use and takes part in equality unless the caller ignores references.
 */
#include "engine/WLListStyle.h"

#include <algorithm>

#include "engine/WLItemImageList.h"
#include "engine/WLStyleInternal.h"
#include "engine/WLStyleSimilarity.h"

namespace {
bool SameImageList(const std::weak_ptr<TWLImageList>& a, const std::weak_ptr<TWLImageList>& b) {
  // Compares the objects referred to, not their contents. Two references that are empty or expired
  // both lock to null and count as the same.
  return a.lock() == b.lock();
}

bool SamePicture(const std::unique_ptr<TWLGraphic>& a, const std::unique_ptr<TWLGraphic>& b) {
  if (!a || !b) return !a && !b;
  // The class names are compared first, so pictures of different classes are never serialized.
  return a->ClassName() == b->ClassName() && a->SaveToBytes() == b->SaveToBytes();
}
}  // namespace

// ---------------------------------------------------------------- TWLMarkerFont

int TWLMarkerFont::GetHeight() const { return -MulDiv(Size, 96, 72); }

void TWLMarkerFont::SetHeight(int Height) {
  // A negative height is the character height; a positive one is treated the same way.
  // INT_MIN has no positive twin: clamp before negating (heights come from files).
  int64_t h = Height < 0 ? -static_cast<int64_t>(Height) : Height;
  // The reverse of GetHeight, with the sign dropped: -12 and 12 both give 9.
  Size = MulDiv(static_cast<int>(std::min<int64_t>(h, 0x7FFFFFFF)), 72, 96);
}

bool TWLMarkerFont::IsDefault() const {
  return Size == 8 && Color == clWindowText && Charset == kWLDefaultCharset && Style == 0 &&
         WLSameTextCI(Name, "Arial");
}

bool TWLMarkerFont::IsEqual(const TWLMarkerFont& o) const {
  return Size == o.Size && Color == o.Color && Charset == o.Charset && Style == o.Style && WLSameTextCI(Name, o.Name);
}

// ---------------------------------------------------------------- TWLListLevel

void TWLListLevel::Assign(const TWLListLevel& S) {
  ListType = S.ListType;
  StartFrom = S.StartFrom;
  // The copy refers to the same image list, whereas the picture below is cloned because each level
  // owns its own.
  ImageList = S.ImageList;
  ImageIndex = S.ImageIndex;
  FormatString = S.FormatString;
  FormatStringW = S.FormatStringW;
  LeftIndent = S.LeftIndent;
  FirstIndent = S.FirstIndent;
  MarkerIndent = S.MarkerIndent;
  MarkerAlignment = S.MarkerAlignment;
  Picture = S.Picture ? S.Picture->Clone() : nullptr;
  Font = S.Font;
  Options = S.Options;
}

bool TWLListLevel::IsEqual(const TWLListLevel& o) const {
  if (ListType != o.ListType || StartFrom != o.StartFrom || !SameImageList(ImageList, o.ImageList) ||
      ImageIndex != o.ImageIndex || FormatString != o.FormatString || FormatStringW != o.FormatStringW ||
      LeftIndent != o.LeftIndent || FirstIndent != o.FirstIndent || MarkerIndent != o.MarkerIndent ||
      MarkerAlignment != o.MarkerAlignment || Options != o.Options || !SamePicture(Picture, o.Picture))
    return false;
  // Two default fonts need no further comparison; as soon as one differs from the default, the
  // fields decide.
  if (!Font.IsDefault() || !o.Font.IsDefault()) return Font.IsEqual(o.Font);
  return true;
}

int TWLListLevel::SimilarityScore(const TWLListLevel& o) const {
  int r = 0;
  // The list type outweighs everything else together: the other matches add up to at most 1300, so
  // a level of the same type scores higher than any level of another type. A full match gives
  // 6300.
  if (ListType == o.ListType) r += 5000;
  if (FirstIndent == o.FirstIndent) r += 200;
  if (StartFrom == o.StartFrom) r += 100;
  if (SameImageList(ImageList, o.ImageList)) r += 100;
  if (ImageIndex == o.ImageIndex) r += 100;
  if (FormatString == o.FormatString) r += 100;
  if (FormatStringW == o.FormatStringW) r += 100;
  if (LeftIndent == o.LeftIndent) r += 100;
  if (MarkerIndent == o.MarkerIndent) r += 100;
  if (MarkerAlignment == o.MarkerAlignment) r += 100;
  if (Options == o.Options) r += 100;
  if (Font.IsEqual(o.Font)) r += 100;
  if (SamePicture(Picture, o.Picture)) r += 100;
  return r;
}

// ---------------------------------------------------------------- TWLListInfo

int32_t TWLListInfo::GetListID() const {
  // 0 means that no ID has been drawn yet. Even a const call such as a comparison may therefore
  // store one, and later calls return the same number.
  if (FListID == 0) FListID = WLRandomId();
  return FListID;
}

bool TWLListInfo::HasNumbering() const {
  for (int i = 0; i < Levels.Count(); ++i)
    if (Levels[i].HasCounter()) return true;
  return false;
}

std::unique_ptr<TCustomWLInfo> TWLListInfo::NewInstance() const { return std::make_unique<TWLListInfo>(); }

void TWLListInfo::Assign(const TCustomWLInfo& Source) {
  if (&Source == this) return;
  TCustomWLInfo::Assign(Source);
  // A source of another class passes on only what the base Assign copies.
  if (auto* s = dynamic_cast<const TWLListInfo*>(&Source)) {
    Levels = s->Levels;
    OneLevelPreview = s->OneLevelPreview;
    // An ID already drawn goes along with the copy, so copy and source still match where
    // SameCoreProperties compares IDs.
    FListID = s->FListID;
  }
}

bool TWLListInfo::SameCoreProperties(const TCustomWLInfo& Other, bool IgnoreReferences) const {
  auto* o = dynamic_cast<const TWLListInfo*>(&Other);
  if (!o) return false;
  if (OneLevelPreview != o->OneLevelPreview || Levels.Count() != o->Levels.Count()) return false;
  // Lists that look alike but have different IDs are different lists, unless references are
  // ignored. This check comes before the levels, which cost more to compare.
  if (!IgnoreReferences && GetListID() != o->GetListID()) return false;
  for (int i = 0; i < Levels.Count(); ++i)
    if (!Levels[i].IsEqual(o->Levels[i])) return false;
  return true;
}

bool TWLListInfo::SameCorePropertiesMapped(const TCustomWLInfo& Existing, const std::vector<int>& /*Map*/) const {
  // The ID is ignored here and the map is not needed: an existing list with the same look is a
  // match.
  return SameCoreProperties(Existing, true);
}

bool TWLListInfo::IsEqual(const TCustomWLInfo& Other, uint64_t /*IgnoreSet*/) const {
  // IgnoreSet has no effect, and the IDs must agree.
  return SameCoreProperties(Other, false);
}

int64_t TWLListInfo::SimilarityScore(const TCustomWLInfo& Other) const {
  auto* o = dynamic_cast<const TWLListInfo*>(&Other);
  if (!o) return 0;
  int64_t r = 0;
  if (GetListID() == o->GetListID()) r += 50;
  if (OneLevelPreview == o->OneLevelPreview) r += 100;
  int common = std::min(Levels.Count(), o->Levels.Count());
  for (int i = 0; i < common; ++i) r += Levels[i].SimilarityScore(o->Levels[i]);
  // Each level that only one list has costs 100: three levels against one gives 100 * (4 - 2) =
  // 200. The total can fall below zero.
  r -= 100 * int64_t(Levels.Count() + o->Levels.Count() - 2 * common);
  return r;
}

// ---------------------------------------------------------------- TWLListInfos

std::unique_ptr<TCustomWLInfo> TWLListInfos::CreateEntry() const { return std::make_unique<TWLListInfo>(); }

bool TWLListInfos::AcceptsEntry(const TCustomWLInfo& Entry) const {
  return dynamic_cast<const TWLListInfo*>(&Entry) != nullptr;
}

int TWLListInfos::FindEqualStyle(int BaseStyle, const TWLListInfo& Style) const {
  // The preferred index is tried first, so a reference that already fits keeps its number even
  // when an equal style stands earlier. Otherwise the lowest equal index wins, and -1 means none.
  // An invalid BaseStyle simply leads to the full search.
  if (IsValidIndex(BaseStyle) && Style.IsEqual(Items(BaseStyle), 0)) return BaseStyle;
  for (int i = 0; i < Count(); ++i)
    if (i != BaseStyle && Style.IsEqual(Items(i), 0)) return i;
  return -1;
}
