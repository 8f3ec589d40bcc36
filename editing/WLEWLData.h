// TWLEditWLData: the editable document. It adds to the viewer's formatted document the caret,
// the current text and paragraph styles, the edit restrictions, the gate PrepareChange ...
// Change, the change steps through which every edit passes (each recording its reversal in the
// open undo group), property changes of single items, reformatting after an edit, text search,
// and the undo and redo lists.
//
// Tables come later: where a table changes the behaviour (a cell selection or cell editor
// holding the caret, searching in cells, forwarding to a cell editor) a virtual hook answers
// "no table" here.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editing/WLUndo.h"
#include "layout/WLWLData.h"
#include "layout/Wordloom.h"

class TWLItemResizer;

// One place where the caret can stand on the caret's line.
struct TWLCharPos {
  int X = 0;              // document x of the position
  int DrawItemIndex = 0;
  int Position = 0;       // 1 .. Length + 1 in text pieces, 0 or 1 for a non-text item
  int MoveToItemNo = -1;  // visual order data (right-to-left text); unused while lines are left to right
};
using TWLCharPosCollection = std::vector<TWLCharPos>;

// SearchText options.
using TWLSearchOptions = uint8_t;
constexpr TWLSearchOptions sfMatchCase = 1 << 0;
constexpr TWLSearchOptions sfForward = 1 << 1;
constexpr TWLSearchOptions sfWholeWord = 1 << 2;

// Editor operations an item holding cells (a table) runs in several cells at once.
enum TWLCellOperation : uint8_t {
  wlcoTextStyle,          // AssignTextStyle(Param)
  wlcoParaStyle,          // AssignParaStyle(Param)
  wlcoConvertTextStyles,  // ConvertTextStyles(Param)
  wlcoConvertParaStyles,  // ConvertParaStyles(Param)
  wlcoApplyList,          // AssignList(Param, ListLevel, StartFrom, RestartNumbering)
  wlcoRemoveLists,        // DropLists()
};
struct TWLCellOperationArgs {
  int Param = 0;
  int ListLevel = 0;
  int StartFrom = 1;
  bool RestartNumbering = false;
};
class IWLCellOperationTarget {
public:
  virtual ~IWLCellOperationTarget() = default;
  // False when nothing ran.
  virtual bool ApplyCellOperation(TWLCellOperation Operation, const TWLCellOperationArgs& Args,
                                  bool OnlySelected) = 0;
};

using TWLChangingEvent = std::function<void(TCustomWordloom& Sender, bool& CanEdit)>;

class TWLEditWLData : public TWordloomWLData {
public:
  explicit TWLEditWLData(TCustomWordloom& Control);
  ~TWLEditWLData() override;

  // ---------------------------------------------------------------- fields (in order)
  int LastAutoTextStyle = 0;
  std::unique_ptr<TWLItemResizer> Resizer;  // handles of the selected object; the caret hides meanwhile
  int CaretHeight = 0;
  TWLCharPosCollection CaretPositions;
  TWLUndoList UndoStack;
  TWLUndoList RedoStack;
  // Where change steps record their inverse: 0 nowhere, 1 the undo list, 2 the redo list.
  int UndoTarget = 0;
  int CaretDrawIndex = -1;
  int CaretCharPosNo = 0;

  // ---------------------------------------------------------------- notification state
  bool Modified = false;
  bool ReadOnly = false;
  // Raised with the control that owns the root document as Sender.
  TWLChangingEvent OnChanging;
  TWLNotifyEvent OnChange;
  TWLNotifyEvent OnCurTextStyleChanged;
  TWLNotifyEvent OnCurParaStyleChanged;
  TWLNotifyEvent OnCaretMove;
  // Called where the control leaves the Ctrl hyperlink mode and rebuilds resize handles.
  std::function<void()> OnLeaveHyperlinkMode;
  std::function<void()> OnRebuildResizer;
  // After every caret update (before OnCaretMove): the editor control shows the system caret.
  std::function<void()> OnCaretUpdated;
  // The hyperlink item the caret stands on (-1: none) changed; the control shows it in its
  // hover colours unless its options say otherwise, and restores the old one.
  int CaretJumpItemNo = -1;
  std::function<void(int OldItemNo, int NewItemNo)> OnCaretJumpChanged;

