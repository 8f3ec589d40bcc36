/*
 * Turns the selected range of a document into clipboard or drag data. WLSelectionRange supplies
 * the range, and WLBuildCopyData calls one helper per requested format, each storing its result in
 * the data object. Formats that cannot be produced are mostly just left out, so one failure does
 * not stop the others. Dragging reuses the copy path with a fixed set of options.
 */
#include "layout/WLClipboardCopy.h"

#include "engine/CWLData.h"
#include "engine/WLHTMLWriter.h"
#include "engine/WLItem.h"
#include "engine/WLRichTextCodec.h"
#include "layout/CWLFData.h"
#include "layout/WLSelection.h"
#include "platform/WLBase.h"
#include "platform/WLGraphicClasses.h"

namespace {

// The string holds raw UTF-16 bytes, two per unit, so it must be converted before use as 8-bit
// text.
std::string SelectedUnicode(const TCustomWLData& Data, const TWLItemRange& Range) {
  std::string out;
  Data.ExportText(out, &Range, 80, true, false);
  return out;
}

// The picture as PNG bytes (empty when it cannot be decoded).
std::string PictureAsPng(const TWLGraphic& G) {
  if (G.ClassName() == "TPNGObject") return G.SaveToBytes();
  TWLRasterImage image;
  if (!G.Decode(image)) return {};
  TPNGObject png;
  if (!png.AssignPixels(image)) return {};
  return png.SaveToBytes();
}

void AddNative(TCustomWLData& Data, const TWLItemRange& Range, TWLDataObject& Out) {
  std::string wlf;
  if (Data.WriteWLF(wlf, 2, &Range, nullptr, nullptr)) Out.SetData(wlcfWLF, WLMakeNativeBlock(wlf));
}

void AddPicture(TCustomWLData& Data, const TWLItemRange& Range, TWLDataObject& Out) {
  const int item = WLSelectedPictureItem(Data, Range);
  if (item < 0) return;
  // A result of 0 or more guarantees that ItemGraphic is not null, so the dereference needs no
  // check.
  std::string png = PictureAsPng(*Data.GetItem(item)->ItemGraphic());
  if (!png.empty()) Out.SetData(wlcfBitmap, std::move(png));
}

void AddRich(TCustomWLData& Data, const TWLItemRange& Range, TWLDataObject& Out) {
  if (IWLRichTextCodec* codec = GetRichTextCodec()) {
    std::string rtf;
    if (codec->WriteRTF(Data, &Range, rtf)) Out.SetData(wlcfRTF, std::move(rtf));
  }
  // Browsers, mail and office programs take formatting as HTML. Pictures would need files
  // beside it; a clipboard has none, so they are left out.
  TWLHTMLWriter html;
  html.Range = &Range;
  html.OnSaveImage = [](const TCustomWLData&, int, const TWLGraphic&, std::string& Location, bool& DoDefault) {
    Location.clear();
    DoDefault = false;
  };
  std::string out;
  if (html.WriteHTMLWithCSS(Data, out, {}, "", "", "", "", "", 0)) Out.SetData(wlcfHTML, std::move(out));
}

}  // namespace

bool WLSelectionRange(const TCustomWLFormattedData& Data, TWLItemRange& Range) {
  // Range is left untouched when there is no selection.
  if (!HasSelection(Data)) return false;
  GetItemSelection(Data, true, Range.StartItemNo, Range.StartOffs, Range.EndItemNo, Range.EndOffs);
  return Range.StartItemNo >= 0;
}

// Moves both ends inward past items they merely touch, then requires a single picture item to
// remain. With "abc" as item 5 and a picture as item 6, a selection from offset 4 of item 5 to
// offset 1 of item 6 moves first to 6 and returns 6.
int WLSelectedPictureItem(const TCustomWLData& Data, const TWLItemRange& Range) {
  int first = Range.StartItemNo, last = Range.EndItemNo;
  // A selection from the end of one item to the start of the next covers neither.
  auto atEnd = [&](int i, int offs) {
    const TCustomWLItemInfo* it = Data.GetItem(i);
    if (it->IsText()) {
      const size_t unit = it->GetUnicode() ? 2 : 1;
      // Text offsets count from 1, so in "abc" offset 4 lies after the last character. Raw Unicode
      // text has two bytes per character unit.
      return offs > static_cast<int>(Data.GetItemTextRaw(i).size() / unit);
    }
    // A non-text item has offset 0 before it and 1 after it.
    return offs >= 1;
  };
  if (first < last && atEnd(first, Range.StartOffs)) ++first;
  if (last > first && (Data.GetItem(last)->IsText() ? Range.EndOffs <= 1 : Range.EndOffs <= 0)) --last;
  if (first != last || first < 0) return -1;
  const TCustomWLItemInfo* it = Data.GetItem(first);
  if (it->IsText() || !it->ItemGraphic()) return -1;
  if (it->StyleNo != wlkPicture && it->StyleNo != wlkHotPicture) return -1;
  // These two checks matter when an end was not moved: the selection must start before the picture
  // and end after it.
  if (first == Range.StartItemNo && Range.StartOffs >= 1) return -1;
  if (first == Range.EndItemNo && Range.EndOffs <= 0) return -1;
  return first;
}

void WLBuildCopyData(TCustomWLData& Data, const TWLItemRange& Range, TWLOptions Options, TWLDataObject& Out) {
  if (Options & wloAutoCopyWLF) AddNative(Data, Range, Out);
  if ((Options & wloAutoCopyText) && !(Options & wloAutoCopyUnicodeText))
    Out.SetData(wlcfText, Utf16ToUtf8(BytesToUtf16(SelectedUnicode(Data, Range))));
  if (Options & wloAutoCopyImage) AddPicture(Data, Range, Out);
  if (Options & wloAutoCopyUnicodeText) {
    std::string u = SelectedUnicode(Data, Range);
    // Ends the text with a UTF-16 null, which takes two bytes.
    u.append(2, '\0');
    Out.SetData(wlcfUnicodeText, std::move(u));
  }
  if (Options & wloAutoCopyRTF) AddRich(Data, Range, Out);
}

void WLBuildDragData(TCustomWLData& Data, const TWLItemRange& Range, TWLDataObject& Out) {
  WLBuildCopyData(Data, Range, wloAutoCopyWLF | wloAutoCopyRTF | wloAutoCopyImage | wloAutoCopyUnicodeText, Out);
  // Added separately because WLBuildCopyData leaves plain text out whenever Unicode text is
  // requested.
  Out.SetData(wlcfText, Utf16ToUtf8(BytesToUtf16(SelectedUnicode(Data, Range))));
}
