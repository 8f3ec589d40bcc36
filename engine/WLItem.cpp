/*
 * Holds the state and behaviour that document items share, with neutral defaults for the virtuals
 * so that a kind overrides only what it needs. Paragraph flags are changed through setters that
 * clear the flags they exclude. Properties travel as "name=value" lines: GetPropertyLines writes
 * the values that differ from their defaults, and ReadPropertyLine finds the property by name and
 * hands the value to SetExtraIntProperty or SetExtraStrProperty. A derived class handles its own
 * properties and passes the others to its base, where an unclaimed one ends as false. Assign
 * follows the same chain, and CreateCopy builds on it.
 */
#include "engine/WLItem.h"

#include <charconv>

#include "engine/WLFCodec.h"
#include "engine/WLItemInternal.h"
#include "engine/WLStyle.h"

TCustomWLItemInfo::~TCustomWLItemInfo() = default;

// ---------------------------------------------------------------- flags

void TCustomWLItemInfo::SetContinuesPara(bool Value) {
  // An item that continues a paragraph cannot also begin a page or a line, so both break flags go.
  // Clearing the flag does not bring them back.
  if (Value)
    ItemFlags = static_cast<TWLItemFlags>((ItemFlags | wlifContinuesPara) & ~(wlifPageBreakBefore | wlifLineBreak));
  else
    ItemFlags = static_cast<TWLItemFlags>(ItemFlags & ~wlifContinuesPara);
}

void TCustomWLItemInfo::SetPageBreakBefore(bool Value) {
  // A page break starts a new paragraph, so it replaces both the continuation and the line break.
  if (Value)
    ItemFlags = static_cast<TWLItemFlags>((ItemFlags | wlifPageBreakBefore) & ~(wlifContinuesPara | wlifLineBreak));
  else
    ItemFlags = static_cast<TWLItemFlags>(ItemFlags & ~wlifPageBreakBefore);
}

void TCustomWLItemInfo::SetLineBreak(bool Value) {
  // For an item that fills the whole line a request to set the flag clears it instead, since such
  // an item has no use for a line break.
  if (Value && !QueryFlag(wliqFullLine))
    ItemFlags = static_cast<TWLItemFlags>((ItemFlags | wlifLineBreak) & ~wlifContinuesPara);
  else
    ItemFlags = static_cast<TWLItemFlags>(ItemFlags & ~wlifLineBreak);
}

void TCustomWLItemInfo::SetUnicode(bool Value) {
  ItemFlags = static_cast<TWLItemFlags>(Value ? (ItemFlags | wlifUnicode) : (ItemFlags & ~wlifUnicode));
}

// Goes through the setters so that their exclusions hold here too. Flag must be a single flag: a
// combination matches no case and changes nothing.
void TCustomWLItemInfo::SetItemFlag(TWLItemFlags Flag, bool Value) {
  switch (Flag) {
    case wlifContinuesPara: SetContinuesPara(Value); break;
    case wlifPageBreakBefore: SetPageBreakBefore(Value); break;
    case wlifLineBreak: SetLineBreak(Value); break;
    case wlifUnicode: SetUnicode(Value); break;
    default: break;
  }
}

// Turns the default-style placeholder into the paragraph's own default text style, and a negative
// DefStyleNo into style 0. ParaNo must be a valid index into ParaStyles. Other values of StyleNo
// come back unchanged.
int TCustomWLItemInfo::ResolvedStyleNo(const TWLStyle& StyleSheet) const {
  if (StyleNo != wlkDefaultStyle) return StyleNo;
  int d = StyleSheet.ParaStyles[ParaNo].DefStyleNo;
  return d < 0 ? 0 : d;
}

// ---------------------------------------------------------------- copying

void TCustomWLItemInfo::Assign(const TCustomWLItemInfo& Source) {
  // Tag and Checkpoint are not copied here; CreateCopy takes care of them.
  if (&Source == this) return;
  StyleNo = Source.StyleNo;
  ParaNo = Source.ParaNo;
  ItemFlags = Source.ItemFlags;
  Hint = Source.Hint;
}

