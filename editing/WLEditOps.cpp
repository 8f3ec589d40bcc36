// The editor's editing operations: the document class behind the control, the gate around every
// edit and the calls into the editable document (typing, deletion, Enter, undo and redo).
#include "editing/WLEWLData.h"
#include "editing/WLEWLDataFormat.h"
#include "editing/WLEdit.h"
#include "engine/WLItem.h"
#include "engine/WLStyle.h"
#include "engine/WLStyleFormat.h"
#include "platform/CodePage.h"
#include "platform/WLGraphic.h"

#include <algorithm>
#include <functional>

namespace {

TWLDrawLineInfo DI(const TCustomWLFormattedData& d, int i) { return *d.DrawItemList[i]; }

// The editable document of an editor control: its caret updates and changes reach the control.
class TWLEditorDocument : public TWLEditWLData {
public:
  explicit TWLEditorDocument(TCustomWordloom& Control) : TWLEditWLData(Control) {}

  // While an edit runs its repaint requests are collected, so that the editor can move what
  // only moved instead of painting it again.
  bool Collecting = false;
  bool CollectedAll = false;
  bool HaveCollected = false;
  TRect Collected;
  void InvalidateRect(const TRect& R) override {
    if (!Collecting) return TWLEditWLData::InvalidateRect(R);
    if (R.IsEmpty()) return;
    if (!HaveCollected) {
      Collected = R;
    } else {
      Collected.Left = std::min(Collected.Left, R.Left);
      Collected.Top = std::min(Collected.Top, R.Top);
      Collected.Right = std::max(Collected.Right, R.Right);
      Collected.Bottom = std::max(Collected.Bottom, R.Bottom);
    }
    HaveCollected = true;
  }
  void InvalidateAll() override {
    if (Collecting)
      CollectedAll = true;
    else
      TWLEditWLData::InvalidateAll();
  }

protected:
  TCustomWordloomEdit& Editor() { return static_cast<TCustomWordloomEdit&>(GetControl()); }
  void DoCaretMove() override {
    TWLEditWLData::DoCaretMove();
    Editor().CaretUpdated();
  }
  void DoChanging(bool& CanEdit) override {
    TWLEditWLData::DoChanging(CanEdit);
    if (Editor().OnChanging) Editor().OnChanging(Editor(), CanEdit);
  }
  void DoChange() override {
    TWLEditWLData::DoChange();
    if (Editor().OnChange) Editor().OnChange(Editor());
  }
  void DoCurTextStyleChanged() override {
    TWLEditWLData::DoCurTextStyleChanged();
    if (Editor().OnCurTextStyleChanged) Editor().OnCurTextStyleChanged(Editor());
  }
  void DoCurParaStyleChanged() override {
    TWLEditWLData::DoCurParaStyleChanged();
    if (Editor().OnCurParaStyleChanged) Editor().OnCurParaStyleChanged(Editor());
  }
};

}  // namespace

std::unique_ptr<TWordloomWLData> TCustomWordloomEdit::MakeEditDocument(TCustomWordloom& Control) {
  return std::make_unique<TWLEditorDocument>(Control);
}

bool TCustomWordloomEdit::PrepareChange() { return EditData().PrepareChange(false); }

void TCustomWordloomEdit::AfterEdit() { ScrollCaretIntoView(); }

// The viewer keeps an empty bitmap object as its background when picture classes are registered
// (as in the program): only a picture with pixels paints under the text.
bool TCustomWordloomEdit::HasBackgroundPicture() const {
  const TWLGraphic* g = GetBackgroundBitmap();
  return g && !g->Empty();
}

