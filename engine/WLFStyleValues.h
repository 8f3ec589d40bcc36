// Helpers shared by the style-table streams: enumeration and set names, and typed access to
// decoded property values. Internal to the WLF style streams.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/WLPropertyStream.h"
#include "engine/WLStyleTypes.h"

class TCustomWLInfo;

namespace wlf_style {

extern const char* const kFontStyleNames[4];

void WriteEnum(TWLPropertyWriter& w, std::string_view name, int v, const char* const* names, int count);
// Members are names[firstBit + i] for each set bit i.
void WriteSet(TWLPropertyWriter& w, std::string_view name, uint64_t bits, const char* const* names, int count,
              int firstBit);
void WriteColor(TWLPropertyWriter& w, std::string_view name, TColor c);
void WriteCharset(TWLPropertyWriter& w, std::string_view name, int c);
// BaseStyleNo, StyleName, Standard, StyleTemplateId.
void WriteCommon(TWLPropertyWriter& w, const TCustomWLInfo& s);

bool AsInt(const TWLPropValue& v, int& out);
bool AsBool(const TWLPropValue& v, bool& out);
bool AsString(const TWLPropValue& v, std::string& out);
bool AsEnum(const TWLPropValue& v, const char* const* names, int count, int& out);
bool AsSet(const TWLPropValue& v, const char* const* names, int count, int firstBit, uint64_t& out);
bool AsColor(const TWLPropValue& v, TColor& out);
bool AsCharset(const TWLPropValue& v, uint8_t& out);
// Handles the four common names; handled is false for any other name.
bool ReadCommon(const std::string& name, const TWLPropValue& v, TCustomWLInfo& s, bool& handled);

// Walks a collection: newEntry for each item, property for each (name, value); a property the
// callback refuses sets unknown. False when the stream is malformed.
bool ReadTable(std::string_view data, bool& unknown, const std::function<void()>& newEntry,
               const std::function<bool(const std::string&, const TWLPropValue&)>& property);

}  // namespace wlf_style
