// The editor's clipboard: Copy, Cut, Paste in the preferred order, each format's own paste, and
// RTF or files inserted at the caret.
#include <algorithm>

#include "editing/WLEWLData.h"
#include "editing/WLEdit.h"
#include "engine/WLItem.h"
#include "engine/WLRichTextCodec.h"
#include "engine/WLStyle.h"
#include "layout/WLClipboardCopy.h"
#include "layout/WLSelection.h"
#include "platform/CodePage.h"
#include "platform/WLBase.h"
#include "platform/WLFileIO.h"
#include "platform/WLGraphic.h"

namespace {

// "SourceURL:" of an HTML clipboard block: the folder that linked pictures of the RTF beside it
// are under (empty when there is none).
std::string SourceFolder(std::string_view Html) {
  const size_t at = Html.find("SourceURL:");
  if (at == std::string_view::npos) return {};
  std::string_view rest = Html.substr(at + 10);
  rest = rest.substr(0, rest.find_first_of(std::string_view("\0\n\r", 3)));
  std::string url(rest);
  bool http = false;
  if (url.rfind("file://", 0) == 0) {
    url.erase(0, 7);
  } else if (url.rfind("http://", 0) == 0) {
    url.erase(0, 7);
    http = true;
  }
  // The folder part only.
  const size_t slash = url.find_last_of("/\\");
  url = slash == std::string::npos ? std::string() : url.substr(0, slash + 1);
  if (http && !url.empty()) url = "http://" + url;
  return url;
}

}  // namespace

bool TCustomWordloomEdit::Copy() {
  // Copying needs neither the gate nor a writable document. An open cell editor copies its own
  // selection (without the document's colour and background).
  TWLEditWLData* cell = EditData().GetInplaceEditor();
  if (!cell) return TCustomWordloom::Copy();
  if (!(GetOptions() & kWLAutoCopyOptions)) return false;
  TWLItemRange range;
  if (!WLSelectionRange(*cell, range)) return true;
  if (OnCopy) OnCopy(*this);
  TWLDataObject data;
  WLBuildCopyData(*cell, range, GetOptions(), data);
  WLClipboard().SetDataObject(data);
  return true;
}

void TCustomWordloomEdit::Cut() {
  const TWLEditWLData* cell = EditData().GetInplaceEditor();
  if (!::HasSelection(cell ? static_cast<const TCustomWLFormattedData&>(*cell) : GetData())) return;
  if (!EditData().PrepareChange(false)) return;
  // Only what Copy wrote is deleted: nothing at all when Copy refused. The cells of a multi-cell
  // table selection are not what Copy writes (it writes the document selection), so with one
  // nothing is deleted.
  if (!Copy()) return;
  if (EditData().CellSelectionItem) {
    EditData().Beep();
    return;
  }
  DeleteSelectionOp();
}

bool TCustomWordloomEdit::HasPasteableFormat() const {
  if (GetReadOnly()) return false;
  const IWLClipboard& clip = WLClipboard();
  for (TWLClipFormat f : {wlcfText, wlcfUnicodeText, wlcfBitmap, wlcfRTF, wlcfWLF})
    if (clip.HasFormat(f)) return true;
  return false;
}

void TCustomWordloomEdit::Paste() {
  bool doDefault = true;
  if (OnPaste) OnPaste(*this, doDefault);
  if (!doDefault) return;
  try {
    const TWLDataObject d = WLClipboard().GetDataObject();
    if (d.HasFormat(wlcfWLF)) {
      PasteNativeBlock();
      return;
    }
    if (d.HasFormat(wlcfRTF) && PasteRichText()) return;
    const bool text = d.HasFormat(wlcfText);
    if (d.HasFormat(wlcfUnicodeText)) {
      if (EditData().IsUnicodeStyle(EditData().GetCurrentTextStyle()) || !text)
        PasteWideText();
      else
        PastePlainText();
    } else if (!text && d.HasFormat(wlcfBitmap)) {
      PasteBitmapPicture(false);
    } else {
      PastePlainText();
    }
  } catch (const std::exception&) {
    EditData().Beep();
  }
}

bool TCustomWordloomEdit::PasteNativeBlock() {
  const TWLDataObject d = WLClipboard().GetDataObject();
  const std::string* block = d.GetData(wlcfWLF);
  if (!block) return false;
  std::string_view wlf;
  // A count beyond the block is damage: nothing is inserted.
  if (!WLReadNativeBlock(*block, wlf)) {
    EditData().Beep();
    return false;
  }
  if (wlf.empty()) return false;
  const bool ok = EditData().InsertWLF(wlf);
  AfterEdit();
  return ok;
}

