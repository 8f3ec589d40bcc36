// TCustomWordloom: the toolkit-neutral viewer control. It owns one formatted document and a
// background, formats the document for its width, paints it, and turns abstract input events
// into scrolling, selection, hyperlink hover and clicks. TWordloom publishes it as is; the
// editor control derives from TCustomWordloom.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/CWLDataTypes.h"
#include "layout/WLBack.h"
#include "layout/WLScroll.h"
#include "layout/WLWLData.h"

class TCustomWLItemInfo;
class TWLCanvas;
class TWLCPInfo;
class TWLStyle;

enum TWLTabNavigationType : uint8_t { wltnNone, wltnTab, wltnCtrlTab };
enum TCPEventKind : uint8_t { cpeNone, cpeAsSectionStart, cpeWhenVisible };
enum TWLLiveSpellingMode : uint8_t { wllspManualStart, wllspOnEdit };

class TCustomWordloom;
using TWLNotifyEvent = std::function<void(TCustomWordloom& Sender)>;
using TWLJumpEvent = std::function<void(TCustomWordloom& Sender, int Id)>;
using TWLMouseMoveEvent = std::function<void(TCustomWordloom& Sender, int Id)>;
using TWLMouseButtonEvent = std::function<void(TCustomWordloom& Sender, TMouseButton Button, TShiftState Shift,
                                               int ItemNo, int X, int Y)>;
using TWLRightClickEvent =
    std::function<void(TCustomWordloom& Sender, const std::string& ClickedWord, int Style, int X, int Y)>;
using TWLDblClickEvent = std::function<void(TCustomWordloom& Sender, const std::string& ClickedWord, int Style)>;
using TWLPaintEvent = std::function<void(TCustomWordloom& Sender, TWLCanvas& Canvas, bool Prepaint)>;
using TWLCheckpointEvent = std::function<void(TCustomWordloom& Sender, TWLCPInfo* CheckpointData)>;

class TCustomWordloom : public TWLScroller {
public:
  TCustomWordloom();
  ~TCustomWordloom() override;
  // A control whose document is of a derived class (the editor's), made by MakeData.
  using TDataFactory = std::function<std::unique_ptr<TWordloomWLData>(TCustomWordloom& Control)>;
  explicit TCustomWordloom(const TDataFactory& MakeData);

  // ---------------------------------------------------------------- document and style
  TWordloomWLData& GetData() { return *FData; }
  const TWordloomWLData& GetData() const { return *FData; }
  TWLStyle* GetStyle() const { return FStyle.get(); }
  // Assigning another style sheet clears the formatted form.
  void SetStyle(std::shared_ptr<TWLStyle> Style);
  TWLBackground& GetBackground() { return *FBackground; }
  const TWLBackground& GetBackground() const { return *FBackground; }