// An edit at the caret with no selection changes the caret's paragraph (and its neighbours
// before it); the paragraphs after it only move. Their pixels are moved (ScrollRect) and only
// the changed strip is painted again; anything unexpected repaints all that was asked.
void TCustomWordloomEdit::RunEdit(const std::function<void()>& Op) {
  auto& doc = static_cast<TWLEditorDocument&>(EditData());
  IWLViewerHost* h = GetHost();
  if (!h || doc.Collecting) {
    Op();
    return;
  }
  auto drawTop = [&](const TCustomWLItemInfo* item) {
    int d = item->DrawItemNo.Get();
    return d >= 0 && d < doc.DrawItemList.Count() ? DI(doc, d).Top : -1;
  };
  // A list paragraph added or removed renumbers the items below: their old pixels are wrong.
  auto listPara = [&](int item) {
    return item >= 0 && item < doc.ItemCount() && doc.GetItem(doc.ParagraphFirstItem(item))->StyleNo == wlkListMarker;
  };
  const TCustomWLItemInfo* next = nullptr;
  int nextNo = -1, oldTop = -1;
  // Moved pixels are right only over a plain background (a picture's tiles follow document y)
  // and without soft page-break marks (the gate drops them).
  const bool simple = !HasSelection() && CaretItemNo() >= 0 && !RepaintsOnScroll() &&
                      GetBackgroundStyle() == bsNoBitmap && !HasBackgroundPicture() && !doc.SoftPageBreaks;
  if (simple) {
    nextNo = doc.ParagraphLastItem(CaretItemNo()) + 1;
    if (nextNo < doc.ItemCount()) {
      next = doc.GetItem(nextNo);
      oldTop = drawTop(next);
    }
  }
  const bool listBefore = simple && (listPara(CaretItemNo()) || (next && next->StyleNo == wlkListMarker));
  const int sx = GetScrollX(), sy = GetScrollY(), width = doc.DocumentWidth, oldCount = doc.ItemCount();
  doc.Collecting = true;
  doc.CollectedAll = doc.HaveCollected = false;
  try {
    Op();
  } catch (...) {
    doc.Collecting = false;
    h->Invalidate();
    throw;
  }
  doc.Collecting = false;
  if (!doc.CollectedAll && !doc.HaveCollected) return;
  bool ok = simple && doc.HaveCollected && GetScrollX() == sx && GetScrollY() == sy && doc.DocumentWidth == width;
  if (ok && doc.ItemCount() != oldCount && (listBefore || listPara(CaretItemNo()))) ok = false;
  int newTop = -1;
  if (ok && next) {
    // The following paragraph must still be there, untouched: the same item starting a paragraph.
    // The edit happened before it, so its index moved by the change in item count.
    const int k = nextNo + doc.ItemCount() - oldCount;
    ok = k >= 0 && k < doc.ItemCount() && doc.GetItem(k) == next && next->StartsParagraph() && oldTop >= 0;
    if (ok) newTop = drawTop(next);
    ok = ok && newTop >= 0;
  }
  const int cw = ClientWidth(), ch = ClientHeight();
  TRect strip = doc.Collected;
  if (ok && strip.Top < 0) strip.Top = 0;
  if (ok && next && oldTop - sy < ch && newTop != oldTop) {
    const int oldC = oldTop - sy, newC = newTop - sy;
    ok = oldC >= 0 && newC >= 0 && strip.Top <= std::min(oldC, newC);
    if (ok) {
      // Down: what followed moves from oldC to newC; up: from oldC back to newC.
      h->ScrollRect(Rect(0, std::min(oldC, newC), cw, ch), 0, newTop - oldTop);
      h->InvalidateRect(Rect(0, strip.Top, cw, std::min(newC, ch)));
      return;
    }
  } else if (ok && next) {
    // Nothing visible moved: the changed strip, up to where the next paragraph starts (below the
    // window, moving up into it: down to the bottom).
    int bottom = newTop == oldTop ? std::clamp(newTop - sy, strip.Top, ch) : ch;
    h->InvalidateRect(Rect(0, strip.Top, cw, bottom));
    return;
  } else if (ok) {
    // The last paragraph changed: down to the window's bottom (the old end may be lower).
    h->InvalidateRect(Rect(0, strip.Top, cw, ch));
    return;
  }
  h->Invalidate();
}

void TCustomWordloomEdit::EnsureNotEmpty() {
  if (GetStyle() && GetHost() && GetScrollStep() > 0) EditData().EnsureCaret();
}

bool TCustomWordloomEdit::CanUndo() const { return EditData().CanUndo() != ukNone; }
bool TCustomWordloomEdit::CanRedo() const { return EditData().CanRedo() != ukNone; }

void TCustomWordloomEdit::Undo() {
  EditData().Undo();
  AfterEdit();
}

void TCustomWordloomEdit::Redo() {
  EditData().Redo();
  AfterEdit();
}

void TCustomWordloomEdit::ClearSelectionText() {
  if (HasSelection()) DeleteSelectionOp();
}

bool TCustomWordloomEdit::GetModified() const { return EditData().Modified; }
void TCustomWordloomEdit::SetModified(bool Value) { EditData().Modified = Value; }

namespace {

// One character: a single unit or a surrogate pair.
bool IsOneCharacter(const std::u16string& T) {
  return T.size() == 1 || (T.size() == 2 && T[0] >= 0xD800 && T[0] <= 0xDBFF && T[1] >= 0xDC00 && T[1] <= 0xDFFF);
}

}  // namespace

