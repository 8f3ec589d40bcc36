// Finishing a line: the trailing space of a wrapped line, the soft hyphen, line spacing,
// alignment, justification and bidirectional reordering.
#include <algorithm>
#include <vector>

#include "engine/WLItem.h"
#include "engine/WLItemKinds.h"
#include "engine/WLStyle.h"
#include "layout/CWLFData.h"
#include "layout/WLDisplayText.h"
#include "layout/WLFormatPass.h"
#include "platform/CodePage.h"
#include "platform/WLBase.h"

namespace {

enum TPieceDirection { pdNeutral, pdLeftToRight, pdRightToLeft };

TPieceDirection CharDirection(char16_t c) {
  // The explicit marks and embeddings first: they say their direction.
  if (c == 0x200E || c == 0x202A || c == 0x202D) return pdLeftToRight;
  if (c == 0x200F || c == 0x202B || c == 0x202E) return pdRightToLeft;
  if ((c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFE))
    return pdRightToLeft;
  if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == 0xAA || c == 0xB5 || c == 0xBA)
    return pdLeftToRight;
  if (c < 0xC0) return pdNeutral;
  // Combining marks take their base's direction.
  if (c >= 0x0300 && c <= 0x036F) return pdNeutral;
  // Punctuation, symbols, digits of other scripts and the like stay neutral; letters of the
  // remaining scripts read left to right.
  if ((c >= 0x2000 && c <= 0x2BFF) || (c >= 0x3000 && c <= 0x303F) || (c >= 0xFE00 && c <= 0xFE6F) ||
      (c >= 0xFF00 && c <= 0xFF20) || c == 0xD7 || c == 0xF7 || (c >= 0xD800 && c <= 0xDFFF))
    return pdNeutral;
  return pdLeftToRight;
}

}  // namespace

