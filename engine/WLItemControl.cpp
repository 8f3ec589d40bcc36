// Control items and the registry of control classes.
#include <map>

#include "engine/WLItemInternal.h"
#include "engine/WLItemKinds.h"

namespace {
// Keeps a process-wide registry of control factories by class name, and implements the document
// item that owns one such control. CreateControlOfClass turns a class name into a control, while
// the item sizes, places, copies, stores and hosts the control it holds. A document width change
// may resize the control, and AdjustControlPlacement then moves it without touching that size.
// Most methods accept an item without a control, which measures as zero plus spacing. The map is a
// function-local static, so it exists by the first registration, even one made during static
// initialisation.
std::map<std::string, TWLControlFactory, std::less<>>& ControlClasses() {
  static std::map<std::string, TWLControlFactory, std::less<>> classes;
  return classes;
}
}  // namespace

// Registering a name again replaces the earlier factory.
void RegisterControlClass(const std::string& ClassName, TWLControlFactory Factory) {
  ControlClasses()[ClassName] = std::move(Factory);
}

void UnregisterControlClass(const std::string& ClassName) { ControlClasses().erase(ClassName); }

std::unique_ptr<TWLControl> CreateControlOfClass(std::string_view ClassName) {
  auto& classes = ControlClasses();
  // The std::less<> comparator lets a string_view be looked up without building a std::string. An
  // unknown name and an empty factory both give nullptr, so callers must check the result.
  auto it = classes.find(ClassName);
  if (it == classes.end() || !it->second) return nullptr;
  return it->second();
}

// ---------------------------------------------------------------- TWLControlItemInfo

TWLControlItemInfo::TWLControlItemInfo(std::unique_ptr<TWLControl> AControl, TWLVAlign AVAlign)
    : Control(std::move(AControl)) {
  StyleNo = wlkControl;
  VAlign = AVAlign;
}

TWLControlItemInfo::~TWLControlItemInfo() = default;

std::unique_ptr<TCustomWLItemInfo> TWLControlItemInfo::NewInstance(TCustomWLData*) const {
  return std::make_unique<TWLControlItemInfo>();
}

void TWLControlItemInfo::Assign(const TCustomWLItemInfo& Source) {
  TWLRectItemInfo::Assign(Source);
  auto* s = dynamic_cast<const TWLControlItemInfo*>(&Source);
  // Self-assignment must stop here, or the item would replace its own control with a clone. A
  // source of another kind has contributed only what the base class copies.
  if (!s || s == this) return;
  // Each item owns its control alone, so a copy gets a clone; a source without a control clears
  // this one.
  Control = s->Control ? s->Control->Clone() : nullptr;
  Resizable = s->Resizable;
  PercentWidth = s->PercentWidth;
}

bool TWLControlItemInfo::QueryFlag(TWLItemQuery Query) const {
  switch (Query) {
    case wliqFocusable:
    case wliqSplitsAcrossPages: return true;
    case wliqResizable: return Resizable;
    default: return TWLRectItemInfo::QueryFlag(Query);
  }
}

int TWLControlItemInfo::GetImageWidth(const TWLStyle*) const { return Control ? Control->Width() : 0; }
int TWLControlItemInfo::GetImageHeight(const TWLStyle*) const { return Control ? Control->Height() : 0; }

int TWLControlItemInfo::GetMinWidth(const TWLScaleRecord& Scale, TWLCanvas* Canvas, TCustomWLData* Data) const {
  // A control that follows the document width can shrink with it.
  if (HasPercentWidth()) return TWLRectItemInfo::GetMinWidth(Scale, Canvas, Data);
  // The full width counts, spacing on both sides included: a 100 pixel control with Spacing 1
  // needs 102 before scaling.
  return Scale.ScaleX(GetWidth(nullptr));
}

void TWLControlItemInfo::DocumentWidthChanged(int DocWidth, TWLItemMeasure& Measure, bool DeepFormat,
                                              const TWLScaleRecord& Scale, TCustomWLData* Data, TWLCanvas* Canvas,
                                              bool ExactMeasuring) {
  if (Control && HasPercentWidth()) {
    // The percentage covers the spacing too. With DocWidth 600, PercentWidth 50 and Spacing 1 the
    // control gets 300 - 2 = 298 pixels, so the whole item is 300 wide.
    int w = MulDiv(DocWidth, PercentWidth, 100) - 2 * GetSpacing();
    if (w < 1) w = 1;
    if (w != Control->Width()) Control->SetBounds(0, 0, w, Control->Height());
  }
  // Called after the resize, so the base class works with the control's new size.
  TWLRectItemInfo::DocumentWidthChanged(DocWidth, Measure, DeepFormat, Scale, Data, Canvas, ExactMeasuring);
}

void TWLControlItemInfo::AdjustControlPlacement(int Left, int Top) {
  if (Control) Control->SetBounds(Left, Top, Control->Width(), Control->Height());
}

void TWLControlItemInfo::MovingToUndoList(TCustomWLData*) {
  // The item keeps owning the control while in the undo list; it is only unhosted, so undo can
  // bring the same object back.
  if (Control) Control->SetHosted(false);
}

void TWLControlItemInfo::MovingFromUndoList(TCustomWLData*) {
  if (Control) Control->SetHosted(true);
}

std::string TWLControlItemInfo::HeaderTailText(TCustomWLData*) const { return std::to_string(int(VAlign)); }

bool TWLControlItemInfo::ParseHeaderTail(std::string_view Tail, TCustomWLData*) {
  int v[1] = {0};
  if (!WLParseTailInts(Tail, v, 1)) return false;
  // Any number other than wlvaMiddle is read as baseline alignment.
  VAlign = v[0] == wlvaMiddle ? wlvaMiddle : wlvaBaseline;
  return true;
}

void TWLControlItemInfo::GetPropertyLines(std::vector<std::string>& Lines) const {
  TWLRectItemInfo::GetPropertyLines(Lines);
  // Both lines are left out when the value is zero or false, so a reader then keeps what the new
  // item started with.
  if (MinHeightOnPage > 0) WLAddItemIntPropertyLine(Lines, wleipMinHeightOnPage, MinHeightOnPage);
  if (Resizable) WLAddItemIntPropertyLine(Lines, wleipResizable, 1);
}

bool TWLControlItemInfo::SetExtraIntProperty(TWLExtraItemProperty Prop, int Value) {
  switch (Prop) {
    case wleipMinHeightOnPage: MinHeightOnPage = Value; return true;
    case wleipResizable: Resizable = Value != 0; return true;
    default: return TWLRectItemInfo::SetExtraIntProperty(Prop, Value);
  }
}

bool TWLControlItemInfo::GetExtraIntProperty(TWLExtraItemProperty Prop, int& Value) const {
  switch (Prop) {
    case wleipMinHeightOnPage: Value = MinHeightOnPage; return true;
    case wleipResizable: Value = Resizable ? 1 : 0; return true;
    default: return TWLRectItemInfo::GetExtraIntProperty(Prop, Value);
  }
}