// Text the current 8-bit style cannot hold goes into a Unicode style, so that nothing typed
// becomes '?': DefUnicodeStyle, or else the current style's Unicode twin.
void TCustomWordloomEdit::SwitchToUnicodeStyle() {
  TWLEditWLData& d = EditData();
  TWLStyle* sheet = GetStyle();
  if (!sheet) return;
  int cur = d.GetCurrentTextStyle();
  if (d.IsUnicodeStyle(cur)) return;
  if (sheet->TextStyles.IsValidIndex(sheet->DefUnicodeStyle))
    d.SetCurrentTextStyle(sheet->DefUnicodeStyle);
  else
    d.SetCurrentTextStyle(WLFindOrAddUnicodeTwin(*sheet, cur));
}

void TCustomWordloomEdit::TypeText(const std::u16string& Text) {
  TWLEditWLData& d = EditData();
  if (Text.empty()) return;
  int cur = d.GetCurrentTextStyle();
  if (!d.IsUnicodeStyle(cur)) {
    int cp = d.GetStyleCodePage(cur);
    if (CodePageToUnicode(cp, UnicodeToCodePage(cp, Text)) != Text) SwitchToUnicodeStyle();
  }
  RunEdit([&] {
    if (IsOneCharacter(Text))
      d.TypeChar(Text);
    else
      d.InsertTextUnicode(Text);
  });
  AfterEdit();
}

void TCustomWordloomEdit::TypeTab() {
  TWLEditWLData& d = EditData();
  TWLStyle* sheet = GetStyle();
  RunEdit([&] {
    if (sheet && sheet->SpacesInTab > 0)
      d.InsertText(std::string(size_t(sheet->SpacesInTab), ' '));
    else
      d.InsertTab();
  });
  AfterEdit();
}

bool TCustomWordloomEdit::DeleteSelectionOp() {
  bool ok = EditData().DeleteSelection();
  AfterEdit();
  return ok;
}

void TCustomWordloomEdit::DeleteBackwardOp(bool Ctrl) {
  RunEdit([&] { EditData().DeleteBackward(Ctrl); });
  AfterEdit();
}

void TCustomWordloomEdit::DeleteForwardOp(bool Ctrl) {
  RunEdit([&] { EditData().DeleteForward(Ctrl); });
  AfterEdit();
}

void TCustomWordloomEdit::NewParagraphOp(bool Shift) {
  RunEdit([&] { EditData().NewParagraph(Shift); });
  AfterEdit();
}

void TCustomWordloomEdit::InputLanguageChanged(uint8_t Charset) {
  TWLEditWLData& d = EditData();
  TWLStyle* sheet = GetStyle();
  if (!(EditorOptions & wloAutoSwitchLang) || !sheet || !Focused()) return;
  int cur = d.GetCurrentTextStyle();
  if (!sheet->TextStyles.IsValidIndex(cur) || d.IsUnicodeStyle(cur)) return;
  int found = sheet->TextStyles.FindStyleForCharset(cur, Charset);
  if (found < 0) {
    TFontInfo& copy = sheet->TextStyles.Add();
    copy.Assign(sheet->TextStyles[cur]);
    copy.Charset = Charset;
    copy.SetStandard(false);
    found = sheet->TextStyles.Count() - 1;
  }
  d.SetCurrentTextStyle(found);
}

// ---------------------------------------------------------------- formatting

void TCustomWordloomEdit::ApplyTextFormat(const TWLTextFormat& Format) {
  ::ApplyTextFormat(EditData(), Format);
  AfterEdit();
}

void TCustomWordloomEdit::ApplyParaFormat(const TWLParaFormat& Format) {
  ::ApplyParaFormat(EditData(), Format);
  AfterEdit();
}

// Adds the font style when the current text style lacks it, else removes it.
void TCustomWordloomEdit::ToggleFontStyle(TFontStyles Style) {
  TWLStyle* sheet = GetStyle();
  if (!sheet) return;
  EnsureNotEmpty();
  auto make = [Style](bool On) {
    return Style == fsBold        ? TWLTextFormat::Bold(On)
           : Style == fsItalic    ? TWLTextFormat::Italic(On)
           : Style == fsUnderline ? TWLTextFormat::Underline(On)
                                  : TWLTextFormat::StrikeOut(On);
  };
  ApplyTextFormat(make(!TextFormatIsCurrent(EditData(), make(true))));
}

void TCustomWordloomEdit::SetAlignment(TWLAlignment Alignment) {
  EnsureNotEmpty();
  ApplyParaFormat(TWLParaFormat::Align(Alignment));
}
