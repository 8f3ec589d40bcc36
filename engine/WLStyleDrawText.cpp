#include <algorithm>
#include <vector>

#include "engine/WLStyle.h"
#include "engine/WLStyleDraw.h"
#include "platform/CodePage.h"
#include "platform/WLCanvas.h"

namespace {

bool SameFaceName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

TWLBiDiMode EffectiveBiDiMode(const TFontInfo& Style, TWLBiDiMode Default) {
  return Style.BiDiMode != wlbdUnspecified ? Style.BiDiMode : Default;
}

// A run as the surface measures it: units (bytes, or UTF-16 code units), the advance of each
// unit, and which units start a character.
struct TRun {
  bool Unicode = false;
  std::u16string Wide;
  const std::string* Bytes = nullptr;
  std::vector<int> Advance;
  std::vector<bool> CharStart;
  int Units() const { return static_cast<int>(Advance.size()); }
  int Chars() const { return static_cast<int>(std::count(CharStart.begin(), CharStart.end(), true)); }
};

TRun MeasureRun(TWLCanvas& Canvas, const std::string& Text, bool Unicode) {
  TRun run;
  run.Unicode = Unicode;
  run.Bytes = &Text;
  std::vector<int> cum;
  if (Unicode) {
    run.Wide = BytesToUtf16(Text);
    Canvas.FitTextExtentW(run.Wide, 0, &cum, nullptr);
    run.CharStart.assign(run.Wide.size(), false);
    const int n = static_cast<int>(run.Wide.size());
    for (int i = 0; i < n;) {
      run.CharStart[static_cast<size_t>(i)] = true;
      int next = Canvas.CharNextW(run.Wide, i);
      i = next > i ? next : i + 1;
    }
  } else {
    Canvas.FitTextExtent(Text, kFontCodePage, 0, &cum, nullptr);
    const int cp = Canvas.ResolveCodePage(kFontCodePage);
    const bool dbcs = IsDoubleByteCodePage(cp);
    run.CharStart.assign(Text.size(), false);
    for (size_t i = 0; i < Text.size();) {
      run.CharStart[i] = true;
      i += (dbcs && i + 1 < Text.size() && IsLeadByte(cp, static_cast<unsigned char>(Text[i]))) ? 2 : 1;
    }
  }
  cum.resize(run.CharStart.size(), cum.empty() ? 0 : cum.back());
  run.Advance.resize(cum.size());
  int prev = 0;
  for (size_t i = 0; i < cum.size(); ++i) {
    run.Advance[i] = cum[i] - prev;
    prev = cum[i];
  }
  return run;
}

void OutputRun(TWLCanvas& Canvas, int X, int Y, const TRun& Run, std::span<const int> Dx) {
  if (Run.Unicode)
    Canvas.ExtTextOutW(X, Y, 0, nullptr, Run.Wide, Dx);
  else
    Canvas.ExtTextOut(X, Y, 0, nullptr, *Run.Bytes, Dx);
}

// Marks spaces and non-breaking spaces at the positions the run's glyphs take.
void DrawSpecialCharacters(TWLCanvas& Canvas, int X, int Y, const TRun& Run, const std::vector<int>* DrawnAdvances,
                           bool RtlReading) {
  const int n = Run.Units();
  std::vector<int> left(static_cast<size_t>(n)), advance(static_cast<size_t>(n));
  TWLCharPlacement placement;
  if (!DrawnAdvances && Run.Unicode && Canvas.GetCharacterPlacementW(Run.Wide, RtlReading, placement) &&
      placement.Left.size() == static_cast<size_t>(n) && placement.Advance.size() == static_cast<size_t>(n)) {
    left = placement.Left;
    advance = placement.Advance;
  } else {
    const std::vector<int>& adv = DrawnAdvances ? *DrawnAdvances : Run.Advance;
    int pos = 0;
    for (int i = 0; i < n; ++i) {
      left[static_cast<size_t>(i)] = pos;
      advance[static_cast<size_t>(i)] = adv[static_cast<size_t>(i)];
      pos += adv[static_cast<size_t>(i)];
    }
  }
  const TWLBrush savedBrush = Canvas.GetBrush();
  bool brushCleared = false;
  for (int i = 0; i < n; ++i) {
    unsigned code = Run.Unicode ? static_cast<unsigned>(Run.Wide[static_cast<size_t>(i)])
                                : static_cast<unsigned char>((*Run.Bytes)[static_cast<size_t>(i)]);
    if (code != 32 && code != 160) continue;
    if (!brushCleared) {
      Canvas.SetBrushStyle(bsClear);
      brushCleared = true;
    }
    const std::u16string mark(1, code == 32 ? char16_t(0xB7) : char16_t(0xB0));
    int w = Canvas.TextWidthW(mark);
    Canvas.ExtTextOutW(X + left[static_cast<size_t>(i)] + (advance[static_cast<size_t>(i)] - w) / 2, Y, 0, nullptr,
                       mark);
  }
  if (brushCleared) Canvas.SetBrush(savedBrush);
}

void FillLine(TWLCanvas& Canvas, const TRect& R) {
  const TWLBrush saved = Canvas.GetBrush();
  Canvas.SetBrush(TWLBrush{Canvas.GetFont().Color, bsSolid});
  Canvas.FillRect(R);
  Canvas.SetBrush(saved);
}

}  // namespace

