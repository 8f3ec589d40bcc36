// The text of a draw item as it is drawn and measured (display text), and the cumulative widths
// of its characters: shared by painting and hit testing so that both see the same boundaries.
#pragma once

#include <string>
#include <vector>

class TCustomWLFormattedData;
class TWLCanvas;

struct TWLPieceText {
  // 8-bit bytes in CodePage, or UTF-16LE bytes when Unicode (two per character unit).
  std::string Bytes;
  bool Unicode = false;
  int CodePage = 0;
  int Length() const { return Unicode ? int(Bytes.size() / 2) : int(Bytes.size()); }
};

// Characters From .. From + Count - 1 (1-based within the piece) of text draw item DrawItemNo,
// turned into display text: all capitals for wlfsAllCaps styles, soft hyphens as U+00AC when
// special characters are shown, else as U+200B, except that the soft hyphen ending a wrapped
// line shows as "-" (the formatter counted its width).
TWLPieceText GetPieceDisplayText(const TCustomWLFormattedData& Data, int DrawItemNo, int From, int Count,
                                 bool ShowSpecialCharacters);

// Cumulative widths of the characters of Text with the current canvas font: Widths[i] is the
// width of characters 0..i. U+200B, U+200D and U+2060 count as zero-width. The widths are
// measured up to MaxExtent and continue from there with the widths of the remaining characters.
void MeasureCumulativeWidths(TWLCanvas& Canvas, const TWLPieceText& Text, int MaxExtent, std::vector<int>& Widths);

// The width of the whole display text with the current font (zero-width characters taken out).
int MeasurePieceWidth(TWLCanvas& Canvas, const TWLPieceText& Text);
