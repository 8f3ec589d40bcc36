// The editor's editing operations: the document class behind the control, the gate around every
// edit and the calls into the editable document (typing, deletion, Enter, undo and redo).
#include "editing/WLEWLData.h"
#include "editing/WLEWLDataFormat.h"
#include "editing/WLEdit.h"
#include "engine/WLStyle.h"
#include "engine/WLStyleFormat.h"
#include "platform/CodePage.h"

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
  if (IsOneCharacter(Text))
    d.TypeChar(Text);
  else
    d.InsertTextUnicode(Text);
  AfterEdit();
}

void TCustomWordloomEdit::TypeTab() {
  TWLEditWLData& d = EditData();
  TWLStyle* sheet = GetStyle();
  if (sheet && sheet->SpacesInTab > 0)
    d.InsertText(std::string(size_t(sheet->SpacesInTab), ' '));
  else
    d.InsertTab();
  AfterEdit();
}

bool TCustomWordloomEdit::DeleteSelectionOp() {
  bool ok = EditData().DeleteSelection();
  AfterEdit();
  return ok;
}

void TCustomWordloomEdit::DeleteBackwardOp(bool Ctrl) {
  EditData().DeleteBackward(Ctrl);
  AfterEdit();
}

void TCustomWordloomEdit::DeleteForwardOp(bool Ctrl) {
  EditData().DeleteForward(Ctrl);
  AfterEdit();
}

void TCustomWordloomEdit::NewParagraphOp(bool Shift) {
  EditData().NewParagraph(Shift);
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
