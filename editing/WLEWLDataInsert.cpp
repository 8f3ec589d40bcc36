// The insertion bracket and the insert operations: text (8-bit, UTF-16, files, with a tag),
// items, breaks, tabs, pictures and WLF fragments.
#include <fstream>
#include <iterator>

#include "editing/WLEWLData.h"
#include "editing/WLEWLDataTypingUtil.h"
#include "engine/WLItemKinds.h"
#include "engine/WLStyle.h"
#include "layout/WLSelection.h"
#include "platform/CodePage.h"
#include "platform/WLGraphic.h"

namespace {

// What comes before a segment of inserted text.
enum TSegmentStart : uint8_t { ssFirst, ssParagraph, ssPageBreak, ssLine, ssTab };

using TSegment = TWLEditWLData::TInsertSegment;

// Splits text at the separators of inserted text; Unit is char (8-bit) or char16_t.
template <typename Unit, typename Convert>
std::vector<TSegment> SplitSegments(std::basic_string_view<Unit> T, int SpacesInTab, bool Wide, Convert ToStorage) {
  // Starting with one segment means the result is never empty, which InsertSegments relies on. A
  // separator is stored with the segment after it: "a", CR LF, tab, "b" with SpacesInTab 0 gives
  // "a", an empty paragraph segment and a tab segment "b".
  std::vector<TSegment> out(1);
  std::basic_string<Unit> cur;
  auto flush = [&](TSegmentStart next) {
    out.back().Text = ToStorage(std::basic_string_view<Unit>(cur));
    cur.clear();
    out.push_back(TSegment{static_cast<uint8_t>(next), {}});
  };
  for (size_t i = 0; i < T.size(); ++i) {
    const Unit c = T[i];
    if (c == Unit('\r') || c == Unit('\n')) {
      const Unit other = c == Unit('\r') ? Unit('\n') : Unit('\r');
      // CR LF and LF CR each count as one separator, while two LFs make two paragraphs.
      if (i + 1 < T.size() && T[i + 1] == other) ++i;
      flush(ssParagraph);
    } else if (c == Unit('\f')) {
      flush(ssPageBreak);
    } else if (Wide && (c == Unit(0x0B) || static_cast<char16_t>(c) == u'\u2028')) {
      // In 8-bit text the byte 0x0B is not a separator and stays in the segment.
      flush(ssLine);
    } else if (Wide && static_cast<char16_t>(c) == u'\u2029') {
      flush(ssParagraph);
    } else if (c == Unit('\t')) {
      // A SpacesInTab of 4 turns each tab into four spaces whatever its column; below 1 a real tab
      // item is made.
      if (SpacesInTab < 1)
        flush(ssTab);
      else
        cur.append(static_cast<size_t>(SpacesInTab), Unit(' '));
    } else {
      cur.push_back(c);
    }
  }
  out.back().Text = ToStorage(std::basic_string_view<Unit>(cur));
  return out;
}

bool ReadWholeFile(const std::filesystem::path& Path, std::string& Out) {
  std::ifstream f(Path, std::ios::binary);
  if (!f) return false;
  Out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return !f.bad();
}

}  // namespace

// ---------------------------------------------------------------- the bracket

bool TWLEditWLData::BeginInsertion() {
  // Opens the bracket: after true the caller must reach EndInsertion, since undo grouping stays on
  // until then. After false nothing has been opened.
  if (GetCaretTableItemNo() >= 0 || (HasSelection(*this) && !CanDelete())) {
    Beep();
    return false;
  }
  if (!PrepareChange(false)) return false;
  EnsureCaret();
  StartUndoGroup(ukInsert);
  SetUndoGrouping(true);
  // Style and tag are taken before the selection is deleted, because that can move the caret to
  // another item. The tag is inherited only from an item in the current style.
  const int style = GetCurrentTextStyle();
  const int caret = CaretItemIndex();
  std::string tag = caret >= 0 && GetItem(caret)->StyleNo == style ? GetItem(caret)->Tag : std::string();
  if (HasSelection(*this)) DeleteSelection();
  ClearSelectionRaw(*this);
  SetCurrentTextStyle(style);
  FInsertionTag = std::move(tag);
  return true;
}

// Clearing the tag keeps it from reaching a later insertion. Changed must tell whether the
// document was altered, as it chooses between finishing and abandoning the edit.
void TWLEditWLData::EndInsertion(bool Changed) {
  SetUndoGrouping(false);
  InvalidateAll();
  FInsertionTag.clear();
  if (Changed)
    FinishEdit();
  else
    AbandonEdit();
}

