// Upper-casing of item text for styles with all capitals. The length never changes, so offsets
// into the stored text stay valid for the shown text.
#pragma once

#include <string>

// Wide upper-casing (the system's Unicode case data) of the letters whose capital takes as many
// units as the letter itself; the others stay.
void UpperCaseW(std::u16string& Text);
// 8-bit text in a code page: single-byte pages through their characters, double-byte pages
// only in their single-byte ASCII part.
void UpperCase8(std::string& Text, int CodePage);
