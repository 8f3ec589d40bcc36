// Property changes of single items, each one undo group, and the bracket around changes that
// the application makes to an item directly.
#include <algorithm>

#include "editing/WLEWLData.h"
#include "engine/WLItem.h"
#include "engine/WLItemKinds.h"
#include "layout/WLSelection.h"
#include "platform/CodePage.h"

namespace {

// Changes one item at a time by handing a new object or value to a Step method, which alters the
// document and records the way back. In most changes a TItemChange wraps that step: its
// constructor asks permission and opens the undo group, and Finish lays out, restores the
// selection and closes the group. The caret variants pass the call to the in-place editor when
// there is one. StartItemChange and FinishItemChange open no undo group; they compare the width
// before and after to choose how much to format.
constexpr const char* kWrongKind = "Can't get or set this kind of information for this item";

// Callers run this before they open a TItemChange, so a wrong kind throws while no undo group is
// open. Classes derived from T pass too.
template <class T>
T& ItemOfKind(TWLEditWLData& d, int ItemNo) {
  auto* item = dynamic_cast<T*>(d.GetItem(ItemNo));
  if (!item) throw EWordloomError(kWrongKind);
  return *item;
}

}  // namespace

namespace {

// One item change: the gate, one undo group, the item's paragraphs reformatted, the caret put
// back where it was, the notification.
class TItemChange {
public:
  // When PrepareChange refuses, no group or reformat has been started, so the caller must return
  // without calling Finish.
  TItemChange(TWLEditWLData& d, int ItemNo, TWLUndoKind Kind) : D(d), Item(ItemNo) {
    Ok = D.PrepareChange();
    if (!Ok) return;
    GetItemSelection(D, false, AnchorItem, AnchorOffset, FocusItem, FocusOffset);
    D.StartUndoGroup(Kind);
    D.StartReformat(Item, Item);
  }
  // No destructor does this work, so each path that gets past the Ok check has to end here.
  // Reformat must be false only if the layout still fits the changed item.
  void Finish(bool Reformat = true) {
    if (Reformat) D.FinishReformat();
    else D.CancelReformat();
    // The selection comes back where it was (the items did not move).
    if (FocusItem >= 0 && FocusItem < D.ItemCount() && AnchorItem >= 0 && AnchorItem < D.ItemCount() &&
        D.DrawItemList.Count() > 0) {
      SetItemSelectionRaw(D, AnchorItem, Clamp(AnchorItem, AnchorOffset), FocusItem, Clamp(FocusItem, FocusOffset));
      D.CaretFromSelection();
    }
    // The group is closed before Change runs, so the notification finds a finished undo group.
    D.UndoStack.EndGroup();
    D.UndoTarget = 0;
    D.Change(true);
  }
  bool Ok = false;

private:
  TWLEditWLData& D;
  int Item;
  // Items with a negative StyleNo have just the offsets 0 and 1, text items 1 to length + 1. The
  // length is the one after the step: if a text shrinks from 10 to 4 characters, offset 9 becomes
  // 5.
  int Clamp(int ItemNo, int Offset) const {
    if (D.GetItem(ItemNo)->StyleNo < 0) return std::clamp(Offset, 0, 1);
    return std::clamp(Offset, 1, D.ItemTextLength(ItemNo) + 1);
  }
  // An item number of -1 fails the range test in Finish, which then leaves the selection alone.
  int AnchorItem = -1, AnchorOffset = 0, FocusItem = -1, FocusOffset = 0;
};

}  // namespace

void TWLEditWLData::ChangeBreakInfo(int ItemNo, int Width, int Style, TColor Color, const std::string& Tag) {
  auto& old = ItemOfKind<TWLBreakItemInfo>(*this, ItemNo);
  TItemChange c(*this, ItemNo, ukModifyItem);
  if (!c.Ok) return;
  // The change is made on a copy, because the old object itself goes into the undo record.
  auto item = old.CreateCopy(false, this);
  auto& br = static_cast<TWLBreakItemInfo&>(*item);
  // Both values are stored in one byte, so they are limited first: 300 becomes 255 and -5 becomes
  // 0 instead of wrapping round.
  br.Width = static_cast<uint8_t>(std::clamp(Width, 0, 255));
  br.Style = static_cast<uint8_t>(std::clamp(Style, 0, 255));
  br.Color = Color;
  br.Tag = Tag;
  StepModifyItem(ItemNo, GetItemTextRaw(ItemNo), std::move(item));
  c.Finish();
}