  // ---------------------------------------------------------------- published settings
  // The control's name, used in the "Style is not defined" text.
  std::string Name = "Wordloom1";
  TWLOptions GetOptions() const { return FOptions; }
  void SetOptions(TWLOptions Value) { FOptions = Value; }
  int LeftMargin = 5;
  int RightMargin = 5;
  int TopMargin = 5;
  int BottomMargin = 5;
  int MinTextWidth = 0;
  int MaxTextWidth = 0;
  // Moving a short document also moves its hot areas and repaints.
  TTextLayout GetVAlign() const { return FVAlign; }
  void SetVAlign(TTextLayout Value);
  // clNone: the style sheet's Color (the window colour without a style sheet).
  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value);
  // The colour the background is painted with.
  TColor GetEffectiveColor() const;
  TWLGraphic* GetBackgroundBitmap() const { return FBackground->GetImage(); }
  void SetBackgroundBitmap(const TWLGraphic* Picture);
  TBackgroundStyle GetBackgroundStyle() const { return FBackground->Style; }
  void SetBackgroundStyle(TBackgroundStyle Value);
  std::string Delimiters;
  int FirstJumpNo = 0;
  TWLTabNavigationType TabNavigation = wltnTab;
  TCPEventKind CPEventKind = cpeNone;
  TWLPaletteAction DoInPaletteMode = wlpaCreateCopies;
  TCursor Cursor = crDefault;
  bool Ctl3D = true;
  TWLLiveSpellingMode LiveSpellingMode = wllspManualStart;
  TWLRTFOptions RTFOptions = 14;
  TWLFOptions WLFOptions = wlDefaultWLFOptions;
  TWLFReaderStyleMode WLFTextStylesReadMode = wlf_sInsertMerge;
  TWLFReaderStyleMode WLFParaStylesReadMode = wlf_sInsertMerge;

  // ---------------------------------------------------------------- events
  TWLNotifyEvent OnSelect;
  TWLNotifyEvent OnCopy;
  TWLJumpEvent OnJump;
  TWLMouseMoveEvent OnWLMouseMove;
  TWLMouseButtonEvent OnWLMouseDown;
  TWLMouseButtonEvent OnWLMouseUp;
  TWLRightClickEvent OnWLRightClick;
  TWLDblClickEvent OnWLDblClick;
  TWLPaintEvent OnPaint;
  TWLCheckpointEvent OnCheckpointVisible;

  // ---------------------------------------------------------------- formatting
  // Full layout (the selection is not kept), then a repaint with wloFormatInvalidate.
  void Format();
  // The same keeping the caret, the selection and the first visible line.
  void Reformat();
  // Empties the document.
  virtual void Clear();
  // The document was formatted: checkpoint visibility follows.
  void Formatted();

  // ---------------------------------------------------------------- selection
  void GetDrawSelection(bool Ordered, int& FirstDrawItem, int& FirstOffset, int& LastDrawItem, int& LastOffset) const;
  void GetItemSelection(bool Ordered, int& FirstItem, int& FirstOffset, int& LastItem, int& LastOffset) const;
  void SetItemSelection(int AnchorItem, int AnchorItemOffset, int FocusItem, int FocusItemOffset);
  void SelectAll();
  virtual void ClearSelection();
  // Copies the selection in the formats the wloAutoCopy* options select (OnCopy first). False
  // when no copy option is on; without a selection nothing is copied and the answer is true.
  virtual bool Copy();
  // The selection notification, for a document that moved its caret itself (the editor's).
  void NotifySelectionChanged() { SelectionChanged(); }
  bool HasSelection(bool CountPartial = false) const;
  bool PointInSelection(int DrawItemIndex, int Position) const;
  // Document coordinates.
  int GetDrawItemAtPoint(int X, int Y) const;
  bool NearestDrawPosition(int X, int Y, bool Exact, int& DrawItemIndex, int& Position);
  bool WordAtPoint(int X, int Y, std::string& Word, int& ItemNo, int& ItemOffset, int& StyleNo);
  // Client coordinates; selects the word under the point.
  void SelectWordAtPoint(int X, int Y);
  // Scrolls so that the document rectangle is visible.
  void ShowRectangle(int Left, int Top, int Width, int Height);

  // ---------------------------------------------------------------- soft page breaks
  // Takes the page starts of a pagination (pages 1 .. n).
  void TakeSoftPageBreaks(TWLSoftPageBreakList List);
  // The same from a paginated print component: PageStart(1 .. PageCount).
  void TakeSoftPageBreaks(int PageCount, const std::function<TWLSoftPageBreakInfo(int PageNo)>& PageStart);
  void DropSoftPageBreaks();

  // ---------------------------------------------------------------- painting
  // The paint request for client rectangle Rect on the window's canvas.
  void PaintBuffered(TWLCanvas& Canvas, const TRect& Rect);
  // Paints the document part in client rectangle Rect onto Canvas, whose origin is Rect's
  // top-left corner.
  void PaintDocument(TWLCanvas& Canvas, const TRect& Rect);
  // The background picture or colour of client rectangle Rect, origin as PaintDocument's.
  void PaintBackground(TWLCanvas& Canvas, const TRect& Rect);

  // ---------------------------------------------------------------- input (client coordinates)
  // True when the key was used.
  virtual bool KeyDown(int Key, TShiftState Shift);
  virtual bool KeyPress(const std::u16string& Text);
  virtual void MouseDown(const TWLMouseEvent& Event);
  virtual void MouseMove(const TWLMouseEvent& Event);
  virtual void MouseUp(const TWLMouseEvent& Event);
  // The second press of a double click: the double-click handling, then the press itself
  // (with ssDouble in its shift state).
  virtual void DblClick(const TWLMouseEvent& Event);
  virtual void MouseLeave();
  // Focus arrives (ByTab: by Tab or Shift+Tab, Backward: by Shift+Tab) or leaves.
  virtual void DoEnter(bool ByTab, bool Backward);
  virtual void DoExit();
  // The keys the control wants before the dialog navigation takes them.
  bool WantsKey(int Key, TShiftState Shift) const;
  bool Focused() const;

  // ---------------------------------------------------------------- items and the mouse
  // The item under a press receives its own mouse-down, move and up (TCustomWLItemInfo). The
  // current item is the one that took the last press (-1: none); pressing another item or empty
  // space releases it first (ReleaseCurrent).
  int GetMouseCurrentItemNo() const;
  // An item may capture the mouse, usually from its own mouse-down: until it lets go (-1), the
  // following presses, moves and releases go to it wherever the mouse is, and the viewer neither
  // selects nor raises OnWLMouseDown. A release that leaves no button down ends the capture.
  void SetMouseCapture(int ItemNo);
  int GetMouseCaptureItemNo() const;

  // ---------------------------------------------------------------- host helpers
  TWLCanvas* GetCanvas() const;
  // The client point under the mouse last seen (valid while MouseInside).
  TPoint LastMousePos() const { return FLastMouse; }
  bool MouseInside() const { return FMouseInside; }
  // The viewer's effective word delimiters.
  const std::string& GetDelimiters() const { return Delimiters; }
  int GetVAlignOffset() const;
  // The vertical position in pixels less the vertical-alignment offset.
  int GetScrollY() const override;
  // Also while the background picture stays in place.
  bool RepaintsOnScroll() const override;

