// Colour modes of output and the colour functions behind them. Screen drawing uses the colours
// as they are; printing and the preview convert them through one of the modes.
#pragma once

#include "platform/WLBase.h"

enum TWLColorMode {
  wlcmColor,
  wlcmPrinterColor,
  wlcmGrayScale,
  wlcmBlackAndWhite,
  wlcmBlackOnWhite,
};

// Window-element system colours become the fixed colours a printer should use.
TColor PrinterColor(TColor color);
// Round(0.3 R + 0.59 G + 0.11 B) of the resolved colour, ties to even.
int ColorLuminance(TColor color);
// The grey of the same luminance; clNone stays clNone.
TColor GrayColor(TColor color);

// A fill or background colour in a colour mode (clNone always stays clNone).
TColor ColorModeBackColor(TColor color, TWLColorMode mode);
// A text colour without a background in a colour mode: black and white keeps white and prints
// every other colour black; black on white prints everything black.
TColor ColorModeTextColor(TColor color, TWLColorMode mode);
// A pen or line colour in a colour mode: black in the two monochrome modes (clNone stays clNone).
TColor ColorModeLineColor(TColor color, TWLColorMode mode);