bool TCustomWordloomEdit::PasteRichText() {
  const TWLDataObject d = WLClipboard().GetDataObject();
  const std::string* rtf = d.GetData(wlcfRTF);
  if (!rtf || rtf->empty()) return false;
  std::string base;
  if (const std::string* html = d.GetData(wlcfHTML)) base = SourceFolder(*html);
  return InsertRTF(*rtf, base);
}

bool TCustomWordloomEdit::PastePlainText() {
  const TWLDataObject d = WLClipboard().GetDataObject();
  const std::string* t = d.GetData(wlcfText);
  if (!t) return false;
  // Clipboard text is UTF-8 here (Windows-1252 when it is not valid UTF-8); an 8-bit style
  // takes it in its own code page.
  std::string_view text = WLReadText(*t);
  const std::u16string u = IsValidUtf8(text) ? Utf8ToUtf16(text) : CodePageToUnicode(1252, text);
  TWLEditWLData& doc = EditData();
  const int style = doc.GetCurrentTextStyle();
  bool ok;
  if (doc.IsUnicodeStyle(style))
    ok = doc.InsertTextUnicode(u);
  else
    ok = doc.InsertText(UnicodeToCodePage(doc.GetStyleCodePage(style), u));
  AfterEdit();
  return ok;
}

bool TCustomWordloomEdit::PasteWideText() {
  const TWLDataObject d = WLClipboard().GetDataObject();
  const std::string* t = d.GetData(wlcfUnicodeText);
  if (!t) return false;
  const bool ok = EditData().InsertTextUnicode(WLReadUnicodeText(*t));
  AfterEdit();
  return ok;
}

bool TCustomWordloomEdit::PasteBitmapPicture(bool TextAsName) {
  const TWLDataObject d = WLClipboard().GetDataObject();
  const std::string* png = d.GetData(wlcfBitmap);
  if (!png) return false;
  std::unique_ptr<TWLGraphic> g = LoadGraphicFromBytes(*png);
  if (!g) {
    EditData().Beep();
    return false;
  }
  std::string name;
  if (TextAsName)
    if (const std::string* t = d.GetData(wlcfText)) name = std::string(WLReadText(*t));
  const bool ok = EditData().InsertPicture(name, std::move(g), wlvaBaseline);
  AfterEdit();
  return ok;
}

bool TCustomWordloomEdit::PasteMetafilePicture(bool /*TextAsName*/) { return false; }

std::vector<TWLClipFormat> TCustomWordloomEdit::PasteSpecialFormats() const {
  std::vector<TWLClipFormat> out;
  const TWLDataObject d = WLClipboard().GetDataObject();
  for (TWLClipFormat f : {wlcfWLF, wlcfRTF, wlcfText, wlcfUnicodeText, wlcfBitmap})
    if (d.HasFormat(f)) out.push_back(f);
  return out;
}

bool TCustomWordloomEdit::PasteSpecial(TWLClipFormat Format) {
  switch (Format) {
    case wlcfWLF: return PasteNativeBlock();
    case wlcfRTF: return PasteRichText();
    case wlcfText: return PastePlainText();
    case wlcfUnicodeText: return PasteWideText();
    case wlcfBitmap: return PasteBitmapPicture(false);
    default: return false;
  }
}

bool TCustomWordloomEdit::InsertRTF(std::string_view Rtf, const std::string& BasePath) {
  IWLRichTextCodec* codec = GetRichTextCodec();
  TWLEditWLData& doc = EditData();
  if (!codec || GetReadOnly()) return false;
  doc.EnsureCaret();
  std::string wlf;
  if (!codec->ReadRTFAsWLF(doc, doc.CaretItemIndex(), doc.CaretItemOffset(), Rtf, BasePath, wlf)) return false;
  if (wlf.empty()) return false;
  const bool ok = doc.InsertWLF(wlf);
  AfterEdit();
  return ok;
}

bool TCustomWordloomEdit::InsertFileByExtension(const std::filesystem::path& File) {
  std::string bytes, error;
  if (!ReadFileBytes(File, bytes, error)) return false;
  if (std::unique_ptr<TWLGraphic> g = LoadGraphicFromBytes(bytes)) {
    const bool ok = EditData().InsertPicture("", std::move(g), wlvaBaseline);
    AfterEdit();
    return ok;
  }
  std::string ext = File.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  bool ok = false;
  if (ext == ".rtf") {
    ok = InsertRTF(bytes, File.parent_path().string());
  } else if (ext == ".wlf") {
    ok = EditData().InsertWLF(bytes);
  } else if (ext == ".txt") {
    ok = EditData().InsertFileText(File);
  } else {
    return false;
  }
  AfterEdit();
  return ok;
}
