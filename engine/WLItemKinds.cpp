// Text, break, tab and list-marker items.
#include "engine/WLItemKinds.h"

#include <algorithm>

#include "engine/CWLData.h"
#include "engine/WLFCodec.h"
#include "engine/WLItemInternal.h"
#include "engine/WLListNumbering.h"
#include "engine/WLStyle.h"
#include "engine/WLStyleDraw.h"
#include "platform/CodePage.h"

// Fields are stored as they are read, so on failure Values may be partly overwritten, and Read
// stays unset when a number is malformed. Callers therefore pass a local array and copy from it
// only after true comes back.
bool WLParseTailInts(std::string_view Tail, int* Values, int Count, int* Read) {
  TWLFFieldScanner scanner(Tail);
  int i = 0;
  for (; i < Count && !scanner.AtEnd(); ++i) {
    int32_t v = 0;
    if (!scanner.Number(v)) return false;
    Values[i] = v;
  }
  if (Read) *Read = i;
  // Text left over after Count fields fails the whole tail: "1 2 3" with Count 2 fills both
  // values, sets Read to 2 and returns false.
  return scanner.AtEnd();
}

namespace {
// The separator depends on out being non-empty, not on the position in values, so a second call
// continues the same list: "2 1 1 0" followed by {5} becomes "2 1 1 0 5".
void AppendInts(std::string& out, std::initializer_list<int64_t> values) {
  for (int64_t v : values) {
    if (!out.empty()) out += ' ';
    out += std::to_string(v);
  }
}
}  // namespace

// ---------------------------------------------------------------- TWLTextItemInfo

std::unique_ptr<TCustomWLItemInfo> TWLTextItemInfo::NewInstance(TCustomWLData*) const {
  return std::make_unique<TWLTextItemInfo>();
}

// Only these two answers depend on the style sheet; other queries go to QueryFlag. The Jump test
// comes first, so a style that is not a jump is never reported as changing on hover.
bool TWLTextItemInfo::QueryFlagEx(TWLItemQuery Query, const TWLStyle& StyleSheet) const {
  if (Query != wliqHypertext && Query != wliqChangesOnHover) return QueryFlag(Query);
  const int styleNo = ResolvedStyleNo(StyleSheet);
  if (!StyleSheet.TextStyles[styleNo].Jump) return false;
  // The same answer the viewer gets, OnStyleHoverSensitive included.
  return Query == wliqHypertext || StyleHoverSensitive(StyleSheet, styleNo);
}

void TWLTextItemInfo::CollectUsedStyles(TWLUsedStyles& Used) const {
  TCustomWLItemInfo::CollectUsedStyles(Used);
  if (StyleNo >= 0 && StyleNo != wlkDefaultStyle) Used.MarkText(StyleNo);
}

// The guard must stay the same as in CollectUsedStyles, so that a new number is asked only for a
// style that was marked as used.
void TWLTextItemInfo::RenumberStyles(const TWLUsedStyles& Used) {
  TCustomWLItemInfo::RenumberStyles(Used);
  if (StyleNo >= 0 && StyleNo != wlkDefaultStyle) StyleNo = Used.NewText(StyleNo);
}

std::string TWLTextItemInfo::HeaderTailText(TCustomWLData*) const {
  std::string out;
  if (!Hint.empty()) WLFAppendQuoted(Hint, out);
  return out;
}

// An empty tail is valid and leaves Hint as it is, matching HeaderTailText, which writes nothing
// for an empty hint. The text is read into a local first, so a malformed tail does not change
// Hint.
bool TWLTextItemInfo::ParseHeaderTail(std::string_view Tail, TCustomWLData*) {
  TWLFFieldScanner scanner(Tail);
  if (scanner.AtEnd()) return true;
  std::string hint;
  if (!scanner.Quoted(hint) || !scanner.AtEnd()) return false;
  Hint = std::move(hint);
  return true;
}

// ---------------------------------------------------------------- TWLBreakItemInfo

std::unique_ptr<TCustomWLItemInfo> TWLBreakItemInfo::NewInstance(TCustomWLData*) const {
  return std::make_unique<TWLBreakItemInfo>();
}

