// The editor's editing operations: the document class behind the control, the gate around every
// edit and the calls into the editable document (typing, deletion, Enter, undo and redo).
#include "editing/WLEWLData.h"
#include "editing/WLEdit.h"
#include "engine/WLStyle.h"

namespace {

// The editable document of an editor control: its caret updates and changes reach the control.
class TWLEditorDocument : public TWLEditWLData {
public:
  explicit TWLEditorDocument(TCustomWordloom& Control) : TWLEditWLData(Control) {}

protected:
  TCustomWordloomEdit& Editor() { return static_cast<TCustomWordloomEdit&>(GetControl()); }
  void DoCaretMove() override {
    TWLEditWLData::DoCaretMove();
    Editor().CaretUpdated();
  }
  void DoChange() override {
    TWLEditWLData::DoChange();
    if (Editor().OnChange) Editor().OnChange(Editor());
  }
};

}  // namespace

std::unique_ptr<TWordloomWLData> TCustomWordloomEdit::MakeEditDocument(TCustomWordloom& Control) {
  return std::make_unique<TWLEditorDocument>(Control);
}

bool TCustomWordloomEdit::PrepareChange() { return EditData().PrepareChange(false); }

void TCustomWordloomEdit::Change() { EditData().Change(true); }

void TCustomWordloomEdit::AfterEdit() { ScrollCaretIntoView(); }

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
  if (!HasSelection() || !PrepareChange()) return;
  DeleteSelectionOp();
  Change();
}

bool TCustomWordloomEdit::GetModified() const { return EditData().Modified; }
void TCustomWordloomEdit::SetModified(bool Value) { EditData().Modified = Value; }

void TCustomWordloomEdit::TypeText(const std::u16string&) {}
void TCustomWordloomEdit::TypeTab() {}
bool TCustomWordloomEdit::DeleteSelectionOp() { return false; }
void TCustomWordloomEdit::DeleteBackwardOp(bool) {}
void TCustomWordloomEdit::DeleteForwardOp(bool) {}
void TCustomWordloomEdit::NewParagraphOp(bool) {}
void TCustomWordloomEdit::SwitchToUnicodeStyle() {}
