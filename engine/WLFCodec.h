// Record-level codec of WLF: hexadecimal, quoted fields, header lines, and the three line
// kinds (text lines, binary blocks, raw UTF-16 lines). It knows nothing of documents.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// ---------------------------------------------------------------- hexadecimal

// Two upper-case digits per byte.
std::string WLFHexEncode(std::string_view bytes);
void WLFHexEncodeTo(std::string_view bytes, std::string& out);
// Upper or lower case; an odd length or a non-digit fails (out is then unspecified).
bool WLFHexDecode(std::string_view hex, std::string& out);

// ---------------------------------------------------------------- quoted fields and string lines

// True when the bytes cannot stand on a WLF line as they are.
bool WLFNeedsHex(std::string_view s);
// `"..."` with inner quotes doubled; a value holding CR, LF or NUL is written `x"HEX"` instead.
void WLFAppendQuoted(std::string_view value, std::string& out);
// A line that carries an 8-bit string (a name, a checkpoint name, a property value): the string
// itself, or `x"HEX"` when it holds CR, LF or NUL or could be mistaken for that form.
std::string WLFEncodeStringLine(std::string_view value);
// Reverses WLFEncodeStringLine (a line of the hexadecimal form is decoded; any other is taken as is).
std::string WLFDecodeStringLine(std::string_view line);

// ---------------------------------------------------------------- header lines

constexpr int kWLFHeaderMaxLineCount = 0x7FFFFFFF;

// Field scanner over one header line: single spaces between fields, strict numbers.
class TWLFFieldScanner {
public:
  explicit TWLFFieldScanner(std::string_view line) : Line(line) {}
  // No more fields (end of line, or a trailing space).
  bool AtEnd() const { return Pos >= Line.size(); }
  // An optional minus and decimal digits, within int32, followed by a space or the line end.
  bool Number(int32_t& value);
  // `"..."` (quotes doubled inside) or `x"HEX"`; followed by a space or the line end.
  bool Quoted(std::string& value);
  bool NextIsQuoted() const;
  // The next field is the number 0 alone.
  bool NextIsZero() const;
  // Everything up to the next space.
  bool Word(std::string& value);
  // The unread rest of the line.
  std::string_view Rest() const { return Line.substr(Pos < Line.size() ? Pos : Line.size()); }

private:
  bool EndField();
  std::string_view Line;
  size_t Pos = 0;
};

struct TWLFVersion {
  int Major = 1;
  int Minor = 0;
  bool AtLeast(int major, int minor) const { return Major > major || (Major == major && Minor >= minor); }
};

struct TWLFHeader {
  int32_t StyleNo = 0;
  bool StyleByName = false;
  std::string StyleName;
  int32_t LineCount = 0;
  int32_t ParaNo = 0;
  bool ParaByName = false;
  std::string ParaName;
  int32_t ItemFlags = 0;
  int32_t ReadMode = 0;
  std::string Tag;        // empty: no tag
  std::string_view Tail;  // the fields after the tag
  // The version record carries its numbers in place of LineCount and ParaNo.
  int32_t VersionMajor = 0, VersionMinor = 0;
};

// Parses a header line. stringTags selects the tag syntax (strings or integers).
bool WLFParseHeader(std::string_view line, const TWLFVersion& version, bool stringTags, TWLFHeader& h);

// Appends a tag field: `0` for none, a quoted string with string tags, else the integer.
void WLFAppendTag(std::string_view tag, bool stringTags, std::string& out);
void WLFAppendInt(int64_t value, std::string& out);

// ---------------------------------------------------------------- lines

enum class TWLFLineEnd { Start, CRLF, Other, Binary };

// The first NUL, CR or LF in [p, end), or end.
const char* WLFFindLineEnd(const char* p, const char* end);

class TWLFLineReader {
public:
  explicit TWLFLineReader(std::string_view data) : Data(data) {}
  bool AtEnd() const { return Pos >= Data.size(); }
  size_t Position() const { return Pos; }
  size_t Remaining() const { return Data.size() - Pos; }
  // A text line ends at the first NUL, CR or LF; a NUL is consumed, a CR and then an LF are
  // skipped when present. False at the end of the data.
  bool ReadLine(std::string_view& line);
  // 32-bit little-endian length and that many bytes; it must follow a line that ended with
  // CR LF (or another block or raw line).
  bool ReadBlock(std::string_view& block);
  // UTF-16LE units up to U+2029 or a zero unit (both consumed) or the end of the data; the
  // bytes returned exclude the terminator. Same placement rule as blocks.
  bool ReadUnicodeLine(std::string_view& bytes);

private:
  std::string_view Data;
  size_t Pos = 0;
  TWLFLineEnd Last = TWLFLineEnd::Start;
};

class TWLFLineWriter {
public:
  explicit TWLFLineWriter(std::string& out) : Out(out) {}
  void Line(std::string_view text) { Out.append(text); Out.append("\r\n", 2); }
  void HexLine(std::string_view bytes) { WLFHexEncodeTo(bytes, Out); Out.append("\r\n", 2); }
  void Block(std::string_view bytes);
  void UnicodeLine(std::string_view utf16le) { Out.append(utf16le); Out.append("\x29\x20", 2); }
  std::string& Out;
};
