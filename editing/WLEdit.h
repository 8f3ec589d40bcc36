// TCustomWordloomEdit: the toolkit-neutral editor control. It is the viewer core whose document
// is editable: it turns keys, typed text, input-method composition and the mouse into caret
// moves, selection changes and editing operations, draws and blinks the caret itself, and keeps
// the hyperlink mode. TWordloomEdit publishes it as is. The host (a Qt widget, a test host) is
// the viewer's host; the caret is painted by the core after the document, so no platform caret
// is needed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "layout/Wordloom.h"

#include <filesystem>
#include <vector>

#include "platform/WLClipboard.h"

class TWLEditWLData;
struct TWLTextFormat;
struct TWLParaFormat;

// Editor options, a 16-bit set in this bit order.
using TWLEditorOptions = uint16_t;
constexpr TWLEditorOptions wloClearTagOnStyleApp = 1 << 0;
constexpr TWLEditorOptions wloCtrlJumps = 1 << 1;
constexpr TWLEditorOptions wloDoNotWantReturns = 1 << 2;
constexpr TWLEditorOptions wloDoNotWantShiftReturns = 1 << 3;
constexpr TWLEditorOptions wloWantTabs = 1 << 4;
constexpr TWLEditorOptions wloAutoSwitchLang = 1 << 5;
constexpr TWLEditorOptions wloHideReadOnlyCaret = 1 << 6;
constexpr TWLEditorOptions wloNoImageResize = 1 << 7;
constexpr TWLEditorOptions wloNoCaretHighlightJumps = 1 << 8;
constexpr TWLEditorOptions wlDefaultEditorOptions = wloCtrlJumps | wloWantTabs;

enum TWLGetOutDirection : uint8_t { wldLeft, wldUp, wldRight, wldDown, wldTop, wldBottom };

// The editor's document flags: the viewer's without hypertext and hidden wrap spaces (the caret
// stands after a space that ends a line), with the editor flag.
constexpr TWLDocumentFlags dfEditorDefault = dfEditor | dfRootDocument | dfStyleResolution;

// The caret's timer on the host (the viewer's auto-scroll timer is 1).
constexpr int kWLCaretBlinkTimer = 2;
constexpr int kWLCaretBlinkInterval = 530;

// Drag and drop.
enum TWLOleDropEffect : uint8_t { wldeNone, wldeCopy, wldeMove, wldeLink };
using TWLOleDropEffects = uint8_t;  // bit (1 << effect)
constexpr TWLOleDropEffects WLEffectBit(TWLOleDropEffect E) { return static_cast<TWLOleDropEffects>(1u << E); }
enum TWLDragDropFormat : uint8_t { wlddWLF, wlddRTF, wlddText, wlddUnicodeText, wlddBitmap, wlddMetafile, wlddURL, wlddFiles };
using TWLDragDropFormats = uint16_t;  // bit (1 << format); default 191 = all but wlddURL
enum TWLDropFileAction : uint8_t { wldfNone, wldfInsert, wldfLink };
// Pixels from the top or bottom edge where a drag scrolls.
constexpr int kWLDragScrollMargin = 20;

class TCustomWordloomEdit;
using TWLOleDragEnterEvent = std::function<void(TCustomWordloomEdit& Sender, const TWLDataObject& Data, TShiftState Shift,
                                                int X, int Y, TWLOleDropEffects Possible, TWLOleDropEffect& Effect)>;
using TWLOleDragOverEvent = std::function<void(TCustomWordloomEdit& Sender, TShiftState Shift, int X, int Y,
                                               TWLOleDropEffects Possible, TWLOleDropEffect& Effect)>;
using TWLOleDropEvent = std::function<void(TCustomWordloomEdit& Sender, const TWLDataObject& Data, TShiftState Shift,
                                           int X, int Y, TWLOleDropEffects Possible, TWLOleDropEffect& Effect,
                                           bool& DoDefault)>;
using TWLDropFilesEvent = std::function<void(TCustomWordloomEdit& Sender, const std::vector<std::string>& Files,
                                             TWLDropFileAction& FileAction, bool& DoDefault)>;
