// libFuzzer harness for read -> write -> read of WLF: whatever LoadWLFFromBytes (or a paste into
// a document) makes of the input, also a partial document after a failed load, is written in
// both variants, and each
// written form must read back into the same document: items, kinds, text, styles, tags, hints,
// checkpoints, document properties, layout and background.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/CWLDataRoot.h"
#include "engine/WLFFiles.h"
#include "engine/WLItemImageList.h"
#include "engine/tests/WLFDocumentDigest.h"
#include "platform/WLGraphicClasses.h"

namespace {
std::shared_ptr<TWLImageList> ImageList() {
  static std::shared_ptr<TWLImageList> list = [] {
    auto l = std::make_shared<TWLImageList>(16, 16);
    l->Tag = 7;
    for (int i = 0; i < 3; ++i) l->Images.push_back(std::make_unique<TBitmap>());
    return l;
  }();
  return list;
}

void Prepare(TWLStandaloneData& d, uint8_t mode) {
  d.OnImageListNeeded = [](int tag) { return tag == 7 ? ImageList() : nullptr; };
  d.WLFOptions = wlMainWindowWLFOptions | wlfoSaveDocProperties | wlfoLoadDocProperties;
  if (mode & 1)
    d.WLFOptions |= wlfoConvUnknownStylesToZero | wlfoConvLargeImageIdxToZero | wlfoIgnoreUnknownPicFmt |
                    wlfoIgnoreUnknownCtrls;
  if (mode & 2) d.Options &= ~wloTagsArePChars;
}

[[noreturn]] void Differ(const std::string& a, const std::string& b, const std::string& written) {
  std::fprintf(stderr, "first read:\n%s\nsecond read:\n%s\nwritten:\n%s\n", a.c_str(), b.c_str(), written.c_str());
  __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool registered = (RegisterStandardGraphicClasses(), true);
  (void)registered;
  if (size < 1) return 0;
  const uint8_t mode = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  TWLStandaloneData doc;
  Prepare(doc, mode);
  TWLLayoutInfo layout;
  TWLBackgroundInfo background;
  if (mode & 4) {
    // Pasted into a document: whatever the merge made of it must survive the same way.
    doc.WLFTextStylesReadMode = (mode & 8) ? wlf_sInsertMap : wlf_sInsertMerge;
    doc.WLFParaStylesReadMode = (mode & 16) ? wlf_sIgnore : wlf_sInsertMerge;
    doc.AppendText("before", 0, 0);
    doc.AppendText("after", 1, 0);
    int index = 1;
    doc.ReadWLF(bytes, index, &layout, &background, false);
  } else {
    LoadWLFFromBytes(doc, bytes, &layout, &background);
  }
  const std::string first = WLFDocumentDigest(doc) + WLFBlocksDigest(layout, background);

  for (bool binary : {false, true}) {
    doc.WLFOptions = static_cast<TWLFOptions>(binary ? doc.WLFOptions | wlfoSaveBinary : doc.WLFOptions & ~wlfoSaveBinary);
    std::string out;
    if (!doc.WriteWLF(out, 0, nullptr, &layout, &background)) __builtin_trap();
    TWLStandaloneData again;
    Prepare(again, mode);
    again.WLFOptions = doc.WLFOptions;
    TWLLayoutInfo layout2;
    TWLBackgroundInfo background2;
    TWLLoadResult r = LoadWLFFromBytes(again, out, &layout2, &background2);
    const std::string second = WLFDocumentDigest(again) + WLFBlocksDigest(layout2, background2);
    if (!r.Ok || first != second) Differ(first, second, out);
  }
  return 0;
}
