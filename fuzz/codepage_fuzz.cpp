// libFuzzer harness for the code-page decoders and encoders: 8-bit text of every code page the
// program converts, to UTF-16 and back, and UTF-16 of any units into each page. Single-byte pages
// of our own tables give every byte back unchanged; UTF-8 that is valid survives a round trip.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/CodePage.h"
#include "platform/WLBase.h"

namespace {

const int kPages[] = {1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 874, 437, 10000, 932, 936, 949,
                      950, 1361, CP_UTF8, CP_SYMBOL, 20127, 20866, 28591, 28605, 0, 99999};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int page = kPages[data[0] % std::size(kPages)];
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  const std::u16string u = CodePageToUnicode(page, bytes);
  const std::string back = UnicodeToCodePage(page, u);
  if (SingleByteCodePageTable(page) && back != bytes) __builtin_trap();
  if (SingleByteCodePageTable(page) && u.size() != bytes.size()) __builtin_trap();
  for (char16_t c : u)
    if (c == 0 && bytes.find('\0') == std::string_view::npos) __builtin_trap();  // no NUL from nowhere
  if (IsDoubleByteCodePage(page))
    for (unsigned char b : bytes) (void)(IsLeadByte(page, b) || IsTrailByte(page, b));
  (void)IsCodePageAvailable(page);

  // The bytes as UTF-16 units, into the page.
  const std::u16string units = BytesToUtf16(bytes);
  (void)UnicodeToCodePage(page, units);
  const std::string utf8 = Utf16ToUtf8(units);
  if (!IsValidUtf8(utf8)) __builtin_trap();  // lone surrogates became U+FFFD

  // UTF-8 validity and decoding agree.
  if (IsValidUtf8(bytes) && Utf16ToUtf8(Utf8ToUtf16(bytes)) != bytes) __builtin_trap();
  return 0;
}
