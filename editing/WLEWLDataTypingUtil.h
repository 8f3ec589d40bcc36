// Text helpers shared by the typing and style-application sources.
#pragma once

#include <string>
#include <string_view>

#include "engine/CWLData.h"
#include "engine/WLItem.h"

// Count characters of item ItemNo's stored text from the 1-based From (UTF-16 items: two bytes
// per character).
inline std::string ItemTextSlice(const TCustomWLData& D, int ItemNo, int From, int Count) {
  const std::string& t = D.GetItemTextRaw(ItemNo);
  const size_t unit = D.GetItem(ItemNo)->GetUnicode() ? 2 : 1;
  const size_t start = static_cast<size_t>(From - 1) * unit;
  if (Count <= 0 || start >= t.size()) return {};
  return t.substr(start, static_cast<size_t>(Count) * unit);
}

// 8-bit text in the storage of text style StyleNo (UTF-16LE for a Unicode style).
std::string TextToStyleStorage(const TCustomWLData& D, int StyleNo, std::string_view Text);
// UTF-16 text in the storage of text style StyleNo (its code page for an 8-bit style).
std::string UnicodeToStyleStorage(const TCustomWLData& D, int StyleNo, std::u16string_view Text);
// Whether the 8-bit code page of StyleNo holds every character of Text.
bool CodePageHolds(const TCustomWLData& D, int StyleNo, std::u16string_view Text);
