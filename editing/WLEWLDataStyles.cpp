// Applying text styles to the selection: a fixed style, a conversion handler, a template.
#include <algorithm>

#include "editing/WLEWLData.h"
#include "editing/WLEWLDataTypingUtil.h"
#include "engine/WLItemKinds.h"
#include "engine/WLStyle.h"
#include "engine/WLStyleFormat.h"
#include "layout/WLSelection.h"
#include "platform/CodePage.h"

namespace {
// Changes the character style of selected text, or the typing style at the caret when nothing is
// selected. The public calls hand over to an open inplace editor first, then build a converter
// that maps an old style number to a new one. ApplyToText runs that converter over the items, and
// RestyleItem records each result as steps, splitting an item when part of it changes. Selection
// ends are kept as item and offset pairs, so splits and merges must adjust them before they are
// set again. A template number outside the sheet's list reaches the converter as null.
const TWLStyleTemplate* TemplateAt(const TWLStyle& Sheet, int TemplateNo) {
  return TemplateNo >= 0 && TemplateNo < Sheet.StyleTemplates.Count() ? &Sheet.StyleTemplates.Items(TemplateNo)
                                                                       : nullptr;
}
}  // namespace

void TWLEditWLData::AssignTextStyle(int StyleNo) {
  if (TWLEditWLData* ed = GetInplaceEditor()) return ed->AssignTextStyle(StyleNo);
  if (ApplyToCellSelection(wlcoTextStyle, {StyleNo})) return;
  const TWLStyle* sheet = GetStyleSheet();
  ApplyToText(
      [sheet, StyleNo](int Style, bool AppliedToText, int) {
        // Answering the old number leaves the text alone. The typing style is asked about with
        // AppliedToText false, so it can move away from a protected style while protected text
        // stays.
        if (AppliedToText && sheet && (sheet->TextStyles[Style].Protection & wlprStyleProtect)) return Style;
        return StyleNo;
      },
      false);
}

void TWLEditWLData::ConvertTextStyles(int UserData) {
  if (TWLEditWLData* ed = GetInplaceEditor()) return ed->ConvertTextStyles(UserData);
  if (ApplyToCellSelection(wlcoConvertTextStyles, {UserData})) return;
  if (!OnStyleConversion) return;
  ApplyToText(
      [this, UserData](int Style, bool AppliedToText, int) {
        // Starts as the old style, so a handler that assigns nothing changes nothing.
        int n = Style;
        OnStyleConversion(*this, Style, UserData, AppliedToText, n);
        return n;
      },
      false);
}

void TWLEditWLData::AssignTextTemplate(int TemplateNo, bool WholeParagraphs) {
  if (TWLEditWLData* ed = GetInplaceEditor()) return ed->AssignTextTemplate(TemplateNo, WholeParagraphs);
  TWLStyle* sheet = GetStyleSheet();
  if (!sheet) {
    PrepareChange();
    return;
  }
  const TWLStyleTemplate* t = TemplateAt(*sheet, TemplateNo);
  ApplyToText(
      [sheet, t](int Style, bool, int ParaNo) {
        // Tested whatever the second argument says, so a protected typing style is kept here too,
        // unlike in AssignTextStyle.
        if (sheet->TextStyles[Style].Protection & wlprStyleProtect) return Style;
        return sheet->ApplyStyleTemplateToTextStyle(Style, t, ParaNo);
      },
      WholeParagraphs);
}

