// The format pass: lines and the running cursor, text items, justified paragraphs, non-text
// items, tabs and full-line items.
#include <algorithm>
#include <memory>

#include "engine/WLItem.h"
#include "engine/WLItemKinds.h"
#include "engine/WLListNumbering.h"
#include "engine/WLMarkerDraw.h"
#include "engine/WLStyle.h"
#include "engine/WLStyleDraw.h"
#include "layout/CWLFData.h"
#include "layout/WLDisplayText.h"
#include "layout/WLFormatPass.h"
#include "layout/WLLineBreak.h"
#include "platform/CodePage.h"

// Turns a range of items into draw items, line by line. LayOut sends each item to the text,
// full-line or inline routine; these open lines through StartNewLine or directly, closing the
// previous line first, and FinishAll closes the last one. Y is the current baseline and
// PendingDescent the space owed below it, so their sum is where the next line begins, while X runs
// from LineLeft. Draw items and hot areas go in at InsertIndex and JumpInsertIndex. Measuring
// shares one canvas font, and CurStyleNo is set to -1 whenever other code may have changed it.
TWLFormatPass::TWLFormatPass(TCustomWLFormattedData& Data, TWLCanvas& C, bool Deep)
    : D(Data), Canvas(C), Style(*Data.GetStyleSheet()), M(C), DeepFormat(Deep) {
  Flags = D.GetDocumentFlags();
  HideWrapSpaces = (Flags & dfHideWrapSpaces) != 0;
  // An editor switches hyperlinks on and off with Ctrl: its hot areas are always kept, so that
  // the switch needs no new layout (the viewer's mouse looks at dfHypertext).
  Hypertext = (Flags & (dfHypertext | dfEditor)) != 0;
  ShowSpecialCharacters = (D.GetOptions() & wloShowSpecialCharacters) != 0;
}

int TWLFormatPass::ScaleX(int v) const { return D.FScale.ScaleX(v); }
int TWLFormatPass::ScaleY(int v) const { return D.FScale.ScaleY(v); }
const TParaInfo& TWLFormatPass::Para(int ParaNo) const { return Style.ParaStyles[ParaNo]; }

// Keeps a list marker from being left alone on its line: what follows it stays beside it even when
// it does not fit.
bool TWLFormatPass::PrevIsMarker(int ItemNo) const {
  return ItemNo > 0 && D.GetItem(ItemNo - 1)->StyleNo == wlkListMarker;
}

bool TWLFormatPass::NextContinues(int ItemNo) const {
  return ItemNo + 1 < D.ItemCount() && D.GetItem(ItemNo + 1)->GetContinuesPara();
}

// ---------------------------------------------------------------- measuring

void TWLFormatPass::SelectTextStyle(int StyleNo, int ParaNo) {
  // The font is selected again just when the style number changes. Code that touches the canvas
  // font has to reset CurStyleNo to -1 first, or text is measured in the wrong font.
  if (StyleNo == CurStyleNo) return;
  const TFontInfo& fs = Style.TextStyles[StyleNo];
  SelectMeasuringTextStyle(M, Style, StyleNo, D.GetParaBiDiMode(ParaNo), D.FScale, (Flags & dfStyleResolution) != 0);
  TM = M.GetMetrics();
  // The shift is a percentage of the font height: height 20 and VShift 30 give 6 pixels, which
  // PlaceTextPiece adds to the ascent.
  VS = MulDiv(TM.Height, fs.VShift, 100);
  CurStyleNo = StyleNo;
  CurStyleParaNo = ParaNo;
}

// Forgetting the current style first forces a real selection. A negative StyleNo leaves the font
// marked as unknown.
void TWLFormatPass::RestoreTextStyle(int StyleNo, int ParaNo) {
  CurStyleNo = -1;
  if (StyleNo >= 0) SelectTextStyle(StyleNo, ParaNo);
}

// Produces the text as stored, which decides where lines may break, and as shown, which is
// measured. Both are indexed with the same positions, so the display conversion has to keep the
// length. The pair for the other encoding is emptied because the structure may be a reused cache.
void TWLFormatPass::PrepareText(int ItemNo, TWLItemTextForms& t) const {
  const TCustomWLItemInfo* item = D.GetItem(ItemNo);
  const int styleNo = D.GetActualTextStyle(ItemNo);
  const TFontInfo& fs = Style.TextStyles[styleNo];
  const std::string& raw = D.GetItemTextRaw(ItemNo);
  t.Unicode = item->GetUnicode();
  t.CodePage = D.GetStyleCodePage(styleNo);
  const bool caps = (fs.StyleEx & wlfsAllCaps) != 0;
  if (t.Unicode) {
    t.StoredW = BytesToUtf16(raw);
    t.ShownW = t.StoredW;
    MakeItemDisplayTextW(t.ShownW, caps, ShowSpecialCharacters);
    t.Stored8.clear();
    t.Shown8.clear();
  } else {
    t.Stored8 = raw;
    t.Shown8 = raw;
    MakeItemDisplayText8(t.Shown8, caps, t.CodePage);
    t.StoredW.clear();
    t.ShownW.clear();
  }
}