using TWLEditNotifyEvent = std::function<void(TCustomWordloomEdit& Sender)>;
using TWLCaretGetOutEvent = std::function<void(TCustomWordloomEdit& Sender, TWLGetOutDirection Direction)>;
// The standard key-press event of a typed character: setting Key to 0 cancels it.
using TWLKeyPressEvent = std::function<void(TCustomWordloomEdit& Sender, char16_t& Key)>;

class TCustomWordloomEdit : public TCustomWordloom {
public:
  TCustomWordloomEdit();
  ~TCustomWordloomEdit() override;

  // The editable document.
  TWLEditWLData& EditData();
  const TWLEditWLData& EditData() const;

  // ---------------------------------------------------------------- published settings
  TWLEditorOptions EditorOptions = wlDefaultEditorOptions;
  // -1: unlimited; 0: no undo.
  int GetUndoLimit() const;
  void SetUndoLimit(int Value);
  uint16_t AcceptDragDropFormats = 191;
  bool GetReadOnly() const;
  // Switches the hyperlink mode with the value and repaints.
  void SetReadOnly(bool Value);
  TWLTabNavigationType GetTabNavigation() const { return TabNavigation; }
  // Only wltnNone: anything else raises "Not supported in editor".
  void SetTabNavigation(TWLTabNavigationType Value);

  // Before a change: setting CanEdit to False refuses it.
  std::function<void(TCustomWordloomEdit& Sender, bool& CanEdit)> OnChanging;
  // Every successful change (the document's Modified flag is set then).
  TWLEditNotifyEvent OnChange;
  TWLEditNotifyEvent OnCurTextStyleChanged;
  TWLEditNotifyEvent OnCurParaStyleChanged;
  TWLEditNotifyEvent OnCaretMove;
  TWLCaretGetOutEvent OnCaretGetOut;
  TWLKeyPressEvent OnKeyPress;
  // Shift+Delete / Ctrl+X, Ctrl+V / Shift+Insert: set, they take the place of Cut and Paste.
  TWLEditNotifyEvent OnCutRequest;
  TWLEditNotifyEvent OnPasteRequest;
  // Before a paste: clearing DoDefault stops it.
  std::function<void(TCustomWordloomEdit& Sender, bool& DoDefault)> OnPaste;

  // ---------------------------------------------------------------- clipboard (WLEditClipboard.cpp)
  // Copy works in a read-only editor too; the others do nothing when the editor may not change.
  bool Copy() override;
  void Cut();
  bool HasPasteableFormat() const;
  // The preferred format: native, else RTF (text or picture when it fails), else text.
  void Paste();
  bool PasteNativeBlock();
  bool PasteRichText();
  bool PastePlainText();
  bool PasteWideText();
  bool PasteBitmapPicture(bool TextAsName);
  // Metafiles have no clipboard form on this desktop: always false.
  bool PasteMetafilePicture(bool TextAsName);
  // The formats Paste Special lists, in its order (only those present).
  std::vector<TWLClipFormat> PasteSpecialFormats() const;
  // Runs the paste of a format Paste Special offered.
  bool PasteSpecial(TWLClipFormat Format);
  // RTF at the caret (replacing the selection) as one undo group; BasePath: linked pictures.
  bool InsertRTF(std::string_view Rtf, const std::string& BasePath = {});
  // An RTF, WLF or text file at the caret (by extension, lower-cased: .rtf, .wlf, .txt) or a
  // picture file; false when it was skipped.
  bool InsertFileByExtension(const std::filesystem::path& File);

  // ---------------------------------------------------------------- drag and drop (WLDragDrop.cpp)
  TWLOleDragEnterEvent OnOleDragEnter;
  TWLOleDragOverEvent OnOleDragOver;
  TWLEditNotifyEvent OnOleDragLeave;
  TWLOleDropEvent OnOleDrop;
  TWLDropFilesEvent OnDropFiles;
  // The host's drag-and-drop entry points (client coordinates); each answers the effect.
  TWLOleDropEffect OleDragEnter(const TWLDataObject& Data, TShiftState Shift, int X, int Y, TWLOleDropEffects Possible);
  TWLOleDropEffect OleDragOver(TShiftState Shift, int X, int Y, TWLOleDropEffects Possible);
  void OleDragLeave();
  TWLOleDropEffect OleDrop(const TWLDataObject& Data, TShiftState Shift, int X, int Y, TWLOleDropEffects Possible);
  // Where the drop caret stands (-1: none), in draw-item terms.
  int DropCaretDrawItemNo() const { return FDropDrawItem; }
  int DropCaretPosition() const { return FDropPosition; }
  // A drag from this editor is running.
  bool DraggingFromHere() const { return FDragSource; }

