// Payloads of WLF data blocks and item bodies that are not items themselves: the layout record,
// the list numbering state, document property lines, and the interface of item kinds that write
// their own body lines (tables).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/CWLDataTypes.h"

class TCustomWLData;

// WLF data block types (record -9).
constexpr int wlfbTextStyles = 1;
constexpr int wlfbParaStyles = 2;
constexpr int wlfbLayout = 3;
constexpr int wlfbListStyles = 4;
constexpr int wlfbDocProperties = 5;
constexpr int wlfbListNumbering = 6;

// Layout record: int32 0, int32 size (25, or 41 with the mid-paragraph extension), six margins
// and widths, one byte BiDiMode, then the extension when a mid-paragraph flag is set.
std::string WLFLayoutBytes(const TWLLayoutInfo& Layout);
// Raises EWordloomError "Invalid WLF format" for a size below 25 or beyond the bytes given.
void WLFReadLayoutBytes(std::string_view Bytes, TWLLayoutInfo& Layout);

// int32 0, int32 count, then per marker ListIndex, Level, Reset (byte), StartFrom, Counter.
std::string WLFMarkerStatesBytes(const std::vector<TWLMarkerState>& States);
bool WLFReadMarkerStatesBytes(std::string_view Bytes, std::vector<TWLMarkerState>& States);

// A document property on a WLF line: CR as byte 1 and LF as byte 2; a property that holds a NUL
// or the bytes 1 or 2 is written `x"HEX"` instead, so that it reads back unchanged.
std::string WLFEncodeDocProperty(std::string_view Property);
std::string WLFDecodeDocProperty(std::string_view Line);

// Lines an item kind writes after its name and property lines.
struct TWLFBodyLines {
  struct TLine {
    bool Data = false;  // a binary block (binary WLF) or a hexadecimal line (text WLF)
    std::string Bytes;
  };
  std::vector<TLine> Lines;
  void Text(std::string Line) { Lines.push_back({false, std::move(Line)}); }
  void Data(std::string Bytes) { Lines.push_back({true, std::move(Bytes)}); }
};

// Mixed into an item class whose records carry lines of their own after the property lines
// (tables). The header's ReadMode is 2 in binary WLF and 0 in text WLF when a data line exists.
class TWLFRecordBody {
public:
  virtual ~TWLFRecordBody() = default;
  // False when the body cannot be written (the save fails).
  virtual bool WriteWLFBody(TCustomWLData* Document, bool Binary, TWLFBodyLines& Lines) const = 0;
  // Asked before each line after the name: whether that line is data.
  virtual bool WLFNextLineIsData() const = 0;
  // A line after the name. Handled false: it is a property line. False fails the item.
  virtual bool ReadWLFBodyLine(TCustomWLData* Document, std::string_view Line, bool IsData, bool& Handled) = 0;
  // Warnings of the documents read inside the body (table cells), added to the reader's.
  virtual TWLFWarnings WLFBodyWarnings() const { return 0; }
};