// The item being laid out is looked up first, then a cache of one item. A reference into the cache
// lasts until another item's text is asked for.
const TWLItemTextForms& TWLFormatPass::TextOf(int ItemNo) {
  if (CurText && CurTextItemNo == ItemNo) return *CurText;
  if (ItemTextCacheNo != ItemNo) {
    PrepareText(ItemNo, ItemTextCache);
    ItemTextCacheNo = ItemNo;
  }
  return ItemTextCache;
}

// Width of a text piece in its own style; the current style is selected again afterwards.
int TWLFormatPass::MeasurePiece(const TWLDrawLineInfo& piece) {
  const int styleNo = D.GetActualTextStyle(piece.ItemNo);
  const int paraNo = D.GetItem(piece.ItemNo)->ParaNo;
  const int keepStyle = CurStyleNo, keepPara = CurStyleParaNo;
  SelectTextStyle(styleNo, paraNo);
  const TWLItemTextForms& t = TextOf(piece.ItemNo);
  // FirstChar counts from 1, string positions from 0.
  const size_t from = static_cast<size_t>(piece.FirstChar - 1), len = static_cast<size_t>(piece.Length);
  const int w = t.Unicode ? M.WidthW(std::u16string_view(t.ShownW).substr(from, len))
                          : M.Width8(std::string_view(t.Shown8).substr(from, len));
  if (keepStyle != styleNo) RestoreTextStyle(keepStyle, keepPara);
  return w;
}

// ---------------------------------------------------------------- lines

void TWLFormatPass::GetIndents(int ItemNo, TWLLineKind Kind) {
  const TCustomWLItemInfo* item = D.GetItem(ItemNo);
  const int paraNo = item->ParaNo;
  const TParaInfo& pi = Para(paraNo);
  // A line that is not the first of its paragraph still needs the paragraph's first item, to know
  // whether a marker governs its indents. It is searched for when the pass begins inside a
  // paragraph or the remembered item lies further on.
  if (Kind == wllkParagraph || ParaFirstItemNo < 0 || ParaFirstItemNo > ItemNo) {
    ParaFirstItemNo = Kind == wllkParagraph ? ItemNo : D.ParagraphFirstItem(ItemNo);
    MarkerItemNo = D.GetItem(ParaFirstItemNo)->StyleNo == wlkListMarker ? ParaFirstItemNo : -1;
  }
  const bool rtl = D.GetParaBiDiMode(paraNo) == wlbdRightToLeft;
  const TWLListLevel* level = nullptr;
  if (MarkerItemNo >= 0)
    level = LevelOf(static_cast<const TWLMarkerItemInfo&>(*D.GetItem(MarkerItemNo)), Style);
  int left, right;
  if (level) {
    // With MarkerIndent 10 and LeftIndent 34 the first line starts at 10, where the marker goes,
    // and the following lines at 34. The level's value replaces the paragraph's own indent on that
    // side; in right-to-left paragraphs that is the right side.
    const int levelValue = Kind == wllkParagraph ? level->MarkerIndent : level->LeftIndent;
    if (rtl) {
      left = pi.LeftIndent;
      right = levelValue;
      ParaLeftIndent = ScaleX(pi.LeftIndent);
      ParaRightIndent = ScaleX(level->LeftIndent);
    } else {
      left = levelValue;
      right = pi.RightIndent;
      // The paragraph edges used for tab stops take the level's text indent even on the marker's
      // line.
      ParaLeftIndent = ScaleX(level->LeftIndent);
      ParaRightIndent = ScaleX(pi.RightIndent);
    }
  } else {
    left = pi.LeftIndent;
    // The first-line indent is left out after a forced line break and for full-line items.
    if (Kind == wllkParagraph && !item->GetLineBreak() && !item->QueryFlag(wliqFullLine)) left += pi.FirstIndent;
    right = pi.RightIndent;
    ParaLeftIndent = ScaleX(pi.LeftIndent);
    ParaRightIndent = ScaleX(pi.RightIndent);
  }
  LineLeft = D.FScale.LeftMargin + ScaleX(left);
  // A text width of 600 with indents of 40 and 20 leaves 540. Large indents can make this
  // negative, which LayOutRun clamps before fitting text. Unwrapped paragraphs get the document
  // width instead.
  LineWidth = ((pi.Options & wlpaoNoWrap) ? D.DocumentWidth : D.TextWidth) - ScaleX(right) - ScaleX(left);
  if (Kind == wllkParagraph) {
    // Space after the previous paragraph and space before this one add up; neither absorbs the
    // other. The first item of the document has just its own space before.
    if (ItemNo > 0) PendingDescent += ScaleY(Para(D.GetItem(ItemNo - 1)->ParaNo).SpaceAfter);
    PendingDescent += ScaleY(pi.SpaceBefore);
  }
}

