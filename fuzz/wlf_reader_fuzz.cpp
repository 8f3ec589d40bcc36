// libFuzzer harness for the WLF reader, text and binary: whole-document loads and pastes into a
// non-empty document, with lenient and strict options, then a write of what was read that must
// read back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/CWLDataRoot.h"
#include "engine/WLItemKinds.h"
#include "engine/WLStyle.h"
#include "platform/WLGraphicClasses.h"
#include "tables/WLTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool registered = (RegisterStandardGraphicClasses(), RegisterTableItemKind(), true);
  (void)registered;
  if (size < 1) return 0;
  const uint8_t mode = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  TWLStandaloneData doc;
  doc.WLFOptions = wlMainWindowWLFOptions | wlfoLoadDocProperties;
  if (mode & 1) doc.WLFOptions |= wlfoConvUnknownStylesToZero | wlfoConvLargeImageIdxToZero |
                                  wlfoIgnoreUnknownPicFmt | wlfoIgnoreUnknownCtrls;
  if (mode & 2) doc.Options &= ~wloTagsArePChars;
  bool paste = (mode & 4) != 0;
  if (paste) {
    doc.WLFTextStylesReadMode = (mode & 8) ? wlf_sInsertMap : wlf_sInsertMerge;
    doc.WLFParaStylesReadMode = (mode & 16) ? wlf_sIgnore : wlf_sInsertMerge;
    doc.AppendText("before", 0, 0);
    doc.AppendText("after", 1, 0);
  }
  TWLLayoutInfo layout;
  TWLBackgroundInfo background;
  int index = paste ? 1 : 0;
  doc.ReadWLF(bytes, index, &layout, &background, !paste);
  if (index < 0 || index > doc.ItemCount()) __builtin_trap();
  if (doc.ItemCount() > 0 && !doc.GetItem(0)->StartsParagraph()) __builtin_trap();

  // Whatever was read writes, and the written form reads.
  doc.WLFOptions = static_cast<TWLFOptions>((mode & 32) ? doc.WLFOptions | wlfoSaveBinary
                                                       : doc.WLFOptions & ~wlfoSaveBinary);
  std::string out;
  if (!doc.WriteWLF(out, 0, nullptr, &layout, &background)) return 0;
  TWLStandaloneData again;
  again.Options = doc.Options;
  again.WLFOptions = doc.WLFOptions | wlfoConvUnknownStylesToZero;
  int at = 0;
  if (!again.ReadWLF(out, at, nullptr, nullptr, true)) __builtin_trap();
  return 0;
}