// ---------------------------------------------------------------- text

bool TWLEditWLData::InsertText(std::string_view Text, bool CaretBefore) {
  if (TWLEditWLData* ed = GetInplaceEditor()) return ed->InsertText(Text, CaretBefore);
  if (!BeginInsertion()) return false;
  // Read after the bracket has settled the style: the segments are encoded for it here, and
  // InsertSegments gives its items the same current style.
  const int style = GetCurrentTextStyle();
  auto segs = SplitSegments<char>(Text, GetStyleSheet()->SpacesInTab, false,
                                  [&](std::string_view s) { return TextToStyleStorage(*this, style, s); });
  const bool ok = InsertSegments(std::move(segs), CaretBefore);
  EndInsertion(ok);
  return ok;
}

bool TWLEditWLData::InsertTextUnicode(std::u16string_view Text, bool CaretBefore) {
  if (TWLEditWLData* ed = GetInplaceEditor()) return ed->InsertTextUnicode(Text, CaretBefore);
  TWLStyle* sheet = GetStyleSheet();
  // The switch must precede BeginInsertion, which saves the current style and sets it again after
  // deleting the selection. Without a valid default Unicode style the text is converted for the
  // current one.
  if (sheet && !IsUnicodeStyle(GetCurrentTextStyle()) && sheet->TextStyles.IsValidIndex(sheet->DefUnicodeStyle))
    SetCurrentTextStyle(sheet->DefUnicodeStyle);
  if (!BeginInsertion()) return false;
  const int style = GetCurrentTextStyle();
  auto segs = SplitSegments<char16_t>(Text, GetStyleSheet()->SpacesInTab, true,
                                      [&](std::u16string_view s) { return UnicodeToStyleStorage(*this, style, s); });
  const bool ok = InsertSegments(std::move(segs), CaretBefore);
  EndInsertion(ok);
  return ok;
}

bool TWLEditWLData::InsertFileText(const std::filesystem::path& FileName) {
  std::string bytes;
  if (!ReadWholeFile(FileName, bytes)) return false;
  return InsertText(bytes, false);
}

bool TWLEditWLData::InsertFileTextUnicode(const std::filesystem::path& FileName) {
  std::string bytes;
  // UTF-16 units are two bytes each, so an odd size is refused before anything changes. A leading
  // byte order mark is dropped below so that it does not become text.
  if (!ReadWholeFile(FileName, bytes) || bytes.size() % 2 != 0) return false;
  std::u16string text = BytesToUtf16(bytes);
  if (!text.empty() && text[0] == u'\uFEFF') text.erase(0, 1);
  return InsertTextUnicode(text, false);
}

bool TWLEditWLData::InsertTextWithTag(std::string_view Text, const std::string& Tag) {
  if (TWLEditWLData* ed = GetInplaceEditor()) return ed->InsertTextWithTag(Text, Tag);
  if (!BeginInsertion()) return false;
  // A tab is never lost: at least one space stands for it.
  const int spaces = std::max(GetStyleSheet()->SpacesInTab, 1);
  std::string plain;
  for (char c : Text)
    if (c == '\t')
      plain.append(static_cast<size_t>(spaces), ' ');
    else
      plain.push_back(c);
  // The text becomes a single item so that all of it carries the tag; line ends are not split
  // here.
  auto item = std::make_unique<TWLTextItemInfo>();
  item->StyleNo = GetCurrentTextStyle();
  item->Tag = Tag;
  std::string storage = TextToStyleStorage(*this, item->StyleNo, plain);
  const int k = InsertItemAtCaret(std::move(storage), std::move(item), false);
  EndInsertion(k >= 0);
  return k >= 0;
}