// A null Picture keeps the present image and changes only the name, alignment and tag.
void TWLEditWLData::ChangePictureInfo(int ItemNo, const std::string& Name, std::unique_ptr<TWLGraphic> Picture,
                                      TWLVAlign VAlign, const std::string& Tag) {
  auto& old = ItemOfKind<TWLGraphicItemInfo>(*this, ItemNo);
  TItemChange c(*this, ItemNo, ukModifyItem);
  if (!c.Ok) return;
  // These are read before StepModifyItem, which moves the old object into the undo list or frees
  // it; old must not be used after that.
  const int oldW = old.GetWidth(GetStyleSheet()), oldH = old.GetHeight(GetStyleSheet());
  const TWLVAlign oldVAlign = old.VAlign;
  auto item = old.CreateCopy(false, this);
  auto& pic = static_cast<TWLGraphicItemInfo&>(*item);
  if (Picture) pic.SetImage(std::move(Picture));
  pic.VAlign = VAlign;
  pic.Tag = Tag;
  // A new alignment counts as a resize, since it can move the item within its line even when width
  // and height stay equal.
  const bool resized = pic.GetWidth(GetStyleSheet()) != oldW || pic.GetHeight(GetStyleSheet()) != oldH ||
                       VAlign != oldVAlign;
  StepModifyItem(ItemNo, Name, std::move(item));
  // Without a change of size the layout stays: a repaint shows the new picture.
  if (!resized) InvalidateAll();
  c.Finish(resized);
}

void TWLEditWLData::ChangePictureInfoKeep(int ItemNo, const std::string& Name, TWLVAlign VAlign,
                                          const std::string& Tag) {
  ChangePictureInfo(ItemNo, Name, nullptr, VAlign, Tag);
}

void TWLEditWLData::ChangeItemText(int ItemNo, std::string_view Text) {
  GetItem(ItemNo);
  TItemChange c(*this, ItemNo, ukModifyItem);
  if (!c.Ok) return;
  // Text arrives in the code page of the item's style. A Unicode item stores UTF-16 bytes, so
  // "abc" is kept as 6 bytes there and as 3 in an 8-bit item.
  std::string stored(Text);
  if (GetItem(ItemNo)->GetUnicode())
    stored = Utf16ToBytes(CodePageToUnicode(GetStyleCodePage(GetActualTextStyle(ItemNo)), Text));
  StepChangeText(ItemNo, std::move(stored));
  c.Finish();
}

void TWLEditWLData::ChangeItemTag(int ItemNo, const std::string& Tag) {
  // An equal tag returns here, so it leaves no empty undo group and sends no notification.
  if (GetItemTag(ItemNo) == Tag) return;
  TItemChange c(*this, ItemNo, ukTag);
  if (!c.Ok) return;
  StepSetTag(ItemNo, Tag);
  c.Finish();
}

void TWLEditWLData::ChangeItemExtraIntProperty(int ItemNo, TWLExtraItemProperty Prop, int Value, bool AutoReformat) {
  int old = 0;
  if (!GetItemExtraIntProperty(ItemNo, Prop, old) || old == Value) return;
  // Without AutoReformat the step is still undoable, but layout, selection and Change are left to
  // the caller.
  if (!AutoReformat) {
    if (!PrepareChange()) return;
    StartUndoGroup(ukModifyItem);
    StepSetExtraIntProperty(ItemNo, Prop, Value);
    UndoStack.EndGroup();
    UndoTarget = 0;
    return;
  }
  TItemChange c(*this, ItemNo, ukModifyItem);
  if (!c.Ok) return;
  StepSetExtraIntProperty(ItemNo, Prop, Value);
  c.Finish();
}

void TWLEditWLData::ChangeItemExtraStrProperty(int ItemNo, TWLExtraItemStrProperty Prop, const std::string& Value,
                                               bool AutoReformat) {
  std::string old;
  if (!GetItemExtraStrProperty(ItemNo, Prop, old) || old == Value) return;
  if (!PrepareChange()) return;
  StartUndoGroup(ukModifyItem);
  StepSetExtraStrProperty(ItemNo, Prop, Value);
  UndoStack.EndGroup();
  UndoTarget = 0;
  // String properties are not laid out again here; AutoReformat decides only whether Change is
  // called.
  if (AutoReformat) Change(true);
}

void TWLEditWLData::ChangeToHotPicture(int ItemNo) {
  auto& old = ItemOfKind<TWLGraphicItemInfo>(*this, ItemNo);
  if (old.StyleNo == wlkHotPicture) return;
  TItemChange c(*this, ItemNo, ukModifyItem);
  if (!c.Ok) return;
  auto item = std::make_unique<TWLHotGraphicItemInfo>();
  item->Assign(old);
  // Set after Assign, so the new kind holds whatever Assign copied from the old item.
  item->StyleNo = wlkHotPicture;
  item->Tag = old.Tag;
  StepReplaceItem(ItemNo, std::move(item));
  c.Finish();
}