// The old line is closed before GetIndents replaces LineLeft and LineWidth, which FinishPendingTab
// still needs. With the baseline at 100, a descent of 4, space after 6, space before 2 and no
// spacing below the line, the new line's top is 112.
void TWLFormatPass::StartNewLine(int ItemNo, TWLLineKind Kind) {
  FinishPendingTab();
  if (HaveLine) {
    // A line ended by anything but wrapping is a last line, which justification leaves alone.
    FinishLine(Kind != wllkWrap);
    Y += LastSpacingBelow;
  }
  X = 0;
  GetIndents(ItemNo, Kind);
  LineTop = Y + PendingDescent;
  PendingDescent = 0;
  LineAscent = 0;
  // -1 marks a line without draw items. Y becomes its baseline when the first piece is placed.
  LineFirst = -1;
  HaveLine = true;
  LineIsFullLine = false;
  LineFull = false;
  LineKind = Kind;
}

// Makes room for a piece that rises higher than the line so far: the pieces already placed and the
// baseline go down together, so they keep their alignment and the line's top stays put.
void TWLFormatPass::PushLineDown(int Delta) {
  for (int i = LineFirst; i >= 0 && i < InsertIndex; ++i) {
    TWLDrawLineInfo d = D.DrawItemList.Get(i);
    d.Top += Delta;
    D.DrawItemList.Set(i, d);
  }
  Y += Delta;
}

// Both ends are included, and an empty range such as From = To + 1 does nothing.
void TWLFormatPass::ShiftLine(int From, int To, int Delta) {
  if (Delta == 0) return;
  for (int i = From; i <= To; ++i) {
    TWLDrawLineInfo d = D.DrawItemList.Get(i);
    d.Left += Delta;
    D.DrawItemList.Set(i, d);
  }
}

// The list takes ownership of Made, which first receives the computed fields. Linking at the first
// piece alone leaves a wrapped item pointing at the draw item where it begins.
int TWLFormatPass::InsertDrawItem(const TWLDrawLineInfo& Info, std::unique_ptr<TWLDrawLineInfo> Made, int ItemNo,
                                  bool FirstPieceOfItem) {
  const int index = InsertIndex++;
  if (Made) Made->AssignFields(Info);
  D.DrawItemList.Insert(index, Info, std::move(Made));
  if (FirstPieceOfItem) D.DrawItemList.LinkItem(D, ItemNo, index);
  return index;
}

// The position stored here is provisional. PushLineDown and ShiftLine move draw items without
// touching hot areas, and RefreshJumpPositions reads the final places after the pass.
void TWLFormatPass::AddHotArea(int DrawItemIndex, int Id, int Cursor) {
  const TWLDrawLineInfo& di = *D.DrawItemList[DrawItemIndex];
  TWLJumpInfo j;
  j.WLData = &D;
  j.Left = di.Left;
  j.Top = di.Top;
  j.Width = di.Width;
  j.Height = di.Height;
  j.Id = Id;
  j.DrawItemIndex = DrawItemIndex;
  j.Cursor = Cursor;
  D.JumpList.insert(D.JumpList.begin() + JumpInsertIndex++, j);
}

// A right or centred tab gets its width once the text after it is known. With the stop at 300, the
// tab at 100 with width 0 and text from 100 to 160, a right tab grows by 140 so the text ends at
// 300; a centred one grows by 170 so the text spans 270 to 330.
void TWLFormatPass::FinishPendingTab() {
  if (PendingTabItem < 0) return;
  TWLDrawLineInfo tab = D.DrawItemList.Get(PendingTabItem);
  const int lastIndex = InsertIndex - 1;
  // A stop beyond the line's right edge counts as lying on that edge.
  const int position = std::min(PendingTabPosition, LineLeft + LineWidth);
  int extra;
  {
    const TWLDrawLineInfo last = D.DrawItemList.Get(lastIndex);
    if (PendingTabAlign == wltaRight) extra = position - (last.Left + last.Width);
    else extra = (2 * position - tab.Left - tab.Width - last.Left - last.Width) / 2;
  }
  // The text has already outgrown the room before the stop, so the tab keeps its width and nothing
  // moves left.
  if (extra < 0) extra = 0;
  tab.Width += extra;
  D.DrawItemList.Set(PendingTabItem, tab);
  ShiftLine(PendingTabItem + 1, lastIndex, extra);
  // Read again because the shift may have moved it; X has to continue from the new end.
  const TWLDrawLineInfo last = D.DrawItemList.Get(lastIndex);
  X = last.Left + last.Width - LineLeft;
  PendingTabItem = -1;
}