// Needs an open insertion bracket and at least one segment. The first segment enters at the caret
// as item k and the others follow as a batch; then the borders merge with their neighbours and
// useless empty items go. firstItem and caretItem, with their offsets, mark the two ends of the
// inserted text and must be corrected whenever an item disappears.
bool TWLEditWLData::InsertSegments(std::vector<TInsertSegment> Segs, bool CaretBefore) {
  const int style = GetCurrentTextStyle();
  const bool unicode = IsUnicodeStyle(style);
  const int caret = CaretItemIndex();
  const int paraFirst = ParagraphFirstItem(caret);
  const bool listPara = GetItem(paraFirst)->StyleNo == wlkListMarker;
  auto makeText = [&](std::string& text) {
    auto item = std::make_unique<TWLTextItemInfo>();
    item->StyleNo = style;
    item->ParaNo = GetCurrentParaStyle();
    item->SetUnicode(unicode);
    item->Tag = FInsertionTag;
    return TWLItemEntry(std::move(text), std::move(item));
  };
  // The first segment goes in by the item rules; the rest follow it.
  StartReformat(caret, caret);
  TWLItemEntry first = makeText(Segs[0].Text);
  const int k = InsertItemAtCaret(std::move(first.Text), std::move(first.Item), false, false);
  if (k < 0) {
    FinishReformat();
    return false;
  }
  // The rest go in as one batch: inserting them one by one would move the tail of a long document
  // once per line.
  const int paraNo = GetCurrentParaStyle();
  // Tabs and line breaks stay in the paragraph of the segment before them; a paragraph or page
  // break switches lastPara to the current paragraph style.
  int lastPara = GetItem(k)->ParaNo;
  bool markers = false;
  TWLItemList batch;
  for (size_t s = 1; s < Segs.size(); ++s) {
    TWLItemEntry e = makeText(Segs[s].Text);
    TCustomWLItemInfo& it = *e.Item;
    switch (static_cast<TSegmentStart>(Segs[s].Start)) {
      case ssTab: {
        auto tab = std::make_unique<TWLTabItemInfo>(style);
        tab->ParaNo = lastPara;
        tab->SetContinuesPara(true);
        batch.emplace_back(std::string(), std::move(tab));
        it.ParaNo = lastPara;
        it.SetContinuesPara(true);
        break;
      }
      case ssLine:
        it.ParaNo = lastPara;
        it.SetLineBreak(true);
        break;
      default: {
        // Where page breaks are not accepted, the segment still starts an ordinary paragraph.
        const bool pageBreak = Segs[s].Start == ssPageBreak && AcceptsPageBreaks();
        it.ParaNo = lastPara = paraNo;
        // In a list the marker is the paragraph's first item, so it carries the page break and the
        // text continues it.
        if (listPara) {
          auto copy = MakeMarkerCopy(paraFirst);
          copy->ParaNo = paraNo;
          copy->SetPageBreakBefore(pageBreak);
          batch.emplace_back(std::string(), std::move(copy));
          it.SetContinuesPara(true);
          markers = true;
        } else {
          it.SetPageBreakBefore(pageBreak);
        }
        break;
      }
    }
    batch.push_back(std::move(e));
  }
  const int added = static_cast<int>(batch.size());
  if (added > 0) {
    InsertItemsAsIs(k + 1, std::move(batch));
    StepInsertItems(k + 1, added);
  }
  const int at = k + 1 + added;
  int last = at - 1;
  // The text after the insertion point belongs to the last inserted paragraph now.
  const int lastFirst = ParagraphFirstItem(last), lastEnd = ParagraphLastItem(last);
  // One differing item is enough, as the step covers the whole paragraph; with none differing, no
  // step is made.
  for (int i = lastFirst; i <= lastEnd; ++i)
    if (GetItem(i)->ParaNo != GetItem(lastFirst)->ParaNo) {
      StepSetParaNo(lastFirst, lastEnd, GetItem(lastFirst)->ParaNo);
      break;
    }
  // Borders merge with their neighbours.
  int caretItem = last, caretOffset = ItemTextLength(last) + 1;
  // The rear border merges first, which leaves k and the indexes before it valid. caretOffset was
  // measured before the merge, so it still marks the end of the inserted text and not of the
  // joined item.
  if (CanMerge(last, false)) MergeItems(last);
  int firstItem = k, firstOffset = 1;
  if (CanMerge(k - 1, false)) {
    // The length must be read before merging. If "de" joins "abc", the insertion starts at offset
    // 4 and the caret moves from 3 to 6. With several items the last one keeps its offset and only
    // its index drops.
    firstOffset = ItemTextLength(k - 1) + 1;
    if (caretItem == k) caretOffset += firstOffset - 1;
    firstItem = MergeItems(k - 1);
    --caretItem;
  }
  // An empty segment inside a line (between tabs, after a picture) gives no place to stand: it goes.
  auto uselessEmpty = [&](int i) {
    // Items that start a paragraph or line stay, since they are its only place for the caret. So
    // do the text after a list marker and an item holding a checkpoint.
    return i >= 0 && i < ItemCount() && IsTextItem(i) && ItemTextLength(i) == 0 && GetItem(i)->GetContinuesPara() &&
           !FollowsMarker(i) && !GetItem(i)->Checkpoint;
  };
  // The later item is removed first, so firstItem stays valid. The caret falls back to the end of
  // the item before it.
  if (caretItem != firstItem && uselessEmpty(caretItem)) {
    StepDeleteItem(caretItem);
    --caretItem;
    caretOffset = IsTextItem(caretItem) ? ItemTextLength(caretItem) + 1 : 1;
  }
  bool afterFirst = false;
  if (uselessEmpty(firstItem)) {
    afterFirst = true;
    StepDeleteItem(firstItem);
    if (caretItem == firstItem) {
      --caretItem;
      caretOffset = IsTextItem(caretItem) ? ItemTextLength(caretItem) + 1 : 1;
    } else {
      --caretItem;
    }
    --firstItem;
    firstOffset = IsTextItem(firstItem) ? ItemTextLength(firstItem) + 1 : 1;
  }
  FinishReformat();
  // When the first item was removed, firstItem names the item before the insertion. Offset 1 then
  // puts the caret behind it even if it is not text, where 0 would put it in front.
  if (CaretBefore)
    SetCaretAtItem(firstItem, IsTextItem(firstItem) || afterFirst ? firstOffset : 0);
  else
    SetCaretAtItem(caretItem, IsTextItem(caretItem) ? caretOffset : 1);
  if (markers || listPara) RenumberLists();
  return true;
}

