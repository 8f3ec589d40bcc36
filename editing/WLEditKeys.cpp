// The editor's keyboard: the key-down pipeline (undo and redo keys, copy, deletion of the
// selection, the hyperlink mode on Ctrl, keys that do nothing, caret keys with Shift selection,
// Backspace, Delete, Enter, Ctrl+Tab) and typed characters.
#include <algorithm>

#include "editing/WLEdit.h"
#include "editing/WLEWLData.h"
#include "engine/WLStyle.h"

namespace {

bool IsCaretKey(int Key) { return Key == VK_PRIOR || Key == VK_NEXT || Key == VK_END || Key == VK_HOME ||
                                  (Key >= VK_LEFT && Key <= VK_DOWN); }

// Keys with no action in the editor.
bool IsIgnoredKey(int Key) {
  switch (Key) {
    case VK_SHIFT:
    case VK_MENU:
    case 0x13:  // Pause
    case 0x14:  // Caps Lock
    case VK_ESCAPE:
    case 0x2C:  // Print Screen
    case 0x5B:  // left Windows key
    case 0x5C:  // right Windows key
    case VK_APPS:
    case 0x90:  // Num Lock
    case 0x91:  // Scroll Lock
    case 229:   // input-method process key
      return true;
    default: break;
  }
  if (Key >= 0x70 && Key <= 0x87) return true;  // F1 .. F24
  if (Key >= 160 && Key <= 183) return true;    // left/right modifiers, browser and media keys
  return Key >= 246 && Key <= 255;
}

}  // namespace

bool TCustomWordloomEdit::KeyDown(int Key, TShiftState Shift) {
  const bool shift = (Shift & ssShift) != 0, ctrl = (Shift & ssCtrl) != 0, alt = (Shift & ssAlt) != 0;
  EnsureNotEmpty();
  if (Key == VK_RETURN && (EditorOptions & wloDoNotWantReturns)) return false;
  if ((ctrl && Key == 'Z' && !shift && !alt) || (alt && Key == VK_BACK && !shift)) {
    Undo();
    return true;
  }
  if ((ctrl && shift && Key == 'Z' && !alt) || (alt && shift && Key == VK_BACK)) {
    Redo();
    return true;
  }
  // The viewer's copy keys (its scroll keys are the caret keys here).
  if (ctrl && !alt && (Key == 'C' || Key == VK_INSERT)) {
    CopyDef();
    return true;
  }

  bool selectionRemoved = false;
  if ((Key == VK_BACK || Key == VK_DELETE) && HasSelection()) {
    if (Key == VK_DELETE && shift) {
      if (OnCutRequest) OnCutRequest(*this);
      else Cut();
      return true;
    }
    DeleteSelectionOp();
    return true;
  }
  if (Key == VK_CONTROL) {
    if ((EditorOptions & wloCtrlJumps) && !HyperlinkMode()) {
      FCtrlHyperlinks = true;
      SetHyperlinkMode(true);
      if (MouseInside()) {
        // The cursor and hover follow at once, without waiting for the mouse to move.
        TWLMouseEvent e;
        e.Shift = Shift;
        e.X = LastMousePos().X;
        e.Y = LastMousePos().Y;
        MouseMove(e);
      }
    }
    return false;
  }
  if (IsIgnoredKey(Key)) return false;
  if (IsCaretKey(Key)) {
    if (!shift && HasSelection()) {
      ClearSelection();
      selectionRemoved = true;
    }
    // With Shift and no selection, the anchor already stands at the caret.
  } else {
    if ((ctrl && Key == 'X') || (shift && Key == VK_DELETE)) {
      if (OnCutRequest) OnCutRequest(*this);
      else Cut();
      return true;
    }
    if ((ctrl && Key == 'V') || (shift && Key == VK_INSERT)) {
      if (OnPasteRequest) OnPasteRequest(*this);
      else Paste();
      return true;
    }
    if (ctrl && !alt && !shift && Key == 'A') {
      SelectAll();
      return true;
    }
    // The selection is replaced only once a character is certain (the typed-character path):
    // a cancelled or dead key keeps it.
  }

  switch (Key) {
    case VK_BACK:
      DeleteBackwardOp(ctrl);
      return true;
    case VK_DELETE:
      DeleteForwardOp(ctrl);
      return true;
    case VK_RETURN:
      if (!(shift && (EditorOptions & wloDoNotWantShiftReturns))) NewParagraphOp(shift);
      return true;
    case VK_TAB:
      if (ctrl && !alt) {
        if (IWLViewerHost* h = GetHost()) h->Defer([this] { KeyPress(u"\t"); });
        return true;
      }
      return false;
    default: break;
  }
  if (IsCaretKey(Key)) return ArrowKey(Key, Shift);
  if (selectionRemoved)
    if (IWLViewerHost* h = GetHost()) h->Invalidate();
  return false;
}