void TWLFormatPass::FinishAll(bool JustifyLastLine) {
  FinishPendingTab();
  if (HaveLine) {
    FinishLine(!JustifyLastLine);
    Y += LastSpacingBelow;
  }
  HaveLine = false;
}

// ---------------------------------------------------------------- the item loop

void TWLFormatPass::LayOut(int FirstItemNo, int LastItemNo) {
  for (int i = FirstItemNo; i <= LastItemNo; ++i) {
    TCustomWLItemInfo* item = D.GetItem(i);
    // Text items carry a style number of 0 or more; negative numbers are the kinds of non-text
    // items.
    if (item->StyleNo >= 0) LayOutTextItem(i);
    else if (item->QueryFlag(wliqFullLine)) LayOutFullLineItem(i);
    else LayOutInlineItem(i);
  }
}

void TWLFormatPass::LayOutTextItem(int ItemNo) {
  TCustomWLItemInfo* item = D.GetItem(ItemNo);
  const int paraNo = item->ParaNo;
  const int styleNo = D.GetActualTextStyle(ItemNo);
  TWLItemTextForms text;
  PrepareText(ItemNo, text);
  CurText = &text;
  CurTextItemNo = ItemNo;
  SelectTextStyle(styleNo, paraNo);

  // An item continuing a paragraph with no line to continue (or only a full-line item's) starts
  // a line as after a line break.
  const bool noLineToContinue = !HaveLine || LineIsFullLine;
  bool startsLine = !item->GetContinuesPara() || noLineToContinue;
  // When the item simply continues a line this value goes unused, as LayOutRun then takes
  // wllkWrap.
  TWLLineKind kind = item->GetLineBreak() ? wllkLineBreak
                     : (item->GetContinuesPara() && noLineToContinue) ? wllkLineBreak
                                                                       : wllkParagraph;
  const bool jump = Hypertext && Style.TextStyles[styleNo].Jump;
  const int count = text.Length();
  // An empty item still gets a draw item of zero width, which gives it a place and gives an
  // otherwise empty line its height.
  if (count == 0) {
    if (startsLine) StartNewLine(ItemNo, kind);
    PlaceTextPiece(ItemNo, text, 0, 0, true);
  } else if (Para(paraNo).Alignment == wlaJustify) {
    // Every word becomes its own draw item: runs of spaces followed by the word.
    int start = 0;
    // For "ab  cd" the runs are "ab" and "  cd". Spaces at the end of the item form a run of their
    // own. The first run alone may open the line with the item's own kind.
    bool first = true;
    while (start < count) {
      int end = start;
      while (end < count && text.IsSpace(end)) ++end;
      while (end < count && !text.IsSpace(end)) ++end;
      const bool more = end < count;
      LayOutRun(ItemNo, text, start, end - start, first && startsLine, kind, more || NextContinues(ItemNo));
      first = false;
      start = end;
    }
  } else {
    LayOutRun(ItemNo, text, 0, count, startsLine, kind, NextContinues(ItemNo));
  }
  // An empty hyperlink has no hot area and takes no id.
  if (jump) item->JumpID = count == 0 ? -3 : D.NextJumpId++;
  // Lines finished later may still end in this item: keep its forms.
  ItemTextCache = std::move(text);
  ItemTextCacheNo = ItemNo;
  // The local text has been moved into the cache and is about to go out of scope, so TextOf must
  // stop using this pointer.
  CurText = nullptr;
  CurTextItemNo = -1;
}

