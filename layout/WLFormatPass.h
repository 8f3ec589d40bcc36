// One format pass over a range of items: the running cursor (lines, baseline, pending descent,
// tabs) and the placement of text pieces and non-text items. Private to the formatter.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/WLStyleTypes.h"
#include "layout/WLTextFit.h"

class TCustomWLFormattedData;
class TCustomWLItemInfo;
class TWLCanvas;
class TWLStyle;
class TParaInfo;
class TWLDrawLineInfo;
class TWLListLevel;

// How a line begins.
enum TWLLineKind : uint8_t {
  wllkParagraph,  // the starting item starts a paragraph
  wllkLineBreak,  // the starting item has wlifLineBreak
  wllkWrap,       // the paragraph wrapped
};

// An item's text in both forms: as stored (break search, soft hyphens, spaces) and as shown
// (measured). Offsets are the same in both.
struct TWLItemTextForms {
  bool Unicode = false;
  std::string Stored8, Shown8;
  std::u16string StoredW, ShownW;
  int CodePage = 0;
  int Length() const { return Unicode ? static_cast<int>(StoredW.size()) : static_cast<int>(Stored8.size()); }
  bool IsSpace(int i) const { return Unicode ? StoredW[static_cast<size_t>(i)] == u' ' : Stored8[static_cast<size_t>(i)] == ' '; }
};

class TWLFormatPass {
public:
  TWLFormatPass(TCustomWLFormattedData& Data, TWLCanvas& Canvas, bool DeepFormat);

  // Lays out items First..Last (paragraph starts through paragraph ends), inserting draw items
  // at InsertIndex.
  void LayOut(int FirstItemNo, int LastItemNo);
  // End of the range: finishes the pending tab and the last line (as a last line) and adds its
  // line spacing to Y.
  void FinishAll(bool JustifyLastLine);

  // ---- the running cursor
  int X = 0;
  int Y = 0;                // baseline of the current line
  int PendingDescent = 0;   // below the baseline: the line's descent plus collected spacing
  int LineAscent = 0;
  int LineWidth = -1;
  int LineLeft = 0;
  int LineTop = 0;
  int InsertIndex = 0;      // where the next draw item goes
  int JumpInsertIndex = 0;  // where the next hot area goes
  int LastSpacingBelow = 0; // line spacing of the last finished line

private:
  // ---- lines
  void StartNewLine(int ItemNo, TWLLineKind Kind);
  void FinishLine(bool LastLine);
  void FinishPendingTab();
  void GetIndents(int ItemNo, TWLLineKind Kind);
  void PushLineDown(int Delta);
  void ShiftLine(int From, int To, int Delta);
  void JustifyLine(int First, int Last, int Free);
  void ReorderBiDi(int First, int Last, int ParaNo);

  // ---- items
  void LayOutTextItem(int ItemNo);
  void LayOutRun(int ItemNo, const TWLItemTextForms& Text, int Start, int Count, bool StartsLine, TWLLineKind Kind,
                 bool NextContinuesLine);
  void PlaceTextPiece(int ItemNo, const TWLItemTextForms& Text, int Start, int Count, bool FirstPieceOfItem);
  void LayOutFullLineItem(int ItemNo);
  void LayOutInlineItem(int ItemNo);
  // Made: the object the item created for the piece (printing), or nullptr.
  int InsertDrawItem(const TWLDrawLineInfo& Info, std::unique_ptr<TWLDrawLineInfo> Made, int ItemNo,
                     bool FirstPieceOfItem);
  void AddHotArea(int DrawItemIndex, int Id, int Cursor);

  // ---- measuring
  void SelectTextStyle(int StyleNo, int ParaNo);
  void RestoreTextStyle(int StyleNo, int ParaNo);
  int MeasurePiece(const TWLDrawLineInfo& Piece);
  void PrepareText(int ItemNo, TWLItemTextForms& Out) const;
  bool MeasureMarker(TCustomWLItemInfo& Marker, int& Width, int& Height, int& Descent, int& HShift);

  bool PrevIsMarker(int ItemNo) const;
  bool NextContinues(int ItemNo) const;
  const TParaInfo& Para(int ParaNo) const;
  int ScaleX(int v) const;
  int ScaleY(int v) const;

  TCustomWLFormattedData& D;
  TWLCanvas& Canvas;
  TWLStyle& Style;
  TWLTextMeasurer M;
  bool DeepFormat;
  TWLDocumentFlags Flags;
  bool HideWrapSpaces;
  bool ShowSpecialCharacters;
  bool Hypertext;

  int CurStyleNo = -1;       // text style selected into the canvas
  int CurStyleParaNo = -1;
  TWLFormatMetrics TM;
  int VS = 0;                // vertical shift of the current text style
  int ParaLeftIndent = 0;    // current paragraph's indents (scaled), for tab stops
  int ParaRightIndent = 0;
  int ParaFirstItemNo = -1;  // first item of the current paragraph
  int MarkerItemNo = -1;     // the paragraph's list marker (-1: none)
  int PendingTabItem = -1;   // draw item of the pending tab
  uint8_t PendingTabAlign = 0;
  int PendingTabPosition = 0;
  bool SpaceConsumed = false;
  bool HaveLine = false;     // a line exists that FinishLine will finish
  int LineFirst = -1;        // first draw item of the current line (-1: none yet)
  bool LineIsFullLine = false;
  bool LineFull = false;     // the line ended at a break; what follows goes to the next line
  TWLLineKind LineKind = wllkParagraph;
  // Text forms of items whose pieces FinishLine looks at: the item being laid out (its forms are
  // the layout's own), else the one last prepared here.
  const TWLItemTextForms& TextOf(int ItemNo);
  const TWLItemTextForms* CurText = nullptr;
  int CurTextItemNo = -1;
  int ItemTextCacheNo = -1;
  TWLItemTextForms ItemTextCache;
};
