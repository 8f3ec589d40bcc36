/*
 * Turns counters into letters or roman numerals and fills such strings into marker patterns. The
 * functions share no state: a caller prepares one string per level and passes them together to
 * FormatMarkerPattern. That function reads the pattern once from left to right and does not scan
 * inserted text for placeholders.
 */
#include "engine/WLMarkerFormat.h"

#include <cstddef>

std::string NumberToAlpha(int value, bool upperCase) {
  std::string out;
  const char base = upperCase ? 'A' : 'a';
  // Work in unsigned so that the largest counter cannot overflow.
  unsigned n = value > 0 ? static_cast<unsigned>(value) : 0u;
  while (n > 0) {
    // There is no zero digit, hence the n - 1 here and in the division. 28 gives 'b' and leaves 1,
    // which puts 'a' in front: "ab".
    out.insert(out.begin(), static_cast<char>(base + (n - 1) % 26));
    n = (n - 1) / 26;
  }
  return out;
}

std::string NumberToRoman(int value, bool lowerCase) {
  if (value <= 0) return "?";
  if (value > 3999) return std::to_string(value);
  static const struct { int Value; const char* Text; } kTable[] = {
      {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
      {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
  std::string out;
  // The descending order and the subtractive pairs make the greedy walk work: 1994 becomes M, CM,
  // XC, IV.
  for (const auto& e : kTable) {
    while (value >= e.Value) {
      out += e.Text;
      value -= e.Value;
    }
  }
  if (lowerCase)
    for (char& c : out) c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string FormatMarkerPattern(std::string_view pattern, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(pattern.size());
  size_t next = 0;  // argument taken by the next plain "%s"
  size_t i = 0;
  while (i < pattern.size()) {
    char c = pattern[i];
    if (c != '%' || i + 1 >= pattern.size()) {
      out += c;
      ++i;
      continue;
    }
    char d = pattern[i + 1];
    if (d == '%') {
      out += '%';
      i += 2;
      continue;
    }
    if (d == 's' || d == 'S') {
      if (next < args.size()) {
        out += args[next++];
        i += 2;
        continue;
      }
      // Only the '%' is copied; the 's' follows as an ordinary character on the next pass.
      out += c;  // no argument left: literal
      ++i;
      continue;
    }
    // Indexed form: digits, ':', 's'. Digits are bounded so the index cannot overflow.
    size_t j = i + 1;
    size_t index = 0;
    // At most six digits are read; a seventh fails the ':' test below and the text stays literal.
    while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9' && j - i <= 6) {
      index = index * 10 + static_cast<size_t>(pattern[j] - '0');
      ++j;
    }
    if (j > i + 1 && j + 1 < pattern.size() && pattern[j] == ':' &&
        (pattern[j + 1] == 's' || pattern[j + 1] == 'S') && index < args.size()) {
      out += args[index];
      // Indexes start at 0: with arguments 1, 2, 3, 4 the pattern "%2:s.%s" gives "3.4".
      next = index + 1;
      i = j + 2;
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}
