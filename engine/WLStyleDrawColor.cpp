/*
 * Converts colours for output on paper, with separate rules for fills, text and lines. Each of the
 * three mode functions passes clNone through first, so "no colour" never turns into a painted one,
 * and then picks the conversion for the mode. System colours go through PrinterColor before any
 * grey or black-and-white decision.
 */
#include "engine/WLStyleDrawColor.h"

TColor PrinterColor(TColor color) {
  if (color == clScrollBar || color == clBtnFace) return 0xC0C0C0;
  if (color == clWindow || color == clBtnHighlight) return 0xFFFFFF;
  if (color == clWindowText) return 0;
  if (color == clBtnShadow) return 0x808080;
  return color;
}

int ColorLuminance(TColor color) {
  TColor rgb = ColorToRGB(color);
  double l = 0.3 * GetRValue(rgb) + 0.59 * GetGValue(rgb) + 0.11 * GetBValue(rgb);
  // Pure green gives 0.59 * 255 = 150.45, so 150.
  int64_t v = RoundHalfEven(l);
  return v > 255 ? 255 : static_cast<int>(v);
}

TColor GrayColor(TColor color) {
  if (color == clNone) return clNone;
  int l = ColorLuminance(color);
  return RGBColor(l, l, l);
}

TColor ColorModeBackColor(TColor color, TWLColorMode mode) {
  if (color == clNone) return clNone;
  switch (mode) {
    case wlcmColor: return color;
    case wlcmPrinterColor: return PrinterColor(color);
    // The printer mapping has to come first: clBtnFace then gives the grey of 0xC0C0C0 whatever
    // the screen's colour scheme is.
    case wlcmGrayScale: return GrayColor(PrinterColor(color));
    case wlcmBlackAndWhite:
    case wlcmBlackOnWhite: return clWhite;
  }
  return color;
}

TColor ColorModeTextColor(TColor color, TWLColorMode mode) {
  if (color == clNone) return clNone;
  switch (mode) {
    case wlcmColor: return color;
    case wlcmPrinterColor: return PrinterColor(color);
    case wlcmGrayScale: return GrayColor(PrinterColor(color));
    // Resolved to RGB before the comparison, so a system colour that stands for white is kept
    // white as well.
    case wlcmBlackAndWhite: return ColorToRGB(PrinterColor(color)) == clWhite ? clWhite : clBlack;
    case wlcmBlackOnWhite: return clBlack;
  }
  return color;
}

TColor ColorModeLineColor(TColor color, TWLColorMode mode) {
  // A line of no colour is not drawn on paper either.
  if (color == clNone) return clNone;
  switch (mode) {
    case wlcmColor: return color;
    case wlcmPrinterColor: return PrinterColor(color);
    case wlcmGrayScale: return GrayColor(PrinterColor(color));
    case wlcmBlackAndWhite:
    case wlcmBlackOnWhite: return clBlack;
  }
  return color;
}