void TWLFormatPass::FinishLine(bool LastLine) {
  LastSpacingBelow = 0;
  if (!HaveLine || LineFirst < 0 || LineIsFullLine || InsertIndex - 1 < LineFirst) return;
  int L = InsertIndex - 1;
  const bool wrapped = !LastLine;

  // 1. The space at which the line wrapped is not shown at its end.
  if (wrapped && HideWrapSpaces && !SpaceConsumed && !ShowSpecialCharacters) {
    TWLDrawLineInfo last = D.DrawItemList.Get(L);
    if (D.GetItem(last.ItemNo)->StyleNo >= 0 && last.Length > 0) {
      if (TextOf(last.ItemNo).IsSpace(last.FirstChar - 1 + last.Length - 1)) {
        const bool firstOfItemOnLine = L == LineFirst || D.DrawItemList[L - 1]->ItemNo != last.ItemNo;
        if (last.Length > 1 || firstOfItemOnLine) {
          --last.Length;
          last.Width = MeasurePiece(last);
          D.DrawItemList.Set(L, last);
        } else {
          if (JumpInsertIndex > 0 && D.JumpList[JumpInsertIndex - 1].DrawItemIndex == L) {
            D.JumpList.erase(D.JumpList.begin() + (JumpInsertIndex - 1));
            --JumpInsertIndex;
          }
          D.DrawItemList.Delete(L);
          --InsertIndex;
          --L;
        }
        SpaceConsumed = true;
      }
    }
  }
  TWLDrawLineInfo last = D.DrawItemList.Get(L);
  const TCustomWLItemInfo* lastItem = D.GetItem(last.ItemNo);

  // 2. A wrapped line ending in a soft hyphen shows "-".
  if (wrapped && lastItem->StyleNo >= 0 && lastItem->GetUnicode() && last.Length > 0) {
    const std::u16string_view stored = std::u16string_view(TextOf(last.ItemNo).StoredW)
                                           .substr(static_cast<size_t>(last.FirstChar - 1),
                                                   static_cast<size_t>(last.Length));
    if (ShowsWrapHyphen(stored, ShowSpecialCharacters)) {
      const int styleNo = D.GetActualTextStyle(last.ItemNo);
      const int keepStyle = CurStyleNo, keepPara = CurStyleParaNo;
      SelectTextStyle(styleNo, lastItem->ParaNo);
      last.Width += M.DashWidth();
      D.DrawItemList.Set(L, last);
      if (keepStyle != styleNo) RestoreTextStyle(keepStyle, keepPara);
    }
  }

  // 3. Line spacing, truncating toward zero.
  const int paraNo = lastItem->ParaNo;
  const TParaInfo& pi = Para(paraNo);
  int extra = 0;
  if (pi.LineSpacingType == wllsSpaceBetween) {
    if (pi.LineSpacing >= 0) extra = ScaleY(pi.LineSpacing);
  } else if (pi.LineSpacing >= 50) {
    int minTop = 0, maxBottom = 0;
    bool any = false;
    for (int i = LineFirst; i <= L; ++i) {
      const TWLDrawLineInfo& d = *D.DrawItemList[i];
      if (D.GetItem(d.ItemNo)->StyleNo < 0) continue;
      if (!any || d.Top < minTop) minTop = d.Top;
      if (!any || d.Top + d.Height > maxBottom) maxBottom = d.Top + d.Height;
      any = true;
    }
    // 64-bit: LineSpacing comes from files.
    if (any) extra = SaturateToInt32(int64_t(maxBottom - minTop) * (int64_t(pi.LineSpacing) - 100) / 100);
  }
  for (int i = LineFirst; i <= L; ++i) {
    TWLDrawLineInfo d = D.DrawItemList.Get(i);
    d.SpacingBelow = extra;
    D.DrawItemList.Set(i, d);
  }
  LastSpacingBelow = extra;

  // 4. Alignment; 5. justification.
  const TWLBiDiMode bidi = D.GetParaBiDiMode(paraNo);
  TWLAlignment align = pi.Alignment;
  if (align == wlaJustify && bidi != wlbdUnspecified) align = wlaLeft;
  const int right = LineLeft + LineWidth;
  const int free = right - (last.Left + last.Width);
  switch (align) {
    case wlaRight: ShiftLine(LineFirst, L, free); break;
    case wlaCenter: ShiftLine(LineFirst, L, std::max(free / 2, 0)); break;
    case wlaJustify:
      if (wrapped && L > LineFirst) JustifyLine(LineFirst, L, free);
      break;
    default: break;
  }

  // 6. Visual order of right-to-left runs.
  if (bidi != wlbdUnspecified) ReorderBiDi(LineFirst, L, paraNo);
}

void TWLFormatPass::JustifyLine(int First, int Last, int Free) {
  // Negative free space (an overfull line) is left alone rather than squeezing pieces.
  if (Free <= 0) return;
  int s = Last;
  while (s >= First) {
    const TWLDrawLineInfo& d = *D.DrawItemList[s];
    if (d.LineStart || D.GetItem(d.ItemNo)->StyleNo == wlkTab) break;
    --s;
  }
  const int firstWalked = s + 1;
  if (firstWalked > Last || firstWalked <= First) return;
  auto beginsWithSpace = [&](const TWLDrawLineInfo& d) {
    if (D.GetItem(d.ItemNo)->StyleNo < 0 || d.Length <= 0) return false;
    return TextOf(d.ItemNo).IsSpace(d.FirstChar - 1);
  };
  std::vector<bool> counted(static_cast<size_t>(Last - firstWalked + 1));
  int count = 0;
  for (int i = firstWalked; i <= Last; ++i)
    if (beginsWithSpace(*D.DrawItemList[i])) {
      counted[static_cast<size_t>(i - firstWalked)] = true;
      ++count;
    }
  for (int i = firstWalked; i <= Last; ++i) {
    TWLDrawLineInfo d = D.DrawItemList.Get(i);
    const TWLDrawLineInfo prev = D.DrawItemList.Get(i - 1);
    if (counted[static_cast<size_t>(i - firstWalked)]) {
      const int t = Free / count;
      d.Width += t;
      d.SpaceBefore = t;
      Free -= t;
      --count;
    }
    d.Left = prev.Left + prev.Width;
    D.DrawItemList.Set(i, d);
  }
}