// ---------------------------------------------------------------- items

bool TWLEditWLData::InsertItem(const std::string& Name, std::unique_ptr<TCustomWLItemInfo> Item) {
  if (TWLEditWLData* ed = GetInplaceEditor()) return ed->InsertItem(Name, std::move(Item));
  // A null item is refused before the bracket opens, so nothing needs closing.
  if (!Item || !BeginInsertion()) return false;
  // Noted now because Item is empty once it has been moved into the document.
  const bool marker = Item->StyleNo == wlkListMarker;
  const int k = InsertItemAtCaret(Name, std::move(Item), false);
  if (k >= 0 && marker) RenumberLists();
  EndInsertion(k >= 0);
  return k >= 0;
}

bool TWLEditWLData::InsertBreak(int Width, int Style, TColor Color) {
  // Both values are narrowed to a byte and should lie within 0 to 255; 300 would be stored as 44.
  return InsertItem(std::string(), std::make_unique<TWLBreakItemInfo>(static_cast<uint8_t>(Width),
                                                                      static_cast<uint8_t>(Style), Color));
}

bool TWLEditWLData::InsertTab() {
  TWLEditWLData* ed = GetInplaceEditor();
  // InsertItem forwards to an open cell editor, so the tab takes its style from there.
  const int style = ed ? ed->GetCurrentTextStyle() : GetCurrentTextStyle();
  return InsertItem(std::string(), std::make_unique<TWLTabItemInfo>(style));
}

bool TWLEditWLData::InsertPicture(const std::string& Name, std::unique_ptr<TWLGraphic> Picture, TWLVAlign VAlign) {
  return InsertItem(Name, std::make_unique<TWLGraphicItemInfo>(std::move(Picture), VAlign));
}