// NewInstance supplies an object of the right kind and the virtual Assign fills it. The caller
// owns the result.
std::unique_ptr<TCustomWLItemInfo> TCustomWLItemInfo::CreateCopy(bool CopyCheckpoint, TCustomWLData* Document) const {
  auto copy = NewInstance(Document);
  copy->Assign(*this);
  // The common fields are set again after Assign, so the copy has them even when a kind's override
  // of Assign leaves them out or changes them.
  copy->StyleNo = StyleNo;
  copy->ParaNo = ParaNo;
  copy->ItemFlags = ItemFlags;
  copy->Hint = Hint;
  copy->Tag = Tag;
  if (CopyCheckpoint && Checkpoint) {
    copy->Checkpoint = std::make_unique<TWLCPInfo>();
    copy->Checkpoint->Assign(*Checkpoint);
    // The back pointer must name the new item, not the source. The raw pointer stays valid when
    // the unique_ptr is returned, since only ownership moves.
    copy->Checkpoint->ItemInfo = copy.get();
  }
  return copy;
}

// ---------------------------------------------------------------- defaults of the virtuals

int TCustomWLItemInfo::GetMinWidth(const TWLScaleRecord& Scale, TWLCanvas*, TCustomWLData*) const {
  return Scale.ScaleX(20);
}

bool TCustomWLItemInfo::QueryFlag(TWLItemQuery) const { return false; }

void TCustomWLItemInfo::PaintWholeLine(TWLCanvas&, const TRect&, TWLItemDrawState, TWLStyle&, TCustomWLData*) {}

void TCustomWLItemInfo::Paint(TWLCanvas&, int, int, int, TWLItemDrawState, TWLStyle&, TCustomWLData*) {}

void TCustomWLItemInfo::Print(TWLCanvas& Canvas, int X, int Y, int Baseline, const TWLScaleRecord&,
                              TWLStyle& StyleSheet, TCustomWLData* Data) {
  // A kind that looks the same on paper needs only Paint; wlidsPrinting lets it tell the two
  // apart. The scale is not passed on, so a kind that needs it overrides Print.
  Paint(Canvas, X, Y, Baseline, wlidsPrinting, StyleSheet, Data);
}

int TCustomWLItemInfo::GetImageWidth(const TWLStyle*) const { return 0; }
int TCustomWLItemInfo::GetImageHeight(const TWLStyle*) const { return 0; }

void TCustomWLItemInfo::Inserting(TCustomWLData*, std::string&) {}
void TCustomWLItemInfo::Inserted(TCustomWLData*, int) {}

void TCustomWLItemInfo::MouseDown(TMouseButton, TShiftState, int, int, TCustomWLData*, int) {}
bool TCustomWLItemInfo::MouseMove(TShiftState, int, int, TCustomWLData*, int) { return false; }
void TCustomWLItemInfo::MouseUp(TMouseButton, TShiftState, int, int, TCustomWLData*, int) {}
void TCustomWLItemInfo::ReleaseCurrent(TCustomWLData*, int) {}
void TCustomWLItemInfo::TakeFocus(TCustomWLData*, int) {}

void TCustomWLItemInfo::DocumentWidthChanged(int, TWLItemMeasure& Measure, bool, const TWLScaleRecord&,
                                             TCustomWLData*, TWLCanvas*, bool) {
  // Resets the measure so that no size from an earlier layout survives in it.
  Measure = TWLItemMeasure();
}

std::string TCustomWLItemInfo::AsText(int, TCustomWLData*, bool) const { return {}; }

std::string TCustomWLItemInfo::HeaderTailText(TCustomWLData*) const { return {}; }
// Accepts any tail, as HeaderTailText writes none by default.
bool TCustomWLItemInfo::ParseHeaderTail(std::string_view, TCustomWLData*) { return true; }

// ---------------------------------------------------------------- property lines

namespace {
void AddIntLine(std::vector<std::string>& lines, TWLExtraItemProperty p, int v) {
  lines.push_back(std::string(ExtraItemPropertyName(p)) + "=" + std::to_string(v));
}
}  // namespace