  // ---------------------------------------------------------------- current styles
  // Read and written through an open in-place cell editor.
  int GetCurrentTextStyle() const {
    const TWLEditWLData* ed = GetInplaceEditor();
    return ed ? ed->GetCurrentTextStyle() : FCurrentTextStyle;
  }
  void SetCurrentTextStyle(int Value);
  int GetCurrentParaStyle() const {
    const TWLEditWLData* ed = GetInplaceEditor();
    return ed ? ed->GetCurrentParaStyle() : FCurrentParaStyle;
  }
  void SetCurrentParaStyle(int Value);
  // The next write of either raises its event even when the value is the same.
  bool ForceStyleNotification = false;
  // The current styles follow the item at the caret.
  void UpdateCurrentStyles(bool KeepParaStyle = false);
  // The style sheet dropped unused styles: renumber the current styles, clear both undo lists.
  void StylesRenumbered(const TWLUsedStyles& Used) override;

  // ---------------------------------------------------------------- caret
  int CaretItemIndex() const;
  int CaretItemOffset() const;
  // The caret (collapsed selection) at an item position; rebuilds the caret positions, lets
  // the current styles follow the caret item and OnCaretMove is raised.
  void SetCaretAtItem(int ItemNo, int Offset, bool KeepParaStyle = false);
  // The same in draw-item terms (a position at the start of a piece that continues a line is
  // the end of the piece before it).
  void SetCaretAtDraw(int DrawItemIndex, int Position, bool KeepParaStyle = false);
  // The caret follows the selection's moving end (after a selection change or a click).
  void CaretFromSelection(bool KeepParaStyle = false);
  // Rebuilds CaretPositions for the caret's line and finds CaretCharPosNo. An index that no
  // position matches resets the caret to the first position of draw item 0 and raises
  // "Invalid caret position. Please contact the developer, if you can reproduce this problem".
  void BuildCaretPositions();
  // Makes sure the document has a caret: an empty document gets one empty item.
  void EnsureCaret();
  bool HasCaret() const { return CaretDrawIndex >= 0; }

  // ---------------------------------------------------------------- restrictions
  TWLProtectOptions GetItemProtection(int ItemNo) const;
  bool ItemHasProtection(int ItemNo, TWLProtectOptions Flag) const { return (GetItemProtection(ItemNo) & Flag) != 0; }
  // wlprDeleteProtect, or a non-text item's own "unremovable".
  bool IsItemDeleteProtected(int ItemNo) const;
  TWLParaOptions GetItemParaOptions(int ItemNo) const;
  bool IsParaReadOnly(int ItemNo) const { return (GetItemParaOptions(ItemNo) & wlpaoReadOnly) != 0; }
  bool ParaWantsReturns(int ItemNo) const { return (GetItemParaOptions(ItemNo) & wlpaoDoNotWantReturns) == 0; }
  // May anything be inserted between item Before and item Before + 1 (Before -1: at the
  // document start; Before = ItemCount - 1: at its end)? The sticking flags decide.
  bool CanInsertBetween(int Before) const;
  bool HasPersistentCheckpoint(int ItemNo) const;
  // May item ItemNo stop starting a paragraph (join into the previous one)?
  bool CanJoinToPrevious(int ItemNo) const;
  // Beeps when the style sheet's UseSound is set (Always: regardless).
  void Beep(bool Always = false) const;

  // ---------------------------------------------------------------- the gate
  bool PrepareChange(bool External = false);
  void Change(bool ClearRedo);

