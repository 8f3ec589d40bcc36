// Painting the draw items of a formatted document: paragraph backgrounds and borders, text runs
// with the selection, non-text items, checkpoint and page-break marks, special characters.
#pragma once

#include <functional>
#include <vector>

#include "platform/WLGeometry.h"

class TCustomWLFormattedData;
class TCustomWLItemInfo;
class TWLCanvas;
struct TWLSoftPageBreakInfo;

// What the painter needs to know about the viewer around the document.
struct TWLPaintContext {
  // Document offsets of the client area (GetScrollX, GetScrollY).
  int ScrollX = 0;
  int ScrollY = 0;
  int ClientWidth = 0;
  bool ControlFocused = false;
  // The hyperlink under the mouse and the document holding it.
  int HoveredJumpId = -1;
  const TCustomWLFormattedData* HoveredData = nullptr;
  // A hyperlink item shown in its hover colours as well (an editor's caret stands on it).
  const TCustomWLItemInfo* CaretJumpItem = nullptr;
  // The item being resized or edited (-1: none).
  int CurrentItemNo = -1;
  // The whole document counts as selected (a selected table cell).
  bool WhollySelected = false;
  const std::vector<TWLSoftPageBreakInfo>* SoftPageBreaks = nullptr;
  // Called last with dx, the painted draw items and dy.
  std::function<void(TWLCanvas& Canvas, int DX, int FirstDrawItem, int LastDrawItem, int DY)> AfterPaint;
};

// The painted range of the last call, for tests and the after-paint hook.
struct TWLPaintRange {
  int First = -1;      // first draw item painted: one line above the visible top
  int Last = -1;       // last draw item painted: before the first line below the bottom
  int ParaFirst = -1;  // where paragraph backgrounds begin: the paragraph start of First
};

// Paints the part of the document that lies in Rect (client coordinates) onto Canvas, whose
// origin is Rect's top-left corner. The canvas's font, pen and brush are changed.
TWLPaintRange PaintDocument(TCustomWLFormattedData& Data, TWLCanvas& Canvas, const TRect& Rect,
                            const TWLPaintContext& Context);