void TCustomWLItemInfo::GetPropertyLines(std::vector<std::string>& Lines) const {
  if (!Hint.empty()) Lines.push_back(std::string("hint=") + WLFEncodeStringLine(Hint));
}

int TCustomWLItemInfo::GetPropertyLineCount() const {
  // Builds the lines through the virtual call just to count them, so the count agrees with what
  // GetPropertyLines writes for the actual kind.
  std::vector<std::string> lines;
  GetPropertyLines(lines);
  return static_cast<int>(lines.size());
}

// False has two meanings, told apart by Unknown: it is true only for a name that no property has.
// A line without "=" or a property this kind does not take returns false with Unknown false.
bool TCustomWLItemInfo::ReadPropertyLine(std::string_view Line, bool& Unknown) {
  Unknown = false;
  size_t eq = Line.find('=');
  if (eq == std::string_view::npos) return false;
  // Splits at the first "=", so the value may contain more of them.
  std::string_view name = Line.substr(0, eq), value = Line.substr(eq + 1);
  if (TWLExtraItemProperty p = ExtraItemPropertyFromName(name); p != wleipUnknown) {
    // A value that does not parse counts as 0.
    int v = 0;
    auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
    // The whole value must be a number: "12px" stops at "p" and counts as 0, as do an empty value,
    // "+5" and a number too large for int.
    if (ec != std::errc() || ptr != value.data() + value.size()) v = 0;
    return SetExtraIntProperty(p, v);
  }
  if (TWLExtraItemStrProperty p = ExtraItemStrPropertyFromName(name); p != wleispUnknown)
    return SetExtraStrProperty(p, WLFDecodeStringLine(value));
  Unknown = true;
  return false;
}

// ---------------------------------------------------------------- styles

void TCustomWLItemInfo::CollectUsedStyles(TWLUsedStyles& Used) const { Used.MarkPara(ParaNo); }

// Used must be the table that CollectUsedStyles filled. Both defaults handle only the paragraph
// style, so a kind that refers to other styles must extend both.
void TCustomWLItemInfo::RenumberStyles(const TWLUsedStyles& Used) { ParaNo = Used.NewPara(ParaNo); }

// ---------------------------------------------------------------- extra properties

bool TCustomWLItemInfo::SetExtraIntProperty(TWLExtraItemProperty, int) { return false; }
// The end of the chain: false tells the caller that no class knew the property, and the output
// argument is left untouched.
bool TCustomWLItemInfo::GetExtraIntProperty(TWLExtraItemProperty, int&) const { return false; }

bool TCustomWLItemInfo::SetExtraStrProperty(TWLExtraItemStrProperty Prop, const std::string& Value) {
  if (Prop != wleispHint) return false;
  Hint = Value;
  return true;
}

bool TCustomWLItemInfo::GetExtraStrProperty(TWLExtraItemStrProperty Prop, std::string& Value) const {
  if (Prop != wleispHint) return false;
  Value = Hint;
  return true;
}

// ---------------------------------------------------------------- TWLNonTextItemInfo

void TWLNonTextItemInfo::Assign(const TCustomWLItemInfo& Source) {
  TCustomWLItemInfo::Assign(Source);
  // A source of another kind still passes on the common fields; DeleteProtect then keeps its
  // present value.
  if (auto* s = dynamic_cast<const TWLNonTextItemInfo*>(&Source)) DeleteProtect = s->DeleteProtect;
}

bool TWLNonTextItemInfo::SetExtraIntProperty(TWLExtraItemProperty Prop, int Value) {
  if (Prop != wleipDeleteProtect) return TCustomWLItemInfo::SetExtraIntProperty(Prop, Value);
  DeleteProtect = Value != 0;
  return true;
}

bool TWLNonTextItemInfo::GetExtraIntProperty(TWLExtraItemProperty Prop, int& Value) const {
  if (Prop != wleipDeleteProtect) return TCustomWLItemInfo::GetExtraIntProperty(Prop, Value);
  Value = DeleteProtect ? 1 : 0;
  return true;
}

