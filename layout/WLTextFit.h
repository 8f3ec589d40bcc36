// Measuring runs of item text on the target canvas for the formatter: widths with the zero-width
// characters taken out, and FitTextCount, the count of characters that fit in a width.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TWLCanvas;
class TWLStyle;
struct TWLScaleRecord;
enum TWLBiDiMode : uint8_t;

struct TWLFormatMetrics {
  int Height = 0;
  int Ascent = 0;
  int Descent = 0;
  int ExternalLeading = 0;
  int AveCharWidth = 0;
};

// The formatter's view of the canvas: metrics and measuring with the current font (the text
// style is selected by ApplyStyle; call FontChanged after any selection). Widths of the
// zero-width characters and of "-" are cached per font.
class TWLTextMeasurer {
public:
  explicit TWLTextMeasurer(TWLCanvas& Canvas) : Canvas(Canvas) {}

  TWLCanvas& Canvas;

  TWLFormatMetrics GetMetrics();
  int GetCharExtra() const;
  void SetCharExtra(int Extra);
  int PixelsPerInchX() const;
  int PixelsPerInchY() const;
  // The height the canvas reports for a run (the font's height).
  int TextHeight();
  // The end of the whole character that starts at Pos.
  int CharNextW(std::u16string_view Text, int Pos);

  void FontChanged() { FCacheValid = FHeightValid = false; }
  // Width of a UTF-16 run, less the measured widths of U+200B, U+200D and U+2060.
  int WidthW(std::u16string_view Text);
  // Width of an 8-bit run in the font's code page.
  int Width8(std::string_view Text);
  // Width of "-" in the current font.
  int DashWidth();
  // Width of the zero-width character c (0 for any other character).
  int ZeroWidthCharWidth(char16_t c);

private:
  void Fill();
  bool FCacheValid = false;
  bool FHeightValid = false;
  int FHeight = 0;
  int FDash = 0;
  int FZero[3] = {0, 0, 0};
};

// Selects text style StyleNo for measuring as the formatter lays text out: ApplyStyle, then the
// style's character spacing when the target is another device (never for right-to-left text).
void SelectMeasuringTextStyle(TWLTextMeasurer& Measurer, TWLStyle& Style, int StyleNo, TWLBiDiMode ParaBiDi,
                              const TWLScaleRecord& Scale, bool StyleResolution);

// Cumulative widths of Text as the canvas's fit extent reports them (Cumulative[i]: characters
// 0..i), with the advances of U+200B, U+200D and U+2060 taken out, as WidthW takes them out.
void TakeOutZeroWidthAdvances(std::u16string_view Text, std::vector<int>& Cumulative);

// The number of leading characters of a run that fit in Width (Width >= 0).
// Display is the text as measured (soft hyphens already replaced), Stored the item's own text
// (where soft hyphens are recognised); both have the same length. Exact asks for the
// platform's fit-extent call instead of the interpolation search. Soft hyphens ending a
// candidate count with the width of "-", and the count never splits a character.
int FitTextCountW(TWLTextMeasurer& Measurer, std::u16string_view Display, std::u16string_view Stored, int Width,
                  bool Exact);
// 8-bit runs: the interpolation search over Width8. In a double-byte code page the count never
// ends between the two bytes of a character.
int FitTextCount8(TWLTextMeasurer& Measurer, std::string_view Display, int Width, int CodePage);
