/*
 * Packs the layout record, the marker states and document properties into bytes and back. Each
 * reader follows its writer's field order, so a change to one needs the same change in the other.
 * Integers are little-endian whatever the machine. Both binary payloads open with an int32 of 0,
 * which the readers skip unchecked, then a size or count that is held against the bytes given
 * before any field is read.
 */
#include "engine/WLFBlocks.h"

#include "engine/WLFCodec.h"
#include "platform/WLBase.h"

namespace {
void PutI32(std::string& out, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

// Nothing is checked here: the callers make sure that at + 4 does not pass the end of b.
int32_t GetI32(std::string_view b, size_t at) {
  uint32_t u = 0;
  for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
  return static_cast<int32_t>(u);
}

constexpr int32_t kLayoutBaseSize = 25;
constexpr int32_t kLayoutExtSize = 41;
constexpr size_t kMarkerStateSize = 17;
}  // namespace

std::string WLFLayoutBytes(const TWLLayoutInfo& l) {
  // With neither flag set the start marker fields are not written, and reading gives them back as
  // -1 and 0.
  bool ext = l.StartsMidParagraph != 0 || l.EndsMidParagraph != 0;
  std::string out;
  PutI32(out, 0);
  PutI32(out, ext ? kLayoutExtSize : kLayoutBaseSize);
  for (int v : {l.LeftMargin, l.RightMargin, l.TopMargin, l.BottomMargin, l.MinTextWidth, l.MaxTextWidth})
    PutI32(out, v);
  out.push_back(static_cast<char>(l.BiDiMode));
  if (ext)
    for (int v : {l.StartsMidParagraph, l.EndsMidParagraph, l.StartMarkerList, l.StartMarkerLevel}) PutI32(out, v);
  return out;
}

void WLFReadLayoutBytes(std::string_view b, TWLLayoutInfo& l) {
  if (b.size() < 8) throw EWordloomError("Invalid WLF format");
  int32_t size = GetI32(b, 4);
  // The size counts what follows the first 8 bytes: six int32 and a mode byte make 25, four more
  // int32 make 41. A record refused here leaves l unchanged.
  if (size < kLayoutBaseSize || static_cast<uint64_t>(size) > b.size() - 8) throw EWordloomError("Invalid WLF format");
  int* fields[] = {&l.LeftMargin, &l.RightMargin, &l.TopMargin, &l.BottomMargin, &l.MinTextWidth, &l.MaxTextWidth};
  for (size_t i = 0; i < 6; ++i) *fields[i] = GetI32(b, 8 + 4 * i);
  l.BiDiMode = static_cast<uint8_t>(b[32]);
  l.StartsMidParagraph = l.EndsMidParagraph = 0;
  l.StartMarkerList = -1;
  l.StartMarkerLevel = 0;
  if (size >= kLayoutExtSize) {
    l.StartsMidParagraph = GetI32(b, 33);
    l.EndsMidParagraph = GetI32(b, 37);
    l.StartMarkerList = GetI32(b, 41);
    l.StartMarkerLevel = GetI32(b, 45);
  }
  // Any further announced bytes belong to later versions and are skipped.
  l.Loaded = true;
}

std::string WLFMarkerStatesBytes(const std::vector<TWLMarkerState>& states) {
  std::string out;
  PutI32(out, 0);
  PutI32(out, static_cast<int32_t>(states.size()));
  for (const TWLMarkerState& s : states) {
    PutI32(out, s.ListIndex);
    PutI32(out, s.Level);
    out.push_back(s.Reset ? 1 : 0);
    PutI32(out, s.StartFrom);
    PutI32(out, s.Counter);
  }
  return out;
}

bool WLFReadMarkerStatesBytes(std::string_view b, std::vector<TWLMarkerState>& states) {
  states.clear();
  if (b.size() < 8) return false;
  int32_t count = GetI32(b, 4);
  // Dividing keeps the check free of overflow. Of 42 bytes, 34 / 17 allows two markers; bytes
  // after the last marker are ignored.
  if (count < 0 || static_cast<uint64_t>(count) > (b.size() - 8) / kMarkerStateSize) return false;
  states.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    size_t at = 8 + kMarkerStateSize * static_cast<size_t>(i);
    TWLMarkerState s;
    s.ListIndex = GetI32(b, at);
    s.Level = GetI32(b, at + 4);
    s.Reset = b[at + 8] != 0;
    s.StartFrom = GetI32(b, at + 9);
    s.Counter = GetI32(b, at + 13);
    states.push_back(s);
  }
  return true;
}

std::string WLFEncodeDocProperty(std::string_view p) {
  // A property that starts like the hexadecimal form is itself written in hexadecimal, or decoding
  // could take it for that form.
  bool hex = p.size() >= 2 && p[0] == 'x' && p[1] == '"';
  for (char c : p)
    if (c == '\0' || c == '\1' || c == '\2') hex = true;
  if (hex) {
    std::string out = "x\"";
    WLFHexEncodeTo(p, out);
    out.push_back('"');
    return out;
  }
  std::string out(p);
  for (char& c : out) {
    if (c == '\r') c = '\1';
    else if (c == '\n') c = '\2';
  }
  return out;
}

std::string WLFDecodeDocProperty(std::string_view line) {
  // At least three characters, so that the opening quote is not also taken for the closing one;
  // x"" gives an empty property. With bad digits the line falls through and is read as plain text.
  if (line.size() >= 3 && line[0] == 'x' && line[1] == '"' && line.back() == '"') {
    std::string bytes;
    if (WLFHexDecode(line.substr(2, line.size() - 3), bytes)) return bytes;
  }
  std::string out(line);
  for (char& c : out) {
    if (c == '\1') c = '\r';
    else if (c == '\2') c = '\n';
  }
  return out;
}
