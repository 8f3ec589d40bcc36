// libFuzzer harness for plain-text import (8-bit and UTF-16) and export.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/CWLDataRoot.h"
#include "engine/WLFFiles.h"
#include "engine/WLItem.h"
#include "engine/WLStyle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t mode = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  TWLStandaloneData doc;
  doc.Style->TextStyles[1].Unicode = true;
  doc.Style->TextStyles[2].Charset = 128;  // a double-byte code page
  if (mode & 8) doc.Style->SpacesInTab = 2;
  doc.AddParagraphs = (mode & 16) == 0;
  int style = mode & 3;
  bool one = (mode & 4) != 0;
  if (mode & 32) doc.ImportTextUnicode(bytes, style, 0, one);
  else if (mode & 64) LoadDocumentFromBytes(doc, bytes, nullptr, nullptr, style, 0);
  else doc.ImportText(bytes, style, 0, one);
  for (int i = 0; i < doc.ItemCount(); ++i) {
    if (i == 0 && !doc.GetItem(0)->StartsParagraph()) __builtin_trap();
    if (doc.GetItem(i)->GetUnicode() && doc.GetItemTextRaw(i).size() % 2 != 0) __builtin_trap();
  }
  std::string out;
  if (!doc.ExportText(out, nullptr, 80, (mode & 128) != 0, true)) __builtin_trap();
  TWLItemRange r{0, 2, doc.ItemCount() - 1, 1};
  out.clear();
  doc.ExportText(out, &r, 80, false, false);
  return 0;
}
