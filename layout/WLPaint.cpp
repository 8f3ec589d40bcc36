/*
 * Turns the exposed rectangle of a scrolled document into drawing calls. PaintDocument builds a
 * short-lived TPainter, whose Run picks a range of draw items and paints it in layers: paragraph
 * backgrounds, text backs, soft page breaks, the items with their marks, then spelling waves.
 * Positions stay in document coordinates and are reduced by DX and DY only when drawing. The
 * methods share the canvas font through LastStyle, so code that changes the font another way must
 * set LastStyle to -1. They also share the line's top and selection band, which LineBand sets
 * before the line's items are painted.
 */
#include "layout/WLPaint.h"

#include <algorithm>
#include <string>

#include "engine/WLFontInfo.h"
#include "engine/WLItem.h"
#include "engine/WLParaInfo.h"
#include "engine/WLStyle.h"
#include "engine/WLStyleDraw.h"
#include "layout/CWLFData.h"
#include "layout/WLPaintText.h"
#include "layout/WLSelection.h"
#include "layout/WLWLData.h"
#include "platform/WLCanvas.h"

namespace {

TWLDrawLineInfo DI(const TCustomWLFormattedData& d, int i) { return d.DrawItemList.Get(i); }

// The draw item starts a paragraph: it is the first piece of an item that starts one.
bool StartsParagraphAt(const TCustomWLFormattedData& d, int k) {
  const TCustomWLItemInfo* item = d.GetItem(DI(d, k).ItemNo);
  return item->DrawItemNo == k && item->StartsParagraph();
}

bool FirstOfItem(const TCustomWLFormattedData& d, int k) { return d.GetItem(DI(d, k).ItemNo)->DrawItemNo == k; }

class TPainter {
public:
  // Data must have a style sheet, since Sheet binds to it at once. Ctx is kept by reference, so it
  // must outlive the painter.
  TPainter(TCustomWLFormattedData& Data, TWLCanvas& Canvas, const TRect& Rect, const TWLPaintContext& Ctx)
      : D(Data), C(Canvas), R(Rect), X(Ctx), Sheet(*Data.GetStyleSheet()) {
    // Subtracting these turns document positions into canvas ones: with ScrollY 300 and R.Top 40,
    // DY is 340 and an item at Top 350 lands at canvas y 10.
    DX = X.ScrollX + R.Left;
    DY = X.ScrollY + R.Top;
    Top = R.Top + X.ScrollY;
    Bottom = R.Bottom + X.ScrollY;
    Opt = D.GetOptions();
    N = D.DrawItemList.Count();
    ::GetDrawSelection(D, true, FD, FO, LD, LO);
    Sel = ::HasSelection(D);
    BaseState = X.ControlFocused ? wltsControlFocused : 0;
    SelColor = X.ControlFocused ? Sheet.SelColor : Sheet.InactiveSelColor;
    AreaWidth = D.GetLeftMargin() + D.DocumentWidth + D.GetRightMargin();
  }

  TWLPaintRange Run();

private:
  int LineTopAt(int k) const;
  void LineBand(int k);
  void ParagraphBackgrounds(int first, int last);
  void TextBacks(int first, int last);
  void SoftPageBreaks(int first, int last);
  void PaintNonText(int k);
  int ItemBaseline(int k);
  void PaintText(int k);
  void DrawRun(int k, const TWLPieceText& whole, const std::vector<int>& cum, int from, int to, bool selected);
  void SpecialCharacter(int k);
  void WordDecorations(int k);
  void FillBand(int left, int right);
  // Ordinary items keep JumpID 0, which is also the first hyperlink's id: only a hyperlink (a
  // text item of a jump style, a hot non-text item) can be the hovered one. The hyperlink at an
  // editor's caret is shown hovered too.
  bool Hovered(int itemNo) const {
    const TCustomWLItemInfo& item = *D.GetItem(itemNo);
    if (&item == X.CaretJumpItem) return true;
    if (X.HoveredJumpId < 0 || X.HoveredData != &D || item.JumpID != X.HoveredJumpId) return false;
    if (item.StyleNo < 0) return item.QueryFlag(wliqHypertext);
    const int style = D.GetActualTextStyle(itemNo);
    return Sheet.TextStyles.IsValidIndex(style) && Sheet.TextStyles[style].Jump;
  }
  // Applies a text style unless the canvas already has it. The paragraph direction comes from
  // CurItem, so callers set CurItem to the draw item in hand first.
  void EnsureStyle(int style) {
    if (style == LastStyle) return;
    ApplyStyle(Sheet, C, style, D.GetParaBiDiMode(D.GetItem(DI(D, CurItem).ItemNo)->ParaNo),
               (D.GetDocumentFlags() & dfStyleResolution) != 0);
    LastStyle = style;
  }

