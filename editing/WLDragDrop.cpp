// Drag and drop of the editor: the selection as a drag source, and the editor as a drop target
// for our own formats, RTF, text, pictures, web addresses and files.
#include <algorithm>

#include "editing/WLEWLData.h"
#include "editing/WLEdit.h"
#include "engine/WLItem.h"
#include "engine/WLStyle.h"
#include "layout/WLClipboardCopy.h"
#include "layout/WLScroll.h"
#include "layout/WLSelection.h"
#include "platform/CodePage.h"
#include "platform/WLBase.h"
#include "platform/WLCanvas.h"
#include "platform/WLGraphic.h"

namespace {

// As a drag source, StartDragging packs the selection, notes its range and waits in the host's
// DoDragDrop. As a target, OleDragEnter judges the data once, OleDragOver follows the pointer and
// moves the drop caret, and OleDragLeave or OleDrop ends the visit. When both ends are this
// editor, FDragSource is set during the drop, so OleDrop can move the text itself as one undo
// step. FDroppedHere then tells StartDragging, once the wait is over, to leave the selection and
// caret alone. InsertDropData tries the offered formats in a fixed order until one goes in.
TWLDragDropFormats AcceptBitFor(TWLClipFormat F) {
  switch (F) {
    case wlcfWLF: return 1u << wlddWLF;
    case wlcfRTF: return 1u << wlddRTF;
    case wlcfText: return 1u << wlddText;
    case wlcfUnicodeText: return 1u << wlddUnicodeText;
    case wlcfBitmap: return 1u << wlddBitmap;
    case wlcfURL: return 1u << wlddURL;
    case wlcfFiles: return 1u << wlddFiles;
    default: return 0;
  }
}

// One matching format is enough. Formats without an accept bit map to 0 and can never match, so
// data offering only those is refused.
bool Accepts(const TWLDataObject& Data, TWLDragDropFormats Accepted) {
  for (const auto& [format, bytes] : Data.Formats())
    if (AcceptBitFor(format) & Accepted) return true;
  return false;
}

// Ordered positions: a before b.
bool Before(int ItemA, int OffsA, int ItemB, int OffsB) { return ItemA < ItemB || (ItemA == ItemB && OffsA < OffsB); }

}  // namespace

// Moving is reserved for a drag that began in this editor. With move and copy both possible, such
// a drag moves, or copies while Ctrl is held; a foreign source that offers only move gets
// wldeNone.
TWLOleDropEffect TCustomWordloomEdit::DropEffectFor(TShiftState Shift, TWLOleDropEffects Possible) const {
  if (FDragSource && !(Shift & ssCtrl) && (Possible & WLEffectBit(wldeMove))) return wldeMove;
  if (Possible & WLEffectBit(wldeCopy)) return wldeCopy;
  if (Possible & WLEffectBit(wldeLink)) return wldeLink;
  return wldeNone;
}

void TCustomWordloomEdit::SetDropCaret(int D, int P) {
  // OleDragOver comes here for each pointer movement, so an unchanged position must not cause a
  // repaint.
  if (D == FDropDrawItem && P == FDropPosition) return;
  FDropDrawItem = D;
  FDropPosition = P;
  if (IWLViewerHost* h = GetHost()) h->Invalidate();
}

// Tests the point and also moves the drop caret there, or hides it with -1, so callers that only
// want the answer must clear the caret afterwards. The scroll offsets turn window coordinates into
// document ones. In a modify-protected text item of 5 characters, offsets 2 to 5 are refused while
// 1 and 6 pass.
bool TCustomWordloomEdit::DropAcceptedAt(int X, int Y) {
  TWLEditWLData& doc = EditData();
  int D, P;
  if (!NearestDrawPosition(X + GetScrollX(), Y + GetScrollY(), false, D, P)) {
    SetDropCaret(-1, 0);
    return false;
  }
  int item, offs;
  doc.DrawPosToItemPos(D, P, item, offs);
  bool ok = !doc.IsParaReadOnly(item);
  // Inside protected text nothing may be inserted; at its edges it may.
  if (ok && doc.GetItem(item)->IsText() && doc.ItemHasProtection(item, wlprModifyProtect))
    ok = offs <= 1 || offs > doc.ItemTextLength(item);
  SetDropCaret(ok ? D : -1, ok ? P : 0);
  return ok;
}