void TWLFormatPass::ReorderBiDi(int First, int Last, int ParaNo) {
  const TWLBiDiMode bidi = D.GetParaBiDiMode(ParaNo);
  const bool rtlPara = bidi == wlbdRightToLeft;
  // The first line's indent belongs at the right: the line moves left by it. A list line is
  // already placed by its level's mirrored indents; its marker piece (which reaches to the text)
  // ends up at the right of the text by the reordering below, so nothing moves there: moving the
  // marker by its width as well put the text left of the margin.
  bool listLine = false;
  for (int i = First; i <= Last; ++i)
    if (D.GetItem(D.DrawItemList[i]->ItemNo)->StyleNo == wlkListMarker) listLine = true;
  if (rtlPara && LineKind == wllkParagraph && !listLine) {
    const int firstIndent = ScaleX(Para(ParaNo).FirstIndent);
    for (int i = First; i <= Last; ++i) {
      TWLDrawLineInfo d = D.DrawItemList.Get(i);
      d.Left -= firstIndent;
      D.DrawItemList.Set(i, d);
    }
  }
  const int count = Last - First + 1;
  if (count <= 1) return;
  // Direction of each piece: its first strong character, else its last, else the paragraph's.
  std::vector<int> level(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const TWLDrawLineInfo& d = *D.DrawItemList[First + i];
    TPieceDirection dir = pdNeutral;
    if (D.GetItem(d.ItemNo)->StyleNo >= 0 && d.Length > 0) {
      const TWLItemTextForms& t = TextOf(d.ItemNo);
      std::u16string piece;
      if (t.Unicode)
        piece = t.StoredW.substr(static_cast<size_t>(d.FirstChar - 1), static_cast<size_t>(d.Length));
      else
        piece = CodePageToUnicode(t.CodePage, std::string_view(t.Stored8)
                                                              .substr(static_cast<size_t>(d.FirstChar - 1),
                                                                      static_cast<size_t>(d.Length)));
      if (piece.empty()) return;  // text that cannot be classified stops the reordering
      dir = CharDirection(piece.front());
      if (dir == pdNeutral) dir = CharDirection(piece.back());
    }
    if (dir == pdNeutral) dir = rtlPara ? pdRightToLeft : pdLeftToRight;
    level[static_cast<size_t>(i)] = dir == pdRightToLeft ? 1 : (rtlPara ? 2 : 0);
  }
  // Logical gaps between consecutive pieces, kept in the visual order.
  std::vector<int> gap(static_cast<size_t>(count), 0);
  for (int i = 0; i + 1 < count; ++i) {
    const TWLDrawLineInfo& a = *D.DrawItemList[First + i];
    const TWLDrawLineInfo& b = *D.DrawItemList[First + i + 1];
    gap[static_cast<size_t>(i)] = b.Left - (a.Left + a.Width);
  }
  std::vector<int> order(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) order[static_cast<size_t>(i)] = i;
  const int maxLevel = *std::max_element(level.begin(), level.end());
  for (int lv = maxLevel; lv >= 1; --lv) {
    for (int i = 0; i < count;) {
      if (level[static_cast<size_t>(order[static_cast<size_t>(i)])] < lv) {
        ++i;
        continue;
      }
      int j = i;
      while (j < count && level[static_cast<size_t>(order[static_cast<size_t>(j)])] >= lv) ++j;
      std::reverse(order.begin() + i, order.begin() + j);
      i = j;
    }
  }
  int x = D.DrawItemList[First]->Left;
  for (int i = First + 1; i <= Last; ++i) x = std::min(x, D.DrawItemList[i]->Left);
  for (int k = 0; k < count; ++k) {
    const int logical = order[static_cast<size_t>(k)];
    TWLDrawLineInfo d = D.DrawItemList.Get(First + logical);
    if (k > 0) {
      const int prev = order[static_cast<size_t>(k - 1)];
      if (prev + 1 == logical) x += gap[static_cast<size_t>(prev)];
      else if (logical + 1 == prev) x += gap[static_cast<size_t>(logical)];
    }
    d.Left = x;
    x += d.Width;
    D.DrawItemList.Set(First + logical, d);
  }
}
