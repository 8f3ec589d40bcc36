// The editor's editing operations: the gate around every edit and the calls into the editable
// document (typing, deletion, Enter, undo and redo).
#include "editing/WLEdit.h"
#include "engine/WLStyle.h"

std::unique_ptr<TWordloomWLData> TCustomWordloomEdit::MakeEditDocument(TCustomWordloom& Control) {
  return std::make_unique<TWordloomWLData>(Control);
}

bool TCustomWordloomEdit::PrepareChange() {
  if (FReadOnly || !GetStyle()) {
    if (GetStyle() && GetStyle()->UseSound)
      if (IWLViewerHost* h = GetHost()) h->Beep();
    return false;
  }
  EnsureNotEmpty();
  return true;
}

void TCustomWordloomEdit::Change() {
  FModified = true;
  if (FCtrlHyperlinks) {
    FCtrlHyperlinks = false;
    if (!FReadOnly) SetHyperlinkMode(false);
  }
  if (OnChange) OnChange(*this);
}

void TCustomWordloomEdit::ClearEditState() { FModified = false; }

void TCustomWordloomEdit::EnsureNotEmpty() {}
bool TCustomWordloomEdit::CanUndo() const { return false; }
bool TCustomWordloomEdit::CanRedo() const { return false; }
void TCustomWordloomEdit::Undo() {}
void TCustomWordloomEdit::Redo() {}
void TCustomWordloomEdit::ClearSelectionText() {}
bool TCustomWordloomEdit::GetModified() const { return FModified; }
void TCustomWordloomEdit::SetModified(bool Value) { FModified = Value; }
void TCustomWordloomEdit::TypeText(const std::u16string&) {}
void TCustomWordloomEdit::TypeTab() {}
bool TCustomWordloomEdit::DeleteSelectionOp() { return false; }
void TCustomWordloomEdit::DeleteBackwardOp(bool) {}
void TCustomWordloomEdit::DeleteForwardOp(bool) {}
void TCustomWordloomEdit::NewParagraphOp(bool) {}
void TCustomWordloomEdit::SwitchToUnicodeStyle() {}