// A source of another kind passes on only what the base class copies; the break's own fields then
// keep their values.
void TWLBreakItemInfo::Assign(const TCustomWLItemInfo& Source) {
  TWLFullLineItemInfo::Assign(Source);
  if (auto* s = dynamic_cast<const TWLBreakItemInfo*>(&Source)) {
    Width = s->Width;
    Style = s->Style;
    Color = s->Color;
  }
}

std::string TWLBreakItemInfo::HeaderTailText(TCustomWLData*) const {
  std::string out;
  AppendInts(out, {Color, Style, Width});
  return out;
}

bool TWLBreakItemInfo::ParseHeaderTail(std::string_view Tail, TCustomWLData*) {
  // Defaults for missing trailing fields: a tail of "255" sets only Color and gives Style 0 and
  // Width 1.
  int v[3] = {clNone, 0, 1};
  if (!WLParseTailInts(Tail, v, 3)) return false;
  Color = v[0];
  // Style and width are bytes; values from files are held inside that range.
  Style = static_cast<uint8_t>(std::clamp(v[1], 0, 255));
  // The clamp has to come before the cast: 300 becomes 255 here, while a bare cast would wrap it
  // to 44.
  Width = static_cast<uint8_t>(std::clamp(v[2], 0, 255));
  return true;
}

// ---------------------------------------------------------------- TWLTabItemInfo

std::unique_ptr<TCustomWLItemInfo> TWLTabItemInfo::NewInstance(TCustomWLData*) const {
  return std::make_unique<TWLTabItemInfo>();
}

void TWLTabItemInfo::Assign(const TCustomWLItemInfo& Source) {
  TWLRectItemInfo::Assign(Source);
  if (auto* s = dynamic_cast<const TWLTabItemInfo*>(&Source)) {
    TextStyleNo = s->TextStyleNo;
    Leader = s->Leader;
  }
}

bool TWLTabItemInfo::QueryFlag(TWLItemQuery Query) const {
  return Query == wliqSizeFromWidthChange || Query == wliqChangesCanvasFont || Query == wliqTakesPartInTextStyle ||
         TWLRectItemInfo::QueryFlag(Query);
}

int TWLTabItemInfo::GetMinWidth(const TWLScaleRecord& Scale, TWLCanvas* Canvas, TCustomWLData* Data) const {
  return TWLRectItemInfo::GetMinWidth(Scale, Canvas, Data);
}

std::string TWLTabItemInfo::AsText(int, TCustomWLData*, bool Unicode) const {
  // The explicit length keeps the zero high byte of the UTF-16LE tab; without it the string would
  // end after one byte.
  return Unicode ? std::string("\t\0", 2) : std::string("\t");
}

// The tab's own StyleNo holds its kind, so the text style it is measured with has to be marked
// separately, and RenumberStyles must update the same field.
void TWLTabItemInfo::CollectUsedStyles(TWLUsedStyles& Used) const {
  TWLRectItemInfo::CollectUsedStyles(Used);
  Used.MarkText(TextStyleNo);
}

void TWLTabItemInfo::RenumberStyles(const TWLUsedStyles& Used) {
  TWLRectItemInfo::RenumberStyles(Used);
  TextStyleNo = Used.NewText(TextStyleNo);
}

std::string TWLTabItemInfo::HeaderTailText(TCustomWLData*) const { return std::to_string(TextStyleNo); }

bool TWLTabItemInfo::ParseHeaderTail(std::string_view Tail, TCustomWLData*) {
  // An empty tail selects text style 0.
  int v[1] = {0};
  if (!WLParseTailInts(Tail, v, 1)) return false;
  TextStyleNo = v[0];
  return true;
}


// ---------------------------------------------------------------- TWLMarkerItemInfo

TWLMarkerItemInfo::TWLMarkerItemInfo(int ListIndex, int Level, int StartFrom, bool Reset)
    : ListIndex(ListIndex), Level(Level), Reset(Reset), StartFrom(StartFrom) {
  StyleNo = wlkListMarker;
  // Done only in this constructor; markers made by NewInstance use the default one and keep the
  // base class's setting until it is assigned.
  SetContinuesPara(false);
}