// ---------------------------------------------------------------- fonts

void ApplyFontInfo(const TFontInfo& Style, TWLCanvas& Canvas, TWLBiDiMode DefBiDiMode, int Ppi) {
  const TFontStyles fontStyle = static_cast<TFontStyles>(Style.Style & 0x0F);
  if (Style.CharScale == 100) {
    Canvas.SetFontStyle(fontStyle);
    if (Ppi > 0)
      Canvas.SetFontHeight(-MulDiv(Style.Size, Ppi, 72));
    else
      Canvas.SetFontSize(Style.Size);
    if (!SameFaceName(Canvas.GetFont().Name, Style.FontName)) Canvas.SetFontName(Style.FontName);
    if (Canvas.GetFont().Charset != Style.Charset) Canvas.SetFontCharset(Style.Charset);
    // A scaled style selected before must not leave its character width behind.
    if (Canvas.GetFont().Width != 0) Canvas.SetFontWidth(0);
  } else {
    TWLLogFont lf;
    lf.Height = -MulDiv(Style.Size, Ppi > 0 ? Ppi : Canvas.PixelsPerInchY(), 72);
    lf.Width = 0;
    lf.Weight = (fontStyle & fsBold) ? FW_BOLD : FW_NORMAL;
    lf.Italic = (fontStyle & fsItalic) != 0;
    lf.Underline = (fontStyle & fsUnderline) != 0;
    lf.StrikeOut = (fontStyle & fsStrikeOut) != 0;
    lf.Charset = Style.Charset;
    lf.FaceName = Style.FontName;
    Canvas.SelectLogFont(lf);
    const int64_t average = Canvas.GetAverageCharWidth();
    // Scales of 0 and below cannot be realised; such a style keeps the natural width.
    lf.Width = Style.CharScale > 0 ? std::max(1, SaturateToInt32(average * Style.CharScale / 100)) : 0;
    Canvas.SelectLogFont(lf);
  }
  switch (EffectiveBiDiMode(Style, DefBiDiMode)) {
    case wlbdLeftToRight:
      Canvas.SetCharExtra(0);
      Canvas.SetTextAlign(taLeft | taTop);
      break;
    case wlbdRightToLeft:
      Canvas.SetCharExtra(0);
      Canvas.SetTextAlign(taLeft | taTop | taRtlReading);
      break;
    case wlbdUnspecified:
      Canvas.SetCharExtra(Style.CharSpacing);
      break;
  }
}

void ApplyStyle(TWLStyle& StyleSheet, TWLCanvas& Canvas, int StyleNo, TWLBiDiMode DefBiDiMode,
                bool UseStylePixelsPerInch) {
  bool doDefault = true;
  if (StyleSheet.OnApplyStyle) StyleSheet.OnApplyStyle(StyleSheet, Canvas, StyleNo, doDefault);
  if (!doDefault) return;
  const int ppi = UseStylePixelsPerInch ? StyleSheet.TextStyles.PixelsPerInch : 0;
  ApplyFontInfo(StyleSheet.TextStyles.Items(StyleNo), Canvas, DefBiDiMode, ppi);
}

// ---------------------------------------------------------------- colours

void ApplyFontInfoColor(const TFontInfo& Style, const TWLStyle& StyleSheet, TWLCanvas& Canvas,
                        TWLTextDrawState DrawState, TWLColorMode ColorMode, bool UseColorMode) {
  TColor text = Style.Color;
  TColor back = Style.BackColor;
  if (DrawState & wltsSelected) {
    const bool focused = (DrawState & wltsControlFocused) != 0;
    back = focused ? StyleSheet.SelColor : StyleSheet.InactiveSelColor;
    text = focused ? StyleSheet.SelTextColor : StyleSheet.InactiveSelTextColor;
    if (text == clNone) text = Style.Color;
  } else if (DrawState & wltsHover) {
    text = StyleSheet.GetHoverColor(Style.HoverColor);
    if (text == clNone) text = Style.Color;
    back = Style.HoverBackColor;
  } else if (UseColorMode) {
    switch (ColorMode) {
      case wlcmColor: break;
      case wlcmPrinterColor:
        text = PrinterColor(text);
        back = PrinterColor(back);
        break;
      case wlcmGrayScale:
        text = GrayColor(PrinterColor(text));
        back = GrayColor(PrinterColor(back));
        break;
      case wlcmBlackAndWhite:
        if (back == clNone) {
          text = ColorToRGB(PrinterColor(text)) == clWhite ? clWhite : clBlack;
        } else if (ColorLuminance(PrinterColor(text)) < ColorLuminance(PrinterColor(back))) {
          text = clBlack;
          back = clWhite;
        } else {
          text = clWhite;
          back = clBlack;
        }
        break;
      case wlcmBlackOnWhite:
        text = clBlack;
        back = clNone;
        break;
    }
  }
  Canvas.SetFontColor(text);
  if (back == clNone)
    Canvas.SetBrushStyle(bsClear);
  else
    Canvas.SetBrush(TWLBrush{back, bsSolid});
}

