// Code pages: charset numbers to code pages, and 8-bit text to and from UTF-16 by whole runs.
#pragma once

#include <string>
#include <string_view>

constexpr int CP_SYMBOL = 42;  // symbol charset: bytes pass through as U+F0xx
constexpr int CP_UTF8 = 65001;

// Charset (as in fonts and RTF \fcharsetN) to code page; 0 and 1 map to 1252, unknown ones
// to the system code page.
int CharsetToCodePage(int charset);
// The code page 8-bit text without a charset uses; injectable for tests (default 1252).
int GetSystemCodePage();
void SetSystemCodePage(int codePage);

bool IsDoubleByteCodePage(int codePage);
// True when the byte starts a two-byte character in this double-byte code page.
bool IsLeadByte(int codePage, unsigned char byte);
// True when the byte can be the second byte of a two-byte character in this code page.
bool IsTrailByte(int codePage, unsigned char byte);

// Converts a whole run. Code page 0 means the system code page. Undefined single bytes
// round-trip through private-use (U+F700 + byte) or the C1 range; invalid double-byte sequences
// become U+FFFD (a lead byte followed by a possible trail byte counts as one character).
// Code pages without a table of our own go through iconv, or are read as Latin-1 when iconv
// does not know them either.
std::u16string CodePageToUnicode(int codePage, std::string_view bytes);
// Unmappable characters (and unpaired surrogates) become '?'.
std::string UnicodeToCodePage(int codePage, std::u16string_view text);

// True when text in this code page converts by its own table or by iconv; other code pages are
// read as Latin-1.
bool IsCodePageAvailable(int codePage);

// The byte -> UTF-16 table of a single-byte code page of our own (1250-1258, 874, 437, 10000),
// or nullptr for every other code page.
const char16_t* SingleByteCodePageTable(int codePage);
