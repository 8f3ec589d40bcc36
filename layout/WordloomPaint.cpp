// The viewer's paint procedure: one off-screen bitmap of the exposed area, background, document,
// and a paint error shown instead of escaping.
#include <exception>
#include <string>

#include "engine/WLStyle.h"
#include "layout/WLPaint.h"
#include "layout/Wordloom.h"
#include "platform/WLCanvas.h"

void TCustomWordloom::PaintBackground(TWLCanvas& Canvas, const TRect& Rect) {
  // The argument true makes the drawing relative to the corner of Rect, as the buffer holds only
  // the exposed area. The vertical scroll offset is passed before the horizontal one.
  FBackground->Paint(Canvas, Rect, true, GetEffectiveColor(), ClientWidth(), ClientHeight(), GetScrollY(),
                     GetScrollX());
}

void TCustomWordloom::PaintDocument(TWLCanvas& Canvas, const TRect& Rect) {
  TWLPaintContext ctx;
  ctx.ScrollX = GetScrollX();
  ctx.ScrollY = GetScrollY();
  ctx.ClientWidth = ClientWidth();
  ctx.ControlFocused = Focused();
  // A hovered item that looks no different is passed as -1, so nothing is highlighted.
  ctx.HoveredJumpId = FData->HoverShown ? FData->HoveredJumpId : -1;
  ctx.HoveredData = FData->HoveredJumpData;
  ctx.CurrentItemNo = GetCurrentItemNo();
  ctx.CaretJumpItem = GetCaretJumpItem();
  ctx.SoftPageBreaks = FData->SoftPageBreaks.get();
  ctx.AfterPaint = [this](TWLCanvas& c, int dx, int first, int last, int dy) { AfterPaint(c, dx, first, last, dy); };
  ::PaintDocument(*FData, Canvas, Rect, ctx);
}

void TCustomWordloom::DrawFocusRects(TWLCanvas& Canvas) {
  int id = FData->FocusedJumpId;
  if (id < 0 || !Focused()) return;
  int sx = GetScrollX(), sy = TWLScroller::GetScrollY();
  // Only hot areas of the document itself get a rectangle, one for each part, a pixel larger on
  // every side.
  for (const TWLJumpInfo& j : FData->JumpList)
    if (j.Id == id && j.WLData == FData.get())
      Canvas.DrawFocusRect(Bounds(j.Left - 1 - sx, j.Top - 1 - sy, j.Width + 2, j.Height + 2));
}

namespace {

// Runs Step; an exception becomes a remembered message (the first one wins).
template <class F>
void Guard(std::string& Error, bool& Failed, F&& Step) {
  try {
    Step();
  } catch (const std::exception& e) {
    if (!Failed) Error = e.what();
    Failed = true;
  } catch (...) {
    if (!Failed) Error = "unknown error";
    Failed = true;
  }
}

void WritePaintError(TWLCanvas& Canvas, const std::string& Error) {
  try {
    TWLFont f;
    f.Name = "Arial";
    f.PixelsPerInch = Canvas.PixelsPerInchY();
    // Ten points at 96 pixels per inch are 10 * 96 / 72, rounded to 13. By Windows convention a
    // negative height gives the character size without internal leading.
    f.Height = -MulDiv(10, f.PixelsPerInch, 72);
    f.Color = 255;
    Canvas.SetFont(f);
    Canvas.SetBrush(TWLBrush{clWhite, bsSolid});
    Canvas.SetTextAlign(taLeft | taTop);
    Canvas.TextOutW(0, 0, Utf8ToUtf16("Error:" + Error));
  } catch (...) {
    // Nothing more can be shown on a surface that fails to draw text.
  }
}

}  // namespace

void TCustomWordloom::PaintNoStyle(TWLCanvas& Canvas) {
  Canvas.SetBrush(TWLBrush{GetEffectiveColor(), bsSolid});
  TRect client = Bounds(0, 0, ClientWidth(), ClientHeight());
  Canvas.FillRect(client);
  TWLFont f;
  f.Name = "MS Sans Serif";
  f.PixelsPerInch = Canvas.PixelsPerInchY();
  f.Height = -MulDiv(8, f.PixelsPerInch, 72);
  f.Color = clWindowText;
  Canvas.SetFont(f);
  Canvas.SetBrushStyle(bsClear);
  std::string text = "Style is not defined\rCreate a TWLStyle object and assign it to " + Name + ".Style";
  TRect r = client;
  Canvas.DrawTextW(Utf8ToUtf16(text), r, dtWordBreak | dtNoPrefix);
  if (!Ctl3D) {
    Canvas.SetBrush(TWLBrush{clWindowText, bsSolid});
    Canvas.FrameRect(client);
  }
}

// No exception leaves here: what was painted is shown, and the message is written over it.
void TCustomWordloom::PaintBuffered(TWLCanvas& Canvas, const TRect& Rect) {
  if (Rect.IsEmpty()) return;
  std::string error;
  bool failed = false;
  if (!FStyle) {
    Guard(error, failed, [&] { PaintNoStyle(Canvas); });
    if (failed) WritePaintError(Canvas, error);
    return;
  }
  Guard(error, failed, [&] {
    // Feedback and focus rectangles come off the old picture before the bitmap covers part of it;
    // the last step puts them back on the finished one.
    HideFeedback(Canvas);
    DrawFocusRects(Canvas);  // XOR: drawing again removes them
  });
  std::unique_ptr<TWLCanvas> buffer;
  Guard(error, failed, [&] {
    // The buffer is stored before anything is painted on it, so if background or document fails
    // halfway, the part already painted is still copied to the screen below.
    buffer = Canvas.CreateBitmapCanvas(Rect.Width(), Rect.Height());
    PaintBackground(*buffer, Rect);
    PaintDocument(*buffer, Rect);
  });
  if (buffer) Guard(error, failed, [&] { Canvas.DrawBitmap(Rect, *buffer); });
  if (failed) WritePaintError(Canvas, error);
  // The hook step has its own error state. It runs even after a failed paint, and its failure is
  // written although an earlier message was.
  bool hookFailed = false;
  std::string hookError;
  Guard(hookError, hookFailed, [&] {
    if (OnPaint) OnPaint(*this, Canvas, false);
    ShowFeedback(Canvas);
    DrawFocusRects(Canvas);
  });
  if (hookFailed) WritePaintError(Canvas, hookError);
}
