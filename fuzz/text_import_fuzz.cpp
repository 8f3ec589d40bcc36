// libFuzzer harness for plain-text import (8-bit and UTF-16) and export; and for text files as
// this platform reads them: valid UTF-8 without line-ending variants, tabs or page breaks comes
// back unchanged from the "txt" output (lines ended by CR LF).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/CWLDataRoot.h"
#include "engine/WLFFiles.h"
#include "engine/WLItem.h"
#include "engine/WLStyle.h"
#include "platform/WLBase.h"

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

  // UTF-8 text through a Unicode style and the system-text output.
  if (DetectTextEncoding(bytes) == TWLTextEncoding::Utf8 && bytes.substr(0, 3) != "\xEF\xBB\xBF" && !IsWLFBytes(bytes)) {
    std::string plain;
    bool simple = true;
    for (char c : bytes) {
      if (c == '\r' || c == '\t' || c == '\f' || c == '\v' || c == '\0') simple = false;
      if (c == '\n') plain += "\r\n";
      else plain += c;
    }
    // U+2028 and U+2029 start lines and paragraphs; U+FEFF first would be read as a mark.
    if (bytes.find("\xE2\x80\xA8") != std::string_view::npos || bytes.find("\xE2\x80\xA9") != std::string_view::npos)
      simple = false;
    if (simple) {
      TWLStandaloneData u;
      u.Style->TextStyles[0].Unicode = true;
      if (!LoadDocumentFromBytes(u, bytes).Ok) __builtin_trap();
      std::string back;
      if (!SaveDocumentToBytes(u, TWLSaveFormat::SystemText, back)) __builtin_trap();
      if (back != plain) __builtin_trap();
    }
  }
  return 0;
}