  TCustomWLFormattedData& D;
  TWLCanvas& C;
  TRect R;
  const TWLPaintContext& X;
  TWLStyle& Sheet;
  int DX = 0, DY = 0, Top = 0, Bottom = 0, N = 0, AreaWidth = 0;
  TWLOptions Opt = 0;
  // The selection runs from FD, FO up to but not including LD, LO. Text offsets count from 1; a
  // non-text item has 0 before it and 1 after it.
  int FD = -1, FO = 0, LD = -1, LO = 0;
  bool Sel = false;
  TWLTextDrawState BaseState = 0;
  TColor SelColor = clNone;
  int LastStyle = -1;
  int CurItem = 0;
  // The current line: its top and the selection band of wlssLines.
  int LineTop = 0;
  int BandTop = 0, BandBottom = 0;
};

// Items of one line can have different tops, so the line's top is the smallest of them, not the
// first item's.
int TPainter::LineTopAt(int k) const {
  int first, last;
  D.GetLineBounds(k, first, last);
  int t = DI(D, first).Top;
  for (int j = first + 1; j <= last; ++j) t = std::min(t, DI(D, j).Top);
  return t;
}

// Measures the line holding k for the items painted next. Items at Top 100 and 104 with heights 20
// and 16 and no spacing give 100 to 120. With wlssLines, a paragraph's first line with SpaceBefore
// 6 starts its band at 94, while LineTop stays 100.
void TPainter::LineBand(int k) {
  int first, last;
  D.GetLineBounds(k, first, last);
  int t = DI(D, first).Top, b = t;
  for (int j = first; j <= last; ++j) {
    const TWLDrawLineInfo& d = DI(D, j);
    t = std::min(t, d.Top);
    b = std::max(b, d.Top + d.Height + d.SpacingBelow);
  }
  LineTop = t;
  BandTop = t;
  BandBottom = b;
  if (Sheet.SelectionStyle != wlssLines) return;
  const TCustomWLItemInfo* firstItem = D.GetItem(DI(D, first).ItemNo);
  if (StartsParagraphAt(D, first)) BandTop -= Sheet.ParaStyles[firstItem->ParaNo].SpaceBefore;
  bool endsPara = last + 1 >= N || StartsParagraphAt(D, last + 1);
  if (endsPara) BandBottom += Sheet.ParaStyles[D.GetItem(DI(D, last).ItemNo)->ParaNo].SpaceAfter;
}

void TPainter::FillBand(int left, int right) {
  if (SelColor == clNone || right <= left) return;
  TWLBrush saved = C.GetBrush();
  C.SetBrush(TWLBrush{SelColor, bsSolid});
  C.FillRect(Rect(left - DX, BandTop - DY, right - DX, BandBottom - DY));
  C.SetBrush(saved);
}

// Only a paragraph's first draw item triggers drawing, so first has to be a paragraph start
// wherever a paragraph begun higher up needs its background.
void TPainter::ParagraphBackgrounds(int first, int last) {
  for (int p = first; p <= last; ++p) {
    if (!StartsParagraphAt(D, p)) continue;
    const TCustomWLItemInfo* item = D.GetItem(DI(D, p).ItemNo);
    if (item->StyleNo == wlkBreak) continue;
    const TParaInfo& ps = Sheet.ParaStyles[item->ParaNo];
    if (ps.Border.Style == wlbNone && ps.Background.Color == clNone && !Sheet.OnDrawParaBack) continue;
    // A hanging first line widens the box: margin 5, LeftIndent 20 and FirstIndent -8 give 17,
    // while FirstIndent 8 leaves it at 25.
    int left = D.GetLeftMargin() + ps.LeftIndent + std::min(ps.FirstIndent, 0);
    int right;
    // The right edge follows the client, the formatted document or the maximum text width, tried
    // in that order; the walk below widens it for items that stick out.
    if (Opt & wloClientTextWidth)
      right = X.ClientWidth - D.GetRightMargin() - ps.RightIndent;
    else if (D.GetMaxTextWidth() < 1)
      right = AreaWidth - D.GetRightMargin() - ps.RightIndent;
    else
      right = D.GetLeftMargin() + D.GetMaxTextWidth() - ps.RightIndent;
    int top = DI(D, p).Top, bottom = top;
    int lastItem = DI(D, p).ItemNo;
    // The walk may pass last, up to the next paragraph start, so the box gets its full height even
    // when its lower lines are not exposed.
    for (int k = p; k < N && (k == p || !StartsParagraphAt(D, k)); ++k) {
      const TWLDrawLineInfo& d = DI(D, k);
      lastItem = d.ItemNo;
      right = std::max(right, d.Left + d.Width);
      top = std::min(top, d.Top);
      bottom = std::max(bottom, d.Top + d.Height + d.SpacingBelow);
    }
    TRect r = Rect(left - DX, top - DY, right - DX, bottom - DY);
    DrawParaBack(Sheet, C, item->ParaNo, r, lastItem, &D, wlcmColor);
    DrawBorder(ps.Border, r, C, wlcmColor);
  }
}

// Lets the handler draw behind text items. It is done for the whole range before any text, so one
// item's back cannot cover a neighbour's characters.
void TPainter::TextBacks(int first, int last) {
  if (!Sheet.OnDrawTextBack) return;
  for (int k = first; k <= last; ++k) {
    const TWLDrawLineInfo& d = DI(D, k);
    const TCustomWLItemInfo* item = D.GetItem(d.ItemNo);
    if (item->StyleNo < 0) continue;
    TWLTextDrawState state = BaseState | (Hovered(d.ItemNo) ? wltsHover : 0);
    bool doDefault = true;
    Sheet.OnDrawTextBack(Sheet, C, D.GetActualTextStyle(d.ItemNo), d.Left - DX, d.Top - DY, d.Width, d.Height, state,
                         doDefault);
  }
}

void TPainter::SoftPageBreaks(int first, int last) {
  if (!X.SoftPageBreaks || !(Opt & wloShowPageBreaks)) return;
  int firstItem = DI(D, first).ItemNo, lastItem = DI(D, last).ItemNo;
  for (const TWLSoftPageBreakInfo& b : *X.SoftPageBreaks) {
    // A list from an older pagination may name items that are gone.
    if (b.ItemNo < firstItem || b.ItemNo > lastItem || b.ItemNo >= D.ItemCount()) continue;
    int y;
    const TCustomWLItemInfo* item = D.GetItem(b.ItemNo);
    if (item->StyleNo == wlkTable) {
      if (item->DrawItemNo < first || item->DrawItemNo > last) continue;
      // ExtraData is the first row of the page; the table item does not tell row offsets yet,
      // so the mark stands at the table's top.
      y = DI(D, item->DrawItemNo).Top;
    } else {
      int dk, dp;
      D.ItemPosToDrawPos(b.ItemNo, b.Offset, dk, dp);
      if (dk < first || dk > last) continue;
      y = LineTopAt(dk);
    }
    // The canvas starts at R.Left, so -R.Left is the client's left edge on it; the mark sits one
    // pixel above the line.
    DrawPageBreak(Sheet, C, y - 1 - DY, -R.Left, true, X.ClientWidth);
  }
}

void TPainter::PaintNonText(int k) {
  const TWLDrawLineInfo& d = DI(D, k);
  TCustomWLItemInfo* item = D.GetItem(d.ItemNo);
  // At the ends of the selection, offset 0 at LD stops before the item and offset 1 at FD starts
  // after it, so neither selects it.
  bool selected = X.WhollySelected ||
                  (Sel && k >= FD && k <= LD && !(k == LD && LO == 0) && !(k == FD && FO == 1));
  TWLItemDrawState state = 0;
  if (selected) state |= wlidsSelected;
  if (Hovered(d.ItemNo)) state |= wlidsHover;
  if (d.ItemNo == X.CurrentItemNo) state |= wlidsCurrent;
  if (D.GetParaBiDiMode(item->ParaNo) == wlbdRightToLeft) state |= wlidsRightToLeft;
  if (Opt & wloShowSpecialCharacters) state |= wlidsSpecialCharacters;
  if (X.ControlFocused) state |= wlidsControlFocused;
  if (item->QueryFlag(wliqFullLine)) {
    int right = (Opt & wloClientTextWidth) ? X.ClientWidth : AreaWidth;
    if (D.GetMaxTextWidth() > 0) right = std::min(right, D.GetMaxTextWidth() + D.GetLeftMargin() + D.GetRightMargin());
    right -= D.GetRightMargin();
    item->PaintWholeLine(C, Rect(d.Left - DX, d.Top - DY, right - DX, d.Top + d.Height - DY), state, Sheet, &D);
  } else {
    if (selected && Sheet.SelectionStyle == wlssLines && item->StyleNo != wlkListMarker)
      FillBand(d.Left, d.Left + d.Width);
    int baseline = ItemBaseline(k);
    item->PaintInRect(C, Rect(d.Left - DX, d.Top - DY, d.Left + d.Width - DX, d.Top + d.Height - DY),
                      baseline - DY, state, Sheet, &D);
  }
  // An item that left its own font on the canvas makes the remembered style stale; without this
  // the next text could keep that font.
  if (item->QueryFlag(wliqChangesCanvasFont)) LastStyle = -1;
}

// Where the item's own baseline lies (document coordinates): the formatter placed it with its
// ascent above the line's baseline, shifted by its vertical offset. Tabs and markers measure with
// their linked text style, so their descent is that font's.
int TPainter::ItemBaseline(int k) {
  const TWLDrawLineInfo& d = DI(D, k);
  TCustomWLItemInfo* item = D.GetItem(d.ItemNo);
  auto* rect = dynamic_cast<TWLRectItemInfo*>(item);
  int descent = 0;
  if (item->QueryFlag(wliqSizeFromWidthChange)) {
    int linked = item->GetLinkedTextStyle();
    if (linked >= 0 && linked < Sheet.TextStyles.Count()) {
      EnsureStyle(linked);
      descent = C.GetTextMetricsOrDefault().Descent;
    }
  } else if (rect && rect->VAlign == wlvaMiddle) {
    return d.Top + d.Height / 2;
  } else if (auto* nt = dynamic_cast<TWLNonTextItemInfo*>(item)) {
    descent = nt->GetDescent(&Sheet);
  }
  return d.Top + d.Height - descent;
}

// Draws characters from through to of piece k, counted from 1 and inclusive. cum[m - 1] is the
// width of the first m characters; cum may be empty when the whole piece is drawn, as d.Width is
// used then.
void TPainter::DrawRun(int k, const TWLPieceText& whole, const std::vector<int>& cum, int from, int to,
                       bool selected) {
  const TWLDrawLineInfo& d = DI(D, k);
  const TCustomWLItemInfo* item = D.GetItem(d.ItemNo);
  int style = D.GetActualTextStyle(d.ItemNo);
  TWLTextDrawState state = BaseState;
  if (selected) state |= wltsSelected;
  if (Hovered(d.ItemNo)) state |= wltsHover;
  if (Sheet.OnDrawStyleText) {
    if (from == 1) {
      state |= wltsDrawItemStart;
      if (d.FirstChar == 1) state |= wltsItemStart;
    }
    if (to == d.Length) {
      state |= wltsDrawItemEnd;
      int units = item->GetUnicode() ? int(D.GetItemTextRaw(d.ItemNo).size() / 2)
                                     : int(D.GetItemTextRaw(d.ItemNo).size());
      if (d.FirstChar + d.Length - 1 >= units) state |= wltsItemEnd;
    }
  }
  ApplyStyleColor(Sheet, C, style, state, wlcmColor, false);
  auto widthThrough = [&](int m) {
    m = std::min(m, int(cum.size()));
    return m <= 0 ? 0 : cum[size_t(m - 1)];
  };
  int x, w, spaceBefore;
  // SpaceBefore belongs to the run that starts the piece. With Left 50, SpaceBefore 4 and cum 7,
  // 15, 21 in a piece of 3, characters 1 to 2 start at 50 and are 19 wide; characters 2 to 3 start
  // at 61 and are 14 wide.
  if (from == 1) {
    x = d.Left;
    spaceBefore = d.SpaceBefore;
    w = (to == d.Length) ? d.Width : widthThrough(to) + d.SpaceBefore;
  } else {
    spaceBefore = 0;
    x = d.Left + d.SpaceBefore + widthThrough(from - 1);
    w = widthThrough(to) - widthThrough(from - 1);
  }
  if (selected && Sheet.SelectionStyle == wlssLines && w > 0) FillBand(x - 1, x + w + 1);
  TWLPieceText run = whole;
  size_t unit = whole.Unicode ? 2 : 1;
  // Offsets are in bytes: characters 2 to 3 of UTF-16 text start at byte 2 and take 4.
  run.Bytes = whole.Bytes.substr(size_t(from - 1) * unit, size_t(to - from + 1) * unit);
  TWLStyleTextOptions o;
  o.BiDiMode = D.GetParaBiDiMode(item->ParaNo);
  // The run's first character, counted in its item.
  int itemOffset = d.FirstChar + from - 1;
  DrawStyleText(Sheet, run.Bytes, C, style, spaceBefore, x - DX, d.Top - DY, w, d.Height, state, &D, itemOffset, o);
}

void TPainter::PaintText(int k) {
  const TWLDrawLineInfo& d = DI(D, k);
  int style = D.GetActualTextStyle(d.ItemNo);
  // Comes before the length check so that an empty piece still sets the font SpecialCharacter uses
  // for its mark.
  EnsureStyle(style);
  if (d.Length <= 0) return;
  // p below o means nothing is selected, which is also the outcome at LD when LO is 0 or 1.
  int o = 0, p = -1;
  if (X.WhollySelected) {
    o = 1;
    p = d.Length;
  } else if (Sel && k >= FD && k <= LD) {
    o = (k == FD) ? std::max(FO, 1) : 1;
    // LO is exclusive: in a piece of 10, FO 3 and LO 7 select 3 to 6, and LO 11 selects to the
    // end.
    p = (k == LD && LO <= d.Length) ? LO - 1 : d.Length;
  }
  TWLPieceText whole = GetPieceDisplayText(D, k, 1, d.Length, (Opt & wloShowSpecialCharacters) != 0);
  std::vector<int> cum;
  bool partial = p >= o && !(o <= 1 && p >= d.Length);
  if (partial) MeasureCumulativeWidths(C, whole, 10 * std::max(d.Width, 1), cum);
  if (p >= o && !partial) {
    DrawRun(k, whole, cum, 1, d.Length, true);
  } else {
    DrawRun(k, whole, cum, 1, d.Length, false);
    // The selected part is drawn over the finished normal text; in the other order the normal text
    // would be drawn over it.
    if (partial) DrawRun(k, whole, cum, o, p, true);
  }
}

void TPainter::SpecialCharacter(int k) {
  if (!(Opt & wloShowSpecialCharacters)) return;
  const TWLDrawLineInfo& d = DI(D, k);
  bool lastOfItem = k + 1 >= N || DI(D, k + 1).ItemNo != d.ItemNo;
  if (!lastOfItem) return;
  int next = d.ItemNo + 1;
  bool hasNext = next < D.ItemCount();
  if (hasNext && !D.GetItem(next)->StartsLine()) return;
  bool paragraph = !hasNext || D.GetItem(next)->StartsParagraph();
  if (LastStyle < 0) {
    CurItem = k;
    EnsureStyle(D.GetItem(d.ItemNo)->StyleNo >= 0 ? D.GetActualTextStyle(d.ItemNo) : 0);
  }
  // Sets the colours without the selected state, so a mark after a selected run looks unselected.
  ApplyStyleColor(Sheet, C, LastStyle, BaseState, wlcmColor, false);
  C.SetBrushStyle(bsClear);
  std::u16string mark;
  if (paragraph) {
    const TWLFont& f = C.GetFont();
    if (f.Charset == SYMBOL_CHARSET || f.Name == "Symbol" || f.Name == "Wingdings") {
      C.SetFontName("Arial");
      C.SetFontCharset(DEFAULT_CHARSET);
    }
    mark = u"\u00B6";
  } else {
    C.SetFontName("Symbol");
    C.SetFontCharset(SYMBOL_CHARSET);
    mark = u"\uF0BF";  // code 191 of the symbol charset
  }
  LastStyle = -1;  // the font differs from the style's now
  TSize ext = C.TextExtentW(mark);
  bool rtl = D.GetParaBiDiMode(D.GetItem(d.ItemNo)->ParaNo) == wlbdRightToLeft;
  int x = rtl ? d.Left - ext.cx : d.Left + d.Width;
  unsigned align = C.GetTextAlign();
  C.SetTextAlign(taLeft | taTop);
  C.TextOutW(x - DX, d.Top + d.Height - ext.cy - DY, mark);
  C.SetTextAlign(align);
}

void TPainter::WordDecorations(int k) {
  const TWLDrawLineInfo& d = DI(D, k);
  const TCustomWLItemInfo* item = D.GetItem(d.ItemNo);
  if (item->SpellMarks.empty() || item->StyleNo < 0 || d.Length <= 0) return;
  TWLPieceText whole;
  std::vector<int> cum;
  bool measured = false;
  for (const TWLWordPainter& w : item->SpellMarks) {
    // The overlap of mark and piece, end exclusive: a mark at 8 with Length 6 and a piece of 10
    // characters from 10 give 10 to 14, so a is 0 and b is 4.
    int s = std::max(w.StartOffs, d.FirstChar), e = std::min(w.StartOffs + w.Length, d.FirstChar + d.Length);
    if (s >= e) continue;
    if (!measured) {
      // Run's item loop has left CurItem at the last draw item, so it is set again for the right
      // paragraph direction.
      CurItem = k;
      EnsureStyle(D.GetActualTextStyle(d.ItemNo));
      whole = GetPieceDisplayText(D, k, 1, d.Length, (Opt & wloShowSpecialCharacters) != 0);
      MeasureCumulativeWidths(C, whole, 10 * std::max(d.Width, 1), cum);
      measured = true;
    }
    // Characters a .. b - 1 of the piece (the display text may be shorter on damaged text).
    int a = std::min(s - d.FirstChar, int(cum.size())), b = std::min(e - d.FirstChar, int(cum.size()));
    if (b <= 0 || a >= b) continue;
    int left = d.Left + d.SpaceBefore + (a > 0 ? cum[size_t(a - 1)] : 0);
    int right = d.Left + d.SpaceBefore + cum[size_t(b - 1)];
    // A wavy line along the bottom of the decorated characters.
    int y = d.Top + d.Height - 2 - DY;
    std::vector<TPoint> pts;
    // Every 2 pixels the line flips between one pixel above and one below y; from 10 to 16 that
    // gives points at 10, 12, 14 and 16.
    for (int x = left - DX, i = 0; x <= right - DX; x += 2, ++i) pts.push_back(TPoint{x, y + (i % 2 ? 1 : -1)});
    if (pts.size() >= 2) {
      C.SetPen(TWLPen{Sheet.LiveSpellingColor, 1, psSolid, pmCopy});
      C.Polyline(pts);
    }
  }
}

TWLPaintRange TPainter::Run() {
  TWLPaintRange range;
  C.SetBrushStyle(bsClear);
  if (N > 0) {
    // clamp needs an upper bound not below 0, hence the check for an empty list.
    int first = std::clamp(D.FindDrawItemAtY(Top, wlfdPreviousLine), 0, N - 1);
    // Backgrounds begin at the start of first's paragraph; the walk back is only needed when
    // that paragraph has a background or border to draw.
    int paraFirst = first;
    const TParaInfo& ps = Sheet.ParaStyles[D.GetItem(DI(D, first).ItemNo)->ParaNo];
    if (ps.Border.Style != wlbNone || ps.Background.Color != clNone || Sheet.OnDrawParaBack)
      while (paraFirst > 0 && !StartsParagraphAt(D, paraFirst)) --paraFirst;
    int last = N - 1;
    // Whole lines are kept: if Bottom is 500 and the line starting at draw item 15 has its top at
    // 502, last is 14.
    for (int j = first + 1; j < N; ++j)
      if (DI(D, j).LineStart && LineTopAt(j) >= Bottom) {
        last = j - 1;
        break;
      }
    range.First = first;
    range.Last = last;
    range.ParaFirst = paraFirst;

    // Backgrounds of paragraphs that begin above the painted lines are drawn too; their text is
    // not (it lies outside the exposed area).
    ParagraphBackgrounds(paraFirst, last);
    TextBacks(first, last);
    SoftPageBreaks(first, last);
    for (int k = first; k <= last; ++k) {
      CurItem = k;
      const TWLDrawLineInfo& d = DI(D, k);
      TCustomWLItemInfo* item = D.GetItem(d.ItemNo);
      // LineBand has to run before the line's marks and items, which read LineTop and the band;
      // first is measured even if it does not start a line.
      if (k == first || d.LineStart) LineBand(k);
      if ((Opt & wloShowPageBreaks) && FirstOfItem(D, k) && item->GetPageBreakBefore())
        DrawPageBreak(Sheet, C, LineTop - 1 - DY, -R.Left, false, X.ClientWidth);
      if ((Opt & wloShowCheckpoints) && FirstOfItem(D, k) && item->Checkpoint)
        DrawCheckpoint(Sheet, C, d.Left - DX, d.Top - DY, d.ItemNo, -R.Left, item->Checkpoint->RaiseEvent,
                       X.ClientWidth);
      if (item->StyleNo < 0)
        PaintNonText(k);
      else
        PaintText(k);
      SpecialCharacter(k);
    }
    for (int k = first; k <= last; ++k) WordDecorations(k);
  }
  // This checkpoint is tied to no item, so it is drawn with item number -1 at the document's
  // bottom, even when there are no draw items.
  if ((Opt & wloShowCheckpoints) && D.GetPendingCheckpoint())
    DrawCheckpoint(Sheet, C, D.GetLeftMargin() - DX, D.DocumentHeight - DY, -1, -R.Left,
                   D.GetPendingCheckpoint()->RaiseEvent, X.ClientWidth);
  if (X.AfterPaint) X.AfterPaint(C, DX, range.First, range.Last, DY);
  return range;
}

}  // namespace

TWLPaintRange PaintDocument(TCustomWLFormattedData& Data, TWLCanvas& Canvas, const TRect& Rect,
                            const TWLPaintContext& Context) {
  // Without a style sheet nothing is drawn, AfterPaint is not called and the range stays at -1.
  if (!Data.GetStyleSheet()) return TWLPaintRange{};
  TPainter painter(Data, Canvas, Rect, Context);
  return painter.Run();
}
