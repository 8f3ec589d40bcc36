// The item base TCustomWLItemInfo and the abstract kinds TWLNonTextItemInfo,
// TWLFullLineItemInfo and TWLRectItemInfo.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/WLDrawItemLink.h"
#include "engine/WLItemTypes.h"
#include "platform/WLGeometry.h"
#include "platform/WLInput.h"

class TCustomWLData;
class TWLCanvas;
class TWLGraphic;
class TWLStyle;
class TWLRTFSaveContext;
class TWLHTMLSaveContext;

// Mouse input types of the viewer; their values are defined with the viewer's input events
// (layout/WLViewerHost.h). Items only pass them on.

class TCustomWLItemInfo {
public:
  TCustomWLItemInfo() = default;
  virtual ~TCustomWLItemInfo();
  TCustomWLItemInfo(const TCustomWLItemInfo&) = delete;
  TCustomWLItemInfo& operator=(const TCustomWLItemInfo&) = delete;
  // Items of every kind come from a pool of recycled cells (WLItemPool.cpp).
  static void* operator new(size_t Size);
  static void operator delete(void* P, size_t Size);

  // ------------------------------------------------------------ fields
  int StyleNo = 0;
  int ParaNo = 0;
  // Raw flags; the setters below apply the flag rules.
  TWLItemFlags ItemFlags = 0;
  uint8_t ItemState = 0;
  std::vector<TWLWordPainter> SpellMarks;
  std::unique_ptr<TWLCPInfo> Checkpoint;
  int JumpID = 0;
  std::string Tag;  // empty: no tag
  TWLDrawItemLink DrawItemNo;  // first draw item (-1: not formatted)
  std::string Hint;

  // ------------------------------------------------------------ flags
  bool GetContinuesPara() const { return (ItemFlags & wlifContinuesPara) != 0; }
  bool GetPageBreakBefore() const { return (ItemFlags & wlifPageBreakBefore) != 0; }
  bool GetLineBreak() const { return (ItemFlags & wlifLineBreak) != 0; }
  bool GetUnicode() const { return (ItemFlags & wlifUnicode) != 0; }
  // Setting clears wlifPageBreakBefore and wlifLineBreak.
  void SetContinuesPara(bool Value);
  // Setting clears wlifContinuesPara and wlifLineBreak.
  void SetPageBreakBefore(bool Value);
  // Refused (left clear) for full-line items; otherwise setting clears wlifContinuesPara.
  void SetLineBreak(bool Value);
  void SetUnicode(bool Value);
  // One flag by its bit, with the rules above.
  void SetItemFlag(TWLItemFlags Flag, bool Value);
  // Neither wlifContinuesPara nor wlifLineBreak.
  bool StartsParagraph() const { return (ItemFlags & (wlifContinuesPara | wlifLineBreak)) == 0; }
  // Not wlifContinuesPara.
  bool StartsLine() const { return !GetContinuesPara(); }

  // StyleNo, except wlkDefaultStyle: the paragraph style's DefStyleNo (0 when below 0).
  int ResolvedStyleNo(const TWLStyle& StyleSheet) const;
  bool IsText() const { return StyleNo >= 0; }

  // ------------------------------------------------------------ copying
  // A new item of the same class with defaults (the document is passed to registered kinds).
  virtual std::unique_ptr<TCustomWLItemInfo> NewInstance(TCustomWLData* Document) const = 0;
  // Copies the kind's own data (and the common fields StyleNo, ParaNo, ItemFlags, Hint).
  virtual void Assign(const TCustomWLItemInfo& Source);
  // New item of the same class with StyleNo, ParaNo, ItemFlags, Hint, kind data and tag copied;
  // the checkpoint is deep-copied when asked (without links).
  std::unique_ptr<TCustomWLItemInfo> CreateCopy(bool CopyCheckpoint, TCustomWLData* Document = nullptr) const;

  // ------------------------------------------------------------ virtual operations
  // The text style the item measures with (tabs, markers); -1 by default.
  virtual int GetLinkedTextStyle() const { return -1; }
  virtual void SetLinkedTextStyle(int /*StyleNo*/) {}
  // Smallest width the item needs on a line (scaled to the device).
  virtual int GetMinWidth(const TWLScaleRecord& Scale, TWLCanvas* Canvas, TCustomWLData* Data) const;
  // The item's picture, if any.
  virtual TWLGraphic* ItemGraphic() const { return nullptr; }
  virtual bool QueryFlag(TWLItemQuery Query) const;
  // As QueryFlag, for questions whose answer depends on the style sheet (text hypertext).
  virtual bool QueryFlagEx(TWLItemQuery Query, const TWLStyle& /*StyleSheet*/) const { return QueryFlag(Query); }

