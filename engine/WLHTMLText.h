// Helpers of the HTML writer shared by its files.
#pragma once

#include <string>
#include <string_view>

#include "engine/WLHTMLSave.h"

// The charset the page names for text style 0's charset; nullptr when none is named.
const char* HTMLCharsetName(int Charset);
// Percent-escapes everything but unreserved characters and "/" (picture paths in src).
std::string URLPath(std::string_view Path);
// One character of Symbol-font text: its entity, or a numeric reference.
void AppendSymbolCharacter(std::string& Out, unsigned Code);
