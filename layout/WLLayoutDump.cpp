/*
 * Turns a formatted document's draw items and size into plain text, after formatting at a given
 * width if asked, so a layout can be compared as a string.
 */
#include "layout/WLLayoutDump.h"

#include "engine/WLStyle.h"

std::string WLLayoutDump(const TCustomWLFormattedData& Data) {
  std::string out;
  const TWLDrawLines& list = Data.DrawItemList;
  for (int i = 0; i < list.Count(); ++i) {
    const TWLDrawLineInfo& d = *list[i];
    out += std::to_string(d.ItemNo) + ' ' + std::to_string(d.FirstChar) + ' ' + std::to_string(d.Length) + ' ' +
           std::to_string(d.Left) + ' ' + std::to_string(d.Top) + ' ' + std::to_string(d.Width) + ' ' +
           std::to_string(d.Height) + ' ' + std::to_string(d.SpacingBelow) + ' ' + (d.LineStart ? "1" : "0") + ' ' +
           std::to_string(d.SpaceBefore) + '\n';
  }
  out += "DocumentWidth " + std::to_string(Data.DocumentWidth) + " DocumentHeight " +
         std::to_string(Data.DocumentHeight) + '\n';
  return out;
}

TWLLayoutDumpData::TWLLayoutDumpData(std::shared_ptr<TWLStyle> Style, TWLCanvas* C)
    : StyleSheet(std::move(Style)), Canvas(C) {}

// Clearing runs here while StyleSheet is still held; that reference is dropped after this body and
// before the base destructor.
TWLLayoutDumpData::~TWLLayoutDumpData() { ClearFormatted(); }

void TWLLayoutDumpData::Format(int Width) {
  // Stored first because FormatDocument is passed no width; GetClientWidth has to answer with the
  // new one.
  ClientWidth = Width;
  FormatDocument(false, true, true, false, nullptr, false);
}

std::string FormatAndDumpLayout(TWLLayoutDumpData& Data, int ClientWidth) {
  Data.Format(ClientWidth);
  return WLLayoutDump(Data);
}