// Repeats three steps until the run is used up: fit what the rest of the line can take, choose a
// break, place the piece. A pass that places nothing sets mustStart and tries again on a fresh
// line.
void TWLFormatPass::LayOutRun(int ItemNo, const TWLItemTextForms& t, int Start, int Count, bool StartsLine,
                              TWLLineKind Kind, bool NextContinuesLine) {
  const TCustomWLItemInfo* item = D.GetItem(ItemNo);
  const bool noWrap = (Para(item->ParaNo).Options & wlpaoNoWrap) != 0;
  const bool exact = (Flags & dfExactMeasuring) != 0;
  int pos = Start;
  int remaining = Count;
  // A run that continues the line wraps when it needs a new one, and at once when the line
  // already ended at a break.
  bool mustStart = StartsLine || (LineFull && Count > 0);
  TWLLineKind kind = StartsLine ? Kind : wllkWrap;
  // In justified text just the run at position 0 can hold the item's first piece, the one the item
  // is linked to.
  bool firstPiece = Start == 0;
  while (remaining > 0) {
    if (mustStart) {
      StartNewLine(ItemNo, kind);
      // Drops one space that would otherwise begin the wrapped line, unless the upper line already
      // took one. At least one character must remain, so that the run still produces a piece.
      if (HideWrapSpaces && !SpaceConsumed && kind == wllkWrap && remaining > 1 && t.IsSpace(pos)) {
        ++pos;
        --remaining;
      }
      SpaceConsumed = false;
      mustStart = false;
      kind = wllkWrap;
    }
    // X can lie beyond LineWidth, for instance after a marker or an oversized item.
    const int avail = std::max(LineWidth - X, 0);
    int n;
    if (noWrap) {
      n = remaining;
    } else if (t.Unicode) {
      const std::u16string_view shown = std::u16string_view(t.ShownW).substr(static_cast<size_t>(pos), static_cast<size_t>(remaining));
      const std::u16string_view stored = std::u16string_view(t.StoredW).substr(static_cast<size_t>(pos), static_cast<size_t>(remaining));
      n = FitTextCountW(M, shown, stored, avail, exact);
    } else {
      n = FitTextCount8(M, std::string_view(t.Shown8).substr(static_cast<size_t>(pos), static_cast<size_t>(remaining)), avail,
                        t.CodePage);
    }
    // In these two cases moving to the next line gains nothing, or would part the text from its
    // marker, so the piece has to be cut here.
    const bool lineEmpty = LineFirst < 0;
    const bool afterMarker = firstPiece && PrevIsMarker(ItemNo);
    if (n <= 0) {
      if (!lineEmpty && !afterMarker) {
        mustStart = true;
        continue;
      }
      // At least one whole character is placed even if it sticks out of the line. With 0 the loop
      // would make no progress and never end.
      n = 1;
      if (t.Unicode) {
        const std::u16string_view shown = std::u16string_view(t.ShownW).substr(static_cast<size_t>(pos), static_cast<size_t>(remaining));
        n = std::max(1, M.CharNextW(shown, 0));
      } else if (remaining > 1 && IsDoubleByteCodePage(t.CodePage) &&
                 IsLeadByte(t.CodePage, static_cast<unsigned char>(t.Stored8[static_cast<size_t>(pos)]))) {
        n = 2;  // one whole double-byte character
      }
    }
    int piece = n;
    bool consumed = false;
    bool lineFull = false;
    if (n < remaining) {
      TWLBreakContext ctx;
      ctx.HideWrapSpaces = HideWrapSpaces;
      ctx.NextContinuesLine = NextContinuesLine;
      // ChooseTextBreak must not answer MoveDown while CanCut is set: the retry on an empty line
      // would meet the same choice again without end.
      ctx.CanCut = lineEmpty || afterMarker;
      const TWLTextBreakChoice choice =
          t.Unicode ? ChooseTextBreak(std::u16string_view(t.StoredW).substr(static_cast<size_t>(pos), static_cast<size_t>(remaining)), n, ctx)
                    : ChooseTextBreak(std::string_view(t.Stored8).substr(static_cast<size_t>(pos), static_cast<size_t>(remaining)), n, ctx);
      if (choice.MoveDown) {
        mustStart = true;
        continue;
      }
      piece = choice.PieceLength;
      consumed = choice.SpaceConsumed;
      lineFull = true;
    }
    PlaceTextPiece(ItemNo, t, pos, piece, firstPiece);
    firstPiece = false;
    pos += piece;
    remaining -= piece;
    // The space at the wrap belongs to no piece; being consumed, it is the only one the wrap
    // takes: a second space stays at the end of the upper line (or starts the lower one).
    if (consumed) {
      // If "one two" is broken after 3 characters with the space consumed, pos goes from 3 to 4,
      // and the next piece has FirstChar 5. Character 4 is in no draw item.
      ++pos;
      --remaining;
      SpaceConsumed = true;
    }
    if (lineFull) mustStart = true;
    // Outlives the run, so that the next run or item wraps at once instead of filling the room
    // left behind the break.
    LineFull = lineFull;
  }
}

