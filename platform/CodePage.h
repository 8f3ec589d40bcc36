// Code pages: charset numbers to code pages, and 8-bit text to and from UTF-16 by whole runs.
#pragma once

#include <string>
#include <string_view>

constexpr int CP_SYMBOL = 42;  // symbol charset: bytes pass through as U+F0xx

// Charset (as in fonts and RTF \fcharsetN) to code page; 0 and 1 map to 1252, unknown ones
// to the system code page.
int CharsetToCodePage(int charset);
// The code page 8-bit text without a charset uses; injectable for tests (default 1252).
int GetSystemCodePage();
void SetSystemCodePage(int codePage);

bool IsDoubleByteCodePage(int codePage);
// True when the byte starts a two-byte character in this double-byte code page.
bool IsLeadByte(int codePage, unsigned char byte);

// Converts a whole run. Undefined single bytes round-trip through private-use or the C1 range;
// invalid double-byte sequences become U+FFFD.
std::u16string CodePageToUnicode(int codePage, std::string_view bytes);
// Unmappable characters become '?'.
std::string UnicodeToCodePage(int codePage, std::u16string_view text);