TWLOleDropEffect TCustomWordloomEdit::OleDragEnter(const TWLDataObject& Data, TShiftState Shift, int X, int Y,
                                                   TWLOleDropEffects Possible) {
  // The verdict is stored because OleDragOver is not handed the data and has to rely on it until
  // the drag leaves or drops.
  FDropAcceptable = GetStyle() && !GetReadOnly() && Accepts(Data, AcceptDragDropFormats);
  if (!FDropAcceptable) return wldeNone;
  TWLOleDropEffect effect = DropAcceptedAt(X, Y) ? DropEffectFor(Shift, Possible) : wldeNone;
  if (OnOleDragEnter) OnOleDragEnter(*this, Data, Shift, X, Y, Possible, effect);
  return effect;
}

TWLOleDropEffect TCustomWordloomEdit::OleDragOver(TShiftState Shift, int X, int Y, TWLOleDropEffects Possible) {
  if (!FDropAcceptable) return wldeNone;
  // Near the top or bottom edge the document scrolls under the pointer.
  if (Y < kWLDragScrollMargin)
    VScrollMessage(wlscLineUp);
  else if (Y >= ClientHeight() - kWLDragScrollMargin)
    VScrollMessage(wlscLineDown);
  // The position is looked up after any scrolling, so the caret matches the text now under the
  // pointer.
  TWLOleDropEffect effect = DropAcceptedAt(X, Y) ? DropEffectFor(Shift, Possible) : wldeNone;
  if (OnOleDragOver) OnOleDragOver(*this, Shift, X, Y, Possible, effect);
  return effect;
}

void TCustomWordloomEdit::OleDragLeave() {
  SetDropCaret(-1, 0);
  FDropAcceptable = false;
  if (OnOleDragLeave) OnOleDragLeave(*this);
}

TWLOleDropEffect TCustomWordloomEdit::OleDrop(const TWLDataObject& Data, TShiftState Shift, int X, int Y,
                                              TWLOleDropEffects Possible) {
  // Saved first, since the drag state is reset before any of the exits below.
  const bool acceptable = FDropAcceptable;
  SetDropCaret(-1, 0);
  FDropAcceptable = false;
  if (!acceptable) return wldeNone;
  TWLEditWLData& doc = EditData();
  int D, P;
  // The drop point is tested afresh instead of trusting the last OleDragOver. DropAcceptedAt shows
  // the drop caret again, which is why it is cleared on both paths.
  if (!DropAcceptedAt(X, Y) || !NearestDrawPosition(X + GetScrollX(), Y + GetScrollY(), false, D, P)) {
    SetDropCaret(-1, 0);
    return wldeNone;
  }
  SetDropCaret(-1, 0);
  int item, offs;
  doc.DrawPosToItemPos(D, P, item, offs);
  const bool internalMove = FDragSource && DropEffectFor(Shift, Possible) == wldeMove;
  TWLOleDropEffect effect = internalMove ? wldeMove : DropEffectFor(Shift, Possible);
  bool doDefault = true;
  // The handler runs before the document is touched; if it clears doDefault, its effect is
  // returned and nothing is inserted here.
  if (OnOleDrop) OnOleDrop(*this, Data, Shift, X, Y, Possible, effect, doDefault);
  if (!doDefault) return effect;
  if (FDragSource) {
    const TWLItemRange& r = FDragRange;
    // Into the dragged selection itself: nothing happens.
    if (!Before(item, offs, r.StartItemNo, r.StartOffs) && !Before(r.EndItemNo, r.EndOffs, item, offs)) {
      // Both edges count as inside: for a selection from offset 3 to 7 of one item, drops at 3, 5
      // and 7 all end here, for a copy as well as a move. The flag stops StartDragging from moving
      // the caret on seeing wldeNone.
      FDroppedHere = true;
      return wldeNone;
    }
  }
  bool ok;
  if (internalMove) {
    // Deletion and insertion are one undo group. Whichever comes later in the document goes
    // first, so that the other keeps its item numbers.
    if (!doc.PrepareChange(false)) return wldeNone;
    doc.StartUndoGroup(ukInsert);
    doc.SetUndoGrouping(true);
    const TWLItemRange r = FDragRange;
    // With items 3 to 4 dragged to item 1, the deletion goes first and item 1 stays where it is.
    // Dragged to item 6, the insertion goes first and the range 3 to 4 is still valid for the
    // deletion.
    if (Before(item, offs, r.StartItemNo, r.StartOffs)) {
      SetItemSelection(r.StartItemNo, r.StartOffs, r.EndItemNo, r.EndOffs);
      doc.CaretFromSelection();
      doc.DeleteSelection();
      doc.SetCaretAtItem(item, offs);
      ok = InsertDropData(Data);
    } else {
      doc.SetCaretAtItem(item, offs);
      ok = InsertDropData(Data);
      SetItemSelection(r.StartItemNo, r.StartOffs, r.EndItemNo, r.EndOffs);
      doc.CaretFromSelection();
      doc.DeleteSelection();
    }
    doc.SetUndoGrouping(false);
    doc.UndoStack.EndGroup();
    // An enclosing group may still be open; only when the count is back at 0 may the target be
    // reset.
    if (doc.UndoStack.GroupModeCount == 0) doc.UndoTarget = 0;
    FDroppedHere = true;
  } else {
    ClearSelection();
    doc.SetCaretAtItem(item, offs);
    ok = InsertDropData(Data);
    if (FDragSource) FDroppedHere = true;
  }
  // Runs even if nothing went in, because the deletion half of a move changes the document too.
  AfterEdit();
  if (!ok) return wldeNone;
  // A copy the source did not allow is reported as a link.
  if (effect == wldeCopy && !(Possible & WLEffectBit(wldeCopy))) return wldeLink;
  return effect;
}