  // ---------------------------------------------------------------- caret
  // The caret in draw-item terms (-1 when the document has no draw items). The caret is the
  // selection's moving end; without a selection both ends stand at the caret.
  int CaretDrawItemNo() const;
  int CaretPosition() const;
  int CaretItemNo() const;
  int CaretItemOffset() const;
  // Document x of a position in a draw item (the caret's x).
  int PositionX(int DrawItemNo, int Position);
  // Puts the caret (and both selection ends) at a position, updates the caret and scrolls it
  // into view.
  void SetCaretDrawPos(int DrawItemNo, int Position);
  void SetCaretItemPos(int ItemNo, int ItemOffset);
  // The caret rectangle in client coordinates (empty when there is no caret line).
  TRect CaretRect();
  // The caret is drawn now (shown and in its visible blink phase).
  bool CaretVisible() const { return FCaretShown && FCaretOn; }
  // Shown at all (blinking or not): the rules of when there is no caret.
  bool CaretShown() const { return FCaretShown; }
  // Re-creates the caret for the current position: visibility, place, scrolling, OnCaretMove.
  void UpdateCaret(bool ScrollIntoView);
  // Scrolls the caret rectangle into view.
  void ScrollCaretIntoView();
  // The document placed its caret (after every caret update): the caret is shown there and
  // OnCaretMove is raised.
  void CaretUpdated();

  // ---------------------------------------------------------------- editing entry points
  // "Make sure the document is not empty": an empty document gets one empty text item.
  void EnsureNotEmpty();
  bool CanUndo() const;
  bool CanRedo() const;
  void Undo();
  void Redo();
  // Deletes the selection (the edit-control clear message).
  void ClearSelectionText();
  bool GetModified() const;
  void SetModified(bool Value);
  // Formatting through find-or-add styles: the selection's text or paragraphs (without a
  // selection the current text style, or the caret's paragraph).
  void ApplyTextFormat(const TWLTextFormat& Format);
  void ApplyParaFormat(const TWLParaFormat& Format);
  // Bold, italic, underline or strike-out: added when the current text style lacks it.
  void ToggleFontStyle(TFontStyles Style);
  void SetAlignment(TWLAlignment Alignment);

  // ---------------------------------------------------------------- input-method composition
  // Pre-edit text shown at the caret (empty: none), its cursor within it.
  void SetPreedit(const std::u16string& Text, int Cursor);
  const std::u16string& Preedit() const { return FPreedit; }
  // Text committed by the input method: typed as one undo group.
  void CommitComposition(const std::u16string& Text);
  // Where the candidate window goes: the caret rectangle (client coordinates), and the area the
  // composition may use (client area inside the margins and the paragraph's indents).
  TRect CompositionRect();

  // The keyboard language changed to one whose 8-bit text uses Charset: with wloAutoSwitchLang
  // the current (8-bit) text style becomes its twin with that charset, found or appended.
  void InputLanguageChanged(uint8_t Charset);

  // ---------------------------------------------------------------- hyperlink mode
  bool HyperlinkMode() const;