// Restyles characters From .. To - 1 of text item ItemNo (all of it when they cover it).
// Answers the index of the restyled part, or -1 when nothing changed; Added counts new items.
int TWLEditWLData::RestyleItem(int ItemNo, int From, int To, const TTextConverter& C, int& Added) {
  Added = 0;
  // Needs a style sheet; ApplyToText has returned before this point when there is none.
  TWLStyle& sheet = *GetStyleSheet();
  TCustomWLItemInfo* it = GetItem(ItemNo);
  const int oldStyle = GetActualTextStyle(ItemNo);
  int N = C(oldStyle, true, it->ParaNo);
  // A number the sheet does not have counts as no change, which guards against a handler's bad
  // answer.
  if (N == it->StyleNo || !sheet.TextStyles.IsValidIndex(N)) return -1;
  const int len = ItemTextLength(ItemNo);
  // To is one past the last character, counted from 1, so a 6-character item is covered by 1 and
  // 7. An empty item passed 1 and 1 is whole as well (1 > 0), which is how ApplyToText restyles
  // the empty item at the caret.
  const bool whole = From <= 1 && To > len;
  const bool oldWide = it->GetUnicode();
  // Text that changes between 8-bit and UTF-16 is converted; UTF-16 text an 8-bit code page
  // cannot hold moves to the Unicode twin of the target style instead.
  auto convert = [&](const std::string& raw, int& Target) {
    const bool newWide = sheet.TextStyles[Target].Unicode;
    if (oldWide == newWide) return raw;
    if (oldWide) {
      std::u16string w = BytesToUtf16(raw);
      if (!CodePageHolds(*this, Target, w)) {
        // Target refers to the caller's N, so N must be read again after convert. The bytes go
        // back as they are because the text stays UTF-16.
        Target = WLFindOrAddUnicodeTwin(sheet, Target);
        return raw;
      }
      return UnicodeToCodePage(GetStyleCodePage(Target), w);
    }
    return Utf16ToBytes(CodePageToUnicode(GetStyleCodePage(oldStyle), raw));
  };
  if (whole) {
    if (ClearTagOnStyleApp && !it->Tag.empty()) StepSetTag(ItemNo, std::string());
    const std::string raw = GetItemTextRaw(ItemNo);
    std::string text = convert(raw, N);
    // The twin chosen by convert can be the style the item already has, hence the second test.
    if (N == it->StyleNo) return -1;
    if (sheet.TextStyles[N].Unicode != oldWide) StepChangeText(ItemNo, std::move(text));
    StepSetStyleNo(ItemNo, N);
    return ItemNo;
  }
  const int from = std::max(From, 1), to = std::min(To, len + 1);
  if (from >= to) return -1;
  // Flags are cleared first because the continuing and Unicode marks live in them; a part must not
  // repeat the item's page break or line break.
  auto makePart = [&](std::string raw, int Style, bool keepTag) {
    auto part = it->CreateCopy(false, this);
    part->ItemFlags = 0;
    part->SetContinuesPara(true);
    part->StyleNo = Style;
    part->SetUnicode(sheet.TextStyles[Style].Unicode);
    if (!keepTag) part->Tag.clear();
    return std::make_pair(std::move(raw), std::move(part));
  };
  const bool keepTag = !ClearTagOnStyleApp;
  if (from == 1) {
    // The leading part stays in the item (with its flags and checkpoint); the rest moves out.
    std::string rest = ItemTextSlice(*this, ItemNo, to, len - to + 1);
    auto [r, restItem] = makePart(rest, it->StyleNo, true);
    // The tail was copied above, before this step cuts it from the item.
    StepDeleteSubstring(ItemNo, to, len - to + 1);
    StepInsertItem(ItemNo + 1, std::move(r), std::move(restItem));
    Added = 1;
    if (ClearTagOnStyleApp && !GetItem(ItemNo)->Tag.empty()) StepSetTag(ItemNo, std::string());
    std::string text = convert(GetItemTextRaw(ItemNo), N);
    if (sheet.TextStyles[N].Unicode != oldWide) StepChangeText(ItemNo, std::move(text));
    StepSetStyleNo(ItemNo, N);
    return ItemNo;
  }
  // With "abcdef", From 3 and To 5, mid is "cd" and after is "ef". The item keeps "ab", mid goes
  // in at ItemNo + 1 and after at ItemNo + 2, so Added is 2 and the answer is ItemNo + 1.
  std::string mid = convert(ItemTextSlice(*this, ItemNo, from, to - from), N);
  std::string after = ItemTextSlice(*this, ItemNo, to, len - to + 1);
  StepDeleteSubstring(ItemNo, from, len - from + 1);
  auto [m, midItem] = makePart(std::move(mid), N, keepTag);
  StepInsertItem(ItemNo + 1, std::move(m), std::move(midItem));
  Added = 1;
  if (to <= len) {
    auto [a, afterItem] = makePart(std::move(after), GetItem(ItemNo)->StyleNo, true);
    StepInsertItem(ItemNo + 2, std::move(a), std::move(afterItem));
    Added = 2;
  }
  return ItemNo + 1;
}