  // ---------------------------------------------------------------- reformatting after an edit
  // Bracket of an edit of items First..Last (before the change): the paragraph draw range is
  // taken now; FinishReformat lays it out again with the item count change the steps made, or
  // formats the whole document when a step asked for it and the document width changes.
  // Typing: a full format only when the typed item's section is now wider than DocumentWidth.
  void StartReformat(int FirstItemNo, int LastItemNo);
  void FinishReformat(bool Typing = false);
  // Ends the bracket without laying anything out (the layout did not change).
  void CancelReformat() { FReformat = TReformatState(); }
  bool ReformatPending() const { return FReformat.Active; }
  // Item count change and full-format request of the steps since StartReformat.
  int PendingItemCountDelta() const { return FReformat.Delta; }
  bool StepFullFormatRequested() const { return FReformat.Full; }
  // The document width a full format would give now.
  int ComputeDocumentWidth();

  // ---------------------------------------------------------------- change steps
  // Each returns whether the change may alter widths enough to need a full format.
  bool StepInsertItem(int Index, std::string Text, std::unique_ptr<TCustomWLItemInfo> Item);
  bool StepInsertItems(int First, int Count);
  bool StepDeleteItem(int ItemNo);
  bool StepDeleteItems(int First, int Last);
  // Text in the item's storage (UTF-16LE bytes for a Unicode item); Index is 1-based in
  // characters. Raises "Undo error" outside 1 .. length + 1.
  bool StepInsertSubstring(int ItemNo, int Index, std::string_view Text);
  bool StepDeleteSubstring(int ItemNo, int Index, int Count);
  bool StepChangeText(int ItemNo, std::string Text);
  bool StepSetParagraphStart(int ItemNo, bool Continues, int ParaNo);
  bool StepSetLineBreak(int ItemNo, bool BR);
  bool StepSetPageBreak(int ItemNo, bool PageBreak);
  bool StepSetParaNo(int First, int Last, int ParaNo);
  bool StepSetParaNos(int First, const std::vector<int>& ParaNos);
  bool StepSetStyleNo(int ItemNo, int StyleNo);
  bool StepSetLinkedTextStyle(int ItemNo, int StyleNo);
  bool StepSetTag(int ItemNo, std::string Tag);
  bool StepAddCheckpoint(int ItemNo, std::unique_ptr<TWLCPInfo> Checkpoint);
  bool StepDeleteCheckpoint(int ItemNo);
  bool StepModifyItem(int ItemNo, std::string Name, std::unique_ptr<TCustomWLItemInfo> Item);
  bool StepReplaceItem(int ItemNo, std::unique_ptr<TCustomWLItemInfo> Item);
  bool StepResizeControl(int ItemNo, int Width, int Height);
  bool StepSetExtraIntProperty(int ItemNo, TWLExtraItemProperty Prop, int Value);
  bool StepSetExtraStrProperty(int ItemNo, TWLExtraItemStrProperty Prop, const std::string& Value);
  void StepReformat(int First, int Last, bool RootFormat = false);
  // Adds a record made elsewhere (tables) to the list of the current undo target.
  void AddUndoRecord(std::unique_ptr<TWLUndoInfo> Record);
  // The list records go to now (nullptr: target 0).
  TWLUndoList* GetUndoTargetList();

  // Raw text changes without a record (typing and its undo records): the item's
  // text-modifying hook runs, decorations follow. Index 1-based in characters.
  void InsertTextRaw(int ItemNo, int Index, std::string_view Text);
  void DeleteTextRaw(int ItemNo, int Index, int Count);
  // Characters of an item's text (UTF-16 units for Unicode items).
  int ItemTextLength(int ItemNo) const;
  // A typed character at (ItemNo, Position) into the undo list (typing records extend).
  void RecordTypedChar(int ItemNo, int Position);