protected:
  void WindowResized() override;
  void AfterScroll(bool Vertical) override;
  void MoveControls(int DX, int DY) override;
  void AutoScrollTicked() override;
  void HostAttached() override;

  // Hooks of the editor: copying (Ctrl+C), starting a drag of the selection, the current item
  // (being resized or edited; -1 none), the XOR feedback around painting and the after-paint
  // marks.
  virtual bool CopyDef() { return Copy(); }
  virtual void StartDragging() {}
  virtual int GetCurrentItemNo() const { return -1; }
  // A hyperlink item painted in its hover colours besides the hovered one (nullptr: none).
  virtual const TCustomWLItemInfo* GetCaretJumpItem() const { return nullptr; }
  virtual void HideFeedback(TWLCanvas& /*Canvas*/) {}
  virtual void ShowFeedback(TWLCanvas& /*Canvas*/) {}
  virtual void AfterPaint(TWLCanvas& /*Canvas*/, int /*DX*/, int /*FirstDrawItem*/, int /*LastDrawItem*/,
                          int /*DY*/) {}
  // The selection changed (repaint done): raises OnSelect.
  virtual void SelectionChanged();

  // Mouse helpers (WordloomMouse.cpp).
  void ExtendSelectionTo(int ClientX, int ClientY);
  void UpdateHover(int DocX, int DocY, bool& OverJump, TCursor& JumpCursor);
  void Unhover();
  void InvalidateJump(TCustomWLFormattedData* Data, int Id);
  int FindJumpAt(int DocX, int DocY, TCursor* CursorOut = nullptr) const;
  bool InLineSelectMargin(int DocX, int DocY) const;
  bool DragAllowed() const;
  void SetAutoScrollFor(int ClientX, int ClientY);
  void SelectLine(int DrawItemNo);
  void WidenToParagraphs();
  void ExtendByWords(int D, int P);
  // The current or capturing item; held by identity so that renumbered items are found again.
  struct TMouseItemRef {
    TCustomWLItemInfo* Item = nullptr;
    int ItemNo = -1;
    int DrawItemNo = -1;  // the draw item the coordinates are relative to
  };
  // The item's number now (-1, and the reference dropped, when it has left the document).
  int ResolveMouseItem(TMouseItemRef& Ref) const;
  // The item's draw item for relative coordinates: Ref's own when it still shows the item, else
  // the item's first one; -1 (and the reference dropped) when it has none.
  int MouseItemDrawItem(TMouseItemRef& Ref) const;
  void SetMouseItemRef(TMouseItemRef& Ref, int ItemNo, int DrawItemNo);
  void ReleaseMouseCurrentItem();

  // Keyboard focus among hyperlinks.
  bool FocusNextJump(bool Backward);
  void DrawFocusRects(TWLCanvas& Canvas);
  // The explanation shown instead of a document when there is no style sheet.
  void PaintNoStyle(TWLCanvas& Canvas);
  void CheckCheckpointVisibility();
  // Whole control invalidated and painted now.
  void RepaintNow();

private:
  std::unique_ptr<TWordloomWLData> FData;
  std::unique_ptr<TWLBackground> FBackground;
  std::shared_ptr<TWLStyle> FStyle;
  TWLOptions FOptions = wlDefaultOptions;
  TColor FColor = clNone;
  TTextLayout FVAlign = tlTop;
  TPoint FLastMouse;
  TShiftState FLastShift = 0;
  bool FMouseInside = false;
  TWLCPInfo* FCurrentCheckpoint = nullptr;
  bool FCheckpointKnown = false;
  std::string FHintShown;
  mutable TMouseItemRef FMouseCurrent;
  mutable TMouseItemRef FMouseCapture;
};

class TWordloom : public TCustomWordloom {
public:
  TWordloom() = default;
};