void TWLNonTextItemInfo::GetPropertyLines(std::vector<std::string>& Lines) const {
  TCustomWLItemInfo::GetPropertyLines(Lines);
  // Written only when set, so a missing line stands for an unprotected item.
  if (DeleteProtect) AddIntLine(Lines, wleipDeleteProtect, 1);
}

// ---------------------------------------------------------------- TWLFullLineItemInfo

bool TWLFullLineItemInfo::QueryFlag(TWLItemQuery Query) const {
  // This answer is what makes SetLineBreak refuse the flag for such items.
  return Query == wliqFullLine || TWLNonTextItemInfo::QueryFlag(Query);
}

// ---------------------------------------------------------------- TWLRectItemInfo

void TWLRectItemInfo::Assign(const TCustomWLItemInfo& Source) {
  TWLNonTextItemInfo::Assign(Source);
  // The cast guards against a source that is not rectangular, from which only the inherited fields
  // are taken.
  if (auto* s = dynamic_cast<const TWLRectItemInfo*>(&Source)) {
    MinHeightOnPage = s->MinHeightOnPage;
    VAlign = s->VAlign;
    VShift = s->VShift;
    VShiftAbs = s->VShiftAbs;
    Spacing = s->Spacing;
  }
}

int TWLRectItemInfo::GetDescent(const TWLStyle*) const {
  // On the baseline only the lower spacing hangs below it.
  return VAlign == wlvaBaseline ? GetSpacing() : 0;
}

bool TWLRectItemInfo::SetExtraIntProperty(TWLExtraItemProperty Prop, int Value) {
  switch (Prop) {
    case wleipVShift: VShift = Value; return true;
    case wleipVShiftAbs: VShiftAbs = Value != 0; return true;
    // A negative spacing from a file or a caller becomes 0, while VShift may have either sign.
    case wleipSpacing: Spacing = Value < 0 ? 0 : Value; return true;
    default: return TWLNonTextItemInfo::SetExtraIntProperty(Prop, Value);
  }
}

bool TWLRectItemInfo::GetExtraIntProperty(TWLExtraItemProperty Prop, int& Value) const {
  switch (Prop) {
    case wleipVShift: Value = VShift; return true;
    case wleipVShiftAbs: Value = VShiftAbs ? 1 : 0; return true;
    case wleipSpacing: Value = GetSpacing(); return true;
    default: return TWLNonTextItemInfo::GetExtraIntProperty(Prop, Value);
  }
}

void TWLRectItemInfo::GetPropertyLines(std::vector<std::string>& Lines) const {
  TWLNonTextItemInfo::GetPropertyLines(Lines);
  if (VShift != 0) AddIntLine(Lines, wleipVShift, VShift);
  if (VShiftAbs) AddIntLine(Lines, wleipVShiftAbs, 1);
  // Spacing 1 counts as the default and gets no line, whereas 0 does get one. VAlign and
  // MinHeightOnPage are copied by Assign but have no line here.
  if (GetSpacing() != 1) AddIntLine(Lines, wleipSpacing, GetSpacing());
}

// Shared by the kinds' sources.
void WLAddItemIntPropertyLine(std::vector<std::string>& Lines, TWLExtraItemProperty Prop, int Value) {
  // AddIntLine is local to this source; this wrapper gives the other kinds the same line format.
  AddIntLine(Lines, Prop, Value);
}

void TWLRectItemInfo::DocumentWidthChanged(int, TWLItemMeasure& Measure, bool, const TWLScaleRecord& Scale,
                                           TCustomWLData*, TWLCanvas*, bool) {
  Measure = TWLItemMeasure();
  // Only the descent is filled in; a kind adds its own size. GetDescent is virtual and receives a
  // null style sheet here, so an override must cope with that. With baseline alignment and spacing
  // 1 the result is ScaleY(1), otherwise ScaleY(0).
  Measure.Descent = Scale.ScaleY(GetDescent(nullptr));
}