void TWLEditWLData::ChangeToPicture(int ItemNo) {
  // An item that is not a hot picture throws here, whereas ChangeToHotPicture returns quietly when
  // there is nothing to convert.
  auto& old = ItemOfKind<TWLHotGraphicItemInfo>(*this, ItemNo);
  TItemChange c(*this, ItemNo, ukModifyItem);
  if (!c.Ok) return;
  auto item = std::make_unique<TWLGraphicItemInfo>();
  item->Assign(old);
  item->StyleNo = wlkPicture;
  item->Tag = old.Tag;
  StepReplaceItem(ItemNo, std::move(item));
  c.Finish();
}

// ---------------------------------------------------------------- direct changes

void TWLEditWLData::StartItemChange(int ItemNo, int& Width) { Width = MinSectionWidth(ItemNo); }

void TWLEditWLData::FinishItemChange(int ItemNo, int Width) {
  // The caret is kept as item and offset because formatting rebuilds the draw items it points
  // into.
  const int ci = CaretItemIndex(), co = CaretItemOffset();
  const int now = MinSectionWidth(ItemNo);
  // The same rule as WidthTest. With a DocumentWidth of 500, going from 300 to 400 reformats the
  // paragraph only, while 500 to 400 or 400 to 600 formats the whole document.
  if (now != Width && (Width >= DocumentWidth || now > DocumentWidth)) {
    FormatDocument(false, true, false, false, nullptr, true);
    InvalidateAll();
  } else if (DrawItemList.Count() > 0) {
    int f, l;
    GetParagraphDrawRange(ItemNo, ItemNo, f, l);
    ReformatDrawItems(f, l, false, 0);
  }
  if (ci >= 0 && ci < ItemCount()) SetCaretAtItem(ci, co);
}

// ---------------------------------------------------------------- the caret item

void TWLEditWLData::ChangeCurrentBreakInfo(int Width, int Style, TColor Color, const std::string& Tag) {
  if (TWLEditWLData* ed = GetInplaceEditor()) return ed->ChangeCurrentBreakInfo(Width, Style, Color, Tag);
  ChangeBreakInfo(CaretItemIndex(), Width, Style, Color, Tag);
}

void TWLEditWLData::ChangeCurrentPictureInfo(const std::string& Name, std::unique_ptr<TWLGraphic> Picture,
                                             TWLVAlign VAlign, const std::string& Tag) {
  // Picture is moved here only on the path that returns, so it is still whole for the call below.
  if (TWLEditWLData* ed = GetInplaceEditor())
    return ed->ChangeCurrentPictureInfo(Name, std::move(Picture), VAlign, Tag);
  ChangePictureInfo(CaretItemIndex(), Name, std::move(Picture), VAlign, Tag);
}

void TWLEditWLData::ChangeCurrentItemTag(const std::string& Tag) {
  if (TWLEditWLData* ed = GetInplaceEditor()) return ed->ChangeCurrentItemTag(Tag);
  ChangeItemTag(CaretItemIndex(), Tag);
}

void TWLEditWLData::ChangeCurrentItemExtraIntProperty(TWLExtraItemProperty Prop, int Value, bool AutoReformat) {
  if (TWLEditWLData* ed = GetInplaceEditor()) return ed->ChangeCurrentItemExtraIntProperty(Prop, Value, AutoReformat);
  ChangeItemExtraIntProperty(CaretItemIndex(), Prop, Value, AutoReformat);
}

void TWLEditWLData::ChangeCurrentItemExtraStrProperty(TWLExtraItemStrProperty Prop, const std::string& Value,
                                                      bool AutoReformat) {
  if (TWLEditWLData* ed = GetInplaceEditor()) return ed->ChangeCurrentItemExtraStrProperty(Prop, Value, AutoReformat);
  ChangeItemExtraStrProperty(CaretItemIndex(), Prop, Value, AutoReformat);
}

// The caret item is looked up again in FinishCurrentItemChange, so the caret must stay in the same
// item between the two calls.
void TWLEditWLData::StartCurrentItemChange(int& Width) {
  if (TWLEditWLData* ed = GetInplaceEditor()) return ed->StartCurrentItemChange(Width);
  StartItemChange(CaretItemIndex(), Width);
}

void TWLEditWLData::FinishCurrentItemChange(int Width) {
  if (TWLEditWLData* ed = GetInplaceEditor()) return ed->FinishCurrentItemChange(Width);
  FinishItemChange(CaretItemIndex(), Width);
}