  // ---------------------------------------------------------------- item changes
  void ChangeBreakInfo(int ItemNo, int Width, int Style, TColor Color, const std::string& Tag);
  // Picture: the new picture (nullptr keeps the item's own).
  void ChangePictureInfo(int ItemNo, const std::string& Name, std::unique_ptr<TWLGraphic> Picture, TWLVAlign VAlign,
                         const std::string& Tag);
  // The same, taking the picture the item already shows (a copy is made first).
  void ChangePictureInfoKeep(int ItemNo, const std::string& Name, TWLVAlign VAlign, const std::string& Tag);
  void ChangeItemText(int ItemNo, std::string_view Text);
  void ChangeItemTag(int ItemNo, const std::string& Tag);
  void ChangeItemExtraIntProperty(int ItemNo, TWLExtraItemProperty Prop, int Value, bool AutoReformat);
  void ChangeItemExtraStrProperty(int ItemNo, TWLExtraItemStrProperty Prop, const std::string& Value,
                                  bool AutoReformat);
  void ChangeToHotPicture(int ItemNo);
  void ChangeToPicture(int ItemNo);
  void StartItemChange(int ItemNo, int& Width);
  void FinishItemChange(int ItemNo, int Width);
  // The same for the caret item (forwarded to an open cell editor).
  void ChangeCurrentBreakInfo(int Width, int Style, TColor Color, const std::string& Tag);
  void ChangeCurrentPictureInfo(const std::string& Name, std::unique_ptr<TWLGraphic> Picture, TWLVAlign VAlign,
                                const std::string& Tag);
  void ChangeCurrentItemTag(const std::string& Tag);
  void ChangeCurrentItemExtraIntProperty(TWLExtraItemProperty Prop, int Value, bool AutoReformat);
  void ChangeCurrentItemExtraStrProperty(TWLExtraItemStrProperty Prop, const std::string& Value, bool AutoReformat);
  void StartCurrentItemChange(int& Width);
  void FinishCurrentItemChange(int Width);

  // ---------------------------------------------------------------- search
  bool SearchText(std::string_view Text, TWLSearchOptions Options);
  // UTF-16 search text (for characters no 8-bit code page holds).
  bool SearchTextW(std::u16string_view Text, TWLSearchOptions Options);

  // ---------------------------------------------------------------- undo and redo
  // Undo: beeps always when ReadOnly, with UseSound when nothing can be undone.
  void Undo();
  void Redo();
  TWLUndoKind CanUndo() const;
  TWLUndoKind CanRedo() const;
  // Begins a group of Kind in the undo list (target 1; 0 when refused).
  void StartUndoGroup(TWLUndoKind Kind);
  void SetUndoGrouping(bool On);
  void ClearUndo();
  int GetUndoLimit() const { return UndoStack.GetUndoLimit(); }
  void SetUndoLimit(int Value) { UndoStack.SetUndoLimit(Value); }
  // Begins the group that records the reversal of a group being run on List.
  void BeginOppositeGroup(TWLUndoList& Running, TWLUndoKind Kind);
  // Whether an undo group bracket is open here or in the root editor.
  bool InUndoGroupMode() const;

  // ---------------------------------------------------------------- document
  void Clear() override;
  void ClearFormatted() override;

  // ---------------------------------------------------------------- table hooks
  // The table item holding the caret with a cell selection or a cell editor (-1: none): by
  // default the item that announced a cell selection here, while the caret stands on it.
  virtual int GetCaretTableItemNo() const;
  // Set by a table while it holds a cell selection (nullptr: none; not owned).
  const TCustomWLItemInfo* CellSelectionItem = nullptr;
  // With a cell selection the style operations go to every selected cell; true when it went.
  bool ApplyToCellSelection(TWLCellOperation Operation, const TWLCellOperationArgs& Args);
  // An open in-place cell editor's document (operations forward to it).
  virtual TWLEditWLData* GetInplaceEditor() const { return nullptr; }
  // The cell editor closes its pending group before the root begins one.
  virtual void CloseInplaceUndoGroup() {}
  // Searches item ItemNo's sub-documents (a table's cells); True when found and selected.
  virtual bool SearchInSubDocuments(int /*ItemNo*/, std::u16string_view /*Text*/, TWLSearchOptions /*Options*/) {
    return false;
  }
  // The editor data of the root document (a cell editor answers its root's).
  virtual TWLEditWLData* GetRootEditData() { return this; }

