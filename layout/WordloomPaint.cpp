// The viewer's paint procedure: one off-screen bitmap of the exposed area, background, document,
// and a paint error shown instead of escaping.
#include <exception>
#include <string>

#include "engine/WLStyle.h"
#include "layout/WLPaint.h"
#include "layout/Wordloom.h"
#include "platform/WLCanvas.h"

void TCustomWordloom::PaintBackground(TWLCanvas& Canvas, const TRect& Rect) {
  FBackground->Paint(Canvas, Rect, true, GetEffectiveColor(), ClientWidth(), ClientHeight(), GetScrollY(),
                     GetScrollX());
}

void TCustomWordloom::PaintDocument(TWLCanvas& Canvas, const TRect& Rect) {
  TWLPaintContext ctx;
  ctx.ScrollX = GetScrollX();
  ctx.ScrollY = GetScrollY();
  ctx.ClientWidth = ClientWidth();
  ctx.ControlFocused = Focused();
  ctx.HoveredJumpId = FData->HoverShown ? FData->HoveredJumpId : -1;
  ctx.HoveredData = FData->HoveredJumpData;
  ctx.CurrentItemNo = GetCurrentItemNo();
  ctx.SoftPageBreaks = FData->SoftPageBreaks.get();
  ctx.AfterPaint = [this](TWLCanvas& c, int dx, int first, int last, int dy) { AfterPaint(c, dx, first, last, dy); };
  ::PaintDocument(*FData, Canvas, Rect, ctx);
}

void TCustomWordloom::DrawFocusRects(TWLCanvas& Canvas) {
  int id = FData->FocusedJumpId;
  if (id < 0 || !Focused()) return;
  int sx = GetScrollX(), sy = TWLScroller::GetScrollY();
  for (const TWLJumpInfo& j : FData->JumpList)
    if (j.Id == id && j.WLData == FData.get())
      Canvas.DrawFocusRect(Bounds(j.Left - 1 - sx, j.Top - 1 - sy, j.Width + 2, j.Height + 2));
}

void TCustomWordloom::PaintBuffered(TWLCanvas& Canvas, const TRect& Rect) {
  if (Rect.IsEmpty()) return;
  if (!FStyle) {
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
    return;
  }
  HideFeedback(Canvas);
  DrawFocusRects(Canvas);  // XOR: drawing again removes them

  std::string error;
  bool failed = false;
  std::unique_ptr<TWLCanvas> buffer;
  try {
    buffer = Canvas.CreateBitmapCanvas(Rect.Width(), Rect.Height());
    PaintBackground(*buffer, Rect);
    PaintDocument(*buffer, Rect);
  } catch (const std::exception& e) {
    failed = true;
    error = e.what();
  } catch (...) {
    failed = true;
    error = "unknown error";
  }
  if (buffer) Canvas.DrawBitmap(Rect, *buffer);
  if (failed) {
    TWLFont f;
    f.Name = "Arial";
    f.PixelsPerInch = Canvas.PixelsPerInchY();
    f.Height = -MulDiv(10, f.PixelsPerInch, 72);
    f.Color = 255;
    Canvas.SetFont(f);
    Canvas.SetBrush(TWLBrush{clWhite, bsSolid});
    Canvas.SetTextAlign(taLeft | taTop);
    Canvas.TextOutW(0, 0, Utf8ToUtf16("Error:" + error));
  }
  if (OnPaint) OnPaint(*this, Canvas, false);
  ShowFeedback(Canvas);
  DrawFocusRects(Canvas);
}