bool TCustomWordloomEdit::ArrowKey(int Key, TShiftState Shift) {
  const bool shift = (Shift & ssShift) != 0, ctrl = (Shift & ssCtrl) != 0;
  auto& d = GetData();
  if (CaretDrawItemNo() < 0) return true;
  if (GetBiDiMode() == wlbdRightToLeft) {
    if (Key == VK_LEFT)
      Key = VK_RIGHT;
    else if (Key == VK_RIGHT)
      Key = VK_LEFT;
  }
  int oldA = d.AnchorDrawItem, oldAO = d.AnchorOffset, oldF = d.FocusDrawItem, oldFO = d.FocusOffset;
  FShiftMove = shift;
  const int updates = FCaretUpdates;
  bool ok = true;
  TWLGetOutDirection dir = wldLeft;
  switch (Key) {
    case VK_LEFT: ok = MoveLeft(shift, ctrl); dir = wldLeft; break;
    case VK_RIGHT: ok = MoveRight(shift, ctrl); dir = wldRight; break;
    case VK_UP: ok = MoveUp(shift, ctrl); dir = wldUp; break;
    case VK_DOWN: ok = MoveDown(shift, ctrl); dir = wldDown; break;
    case VK_HOME:
      MoveHome(ctrl);
      ok = !ctrl;
      dir = wldTop;
      break;
    case VK_END:
      MoveEnd(ctrl);
      ok = !ctrl;
      dir = wldBottom;
      break;
    case VK_PRIOR: MovePageUp(); break;
    case VK_NEXT: MovePageDown(); break;
    default: break;
  }
  FShiftMove = false;
  if (shift && ParagraphMode()) {
    WidenToParagraphs();
    EditData().CaretFromSelection();
  }
  bool changed = oldA != d.AnchorDrawItem || oldAO != d.AnchorOffset || oldF != d.FocusDrawItem ||
                 oldFO != d.FocusOffset;
  // A move that went nowhere still updates the caret.
  if (updates == FCaretUpdates) CaretUpdated();
  ScrollCaretIntoView();
  if (shift && changed) {
    if (IWLViewerHost* h = GetHost()) h->Invalidate();
    TCustomWordloom::SelectionChanged();
  }
  if (!ok && OnCaretGetOut) OnCaretGetOut(*this, dir);
  return true;
}

void TCustomWordloomEdit::KeyUp(int Key, TShiftState /*Shift*/) {
  if (Key == VK_CONTROL && FCtrlHyperlinks) {
    FCtrlHyperlinks = false;
    if (!GetReadOnly()) SetHyperlinkMode(false);
  }
}

bool TCustomWordloomEdit::KeyPress(const std::u16string& Text) {
  if (Text == u"\r" || Text == u"\n") {
    if (EditorOptions & wloDoNotWantReturns)
      if (IWLViewerHost* h = GetHost()) h->Beep();
    return false;
  }
  // Control characters (Ctrl+letter) and DEL are not typed; Tab is.
  std::u16string typed;
  for (char16_t c : Text)
    if (c == u'\t' || (c >= 32 && c != 127)) typed.push_back(c);
  if (typed.empty()) return false;
  if (!PrepareChange()) return true;
  if (OnKeyPress) {
    std::u16string kept;
    for (char16_t c : typed) {
      char16_t k = c;
      OnKeyPress(*this, k);
      if (k) kept.push_back(k);
    }
    typed = kept;
    if (typed.empty()) return true;  // cancelled: the selection stays
  }
  // Runs of text and tabs, in order.
  size_t i = 0;
  while (i < typed.size()) {
    if (typed[i] == u'\t') {
      TypeTab();
      ++i;
      continue;
    }
    size_t j = typed.find(u'\t', i);
    if (j == std::u16string::npos) j = typed.size();
    TypeText(typed.substr(i, j - i));
    i = j;
  }
  return true;
}
