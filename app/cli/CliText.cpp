/*
 * Turns a path into one line of printable text by walking its raw bytes. ASCII is copied or
 * escaped byte by byte, while a longer sequence is copied whole only when it is complete, valid
 * UTF-8 and not a control character.
 */
#include "app/cli/CliText.h"

#include "platform/WLBase.h"

std::string DisplayName(const std::filesystem::path& path) {
  const std::string& raw = path.native();
  std::string out;
  out.reserve(raw.size());
  static const char kHex[] = "0123456789ABCDEF";
  auto escapeByte = [&](unsigned char b) {
    out += "\\x";
    out += kHex[b >> 4];
    out += kHex[b & 15];
  };
  size_t i = 0;
  while (i < raw.size()) {
    unsigned char c = static_cast<unsigned char>(raw[i]);
    if (c < 0x80) {
      // Doubling the backslash keeps names distinct: a real newline prints as \n, a backslash
      // followed by n prints as \\n.
      if (c == '\\') out += "\\\\";
      else if (c == '\n') out += "\\n";
      else if (c == '\t') out += "\\t";
      else if (c < 0x20 || c == 0x7F) escapeByte(c);
      else out += static_cast<char>(c);
      ++i;
      continue;
    }
    // The longest valid UTF-8 sequence starting here, else one escaped byte.
    size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    // The lead byte only suggests a length. A sequence cut off by the end of the name comes out
    // shorter than len and is refused by the size test.
    std::string_view seq = std::string_view(raw).substr(i, len);
    if (seq.size() == len && IsValidUtf8(seq)) {
      // C1 controls (U+0080..U+009F) act on terminals too.
      if (len == 2 && c == 0xC2 && static_cast<unsigned char>(seq[1]) < 0xA0) {
        escapeByte(c);
        escapeByte(static_cast<unsigned char>(seq[1]));
      } else {
        out += seq;
      }
      i += len;
    } else {
      // Only one byte is consumed, so the next one is examined afresh: the bytes FF 41 give \xFF
      // and then A.
      escapeByte(c);
      ++i;
    }
  }
  return out;
}
