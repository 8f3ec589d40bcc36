// Helpers shared by the style-sheet sources (not part of the public interface).
#pragma once

#include <string_view>
#include <vector>

// A reference translated through a merge map: below 0 stays, outside the map or unmapped is -1.
int WLTranslateStyleReference(const std::vector<int>& Map, int Ref);
// ASCII case-insensitive equality (font names).
bool WLSameTextCI(std::string_view A, std::string_view B);