  // ---- typing and style application (typing) ----
  // Typing, insertion and deletion at the caret. Each answers whether it changed the document;
  // a refusal beeps and leaves the document, the selection and the undo lists as they were.
  // One typed character (one or two UTF-16 units), or an 8-bit one (converted for a Unicode style).
  bool TypeChar(std::u16string_view Ch);
  bool TypeCharA(char Ch);
  // Text as if typed: CR, LF, CR LF, LF CR end paragraphs, FF starts one with a page break.
  bool InsertText(std::string_view Text, bool CaretBefore = false);
  // Also VT and U+2028 break lines, U+2029 ends a paragraph.
  bool InsertTextUnicode(std::u16string_view Text, bool CaretBefore = false);
  // A whole file (8-bit, or UTF-16LE with an optional byte-order mark); False when unreadable.
  bool InsertFileText(const std::filesystem::path& FileName);
  bool InsertFileTextUnicode(const std::filesystem::path& FileName);
  // One text item in the current text style carrying Tag; tabs become spaces.
  bool InsertTextWithTag(std::string_view Text, const std::string& Tag);
  // Any item at the caret; the document takes it (and frees it when refused).
  bool InsertItem(const std::string& Name, std::unique_ptr<TCustomWLItemInfo> Item);
  bool InsertBreak(int Width, int Style, TColor Color);
  bool InsertTab();
  bool InsertPicture(const std::string& Name, std::unique_ptr<TWLGraphic> Picture, TWLVAlign VAlign);
  // A WLF fragment at the caret, recorded as one StepInsertItems.
  bool InsertWLF(std::string_view Data);
  // Enter (Shift: a line break inside the paragraph).
  bool NewParagraph(bool Shift);
  // Backspace (Ctrl: the word part before the caret) and Delete.
  bool DeleteBackward(bool Ctrl);
  bool DeleteForward(bool Ctrl);
  bool DeleteSelection();
  bool CanDelete();
  bool InsertPageBreak();
  bool RemovePageBreak();
  // May item ItemNo + 1 be merged into ItemNo (IgnorePara: even when it starts a paragraph)?
  bool CanMerge(int ItemNo, bool IgnorePara) const;
  // Merges item ItemNo + 1 into ItemNo (or drops an empty ItemNo); the surviving item's index.
  int MergeItems(int ItemNo);
  // Whether this document accepts page breaks (table cells do not).
  virtual bool AcceptsPageBreaks() const { return true; }

  // Style application. A converter maps a style found in the selection to its replacement.
  using TWLStyleConversionEvent =
      std::function<void(TWLEditWLData& Sender, int StyleNo, int UserData, bool AppliedToText, int& NewStyleNo)>;
  TWLStyleConversionEvent OnStyleConversion;
  TWLStyleConversionEvent OnParaStyleConversion;
  // wloClearTagOnStyleApp of the editor: restyled text loses its tag.
  bool ClearTagOnStyleApp = false;
  void AssignTextStyle(int StyleNo);
  void ConvertTextStyles(int UserData);
  void AssignTextTemplate(int TemplateNo, bool WholeParagraphs);
  void AssignParaStyle(int ParaNo);
  void ConvertParaStyles(int UserData);
  void AssignParaTemplate(int TemplateNo);
  void AssignList(int ListIndex, int ListLevel, int StartFrom, bool RestartNumbering);
  void DropLists();
  void ShiftListLevels(int Delta);

  // A piece of inserted text and what comes before it (paragraph, page break, line, tab).
  struct TInsertSegment {
    uint8_t Start = 0;
    std::string Text;
  };

private:
  using TTextConverter = std::function<int(int StyleNo, bool AppliedToText, int ParaNo)>;
  using TParaConverter = std::function<int(int ParaNo)>;
  // The insertion tag of the insertion bracket.
  std::string FInsertionTag;

