// The shown form of item text (display text), one set of rules for the formatter, the painter
// and the width queries: all capitals for styles with all capitals, soft hyphens hidden or shown
// as special characters, "-" after a soft hyphen that ends a wrapped line. The length never
// changes, so offsets into the stored text stay valid for the shown text.
#pragma once

#include <string>
#include <string_view>

// Wide upper-casing (the system's Unicode case data) of the letters whose capital takes as many
// units as the letter itself; the others stay.
void UpperCaseW(std::u16string& Text);
// 8-bit text in a code page: single-byte pages through their characters, double-byte pages
// only in their single-byte ASCII part.
void UpperCase8(std::string& Text, int CodePage);

// Soft hyphens of UTF-16 text become U+00AC when special characters are shown, else the
// zero-width space.
void MakeDisplayTextW(std::u16string& Text, bool ShowSpecialCharacters);

// Whether text that ends a wrapped line shows "-" there (the formatter counts its width): it
// ends in a soft hyphen and special characters are hidden. Stored is the item's own text.
bool ShowsWrapHyphen(std::u16string_view Stored, bool ShowSpecialCharacters);

// The display text of (part of) an item's UTF-16 text: capitals when AllCaps, then soft
// hyphens as MakeDisplayTextW shows them; when the text ends a wrapped line (EndsWrappedLine),
// a last soft hyphen that ShowsWrapHyphen shows as "-".
void MakeItemDisplayTextW(std::u16string& Text, bool AllCaps, bool ShowSpecialCharacters,
                          bool EndsWrappedLine = false);
// The display text of (part of) an item's 8-bit text in CodePage.
void MakeItemDisplayText8(std::string& Text, bool AllCaps, int CodePage);