void TWLEditWLData::ApplyToText(const TTextConverter& C, bool WholeParagraphs) {
  TWLStyle* sheet = GetStyleSheet();
  if (GetCaretTableItemNo() >= 0 || !sheet) {
    if (!sheet) PrepareChange();
    return;
  }
  // Remembers the style being left, unless that style opts out of automatic switching.
  if (!(sheet->TextStyles[GetCurrentTextStyle()].Protection & wlprDoNotAutoSwitch))
    LastAutoTextStyle = GetCurrentTextStyle();
  const bool selection = HasSelection(*this);
  if (!selection && !WholeParagraphs) {
    EnsureCaret();
    const int I = CaretItemIndex();
    const int N = C(GetCurrentTextStyle(), false, I >= 0 ? GetItem(I)->ParaNo : 0);
    if (I >= 0 && IsTextItem(I) && ItemTextLength(I) == 0) {
      // The empty item at the caret takes the style at once; the gate is asked for it.
      if (!PrepareChange()) return;
      StartUndoGroup(ukTextStyle);
      StartReformat(I, I);
      int added = 0;
      RestyleItem(I, 1, 1, C, added);
      FinishReformat();
      SetCaretAtItem(I, 1);
      SetCurrentTextStyle(N);
      FinishEdit();
      return;
    }
    // No item changes, so neither the gate nor an undo group is needed; the next typed character
    // uses this style.
    SetCurrentTextStyle(N);
    return;
  }
  // Whenever items will change, the gate decides (also for the conversion handler).
  if (!PrepareChange()) return;
  EnsureCaret();
  const int caret = CaretItemIndex();
  const int N = C(GetCurrentTextStyle(), false, caret >= 0 ? GetItem(caret)->ParaNo : 0);
  StartUndoGroup(ukTextStyle);
  int S, SO, E, EO;
  GetItemSelection(*this, true, S, SO, E, EO);
  if (!selection) {
    S = E = caret;
    SO = EO = CaretItemOffset();
  }
  int aItem, aOffs, fItem, fOffs;
  // Read again in anchor and caret order, since the first reading is sorted; comparing the two
  // ends tells whether to restore the selection backwards.
  GetItemSelection(*this, false, aItem, aOffs, fItem, fOffs);
  const bool backwards = selection && (aItem > fItem || (aItem == fItem && aOffs > fOffs));
  // Text offsets run from 1 to length + 1 and other items from 0 to 1, so these ends take in whole
  // items.
  if (WholeParagraphs) {
    S = ParagraphFirstItem(S);
    SO = IsTextItem(S) ? 1 : 0;
    E = ParagraphLastItem(E);
    EO = IsTextItem(E) ? ItemTextLength(E) + 1 : 1;
  }
  StartReformat(S, E);
  // Items without text may still carry a linked text style; a negative number means there is none
  // to convert.
  auto restyleNonText = [&](int i) {
    const int linked = GetItem(i)->GetLinkedTextStyle();
    if (linked < 0) return;
    const int n = C(linked, true, GetItem(i)->ParaNo);
    if (n != linked && sheet->TextStyles.IsValidIndex(n)) StepSetLinkedTextStyle(i, n);
  };
  int added = 0, addedS = 0, shiftS = 0;
  int newSO = SO, newEO = EO, newE = E;
  // Works from the last item back to the first: a split adds items behind the one being restyled,
  // so the numbers still to be visited stay valid. E is restyled from its first character, so its
  // restyled part remains at E until S is split.
  if (S != E) {
    if (IsTextItem(E)) {
      if (EO > 1) RestyleItem(E, 1, EO, C, added);
    } else if (EO >= 1) {
      restyleNonText(E);
    }
    for (int i = E - 1; i > S; --i) {
      if (IsTextItem(i)) {
        RestyleItem(i, 1, ItemTextLength(i) + 1, C, added);
      } else {
        restyleNonText(i);
      }
    }
    if (IsTextItem(S)) {
      // The range reaches the end of S, so a split adds one item and the selection then begins at
      // offset 1 of S + 1.
      const int r = RestyleItem(S, SO, ItemTextLength(S) + 1, C, addedS);
      if (r > S) {
        shiftS = 1;
        newSO = 1;
      }
    } else if (SO <= 0) {
      restyleNonText(S);
    }
    newE = E + addedS;
  } else if (IsTextItem(S)) {
    const int r = RestyleItem(S, SO, EO, C, addedS);
    if (r > S) {
      shiftS = 1;
      newSO = 1;
      // Offsets restart in the split-off part: SO 3 and EO 5 become 1 and 3.
      newEO = EO - SO + 1;
    }
    newE = S + shiftS;
  } else if (SO < EO) {
    restyleNonText(S);
  }
  int newS = S + shiftS;
  // Neighbours that can merge now merge, walking back; the selection ends follow.
  const int hi = std::min(newE + 1, ItemCount() - 1), lo = std::max(newS - 1, 0);
  // Starts one item past the selection and ends one before it, so outside neighbours can join too.
  // Going backwards keeps the lower numbers valid after each merge.
  for (int b = hi; b > lo; --b) {
    if (!CanMerge(b - 1, false)) continue;
    const int aLen = IsTextItem(b - 1) ? ItemTextLength(b - 1) : 0;
    const bool aEmptyWide = aLen == 0 && GetItem(b - 1)->GetUnicode() != GetItem(b)->GetUnicode();
    MergeItems(b - 1);
    auto follow = [&](int& item, int& offs) {
      // The length was measured before the merge. If the left item had 3 characters, offset 1 in b
      // becomes offset 4 in b - 1.
      if (item == b) {
        item = b - 1;
        if (!aEmptyWide) offs += aLen;
      } else if (item > b) {
        --item;
      }
    };
    follow(newS, newSO);
    follow(newE, newEO);
  }
  FinishReformat();
  if (selection || WholeParagraphs) {
    if (backwards)
      SetItemSelectionRaw(*this, newE, newEO, newS, newSO);
    else
      SetItemSelectionRaw(*this, newS, newSO, newE, newEO);
    CaretFromSelection(true);
  } else {
    SetCaretAtItem(newS, newSO, true);
  }
  // Set after the selection is restored, so the style computed before the items changed is the one
  // left in effect.
  SetCurrentTextStyle(N);
  InvalidateAll();
  FinishEdit();
}