  bool IsTextItem(int ItemNo) const;
  bool AtItemStart(int ItemNo, int Offset) const;
  bool AtItemEnd(int ItemNo, int Offset) const;
  bool FollowsMarker(int ItemNo) const;
  bool TypeUnits(std::string Bytes, int CharCount);
  bool TypeAsNewItem(std::string Bytes);
  // Item insertion at the caret; the new item's index, or -1 (refused and freed). Standalone:
  // also reformats, merges typed text with empty neighbours and places the caret.
  int InsertItemAtCaret(std::string Text, std::unique_ptr<TCustomWLItemInfo> Item, bool CaretBefore,
                        bool Standalone = true);
  // The item stops starting a line (its page and line breaks go first, recorded).
  void UnsetLineStart(int ItemNo);
  std::unique_ptr<TCustomWLItemInfo> MakeMarkerCopy(int MarkerItemNo) const;
  void RenumberLists();
  // Ends an operation's group (outside a bracket the steps record nowhere again) and notifies.
  void FinishEdit();
  // A refused operation: its empty group goes.
  void AbandonEdit();
  bool BeginInsertion();
  void EndInsertion(bool Changed);
  bool InsertSegments(std::vector<TInsertSegment> Segs, bool CaretBefore);
  bool RangeDeletable(int ItemNo, int From, int To) const;
  bool DeleteOneItem(int ItemNo);
  bool BackspaceAt(bool Ctrl, bool Nested);
  bool DeleteInsidePara(int ItemNo, int Position, int Count);
  bool DeleteParaStart();
  bool JoinWithNext();
  bool NewParagraphAt(bool Shift, bool Nested);
  int RestyleItem(int ItemNo, int From, int To, const TTextConverter& C, int& Added);
  void ApplyToText(const TTextConverter& C, bool WholeParagraphs);
  void SelectionParagraphs(int& First, int& Last) const;
  void ApplyToParagraphs(const TParaConverter& C, bool SkipProtected);
  void ApplyLists(int Mode, int ListIndex, int ListLevel, int StartFrom, bool RestartNumbering, int Delta);

public:
  // ---- end typing ----

protected:
  // Raises the notification events with the root control as Sender.
  virtual void DoChanging(bool& CanEdit);
  virtual void DoChange();
  virtual void DoCurTextStyleChanged();
  virtual void DoCurParaStyleChanged();
  virtual void DoCaretMove();
  TCustomWordloom& RootControl();

private:
  friend class TWLUndoList;
  friend class TWLUndoNewLineInfo;
  friend class TWLUndoBRInfo;
  friend class TWLUndoPageBreakInfo;
  // Adds to the target list; no record when the target is 0.
  void Record(std::unique_ptr<TWLUndoInfo> Record);
  void NoteStep(bool Full, int Delta);
  // Sets the flags of an item (and its ParaNo when >= 0), recording the old ones as Action.
  bool SetFlagsStep(int ItemNo, TWLItemFlags Flags, int ParaNo, TWLUndoAction Action);
  bool WidthTest(int Before, int After) const;
  void DropSoftPageBreaksRepaint();
  bool SearchFrom(std::u16string_view Text, TWLSearchOptions Options);
  // The text of an item as UTF-16 (8-bit through its style's code page).
  std::u16string ItemTextW(int ItemNo) const;
  void SelectFound(int ItemNo, int Start, int End, bool Forward);
  bool FindInItem(int ItemNo, const std::u16string& Needle, TWLSearchOptions Options, int From, int To,
                  bool Forward, int& Start) const;

  int FCurrentTextStyle = 0;
  int FCurrentParaStyle = 0;
  struct TReformatState {
    bool Active = false;
    int FirstDraw = 0, LastDraw = -1;
    int FirstItem = 0;
    int Delta = 0;
    bool Full = false;
  } FReformat;
};
