// Text search from the caret. Items are searched as UTF-16 (8-bit text converted through its
// style's code page), so characters outside a code page are found and a "?" in the search text
// never matches a character the code page could not hold. Offsets found are UTF-16 units, the
// unit of Unicode item positions; for 8-bit items of single-byte pages they are the bytes.
#include <algorithm>

#include "editing/WLEWLData.h"
#include "engine/WLItem.h"
#include "layout/WLDisplayText.h"
#include "layout/WLSelection.h"
#include "platform/CodePage.h"

std::u16string TWLEditWLData::ItemTextW(int ItemNo) const {
  if (GetItem(ItemNo)->GetUnicode()) return BytesToUtf16(GetItemTextRaw(ItemNo));
  return CodePageToUnicode(GetStyleCodePage(GetActualTextStyle(ItemNo)), GetItemTextRaw(ItemNo));
}

bool TWLEditWLData::FindInItem(int ItemNo, const std::u16string& Needle, TWLSearchOptions Options, int From, int To,
                               bool Forward, int& Start) const {
  std::u16string hay = ItemTextW(ItemNo);
  if (!(Options & sfMatchCase)) UpperCaseW(hay);
  const std::u16string delims = CodePageToUnicode(1252, GetControl().GetDelimiters());
  auto isDelim = [&](char16_t c) { return delims.find(c) != std::u16string::npos; };
  auto wholeWord = [&](size_t s) {
    if (!(Options & sfWholeWord)) return true;
    if (s > 0 && !isDelim(hay[s - 1])) return false;
    const size_t e = s + Needle.size();
    return e >= hay.size() || isDelim(hay[e]);
  };
  // Occurrences must start at or after From and end at or before To (0-based, To exclusive).
  const int n = static_cast<int>(hay.size()), m = static_cast<int>(Needle.size());
  From = std::max(From, 0);
  To = std::min(To, n);
  if (m == 0 || To - From < m) return false;
  if (Forward) {
    for (size_t s = hay.find(Needle, static_cast<size_t>(From)); s != std::u16string::npos && int(s) + m <= To;
         s = hay.find(Needle, s + 1))
      if (wholeWord(s)) {
        Start = static_cast<int>(s);
        return true;
      }
  } else {
    for (int s = To - m; s >= From; --s) {
      if (hay.compare(static_cast<size_t>(s), static_cast<size_t>(m), Needle) == 0 && wholeWord(size_t(s))) {
        Start = s;
        return true;
      }
    }
  }
  return false;
}

void TWLEditWLData::SelectFound(int ItemNo, int Start, int End, bool Forward) {
  if (Forward) SetItemSelectionRaw(*this, ItemNo, Start, ItemNo, End);
  else SetItemSelectionRaw(*this, ItemNo, End, ItemNo, Start);
  CaretFromSelection();
  GetControl().NotifySelectionChanged();
  if (CaretDrawIndex >= 0) {
    const TWLDrawLineInfo& d = *DrawItemList[CaretDrawIndex];
    GetControl().ShowRectangle(d.Left, d.Top, d.Width, d.Height);
  }
  InvalidateAll();
}

bool TWLEditWLData::SearchFrom(std::u16string_view Text, TWLSearchOptions Options) {
  if (Text.empty() || ItemCount() == 0) return false;
  std::u16string needle(Text);
  if (!(Options & sfMatchCase)) UpperCaseW(needle);
  const bool forward = (Options & sfForward) != 0;
  int item = 0, offset = forward ? 0 : 1;
  if (CaretDrawIndex >= 0 || GetCaretTableItemNo() >= 0) {
    item = CaretItemIndex();
    offset = CaretItemOffset();
  } else if (!forward) {
    item = ItemCount() - 1;
    offset = GetItem(item)->StyleNo >= 0 ? ItemTextLength(item) + 1 : 1;
  }
  // A table holding the caret is searched first, then the search goes on after it.
  const int table = GetCaretTableItemNo();
  if (table >= 0) {
    if (SearchInSubDocuments(table, needle, Options)) return true;
    item = forward ? table + 1 : table - 1;
    if (item < 0 || item >= ItemCount()) return false;
    offset = forward ? 0 : (GetItem(item)->StyleNo >= 0 ? ItemTextLength(item) + 1 : 1);
  }
  // The start item: down from the caret, or up to it.
  int start = 0;
  if (GetItem(item)->StyleNo >= 0) {
    const int len = ItemTextLength(item);
    const bool found = forward ? FindInItem(item, needle, Options, std::max(offset, 1) - 1, len, true, start)
                               : FindInItem(item, needle, Options, 0, std::max(offset, 1) - 1, false, start);
    if (found) {
      SelectFound(item, start + 1, start + 1 + static_cast<int>(needle.size()), forward);
      return true;
    }
  } else if (GetItem(item)->QueryFlag(wliqHasSubDocuments) && (forward ? offset == 0 : offset == 1)) {
    if (SearchInSubDocuments(item, needle, Options)) return true;
  }
  for (int i = forward ? item + 1 : item - 1; i >= 0 && i < ItemCount(); i += forward ? 1 : -1) {
    const TCustomWLItemInfo* it = GetItem(i);
    if (it->StyleNo >= 0) {
      if (FindInItem(i, needle, Options, 0, ItemTextLength(i), forward, start)) {
        SelectFound(i, start + 1, start + 1 + static_cast<int>(needle.size()), forward);
        return true;
      }
    } else if (it->QueryFlag(wliqHasSubDocuments)) {
      if (SearchInSubDocuments(i, needle, Options)) return true;
    }
  }
  return false;
}

bool TWLEditWLData::SearchText(std::string_view Text, TWLSearchOptions Options) {
  // The platform's 8-bit text is UTF-8.
  return SearchFrom(Utf8ToUtf16(Text), Options);
}

bool TWLEditWLData::SearchTextW(std::u16string_view Text, TWLSearchOptions Options) {
  return SearchFrom(Text, Options);
}
