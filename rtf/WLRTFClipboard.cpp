#include "rtf/WLRTFClipboard.h"

#include "engine/CWLData.h"
#include "engine/CWLDataRoot.h"
#include "engine/WLItem.h"
#include "engine/WLStyle.h"
#include "rtf/WLRTFWriter.h"

bool TWLRTFClipboardCodec::WriteRTF(const TCustomWLData& Doc, const TWLItemRange* Range, std::string& Out) {
  TWLRTFWriter writer;
  return writer.Save(Doc, Out, Range);
}

bool TWLRTFClipboardCodec::ReadRTFAsWLF(TCustomWLData& Target, int ItemNo, int Offset, std::string_view Rtf,
                                        const std::string& BasePath, std::string& Wlf) {
  (void)ItemNo;
  (void)Offset;
  // Anything that is not RTF fails, so that the next format is tried.
  const size_t start = Rtf.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos || Rtf.substr(start, 5) != "{\\rtf") return false;
  TWLStyle* sheet = Target.GetStyleSheet();
  if (!sheet) return false;
  // The scratch document borrows the target's sheet: styles the import adds land there.
  TWLStandaloneData scratch(std::shared_ptr<TWLStyle>(std::shared_ptr<void>(), sheet));
  scratch.Options = Target.GetOptions();
  scratch.WLFOptions = Target.GetWLFOptions();
  const std::filesystem::path oldBase = ReadProperties.BasePath;
  ReadProperties.BasePath = BasePath;
  LastResult = ReadProperties.ReadFromBytes(scratch, Rtf);
  ReadProperties.BasePath = oldBase;
  if (scratch.ItemCount() == 0) return LastResult == 0 || RTFDamageIsRecoverable(LastResult);
  if (LastResult != 0 && !RTFDamageIsRecoverable(LastResult)) return false;
  // Pasted RTF continues the caret's paragraph, as an import into a document that has text.
  scratch.GetItem(0)->SetContinuesPara(true);
  TWLItemRange range;
  range.StartItemNo = 0;
  range.EndItemNo = scratch.ItemCount() - 1;
  range.StartOffs = scratch.GetItem(0)->IsText() ? 1 : 0;
  const TCustomWLItemInfo* last = scratch.GetItem(range.EndItemNo);
  const size_t unit = last->GetUnicode() ? 2 : 1;
  range.EndOffs = last->IsText() ? static_cast<int>(scratch.GetItemTextRaw(range.EndItemNo).size() / unit) + 1 : 1;
  return scratch.WriteWLF(Wlf, 2, &range, nullptr, nullptr);
}

TWLRTFClipboardCodec& RegisterRichTextCodec() {
  static TWLRTFClipboardCodec codec;
  SetRichTextCodec(&codec);
  return codec;
}