// Goes from native WLF through RTF, URL and text to pictures and files. A format that is absent,
// not accepted or fails to insert falls through to the next, and false means that none went in.
bool TCustomWordloomEdit::InsertDropData(const TWLDataObject& Data) {
  TWLEditWLData& doc = EditData();
  const TWLDragDropFormats acc = AcceptDragDropFormats;
  auto has = [&](TWLClipFormat F) { return (AcceptBitFor(F) & acc) && Data.HasFormat(F); };
  if (has(wlcfWLF)) {
    std::string_view wlf;
    if (WLReadNativeBlock(*Data.GetData(wlcfWLF), wlf) && !wlf.empty() && doc.InsertWLF(wlf)) return true;
  }
  if (has(wlcfRTF) && InsertRTF(*Data.GetData(wlcfRTF))) return true;
  if (has(wlcfURL) && InsertDroppedURL(Data)) return true;
  const bool unicodeFirst = doc.IsUnicodeStyle(doc.GetCurrentTextStyle());
  for (int pass = 0; pass < 2; ++pass) {
    // The first pass tries the text kind that suits the current style, the second the other one.
    // For a Unicode style that is wide text, then plain; for any other style the reverse.
    const bool wide = (pass == 0) == unicodeFirst;
    if (wide && has(wlcfUnicodeText) && doc.InsertTextUnicode(WLReadUnicodeText(*Data.GetData(wlcfUnicodeText))))
      return true;
    if (!wide && has(wlcfText)) {
      const std::u16string u = Utf8ToUtf16(WLReadText(*Data.GetData(wlcfText)));
      const int style = doc.GetCurrentTextStyle();
      // A style that is not Unicode takes bytes in its own code page, so the text is converted to
      // that before insertion.
      if (doc.IsUnicodeStyle(style) ? doc.InsertTextUnicode(u)
                                    : doc.InsertText(UnicodeToCodePage(doc.GetStyleCodePage(style), u)))
        return true;
    }
  }
  if (has(wlcfBitmap))
    if (std::unique_ptr<TWLGraphic> g = LoadGraphicFromBytes(*Data.GetData(wlcfBitmap)))
      if (doc.InsertPicture("", std::move(g), wlvaBaseline)) return true;
  if (has(wlcfFiles) && InsertDroppedFiles(Data)) return true;
  return false;
}

