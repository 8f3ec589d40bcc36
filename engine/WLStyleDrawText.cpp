/*
 * Selects a text style into a canvas and draws runs of text with it. The steps pass their results
 * through the canvas: ApplyStyle sets font, character extra and reading order, ApplyStyleColor
 * sets the font colour and brush, and DrawStyleText relies on all of these, so it has to come
 * last. Each of the three raises its event first and stops when the handler clears DoDefault. A
 * run is handled in units, bytes or UTF-16 code units, with parallel arrays telling each unit's
 * advance and whether it starts a character.
 */
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/WLStyle.h"
#include "engine/WLStyleDraw.h"
#include "platform/CodePage.h"
#include "platform/WLCanvas.h"

namespace {

// Folds only the ASCII letters; other bytes have to match exactly. ApplyFontInfo uses it to leave
// the font name alone when just the case differs.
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

// -MulDiv(Size, Ppi, 72), the character height in pixels (sizes come from files: no overflow).
int PixelHeightFor(int Size, int Ppi) { return SaturateToInt32(-int64_t(MulDiv(Size, Ppi, 72))); }

TWLBiDiMode EffectiveBiDiMode(const TFontInfo& Style, TWLBiDiMode Default) {
  return Style.BiDiMode != wlbdUnspecified ? Style.BiDiMode : Default;
}

// A run as the surface measures it: units (bytes, or UTF-16 code units), the advance of each
// unit, and which units start a character.
struct TRun {
  std::vector<int> Advance;
  std::vector<bool> CharStart;
  int Chars() const { return static_cast<int>(std::count(CharStart.begin(), CharStart.end(), true)); }
};

// Which units of an 8-bit run start a character in the code page.
std::vector<bool> ByteCharStarts(const std::string& Text, int CodePage) {
  std::vector<bool> starts(Text.size(), false);
  const bool dbcs = IsDoubleByteCodePage(CodePage);
  for (size_t i = 0; i < Text.size();) {
    starts[i] = true;
    // A lead byte that ends the text has no trail byte and counts as a character of its own, so
    // the index never steps past the end.
    i += (dbcs && i + 1 < Text.size() && IsLeadByte(CodePage, static_cast<unsigned char>(Text[i]))) ? 2 : 1;
  }
  return starts;
}

std::vector<bool> CharStarts(TWLCanvas& Canvas, const std::string& Text, const std::u16string* Wide) {
  if (!Wide) return ByteCharStarts(Text, Canvas.ResolveCodePage(kFontCodePage));
  std::vector<bool> starts(Wide->size(), false);
  const int n = static_cast<int>(Wide->size());
  for (int i = 0; i < n;) {
    starts[static_cast<size_t>(i)] = true;
    int next = Canvas.CharNextW(*Wide, i);
    // Steps at least one unit even when the canvas reports no progress, or the loop would not end.
    i = next > i ? next : i + 1;
  }
  return starts;
}

// The advances of the run's units with the current font and character extra.
TRun MeasureRun(TWLCanvas& Canvas, const std::string& Text, const std::u16string* Wide,
                std::vector<bool> Starts = {}) {
  TRun run;
  // Empty Starts means "not worked out yet"; a caller that already has them passes them in to save
  // a second scan.
  run.CharStart = Starts.empty() ? CharStarts(Canvas, Text, Wide) : std::move(Starts);
  std::vector<int> cum;
  if (Wide)
    Canvas.FitTextExtentW(*Wide, 0, &cum, nullptr);
  else
    Canvas.FitTextExtent(Text, kFontCodePage, 0, &cum, nullptr);
  // Makes the array as long as CharStart, since callers index both together. Units without a
  // measurement repeat the last total and so get an advance of 0.
  cum.resize(run.CharStart.size(), cum.empty() ? 0 : cum.back());
  run.Advance.resize(cum.size());
  int prev = 0;
  for (size_t i = 0; i < cum.size(); ++i) {
    // Turns running totals into single advances: 7, 15, 21 become 7, 8, 6.
    run.Advance[i] = SaturateToInt32(int64_t(cum[i]) - prev);
    prev = cum[i];
  }
  return run;
}

void OutputRun(TWLCanvas& Canvas, int X, int Y, const std::string& Text, const std::u16string* Wide,
               std::span<const int> Dx) {
  if (Wide)
    Canvas.ExtTextOutW(X, Y, 0, nullptr, *Wide, Dx);
  else
    Canvas.ExtTextOut(X, Y, 0, nullptr, Text, Dx);
}

// The character each unit of the run stands for, 0 for units inside a character; for an 8-bit
// run also its text unit for unit when the code page allows (for the surface's placement).
struct TRunCodes {
  // Has one entry per unit of the run, so its indexes also fit the advance arrays.
  std::vector<char16_t> Code;
  std::u16string UnitText;
  bool HaveUnitText = false;
};

TRunCodes RunCodes(TWLCanvas& Canvas, const std::string& Text, const std::u16string* Wide) {
  TRunCodes out;
  if (Wide) {
    out.Code.assign(Wide->begin(), Wide->end());
    // A symbol font's space read through its code page.
    std::replace(out.Code.begin(), out.Code.end(), char16_t(0xF020), char16_t(0x20));
    out.UnitText = *Wide;
    out.HaveUnitText = true;
    return out;
  }
  const int cp = Canvas.ResolveCodePage(kFontCodePage);
  const size_t n = Text.size();
  out.Code.assign(n, 0);
  if (!IsDoubleByteCodePage(cp)) {
    out.UnitText = CodePageToUnicode(cp, Text);
    // The converted text is usable only when it lines up with the bytes one to one; otherwise its
    // positions would belong to other characters.
    out.HaveUnitText = out.UnitText.size() == n;
  }
  // Spaces are spaces in every code page (symbol fonts too); anything else is what the code page
  // makes of it, so that a trail byte or a letter that shares the number 160 is never marked.
  const std::vector<bool> starts = ByteCharStarts(Text, cp);
  for (size_t i = 0; i < n; ++i) {
    if (!starts[i]) continue;
    const unsigned char b = static_cast<unsigned char>(Text[i]);
    if (b == 0x20) {
      out.Code[i] = 0x20;
    } else if (out.HaveUnitText) {
      out.Code[i] = out.UnitText[i];
    } else if (i + 1 >= n || starts[i + 1]) {
      // Reached only by a character of a single byte. Double-byte characters keep the code 0 and
      // so are never marked.
      const std::u16string one = CodePageToUnicode(cp, std::string_view(Text).substr(i, 1));
      if (one.size() == 1) out.Code[i] = one[0];
    }
  }
  return out;
}

// Marks spaces and non-breaking spaces at the positions the run's glyphs take.
void DrawSpecialCharacters(TWLCanvas& Canvas, int X, int Y, const std::string& Text, const std::u16string* Wide,
                           const std::vector<int>* DrawnAdvances, bool RtlReading) {
  const TRunCodes codes = RunCodes(Canvas, Text, Wide);
  const size_t n = codes.Code.size();
  if (std::none_of(codes.Code.begin(), codes.Code.end(), [](char16_t c) { return c == 0x20 || c == 0xA0; })) return;
  std::vector<int> left(n), advance(n);
  TWLCharPlacement placement;
  // Positions come from the best source at hand. Advances the run was drawn with win, because they
  // include justification. Next comes the surface's own placement, which can take the reading
  // order into account, and last a fresh measurement added up from left to right.
  if (!DrawnAdvances && codes.HaveUnitText && Canvas.GetCharacterPlacementW(codes.UnitText, RtlReading, placement) &&
      placement.Left.size() == n && placement.Advance.size() == n) {
    left = placement.Left;
    advance = placement.Advance;
  } else {
    const std::vector<int> measured = DrawnAdvances ? std::vector<int>() : MeasureRun(Canvas, Text, Wide).Advance;
    const std::vector<int>& adv = DrawnAdvances ? *DrawnAdvances : measured;
    int64_t pos = 0;
    // The second bound guards against an advance array shorter than the run; units beyond it stay
    // at position 0 with advance 0.
    for (size_t i = 0; i < n && i < adv.size(); ++i) {
      left[i] = SaturateToInt32(pos);
      advance[i] = adv[i];
      pos += adv[i];
    }
  }
  const TWLBrush savedBrush = Canvas.GetBrush();
  bool brushCleared = false;
  for (size_t i = 0; i < n; ++i) {
    const char16_t code = codes.Code[i];
    if (code != 0x20 && code != 0xA0) continue;
    if (!brushCleared) {
      // A filled brush would paint a background behind each mark and cover the text already drawn.
      // The brush is changed only once a mark is due and put back after the loop.
      Canvas.SetBrushStyle(bsClear);
      brushCleared = true;
    }
    // A middle dot stands for a space and a degree sign for a non-breaking space.
    const std::u16string mark(1, code == 0x20 ? char16_t(0xB7) : char16_t(0xB0));
    const int w = Canvas.TextWidthW(mark);
    // Centres the mark in the space's advance: with an advance of 10 and a mark 4 wide it starts 3
    // pixels in. A mark wider than the space gets a negative shift and overhangs on both sides.
    Canvas.ExtTextOutW(SaturateToInt32(int64_t(X) + left[i] + (int64_t(advance[i]) - w) / 2), Y, 0, nullptr, mark);
  }
  if (brushCleared) Canvas.SetBrush(savedBrush);
}

// Takes the font's colour so that the line matches the text in any draw state, and restores the
// caller's brush.
void FillLine(TWLCanvas& Canvas, const TRect& R) {
  const TWLBrush saved = Canvas.GetBrush();
  Canvas.SetBrush(TWLBrush{Canvas.GetFont().Color, bsSolid});
  Canvas.FillRect(R);
  Canvas.SetBrush(saved);
}

}  // namespace