// The fragment is read straight into the item list at index, and the seams on both sides are then
// repaired: paragraph starts, paragraph styles and merges. The result is the reader's; items that
// arrived before a failure are kept and finished as a change.
bool TWLEditWLData::InsertWLF(std::string_view Data) {
  if (TWLEditWLData* ed = GetInplaceEditor()) return ed->InsertWLF(Data);
  if (!BeginInsertion()) return false;
  int I = CaretItemIndex(), p = CaretItemOffset();
  StartReformat(I, I);
  // An empty text item counts as both start and end; the fragment goes after it, which lets the
  // code below replace it.
  int index = AtItemStart(I, p) && !(IsTextItem(I) && ItemTextLength(I) == 0) ? I : I + 1;
  if (IsTextItem(I) && !AtItemStart(I, p) && !AtItemEnd(I, p)) {
    if (ItemHasProtection(I, wlprModifyProtect)) {
      CancelReformat();
      Beep();
      EndInsertion(false);
      return false;
    }
    const int len = ItemTextLength(I);
    auto rest = GetItem(I)->CreateCopy(false, this);
    rest->SetContinuesPara(true);
    std::string tail = ItemTextSlice(*this, I, p, len - p + 1);
    StepDeleteSubstring(I, p, len - p + 1);
    StepInsertItem(I + 1, std::move(tail), std::move(rest));
    index = I + 1;
  }
  const int before = ItemCount();
  // Inserted before the first item of a paragraph: a fragment that continues a paragraph takes
  // that paragraph's start, and the item continues the fragment's last paragraph.
  const bool beforeParaStart = index < before && GetItem(index)->StartsParagraph();
  int end = index;
  TWLBackgroundInfo background;
  TWLLayoutInfo layout;
  const bool ok = ReadWLF(Data, end, &layout, &background, false);
  // Taken from the item count, so it holds whether or not the read succeeded.
  const int count = ItemCount() - before;
  // A background colour carried by the fragment becomes the editor's.
  if (background.Color != clNone) GetControl().SetColor(background.Color);
  if (count > 0) {
    StepInsertItems(index, count);
    // An empty paragraph that a fragment of whole paragraphs is pasted into gives way to it.
    if (index == I + 1 && IsTextItem(I) && ItemTextLength(I) == 0 && GetItem(I)->StartsParagraph() &&
        !GetItem(I)->Checkpoint && GetItem(index)->StartsParagraph() &&
        (index + count >= ItemCount() || GetItem(index + count)->StartsParagraph())) {
      // The flag is saved before its item is deleted and then passed to the fragment's first item,
      // which moves down one index. At index 0 it is dropped.
      const bool pageBreak = GetItem(I)->GetPageBreakBefore();
      StepDeleteItem(I);
      --index;
      if (pageBreak && index > 0) StepSetPageBreak(index, true);
    }
    // (At the document start the reader cannot let the first item continue: the fragment says it.)
    if (beforeParaStart && LastReadContinuesPara) {
      const int next = index + count;
      // The order matters: the fragment's start takes the next item's paragraph style before that
      // item is given the style of the fragment's last one.
      StepSetParagraphStart(index, false, GetItem(next)->ParaNo);
      StepSetParagraphStart(next, true, GetItem(next - 1)->ParaNo);
    }
    // The fragment's first item joins the caret's paragraph when it continues one; what follows
    // the fragment continues its last paragraph.
    if (index == 0) {
      TCustomWLItemInfo* f = GetItem(0);
      f->ItemFlags = static_cast<TWLItemFlags>(f->ItemFlags & ~(wlifContinuesPara | wlifLineBreak));
    }
    const int last = index + count - 1;
    // A fragment saved from inside a paragraph joins the caret's paragraph at its start, and one
    // that ended with its paragraph leaves the text after it a paragraph of its own.
    if (layout.Loaded && layout.StartsMidParagraph && index > 0 && GetItem(index)->StartsParagraph() &&
        !GetItem(index)->QueryFlag(wliqFullLine) && GetItem(index)->StyleNo != wlkListMarker &&
        !GetItem(index - 1)->QueryFlag(wliqFullLine) && !HasPersistentCheckpoint(index))
      UnsetLineStart(index);
    if (layout.Loaded && !layout.EndsMidParagraph && last + 1 < ItemCount() &&
        !GetItem(last + 1)->StartsParagraph()) {
      if (GetItem(last + 1)->GetLineBreak()) StepSetLineBreak(last + 1, false);
      if (GetItem(last + 1)->GetContinuesPara()) StepSetParagraphStart(last + 1, false, GetItem(last + 1)->ParaNo);
    }
    // Each border paragraph takes the style of its own first item. If both borders lie in one
    // paragraph, the second round finds nothing left to change.
    for (int b : {last, index}) {
      const int pf = ParagraphFirstItem(b), pl = ParagraphLastItem(b);
      for (int i = pf; i <= pl; ++i)
        if (GetItem(i)->ParaNo != GetItem(pf)->ParaNo) {
          StepSetParaNo(pf, pl, GetItem(pf)->ParaNo);
          break;
        }
    }
    int caretItem = last, caretOffset = IsTextItem(last) ? ItemTextLength(last) + 1 : 1;
    // As in InsertSegments, the rear merge comes first and the caret offset is taken beforehand,
    // so the caret ends up behind the pasted content.
    if (CanMerge(last, false)) MergeItems(last);
    if (CanMerge(index - 1, false)) {
      if (caretItem == index && IsTextItem(index)) caretOffset += ItemTextLength(index - 1);
      MergeItems(index - 1);
      --caretItem;
    }
    FinishReformat();
    SetCaretAtItem(caretItem, caretOffset);
    RenumberLists();
  } else {
    // The reformat was started before reading, so it is closed even when no item arrived.
    FinishReformat();
  }
  if (!ok) Beep();
  // A readable fragment without items still counts as a completed edit; only a failed read that
  // added nothing is abandoned.
  EndInsertion(count > 0 || ok);
  return ok;
}