bool TCustomWordloomEdit::InsertDroppedURL(const TWLDataObject& Data) {
  const std::string url(WLReadText(*Data.GetData(wlcfURL)));
  if (url.empty()) return false;
  std::string text = url;
  if (const std::string* fgd = Data.GetData(wlcfFileGroupDescriptor)) {
    // The first file name: 260 characters at byte 76, without its extension of four.
    if (fgd->size() > 76) {
      std::string name(WLReadText(std::string_view(*fgd).substr(76, 260)));
      // At least one character must remain after the cut: "Docs.url" becomes "Docs", while a bare
      // ".url" is ignored and the address is kept.
      if (name.size() >= 5) text = name.substr(0, name.size() - 4);
    }
  }
  // Without a hyperlink-reading handler the address goes in as text.
  return EditData().InsertTextUnicode(Utf8ToUtf16(text));
}

bool TCustomWordloomEdit::InsertDroppedFiles(const TWLDataObject& Data) {
  std::vector<std::string> files;
  const std::string& list = *Data.GetData(wlcfFiles);
  size_t i = 0;
  while (i < list.size()) {
    size_t e = list.find('\n', i);
    // Names are separated by newlines and the last one needs none; empty pieces are skipped.
    if (e == std::string::npos) e = list.size();
    if (e > i) files.push_back(list.substr(i, e - i));
    i = e + 1;
  }
  if (files.empty()) return false;
  TWLDropFileAction action = wldfNone;
  bool doDefault = true;
  if (OnDropFiles) OnDropFiles(*this, files, action, doDefault);
  // The handler did the work itself, so only its reported action tells whether something was
  // inserted.
  if (!doDefault) return action == wldfInsert || action == wldfLink;
  bool any = false;
  // The call stands left of the || so that every file is tried even after one has succeeded.
  for (const std::string& f : files) any = InsertFileByExtension(std::filesystem::path(f)) || any;
  return any;
}

void TCustomWordloomEdit::StartDragging() {
  IWLViewerHost* h = GetHost();
  if (!h || (GetOptions() & wloDisallowDrag)) return;
  TWLItemRange range;
  if (!WLSelectionRange(GetData(), range)) return;
  TWLDataObject data;
  WLBuildDragData(GetData(), range, data);
  // Set only around DoDragDrop, which is how OleDrop recognises a drag of this editor's own
  // selection.
  FDragSource = true;
  FDroppedHere = false;
  FDragRange = range;
  // A read-only editor's selection may only be copied out.
  const int allowed = GetReadOnly() ? WLEffectBit(wldeCopy) : WLEffectBit(wldeCopy) | WLEffectBit(wldeMove);
  const int effect = h->DoDragDrop(data, allowed);
  FDragSource = false;
  // Moved into another window: the dragged selection goes.
  if (effect == wldeMove && !FDroppedHere && !GetReadOnly()) {
    // The range noted before the drag is selected again, so the deletion takes exactly what was
    // handed over.
    SetItemSelection(range.StartItemNo, range.StartOffs, range.EndItemNo, range.EndOffs);
    EditData().CaretFromSelection();
    DeleteSelectionOp();
  } else if (effect == wldeNone && !FDroppedHere) {
    // Nothing dropped: the caret goes where the button was released.
    int D, P;
    const TPoint m = LastMousePos();
    if (NearestDrawPosition(m.X + GetScrollX(), m.Y + GetScrollY(), false, D, P)) EditData().SetCaretAtDraw(D, P);
  }
  FDroppedHere = false;
}

void TCustomWordloomEdit::PaintDropCaret(TWLCanvas& Canvas) {
  // Covers both the hidden caret, -1, and an index beyond the present draw items.
  if (FDropDrawItem < 0 || FDropDrawItem >= GetData().DrawItemList.Count()) return;
  const TWLDrawLineInfo d = GetData().DrawItemList.Get(FDropDrawItem);
  const int x = PositionX(FDropDrawItem, FDropPosition) - GetScrollX();
  const int bottom = d.Top + d.Height - GetScrollY();
  Canvas.SetBrush(TWLBrush{clWindowText, bsSolid});
  // The bar is 2 pixels wide and starts 2 above the line. For Top 100, Height 20 and a scroll of
  // 40, bottom is 80 and the bar runs from 58 to 80.
  Canvas.FillRect(Rect(x, bottom - d.Height - 2, x + 2, bottom));
}