// Measures with the font currently selected, so the caller must have selected the item's style.
void TWLFormatPass::PlaceTextPiece(int ItemNo, const TWLItemTextForms& t, int Start, int Count, bool FirstPieceOfItem) {
  const TCustomWLItemInfo* item = D.GetItem(ItemNo);
  const int styleNo = D.GetActualTextStyle(ItemNo);
  int width = 0;
  if (Count > 0)
    width = t.Unicode ? M.WidthW(std::u16string_view(t.ShownW).substr(static_cast<size_t>(Start), static_cast<size_t>(Count)))
                      : M.Width8(std::string_view(t.Shown8).substr(static_cast<size_t>(Start), static_cast<size_t>(Count)));
  const int leading = (Flags & dfExternalLeading) ? TM.ExternalLeading : 0;
  const int height = M.TextHeight() + leading;
  // A raised style moves height from below the baseline to above it: ascent 16, descent 4 and a
  // shift of 6 give 22 and -2, still 20 in total.
  const int ascent = TM.Ascent + leading + VS;
  const int descent = TM.Descent - VS;

  TWLDrawLineInfo piece;
  TWLDrawLineInfo* di = &piece;
  di->ItemNo = ItemNo;
  di->FirstChar = Start + 1;
  di->Length = Count;
  di->Width = width;
  di->Height = height;
  // The first piece sets the baseline. A later one with ascent 22 in a line of 16 pushes the
  // earlier pieces down by 6, and its own top then lands on LineTop.
  if (LineFirst < 0) {
    di->LineStart = true;
    LineAscent = ascent;
    Y = LineTop + ascent;
    PendingDescent = descent;
  } else {
    if (ascent > LineAscent) {
      PushLineDown(ascent - LineAscent);
      LineAscent = ascent;
    }
    PendingDescent = std::max(PendingDescent, descent);
  }
  di->Left = LineLeft + X;
  di->Top = Y - ascent;
  const int index = InsertDrawItem(piece, nullptr, ItemNo, FirstPieceOfItem);
  if (LineFirst < 0) LineFirst = index;
  // NextJumpId is raised after the whole item is laid out, so the hot areas of all its pieces
  // share one id.
  if (Hypertext && Count > 0 && Style.TextStyles[styleNo].Jump) AddHotArea(index, D.NextJumpId, Style.TextStyles[styleNo].JumpCursor);
  (void)item;
  X += width;
}

// ---------------------------------------------------------------- full-line items

void TWLFormatPass::LayOutFullLineItem(int ItemNo) {
  TCustomWLItemInfo* item = D.GetItem(ItemNo);
  FinishPendingTab();
  if (HaveLine) {
    FinishLine(true);
    Y += LastSpacingBelow;
  }
  const TParaInfo& pi = Para(item->ParaNo);
  if (ItemNo > 0) PendingDescent += ScaleY(Para(D.GetItem(ItemNo - 1)->ParaNo).SpaceAfter);
  PendingDescent += ScaleY(pi.SpaceBefore);
  const bool isBreak = item->StyleNo == wlkBreak;
  // A break adds the space before of paragraph style 0 on top of its own paragraph's spacing.
  if (isBreak) PendingDescent += ScaleY(Para(0).SpaceBefore);
  const int top = Y + PendingDescent;
  ParaFirstItemNo = ItemNo;
  MarkerItemNo = -1;

  std::unique_ptr<TWLDrawLineInfo> made;
  if (Flags & dfPrinting) made = D.MakeDrawItemForPrinting(ItemNo);
  TWLDrawLineInfo piece;
  TWLDrawLineInfo* di = &piece;
  di->ItemNo = ItemNo;
  di->FirstChar = 0;
  di->Length = 0;
  di->LineStart = true;
  di->Top = top;
  if (isBreak) {
    // At 96 ppi b is 5: the break is 11 high, its baseline lies 6 below the top and 5 remain as
    // descent. At 192 ppi the height is 21.
    const int b = MulDiv(5, D.FScale.TargetPPIY, D.FScale.ScreenPPIY);
    di->Left = D.FScale.LeftMargin;
    di->Width = D.TextWidth;
    di->Height = 2 * b + 1;
    Y = top + b + 1;
    PendingDescent = b;
    LineAscent = b;
  } else {
    const int avail = D.TextWidth - ScaleX(pi.LeftIndent + pi.RightIndent);
    TWLItemMeasure m;
    if (auto* nt = dynamic_cast<TWLNonTextItemInfo*>(item)) m.Descent = nt->GetDescent(&Style);
    // Comes before the size is read, because an item may lay itself out for this width and report
    // the result in m.
    item->DocumentWidthChanged(avail, m, DeepFormat, D.FScale, &D, &Canvas, (Flags & dfExactMeasuring) != 0);
    CurStyleNo = -1;  // a table formats its cells on the same canvas
    M.FontChanged();
    int w = 0, h = 0;
    // A size reported by the item is used as it is; otherwise its own width and height are scaled
    // to the target.
    if (m.SizeSet) {
      w = m.Width;
      h = m.Height;
    } else if (auto* nt = dynamic_cast<TWLNonTextItemInfo*>(item)) {
      w = ScaleX(nt->GetWidth(&Style));
      h = ScaleY(nt->GetHeight(&Style));
    }
    int left = D.FScale.LeftMargin + ScaleX(pi.LeftIndent) + m.HShift;
    // With 500 available and a width of 300, right alignment adds 200 and centring 100. An item
    // wider than the space gets a negative shift, and the clamp below keeps its left edge from
    // going under 0.
    if (pi.Alignment == wlaRight) left += avail - w;
    else if (pi.Alignment == wlaCenter) left += (avail - w) / 2;
    if (left < 0) left = 0;
    di->Left = left;
    di->Width = w;
    di->Height = h;
    Y = top + h;
    PendingDescent = 0;
    LineAscent = h;
  }
  LineTop = top;
  const int index = InsertDrawItem(piece, std::move(made), ItemNo, true);
  LineFirst = index;
  HaveLine = true;
  // Items that continue the paragraph see this flag and open a new line instead of joining this
  // one.
  LineIsFullLine = true;
  LineKind = wllkParagraph;
  X = 0;
  SpaceConsumed = false;
  if (item->QueryFlag(wliqChangesCanvasFont)) CurStyleNo = -1;
}

