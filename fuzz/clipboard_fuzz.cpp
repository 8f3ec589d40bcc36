// libFuzzer harness for clipboard and drag data from other programs: MIME entries (the first byte
// of each chunk picks the type) mapped to a data object, its blocks read with the bounded readers,
// and the object mapped back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/WLClipboard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* const types[] = {"application/x-wordloom-wlf", "text/rtf", "application/rtf", "text/plain",
                                      "text/plain;charset=utf-8",   "text/html", "image/png",     "text/uri-list"};
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  std::vector<std::pair<std::string, std::string>> mime;
  // Chunks separated by a 0xFF byte.
  size_t i = 0;
  while (i < in.size()) {
    size_t e = in.find('\xFF', i);
    if (e == std::string_view::npos) e = in.size();
    if (e > i) mime.emplace_back(types[static_cast<unsigned char>(in[i]) % 8], std::string(in.substr(i + 1, e - i - 1)));
    i = e + 1;
  }
  const TWLDataObject d = WLDataObjectFromMime(mime);
  std::string_view wlf;
  if (const std::string* b = d.GetData(wlcfWLF)) {
    if (WLReadNativeBlock(*b, wlf) && wlf.size() > b->size()) __builtin_trap();
  }
  if (const std::string* u = d.GetData(wlcfUnicodeText)) (void)WLReadUnicodeText(*u);
  if (const std::string* h = d.GetData(wlcfHTML)) (void)WLHtmlToText(*h);
  (void)WLDataObjectToMime(d);
  return 0;
}