void ApplyStyleColor(TWLStyle& StyleSheet, TWLCanvas& Canvas, int StyleNo, TWLTextDrawState DrawState,
                     TWLColorMode ColorMode, bool UseColorMode) {
  bool doDefault = true;
  if (StyleSheet.OnApplyStyleColor) StyleSheet.OnApplyStyleColor(StyleSheet, Canvas, StyleNo, DrawState, doDefault);
  if (!doDefault) return;
  ApplyFontInfoColor(StyleSheet.TextStyles.Items(StyleNo), StyleSheet, Canvas, DrawState, ColorMode, UseColorMode);
}

bool StyleHoverSensitive(TWLStyle& StyleSheet, int StyleNo) {
  const TFontInfo& s = StyleSheet.TextStyles.Items(StyleNo);
  bool sensitive = !(StyleSheet.GetHoverColor(s.HoverColor) == clNone && s.HoverBackColor == s.BackColor);
  if (StyleSheet.OnStyleHoverSensitive) StyleSheet.OnStyleHoverSensitive(StyleSheet, StyleNo, sensitive);
  return sensitive;
}

// ---------------------------------------------------------------- runs

void DrawFontInfoText(const TFontInfo& Style, const std::string& Text, TWLCanvas& Canvas, int SpaceBefore, int Left,
                      int Top, int Width, int Height, TWLTextDrawState DrawState, const TWLStyleTextOptions& Options) {
  const TWLBiDiMode bidi = EffectiveBiDiMode(Style, Options.BiDiMode);
  const int x = Left + SpaceBefore;
  TRun run = MeasureRun(Canvas, Text, Style.Unicode);
  std::vector<int> dx;
  bool drawn = false;

  if (Options.Printing && bidi == wlbdUnspecified) {
    if (Canvas.GetBrush().Style != bsClear) {
      Canvas.FillRect(Bounds(Left, Top, Width, Height));
      Canvas.SetBrushStyle(bsClear);
    }
    const int extra = Canvas.GetCharExtra();
    if (run.Chars() > 1 && (Options.Justify || extra != 0)) {
      // Advances straight from the font; the surface must not add its extra on top of them.
      if (extra != 0) Canvas.SetCharExtra(0);
      TRun plain = MeasureRun(Canvas, Text, Style.Unicode);
      dx = plain.Advance;
      if (Options.Justify) {
        int natural = 0;
        for (int a : dx) natural += a;
        int diff = (Width - SpaceBefore) - natural;
        int chars = plain.Chars();
        for (size_t i = 0; i < dx.size() && chars > 0; ++i) {
          if (!plain.CharStart[i]) continue;
          int add = diff / chars;
          dx[i] += add;
          diff -= add;
          --chars;
        }
      } else {
        for (size_t i = 0; i < dx.size(); ++i)
          if (plain.CharStart[i]) dx[i] += extra;
      }
      OutputRun(Canvas, x, Top, plain, dx);
      if (extra != 0) Canvas.SetCharExtra(extra);
      drawn = true;
    }
  }
  if (!drawn) OutputRun(Canvas, x, Top, run, {});

  if ((DrawState & wltsSpecialCharacters) && run.Units() > 0)
    DrawSpecialCharacters(Canvas, x, Top, run, drawn ? &dx : nullptr, bidi == wlbdRightToLeft);

  const bool underlined = (Canvas.GetFont().Style & fsUnderline) != 0;
  const bool overlined = (Style.StyleEx & wlfsOverline) != 0;
  if ((underlined && run.Units() > 0) || overlined) {
    TWLOutlineMetric om;
    const bool haveOutline = Canvas.GetOutlineMetrics(om);
    if (!haveOutline) om = Canvas.GetOutlineMetricsOrDefault();
    const int thickness = std::max(1, om.UnderscoreSize);
    if (underlined && run.Units() > 0) {
      const int baseline = Top + Canvas.GetTextMetricsOrDefault().Ascent;
      const int y = baseline + om.UnderscorePosition;
      FillLine(Canvas, Rect(Left, y, Left + Width + 1, y + thickness));
    }
    if (overlined) FillLine(Canvas, Rect(Left, Top, Left + Width, Top + (haveOutline ? thickness : 1)));
  }
}

void DrawStyleText(TWLStyle& StyleSheet, const std::string& Text, TWLCanvas& Canvas, int StyleNo, int SpaceBefore,
                   int Left, int Top, int Width, int Height, TWLTextDrawState DrawState,
                   const TWLStyleTextOptions& Options) {
  bool doDefault = true;
  if (StyleSheet.OnDrawStyleText)
    StyleSheet.OnDrawStyleText(StyleSheet, Text, Canvas, StyleNo, SpaceBefore, Left, Top, Width, Height, DrawState,
                               doDefault);
  if (!doDefault) return;
  DrawFontInfoText(StyleSheet.TextStyles.Items(StyleNo), Text, Canvas, SpaceBefore, Left, Top, Width, Height,
                   DrawState, Options);
}