// ---------------------------------------------------------------- fonts

void ApplyFontInfo(const TFontInfo& Style, TWLCanvas& Canvas, TWLBiDiMode DefBiDiMode, int Ppi) {
  // Only the low four bits of the style reach the font.
  const TFontStyles fontStyle = static_cast<TFontStyles>(Style.Style & 0x0F);
  // An unscaled style goes through the separate font setters, most of them skipped when nothing
  // changes. A scaled one needs a character width in pixels, which can only be worked out after
  // the font has been selected and measured.
  if (Style.CharScale == 100) {
    Canvas.SetFontStyle(fontStyle);
    // At a Ppi of 96, size 12 gives 12 * 96 / 72 = 16, set as -16.
    if (Ppi > 0)
      Canvas.SetFontHeight(PixelHeightFor(Style.Size, Ppi));
    else
      Canvas.SetFontSize(Style.Size);
    if (!SameFaceName(Canvas.GetFont().Name, Style.FontName)) Canvas.SetFontName(Style.FontName);
    if (Canvas.GetFont().Charset != Style.Charset) Canvas.SetFontCharset(Style.Charset);
    // A scaled style selected before must not leave its character width behind.
    if (Canvas.GetFont().Width != 0) Canvas.SetFontWidth(0);
  } else {
    TWLLogFont lf;
    lf.Height = PixelHeightFor(Style.Size, Ppi > 0 ? Ppi : Canvas.PixelsPerInchY());
    lf.Width = 0;
    lf.Weight = (fontStyle & fsBold) ? FW_BOLD : FW_NORMAL;
    lf.Italic = (fontStyle & fsItalic) != 0;
    lf.Underline = (fontStyle & fsUnderline) != 0;
    lf.StrikeOut = (fontStyle & fsStrikeOut) != 0;
    lf.Charset = Style.Charset;
    lf.FaceName = Style.FontName;
    // Selected with width 0 first, to learn the natural average width. With an average of 7 and a
    // CharScale of 150 the second selection asks for 7 * 150 / 100 = 10. The lower limit of 1
    // matters because 0 would mean the natural width again.
    Canvas.SelectLogFont(lf);
    const int64_t average = Canvas.GetAverageCharWidth();
    // Scales of 0 and below cannot be realised; such a style keeps the natural width.
    lf.Width = Style.CharScale > 0 ? std::max(1, SaturateToInt32(average * Style.CharScale / 100)) : 0;
    Canvas.SelectLogFont(lf);
  }
  // CharSpacing takes effect only when neither the style nor the caller gives a reading order.
  // DrawFontInfoText later reads the extra back from the canvas.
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
      // A right-to-left style drawn before must not turn this one's text around.
      if (Canvas.GetTextAlign() & taRtlReading) Canvas.SetTextAlign(Canvas.GetTextAlign() & ~taRtlReading);
      break;
  }
}