std::unique_ptr<TCustomWLItemInfo> TWLMarkerItemInfo::NewInstance(TCustomWLData*) const {
  return std::make_unique<TWLMarkerItemInfo>();
}

// The computed Counter and MarkerText are copied too, so the copy has its display text without
// being renumbered. LayoutHelper is not copied; the target keeps its own value.
void TWLMarkerItemInfo::Assign(const TCustomWLItemInfo& Source) {
  TWLRectItemInfo::Assign(Source);
  if (auto* s = dynamic_cast<const TWLMarkerItemInfo*>(&Source)) {
    ListIndex = s->ListIndex;
    Level = s->Level;
    Counter = s->Counter;
    Reset = s->Reset;
    StartFrom = s->StartFrom;
    MarkerText = s->MarkerText;
    TextStyleNo = s->TextStyleNo;
  }
}

bool TWLMarkerItemInfo::QueryFlag(TWLItemQuery Query) const {
  // Returns without asking the base class: unlike a tab, a marker takes part only when it has a
  // linked text style.
  if (Query == wliqTakesPartInTextStyle) return TextStyleNo >= 0;
  return Query == wliqSizeFromWidthChange || Query == wliqChangesCanvasFont || TWLRectItemInfo::QueryFlag(Query);
}

// Without a document, sheet or level, the code page falls back to 0 and MarkerText is used.
std::string TWLMarkerItemInfo::AsText(int, TCustomWLData* Data, bool Unicode) const {
  const TWLStyle* sheet = Data ? Data->GetStyleSheet() : nullptr;
  const TWLListLevel* level = sheet ? LevelOf(*this, *sheet) : nullptr;
  // 8-bit marker text is in the code page of the marker font.
  const int codePage = level ? CharsetToCodePage(level->Font.Charset) : 0;
  // A Unicode bullet takes its text from the list level as UTF-16 and ignores MarkerText; 8-bit
  // callers get it converted to the marker font's code page.
  if (level && level->ListType == wllstUnicodeBullet)
    return Unicode ? Utf16ToBytes(level->FormatStringW) : UnicodeToCodePage(codePage, level->FormatStringW);
  return Unicode ? Utf16ToBytes(CodePageToUnicode(codePage, MarkerText)) : MarkerText;
}

void TWLMarkerItemInfo::CollectUsedStyles(TWLUsedStyles& Used) const {
  TWLRectItemInfo::CollectUsedStyles(Used);
  // Passed on as it is, including -1 for a marker with no linked style.
  Used.MarkText(TextStyleNo);
  Used.MarkList(ListIndex);
}

void TWLMarkerItemInfo::RenumberStyles(const TWLUsedStyles& Used) {
  TWLRectItemInfo::RenumberStyles(Used);
  TextStyleNo = Used.NewText(TextStyleNo);
  ListIndex = Used.NewList(ListIndex);
}

std::string TWLMarkerItemInfo::HeaderTailText(TCustomWLData*) const {
  std::string out;
  AppendInts(out, {ListIndex, Level, StartFrom, Reset ? 1 : 0});
  // The linked text style follows only when there is one, so that other markers keep the
  // four-field form every reader knows.
  if (TextStyleNo >= 0) AppendInts(out, {TextStyleNo});
  return out;
}

bool TWLMarkerItemInfo::ParseHeaderTail(std::string_view Tail, TCustomWLData*) {
  // The last default is -1, so a four-field tail such as "2 1 1 0" reads as having no linked text
  // style.
  int v[5] = {-1, 0, 1, 0, -1};
  if (!WLParseTailInts(Tail, v, 5)) return false;
  ListIndex = v[0];
  Level = ClampMarkerLevel(v[1]);
  StartFrom = v[2];
  Reset = v[3] != 0;
  // Any negative number is stored as -1, the single value for no style; QueryFlag and
  // HeaderTailText test for it with >= 0.
  TextStyleNo = v[4] < 0 ? -1 : v[4];
  return true;
}

// The base class is not called, so nothing it might add reaches Lines; the hint travels in the
// header tail instead.
void TWLTextItemInfo::GetPropertyLines(std::vector<std::string>&) const {}