// ---------------------------------------------------------------- inline items

bool TWLFormatPass::MeasureMarker(TCustomWLItemInfo& item, int& Width, int& Height, int& Descent, int& HShift) {
  const auto& marker = static_cast<const TWLMarkerItemInfo&>(item);
  Width = Height = Descent = HShift = 0;
  const TWLListLevel* level = LevelOf(marker, Style);
  // A marker without a list level keeps the zero sizes set above and takes no room.
  if (!level) return false;
  const TWLMarkerSize size = ::MeasureMarker(marker, Style, Canvas, D.FScale);
  M.FontChanged();
  CurStyleNo = -1;
  // The draw item reaches from the marker's start to the first line's text.
  const TWLMarkerPlacement place = PlaceMarker(*level, size.Width, D.FScale);
  // GetIndents has already started the line at MarkerIndent, so just the difference is returned.
  // With MarkerIndent 20, MarkerLeft 12 and TextLeft 40 the shift is -8 and the width 28: the
  // marker starts at 12 and the text at 40.
  HShift = place.MarkerLeft - ScaleX(level->MarkerIndent);
  Width = place.TextLeft - place.MarkerLeft;
  Height = size.Height;
  Descent = size.Descent;
  return true;
}

// Works in three stages: find the item's size and how far it rises above the baseline, decide
// whether it stays on the line, then place it. Tabs are measured twice, because wrapping changes
// where they start.
void TWLFormatPass::LayOutInlineItem(int ItemNo) {
  TCustomWLItemInfo* item = D.GetItem(ItemNo);
  auto* nt = dynamic_cast<TWLNonTextItemInfo*>(item);
  auto* rect = dynamic_cast<TWLRectItemInfo*>(item);
  const int paraNo = item->ParaNo;
  const TParaInfo& pi = Para(paraNo);
  const bool isTab = item->StyleNo == wlkTab;
  const bool isMarker = item->StyleNo == wlkListMarker;
  // Completes the previous tab before X is read, since doing so may move X.
  if (isTab) FinishPendingTab();

  const int avail = D.TextWidth - ScaleX(pi.LeftIndent + pi.RightIndent + pi.FirstIndent);
  TWLItemMeasure m;
  if (nt) m.Descent = nt->GetDescent(&Style);
  item->DocumentWidthChanged(avail, m, DeepFormat, D.FScale, &D, &Canvas, (Flags & dfExactMeasuring) != 0);
  if (isTab || isMarker || item->QueryFlag(wliqChangesCanvasFont)) {
    CurStyleNo = -1;
    M.FontChanged();
  }
  int width = 0, height = 0, descent = 0;
  const int hshift = m.HShift;
  int h = hshift;
  if (m.SizeSet) {
    width = m.Width;
    height = m.Height;
    descent = m.Descent;
  } else if (isMarker) {
    MeasureMarker(*item, width, height, descent, h);
  } else if (isTab) {
    // A tab is as tall as the text of its style.
    const int keepStyle = CurStyleNo, keepPara = CurStyleParaNo;
    // A tab without a linked text style is measured in style 0.
    const int linked = std::max(0, item->GetLinkedTextStyle());
    CurStyleNo = -1;
    SelectTextStyle(linked, paraNo);
    height = M.TextHeight();
    descent = TM.Descent;
    RestoreTextStyle(keepStyle, keepPara);
  } else if (nt) {
    // The item reports its descent in target pixels already.
    width = ScaleX(nt->GetWidth(&Style));
    height = ScaleY(nt->GetHeight(&Style));
    descent = m.Descent;
  }
  // A linked text style's shift comes first, then the item's own, either absolute in screen pixels
  // or as a percentage of its height. Positive values raise the item.
  int vs;
  const int linked = item->GetLinkedTextStyle();
  if (linked >= 0) vs = MulDiv(height, Style.TextStyles[linked].VShift, 100);
  else if (rect && rect->VShiftAbs) vs = ScaleY(rect->VShift);
  else vs = rect ? MulDiv(height, rect->VShift, 100) : 0;
  // Middle alignment puts half the height above the baseline and disregards the descent.
  const int ascent = (rect && rect->VAlign == wlvaMiddle && !isTab && !isMarker) ? height / 2 : height - descent;

  TWLTabStop stop;
  const TWLBiDiMode paraBiDi = D.GetParaBiDiMode(paraNo);
  if (isTab) {
    // Width for the fit check: the distance to the stop; right and centred stops inside the
    // line take their final width once placed.
    stop = Style.NextTabStop(paraNo, LineLeft + X, ParaLeftIndent, ParaRightIndent, paraBiDi, D.FScale);
    // A stop past the line's end keeps the full distance, so the tab wraps. For a centred stop at
    // 450 with X at 100 in a line of 500, text centred there can be at most 100 wide, so the tab
    // takes no less than 300, which is 350 - 50.
    width = stop.Position - (LineLeft + X);
    if (stop.Position <= LineLeft + LineWidth) {
      if (stop.Align == wltaRight) width = 0;
      else if (stop.Align == wltaCenter)
        width = std::max(0, (stop.Position - LineLeft - X) + (stop.Position - LineWidth - LineLeft));
    }
    if (width < 0) width = 0;
  }

  std::unique_ptr<TWLDrawLineInfo> made;
  if (Flags & dfPrinting) made = D.MakeDrawItemForPrinting(ItemNo);
  // An item that printing may cut into parts gets a new line even when it would fit.
  const bool multiPart = made && dynamic_cast<TWLMultiDrawItemInfo*>(made.get()) != nullptr;
  const bool noWrap = (pi.Options & wlpaoNoWrap) != 0;
  // A line that already ended at a break (or holds a full-line item) takes nothing more.
  const bool stays = item->GetContinuesPara() && HaveLine && LineFirst >= 0 && !LineFull && !LineIsFullLine &&
                     !multiPart && (X + width <= LineWidth || noWrap || PrevIsMarker(ItemNo));
  TWLDrawLineInfo piece;
  TWLDrawLineInfo* di = &piece;
  di->ItemNo = ItemNo;
  di->FirstChar = 0;
  di->Length = 0;
  di->Height = height;
  if (stays) {
    if (ascent + vs > LineAscent) {
      PushLineDown(ascent + vs - LineAscent);
      LineAscent = ascent + vs;
    }
    di->Top = Y - ascent - vs;
    PendingDescent = std::max(PendingDescent, height - ascent - vs);
  } else {
    const TWLLineKind kind = item->GetContinuesPara() && HaveLine && !LineIsFullLine ? wllkWrap
                             : item->GetContinuesPara() || item->GetLineBreak() ? wllkLineBreak
                                                                                 : wllkParagraph;
    // Resets X and LineLeft, so the left edge is computed after it.
    StartNewLine(ItemNo, kind);
    SpaceConsumed = false;
    LineAscent = ascent + vs;
    di->Top = LineTop;
    // The item's top sits on LineTop whatever its shift: height 32 raised by 4 gives an ascent of
    // 36 and a descent of -4.
    PendingDescent = height - LineAscent;
    Y = LineTop + LineAscent;
    di->LineStart = true;
  }
  di->Left = LineLeft + X + h;
  if (isTab) {
    // The stop again, for the final left edge.
    stop = Style.NextTabStop(paraNo, di->Left, ParaLeftIndent, ParaRightIndent, paraBiDi, D.FScale);
    if (stop.Align == wltaLeft) {
      width = stop.Position - di->Left;
    } else if (stop.Align == wltaRight) {
      width = 0;
    } else {
      width = std::max(0, (stop.Position - di->Left) + (stop.Position - LineWidth - LineLeft));
    }
    if (width < 0) width = 0;
    static_cast<TWLTabItemInfo*>(item)->Leader = stop.Leader;
  }
  di->Width = width;
  const int index = InsertDrawItem(piece, std::move(made), ItemNo, true);
  if (LineFirst < 0) LineFirst = index;
  // Registers the tab for FinishPendingTab, which widens it at the next tab, at the next full-line
  // item or when the line ends.
  if (isTab && stop.Align != wltaLeft) {
    PendingTabItem = index;
    PendingTabAlign = stop.Align;
    PendingTabPosition = stop.Position;
  }
  // Measured from the shifted left edge, so the offset of a marker carries over to the text after
  // it.
  X = di->Left - LineLeft + width;
  if (Hypertext && item->QueryFlag(wliqHypertext)) {
    AddHotArea(index, D.NextJumpId, Style.JumpCursor);
    item->JumpID = D.NextJumpId++;
  }
  if (isTab || isMarker || item->QueryFlag(wliqChangesCanvasFont)) CurStyleNo = -1;
}