  // Painting. Full-line items paint their whole line; others paint at (X, Y), the top-left
  // corner of their rectangle including spacing. Defaults draw nothing.
  virtual void PaintWholeLine(TWLCanvas& Canvas, const TRect& Rect, TWLItemDrawState State, TWLStyle& StyleSheet,
                              TCustomWLData* Data);
  virtual void Paint(TWLCanvas& Canvas, int X, int Y, int Baseline, TWLItemDrawState State, TWLStyle& StyleSheet,
                     TCustomWLData* Data);
  // Painting into the item's rectangle on the line (its draw item); Baseline is absolute. The
  // default calls Paint at the rectangle's corner; tabs draw their leader across it.
  virtual void PaintInRect(TWLCanvas& Canvas, const TRect& Rect, int Baseline, TWLItemDrawState State,
                           TWLStyle& StyleSheet, TCustomWLData* Data);
  // Drawing for printing, at device resolution; the default calls Paint with wlidsPrinting.
  virtual void Print(TWLCanvas& Canvas, int X, int Y, int Baseline, const TWLScaleRecord& Scale,
                     TWLStyle& StyleSheet, TCustomWLData* Data);
  // The object without spacing, screen pixels.
  virtual int GetImageWidth(const TWLStyle* StyleSheet) const;
  virtual int GetImageHeight(const TWLStyle* StyleSheet) const;
  // Spacing added on each side horizontally and vertically.
  virtual int GetBorderWidth() const { return 0; }
  virtual int GetBorderHeight() const { return 0; }

  // Called just before and after the item enters a document's list. Inserting may change the
  // item's string. The document also raises its item-action hook around them.
  virtual void Inserting(TCustomWLData* Document, std::string& Text);
  virtual void Inserted(TCustomWLData* Document, int ItemNo);
  // The document width changed: percent-width controls resize, tabs and markers re-measure.
  virtual void DocumentWidthChanged(int DocWidth, TWLItemMeasure& Measure, bool DeepFormat,
                                    const TWLScaleRecord& Scale, TCustomWLData* Data, TWLCanvas* Canvas,
                                    bool ExactMeasuring);
  // Nested documents (tables); none by default.
  virtual int GetSubDocumentCount() const { return 0; }
  virtual TCustomWLData* GetSubDocument(int /*Index*/) const { return nullptr; }
  // The nested document under a point given relative to the item's draw item, and the point in
  // that document's coordinates; nullptr when there is none (hit tests pass into tables).
  virtual TCustomWLData* GetSubDocumentAtPoint(int /*X*/, int /*Y*/, int& /*SubX*/, int& /*SubY*/) const {
    return nullptr;
  }

  // Mouse input routed by the viewer to the item under the mouse (or to the item that captured
  // the mouse). X and Y are relative to the top-left corner of the item's draw item; Document
  // holds the item as number ItemNo. Defaults do nothing.
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y, TCustomWLData* Document, int ItemNo);
  // True when the item handled the move itself.
  virtual bool MouseMove(TShiftState Shift, int X, int Y, TCustomWLData* Document, int ItemNo);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y, TCustomWLData* Document, int ItemNo);
  // The item stops being the document's current item: another item or empty space was pressed.
  // A table closes its cell editor here.
  virtual void ReleaseCurrent(TCustomWLData* Document, int ItemNo);
  // A click gives the keyboard focus to an item that accepts it (wliqFocusable).
  virtual void TakeFocus(TCustomWLData* Document, int ItemNo);

  // Plain-text rendering of a non-text item (8-bit, or UTF-16LE bytes when Unicode).
  virtual std::string AsText(int LineWidth, TCustomWLData* Data, bool Unicode) const;

  // ------------------------------------------------------------ RTF and HTML export
  // The item's own RTF (text items are written by the writer itself); nothing by default.
  virtual void SaveRTF(TWLRTFSaveContext& Ctx, const TCustomWLData& Doc, int ItemNo, const std::string& Text) const;
  // Adds the colours the item's RTF refers to, in the order it uses them.
  virtual void CollectRTFColors(TWLRTFSaveContext& Ctx) const;
  // The item's own HTML (text items, checkpoints and paragraphs are the writer's); nothing by
  // default.
  virtual void WriteHTML(TWLHTMLSaveContext& Ctx, const TCustomWLData& Doc, int ItemNo, const std::string& Text) const;

  // ------------------------------------------------------------ WLF hooks
  // The header fields after Tag, without a leading space ("" when none).
  virtual std::string HeaderTailText(TCustomWLData* Data) const;
  // Reads those fields; missing ones take the old-file defaults. False on a malformed tail.
  virtual bool ParseHeaderTail(std::string_view Tail, TCustomWLData* Data);
  // The property lines "name=value" the item writes, in writing order.
  virtual void GetPropertyLines(std::vector<std::string>& Lines) const;
  int GetPropertyLineCount() const;
  // Applies one "name=value" line. Unknown is set when the name is in neither property table
  // (the reader then calls the document's custom-property hook); returns False when the item
  // has no such property or the line has no '='.
  bool ReadPropertyLine(std::string_view Line, bool& Unknown);

  // ------------------------------------------------------------ style bookkeeping
  virtual void CollectUsedStyles(TWLUsedStyles& Used) const;
  virtual void RenumberStyles(const TWLUsedStyles& Used);

  // ------------------------------------------------------------ undo hooks
  virtual void MovingToUndoList(TCustomWLData* /*Document*/) {}
  virtual void MovingFromUndoList(TCustomWLData* /*Document*/) {}

  // ------------------------------------------------------------ extra properties
  // False when the item's kind does not have the property.
  virtual bool SetExtraIntProperty(TWLExtraItemProperty Prop, int Value);
  virtual bool GetExtraIntProperty(TWLExtraItemProperty Prop, int& Value) const;
  virtual bool SetExtraStrProperty(TWLExtraItemStrProperty Prop, const std::string& Value);
  virtual bool GetExtraStrProperty(TWLExtraItemStrProperty Prop, std::string& Value) const;

  // ------------------------------------------------------------ live spelling decorations
  void AddWordPainter(int StartOffs, int Length, TWLWordPainterKind Kind = wlwpMisspelling);
  void ClearWordPainters();
  // Drops decorations that reach beyond TextLength characters.
  void ClearWordPaintersBeyond(int TextLength);
  // Count characters were inserted at 1-based Offset: later decorations move, a decoration the
  // insertion falls into is dropped; the text must be checked again.
  void AdjustWordPaintersOnInsert(int Offset, int Count);
  // Count characters were deleted from 1-based Offset on.
  void AdjustWordPaintersOnDelete(int Offset, int Count);
  // The decoration covering 1-based Offset, or nullptr.
  const TWLWordPainter* GetWordPainterAt(int Offset) const;
  // Removes the misspelling decorations whose text (in ItemText) equals Word.
  void RemoveMisspellingsOfWord(std::string_view ItemText, std::string_view Word);
};