  // ---------------------------------------------------------------- input overrides
  bool KeyDown(int Key, TShiftState Shift) override;
  bool KeyPress(const std::u16string& Text) override;
  void KeyUp(int Key, TShiftState Shift);
  void MouseDown(const TWLMouseEvent& Event) override;
  void DoEnter(bool ByTab, bool Backward) override;
  void DoExit() override;
  void TimerTick(int Id) override;
  void ClearSelection() override;
  void Clear() override;
  // The keys the editor wants before the dialog navigation: all but Return with
  // wloDoNotWantReturns, Tab with wloWantTabs.
  bool WantsEditorKey(int Key, TShiftState Shift) const;

protected:
  void SelectionChanged() override;
  void StartDragging() override;
  void ShowFeedback(TWLCanvas& Canvas) override;
  void AfterScroll(bool Vertical) override;
  void WindowResized() override;
  void HostAttached() override;
  bool KeepVScrollBarShown() const override { return true; }
  const TCustomWLItemInfo* GetCaretJumpItem() const override;

private:
  // The editable document behind the viewer's (WLEditOps.cpp).
  static std::unique_ptr<TWordloomWLData> MakeEditDocument(TCustomWordloom& Control);
  // After an edit: the caret is scrolled into view.
  void AfterEdit();
  // Runs an edit at the caret, repainting what changed and moving what only moved.
  void RunEdit(const std::function<void()>& Op);
  bool HasBackgroundPicture() const;
  // Editing operations of the document (each opens and closes the gate itself).
  bool PrepareChange();
  // Typed text (one undo group with the deletion of the selection it replaces).
  void TypeText(const std::u16string& Text);
  void TypeTab();
  bool DeleteSelectionOp();
  void DeleteBackwardOp(bool Ctrl);
  void DeleteForwardOp(bool Ctrl);
  void NewParagraphOp(bool Shift);
  // Composed and Unicode-keyboard text goes into a Unicode style (DefUnicodeStyle).
  void SwitchToUnicodeStyle();

  // Caret movement (WLEditCaret.cpp); false: the caret could not go further.
  bool MoveLeft(bool Shift, bool Ctrl);
  bool MoveRight(bool Shift, bool Ctrl);
  bool MoveUp(bool Shift, bool Ctrl);
  bool MoveDown(bool Shift, bool Ctrl);
  void MovePageUp();
  void MovePageDown();
  void MoveHome(bool Ctrl);
  void MoveEnd(bool Ctrl);
  bool StepLeft(int& D, int& P) const;
  bool StepRight(int& D, int& P) const;
  bool IsMarkerDrawItem(int DrawItemNo) const;
  bool ParagraphMode() const;
  bool ValidCaretStop(int DrawItemNo, int Position) const;
  int LineOfDrawItemFirst(int DrawItemNo) const;
  // DrawItemNo, or the first draw item after it that is not a list marker (the last at most).
  int SkipMarkers(int DrawItemNo) const;
  // The first draw item of the line that covers document y (the last line whose top is at most y).
  int LineAtY(int Y) const;
  // The caret stop nearest to document x on the line beginning with draw item LineFirst.
  void NearestOnLine(int LineFirst, int X, int& D, int& P);
  void ParagraphJump(bool Forward);
  // Moves the caret end; keeps or drops the anchor.
  void PlaceCaret(int D, int P, bool KeepAnchor);
  bool ArrowKey(int Key, TShiftState Shift);

  // Hyperlink mode.
  void SetHyperlinkMode(bool On);
  void InvalidateCaret();
  void InvalidateItem(int ItemNo);
  int CaretDocX();
  void RefreshCaret();
  void StartBlink();
  void StopBlink();

  // Drag and drop (WLDragDrop.cpp).
  TWLOleDropEffect DropEffectFor(TShiftState Shift, TWLOleDropEffects Possible) const;
  bool DropAcceptedAt(int X, int Y);
  void SetDropCaret(int D, int P);
  bool InsertDropData(const TWLDataObject& Data);
  bool InsertDroppedURL(const TWLDataObject& Data);
  bool InsertDroppedFiles(const TWLDataObject& Data);
  void PaintDropCaret(TWLCanvas& Canvas);
  bool FDragSource = false;
  bool FDropAcceptable = false;
  int FDropDrawItem = -1;
  int FDropPosition = 0;
  // The dragged selection (item terms) while a drag from here runs.
  TWLItemRange FDragRange;
  bool FDroppedHere = false;

  bool FCtrlHyperlinks = false;
  bool FCaretShown = false;
  bool FCaretOn = false;
  TRect FCaretRect;
  std::u16string FPreedit;
  int FPreeditCursor = 0;
  // The current move extends the selection (Shift held).
  bool FShiftMove = false;
  int FCaretUpdates = 0;
};

class TWordloomEdit : public TCustomWordloomEdit {
public:
  TWordloomEdit() = default;
};