void ApplyStyle(TWLStyle& StyleSheet, TWLCanvas& Canvas, int StyleNo, TWLBiDiMode DefBiDiMode,
                bool UseStylePixelsPerInch) {
  bool doDefault = true;
  if (StyleSheet.OnApplyStyle) StyleSheet.OnApplyStyle(StyleSheet, Canvas, StyleNo, doDefault);
  if (!doDefault) return;
  // 0 leaves the resolution to the surface.
  const int ppi = UseStylePixelsPerInch ? StyleSheet.TextStyles.PixelsPerInch : 0;
  ApplyFontInfo(StyleSheet.TextStyles.Items(StyleNo), Canvas, DefBiDiMode, ppi);
}

// ---------------------------------------------------------------- colours

void ApplyFontInfoColor(const TFontInfo& Style, const TWLStyle& StyleSheet, TWLCanvas& Canvas,
                        TWLTextDrawState DrawState, TWLColorMode ColorMode, bool UseColorMode) {
  TColor text = Style.Color;
  TColor back = Style.BackColor;
  // Selection wins over hover, and both win over the colour mode, so their colours are not
  // converted even when UseColorMode is set.
  if (DrawState & wltsSelected) {
    const bool focused = (DrawState & wltsControlFocused) != 0;
    back = focused ? StyleSheet.SelColor : StyleSheet.InactiveSelColor;
    text = focused ? StyleSheet.SelTextColor : StyleSheet.InactiveSelTextColor;
    // The selection may change the background alone; the text then keeps the style's own colour.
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
        // Without a background only the text's own colour decides. With one, the darker of the two
        // becomes black and the other white, which keeps the contrast: dark blue on yellow prints
        // black on white. Equal luminances give white on black.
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
  // A clear brush also tells DrawFontInfoText that there is no background to fill when printing.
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

bool StyleHoverSensitive(const TWLStyle& StyleSheet, int StyleNo) {
  const TFontInfo& s = StyleSheet.TextStyles.Items(StyleNo);
  // A style without a hover colour of its own still counts as sensitive while the sheet's
  // HoverColor is set.
  bool sensitive = !(StyleSheet.GetHoverColor(s.HoverColor) == clNone && s.HoverBackColor == s.BackColor);
  if (StyleSheet.OnStyleHoverSensitive) StyleSheet.OnStyleHoverSensitive(StyleSheet, StyleNo, sensitive);
  return sensitive;
}

// ---------------------------------------------------------------- runs

void DrawFontInfoText(const TFontInfo& Style, const std::string& Text, TWLCanvas& Canvas, int SpaceBefore, int Left,
                      int Top, int Width, int Height, TWLTextDrawState DrawState, const TWLStyleTextOptions& Options) {
  const TWLBiDiMode bidi = EffectiveBiDiMode(Style, Options.BiDiMode);
  const int x = SaturateToInt32(int64_t(Left) + SpaceBefore);
  std::u16string wide;
  if (Style.Unicode) wide = BytesToUtf16(Text);
  const std::u16string* w16 = Style.Unicode ? &wide : nullptr;
  const bool empty = Style.Unicode ? wide.empty() : Text.empty();
  std::vector<int> dx;
  bool drawn = false;

  // Only printed runs without a reading order get explicit advances; other runs leave the spacing
  // to the surface.
  if (Options.Printing && bidi == wlbdUnspecified) {
    if (Canvas.GetBrush().Style != bsClear) {
      // Fills the whole rectangle, including SpaceBefore, because the adjusted text may not cover
      // it. The brush then stays clear even after the return, so the colours have to be applied
      // again before another run that needs its background.
      Canvas.FillRect(Rect(Left, Top, SaturateToInt32(int64_t(Left) + Width), SaturateToInt32(int64_t(Top) + Height)));
      Canvas.SetBrushStyle(bsClear);
    }
    const int extra = Canvas.GetCharExtra();
    std::vector<bool> starts;
    // When neither is wanted, starts stays empty, the count below is 0 and the plain output at the
    // end takes over. A run of one character goes that way too.
    if (Options.Justify || extra != 0) starts = CharStarts(Canvas, Text, w16);
    if (std::count(starts.begin(), starts.end(), true) > 1) {
      // Advances straight from the font; the surface must not add its extra on top of them.
      if (extra != 0) Canvas.SetCharExtra(0);
      TRun plain = MeasureRun(Canvas, Text, w16, std::move(starts));
      dx = plain.Advance;
      if (Options.Justify) {
        // The wanted width less the natural one, spread from the first character on.
        int64_t natural = 0;
        for (int a : dx) natural += a;
        // The extra is left out of the natural width, since justification sets the total width
        // anyway. A negative difference squeezes the run by the same steps.
        int64_t diff = int64_t(Width) - SpaceBefore - natural;
        int64_t chars = plain.Chars();
        for (size_t i = 0; i < dx.size() && chars > 0; ++i) {
          // Only the first unit of a character takes a share, so a trail byte or second surrogate
          // is not pulled away from its character.
          if (!plain.CharStart[i]) continue;
          // Dividing by the characters still to come leaves no remainder: 10 pixels over 3
          // characters become 3, 3 and 4.
          const int64_t add = diff / chars;
          dx[i] = SaturateToInt32(dx[i] + add);
          diff -= add;
          --chars;
        }
      } else {
        // Replaces the character extra that was switched off on the canvas for measuring.
        for (size_t i = 0; i < dx.size(); ++i)
          if (plain.CharStart[i]) dx[i] = SaturateToInt32(int64_t(dx[i]) + extra);
      }
      OutputRun(Canvas, x, Top, Text, w16, dx);
      drawn = true;
      // Later runs of the same style still need the extra, as it is set only when the style is
      // applied.
      if (extra != 0) Canvas.SetCharExtra(extra);
    }
  }
  if (!drawn) OutputRun(Canvas, x, Top, Text, w16, {});

  // Passing dx keeps the marks on the spaces as actually drawn; null makes the positions be worked
  // out anew.
  if ((DrawState & wltsSpecialCharacters) && !empty)
    DrawSpecialCharacters(Canvas, x, Top, Text, w16, drawn ? &dx : nullptr, bidi == wlbdRightToLeft);

  // The underline is read from the font on the canvas, so one set by an event handler counts too,
  // while the overline comes from the style. An empty run still gets its overline but no
  // underline.
  const bool underlined = (Canvas.GetFont().Style & fsUnderline) != 0;
  const bool overlined = (Style.StyleEx & wlfsOverline) != 0;
  if ((underlined && !empty) || overlined) {
    TWLOutlineMetric om;
    const bool haveOutline = Canvas.GetOutlineMetrics(om);
    if (!haveOutline) om = Canvas.GetOutlineMetricsOrDefault();
    // Keeps the line visible when the font reports a thickness of 0.
    const int thickness = std::max(1, om.UnderscoreSize);
    const int right = SaturateToInt32(int64_t(Left) + Width);
    if (underlined && !empty) {
      // The offset is added to the baseline: Top 10, ascent 12 and a position of 2 put the line's
      // upper edge at 24.
      const int64_t y = int64_t(Top) + Canvas.GetTextMetricsOrDefault().Ascent + om.UnderscorePosition;
      // The fill goes one pixel beyond the run's right edge, unlike the overline's.
      FillLine(Canvas, Rect(Left, SaturateToInt32(y), SaturateToInt32(int64_t(right) + 1), SaturateToInt32(y + thickness)));
    }
    if (overlined)
      FillLine(Canvas, Rect(Left, Top, right, SaturateToInt32(int64_t(Top) + (haveOutline ? thickness : 1))));
  }
}

void DrawStyleText(TWLStyle& StyleSheet, const std::string& Text, TWLCanvas& Canvas, int StyleNo, int SpaceBefore,
                   int Left, int Top, int Width, int Height, TWLTextDrawState DrawState, TCustomWLData* Document,
                   int ItemOffset, const TWLStyleTextOptions& Options) {
  bool doDefault = true;
  if (StyleSheet.OnDrawStyleText)
    StyleSheet.OnDrawStyleText(StyleSheet, Text, Canvas, StyleNo, SpaceBefore, Left, Top, Width, Height, DrawState,
                               Options.BiDiMode, Document, ItemOffset, doDefault);
  if (!doDefault) return;
  // Document and ItemOffset go no further than the event; the default drawing does not need them.
  DrawFontInfoText(StyleSheet.TextStyles.Items(StyleNo), Text, Canvas, SpaceBefore, Left, Top, Width, Height,
                   DrawState, Options);
}
