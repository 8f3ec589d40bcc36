// Helpers shared by the item sources (not part of the public interface).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/WLItemTypes.h"

// Appends "name=value".
void WLAddItemIntPropertyLine(std::vector<std::string>& Lines, TWLExtraItemProperty Prop, int Value);
// Reads up to Count space-separated integers of a header tail into Values (which hold the
// defaults). False on a malformed number or on fields beyond Count. Read, when given, receives
// the number of fields present.
bool WLParseTailInts(std::string_view Tail, int* Values, int Count, int* Read = nullptr);
