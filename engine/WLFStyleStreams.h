// Style tables (text, paragraph, list) as property streams, and the standard names of colours,
// cursors and charsets those streams use.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/WLStyleTypes.h"

class TFontInfos;
class TParaInfos;
class TWLListInfos;
class TWLImageList;
class TWLPropertyWriter;

// Standard names: "clRed", "clWindowText"; "crDefault"; "ANSI_CHARSET". False when none.
bool WLColorToIdent(TColor Color, std::string& Ident);
bool WLIdentToColor(std::string_view Ident, TColor& Color);
bool WLCursorToIdent(TCursor Cursor, std::string& Ident);
bool WLIdentToCursor(std::string_view Ident, TCursor& Cursor);
bool WLCharsetToIdent(int Charset, std::string& Ident);
bool WLIdentToCharset(std::string_view Ident, int& Charset);

// Resolve the image list a list level names by tag or by name (nullptr: none).
using TWLImageListByTag = std::function<std::shared_ptr<TWLImageList>(int Tag)>;
using TWLImageListByName = std::function<std::shared_ptr<TWLImageList>(const std::string& Name)>;

// Each table is a collection: one item per entry with the properties that differ from their
// defaults, in the fixed order of each class.
void WLFWriteTextStyles(const TFontInfos& Styles, TWLPropertyWriter& W);
void WLFWriteParaStyles(const TParaInfos& Styles, TWLPropertyWriter& W);
// A level names its image list by tag (ILTag) when ImageListsByTag is set, else by the list's
// name (ImageList); a list without a name is named by its tag either way.
void WLFWriteListStyles(const TWLListInfos& Styles, TWLPropertyWriter& W, bool ImageListsByTag = true);

// Reads a table written as above into Styles (which is cleared first). The stream must start
// with the collection marker. Unknown properties and values of a wrong type are skipped and set
// UnknownProperty; a stream that is cut or malformed returns false.
bool WLFReadTextStyles(std::string_view Data, TFontInfos& Styles, bool& UnknownProperty);
bool WLFReadParaStyles(std::string_view Data, TParaInfos& Styles, bool& UnknownProperty);
bool WLFReadListStyles(std::string_view Data, TWLListInfos& Styles, bool& UnknownProperty,
                       const TWLImageListByTag& ImageListByTag = {}, const TWLImageListByName& ImageListByName = {});