class TWLNonTextItemInfo : public TCustomWLItemInfo {
public:
  bool DeleteProtect = false;

  void Assign(const TCustomWLItemInfo& Source) override;
  virtual int GetWidth(const TWLStyle* StyleSheet) const { return GetImageWidth(StyleSheet); }
  virtual int GetHeight(const TWLStyle* StyleSheet) const { return GetImageHeight(StyleSheet); }
  // How far the object reaches below the baseline.
  virtual int GetDescent(const TWLStyle* /*StyleSheet*/) const { return 0; }
  // Controls move their window after formatting; nothing by default.
  virtual void AdjustControlPlacement(int /*Left*/, int /*Top*/) {}

  bool SetExtraIntProperty(TWLExtraItemProperty Prop, int Value) override;
  bool GetExtraIntProperty(TWLExtraItemProperty Prop, int& Value) const override;
  void GetPropertyLines(std::vector<std::string>& Lines) const override;
};

// Items that always occupy a line of their own (breaks, tables).
class TWLFullLineItemInfo : public TWLNonTextItemInfo {
public:
  bool QueryFlag(TWLItemQuery Query) const override;
};

// Inline rectangular objects: size = image + 2 * Spacing.
class TWLRectItemInfo : public TWLNonTextItemInfo {
public:
  int MinHeightOnPage = 0;
  TWLVAlign VAlign = wlvaBaseline;
  int VShift = 0;
  bool VShiftAbs = false;
  int Spacing = 1;

  void Assign(const TCustomWLItemInfo& Source) override;
  virtual int GetSpacing() const { return Spacing < 0 ? 0 : Spacing; }
  int GetBorderWidth() const override { return GetSpacing(); }
  int GetBorderHeight() const override { return GetSpacing(); }
  int GetWidth(const TWLStyle* StyleSheet) const override { return GetImageWidth(StyleSheet) + 2 * GetSpacing(); }
  int GetHeight(const TWLStyle* StyleSheet) const override { return GetImageHeight(StyleSheet) + 2 * GetSpacing(); }
  int GetDescent(const TWLStyle* StyleSheet) const override;
  // Reports the descent (scaled); the formatter takes the size from GetWidth and GetHeight.
  void DocumentWidthChanged(int DocWidth, TWLItemMeasure& Measure, bool DeepFormat, const TWLScaleRecord& Scale,
                            TCustomWLData* Data, TWLCanvas* Canvas, bool ExactMeasuring) override;

  bool SetExtraIntProperty(TWLExtraItemProperty Prop, int Value) override;
  bool GetExtraIntProperty(TWLExtraItemProperty Prop, int& Value) const override;
  void GetPropertyLines(std::vector<std::string>& Lines) const override;
};
