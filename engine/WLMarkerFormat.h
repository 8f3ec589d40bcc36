// Text of list counters and of marker patterns. Pure string work, no style sheet needed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Bijective base 26: 1 = a, 26 = z, 27 = aa. Empty for 0 and below.
std::string NumberToAlpha(int value, bool upperCase);
// Greedy roman numerals; "?" for 0 and below. Above 3999 roman numerals have no standard
// form, so the decimal digits are given instead.
std::string NumberToRoman(int value, bool lowerCase);

// Expands a marker pattern with one string per list level. Only "%s" (the next argument),
// "%n:s" (argument n; the following "%s" then takes n + 1) and "%%" are understood; anything
// else, including a malformed or out-of-range placeholder, is copied as written. The pattern
// comes from files, so it is never handed to a printf-style formatter.
std::string FormatMarkerPattern(std::string_view pattern, const std::vector<std::string>& args);
