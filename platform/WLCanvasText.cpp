// Text services of the drawing surface shared by every backend: 8-bit text through UTF-16,
// character boundaries, metric fallbacks, text alignment and DrawText.
#include <algorithm>

#include "platform/CodePage.h"
#include "platform/WLCanvas.h"

// ---- 8-bit text through UTF-16 ----

namespace {

// One character of an 8-bit run: its bytes and the UTF-16 units it became.
struct TCharSpan {
  // The units of one character are contiguous in the converted text. UnitLen can be 0 when the
  // conversion yields nothing for the bytes; UnitStart is then the position where units would have
  // gone.
  int ByteStart, ByteLen, UnitStart, UnitLen;
};

struct TConverted {
  std::u16string Text;
  std::vector<TCharSpan> Chars;
};

// Cuts the run into characters before converting it, so Chars can translate byte positions to unit
// positions. A lead byte that ends the run has no partner and counts as a one-byte character.
TConverted ConvertRun(std::string_view bytes, int codePage) {
  TConverted out;
  const bool dbcs = IsDoubleByteCodePage(codePage);
  const int n = static_cast<int>(bytes.size());
  for (int i = 0; i < n;) {
    int len = (dbcs && i + 1 < n && IsLeadByte(codePage, static_cast<unsigned char>(bytes[i]))) ? 2 : 1;
    out.Chars.push_back(TCharSpan{i, len, 0, 0});
    i += len;
  }
  // Whole-run conversion is the fast path; it is usable when every character became one unit.
  out.Text = CodePageToUnicode(codePage, bytes);
  if (out.Text.size() == out.Chars.size()) {
    for (size_t k = 0; k < out.Chars.size(); ++k) {
      out.Chars[k].UnitStart = static_cast<int>(k);
      out.Chars[k].UnitLen = 1;
    }
    return out;
  }
  // With differing counts, unit k need not belong to character k. Converting character by
  // character and noting the length of Text before each append gives exact spans, even for
  // characters that became two units or none.
  out.Text.clear();
  for (TCharSpan& c : out.Chars) {
    std::u16string part = CodePageToUnicode(codePage, bytes.substr(c.ByteStart, c.ByteLen));
    c.UnitStart = static_cast<int>(out.Text.size());
    c.UnitLen = static_cast<int>(part.size());
    out.Text += part;
  }
  return out;
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Units that never start a character of their own (combining marks and selectors).
bool IsExtending(char16_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0483 && c <= 0x0489) || (c >= 0x0591 && c <= 0x05BD) ||
         (c >= 0x064B && c <= 0x065F) || c == 0x0670 || (c >= 0x1AB0 && c <= 0x1AFF) ||
         (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE00 && c <= 0xFE0F) ||
         (c >= 0xFE20 && c <= 0xFE2F);
}

}  // namespace

int TWLCanvas::ResolveCodePage(int cp) const {
  return cp == kFontCodePage ? CharsetToCodePage(Font_.Charset) : cp;
}

TSize TWLCanvas::TextExtent(std::string_view text, int codePage) {
  codePage = ResolveCodePage(codePage);
  // Single-byte pages of our own: one unit per byte, converted into a reused buffer (the
  // formatter measures every run this way).
  if (const char16_t* table = codePage != 0 ? SingleByteCodePageTable(codePage) : nullptr) {
    // Resizing keeps the capacity, so repeated calls on one thread stop allocating once the buffer
    // has held a run that long.
    thread_local std::u16string units;
    units.resize(text.size());
    // The table is indexed by byte value 0 to 255; a plain char may be signed and would give
    // negative indexes from 0x80 up.
    const unsigned char* in = reinterpret_cast<const unsigned char*>(text.data());
    for (size_t i = 0; i < text.size(); ++i) units[i] = table[in[i]];
    return TextExtentW(units);
  }
  return TextExtentW(ConvertRun(text, codePage).Text);
}

// Measures in UTF-16 and reports per byte. Every byte of a character gets the cumulative width at
// that character's last unit, so the returned byte count never separates a lead byte from its
// trail byte. A one-byte character 10 wide followed by a two-byte one 20 wide gives dx {10, 30,
// 30}: maxExtent 25 returns 1, maxExtent 30 returns 3.
int TWLCanvas::FitTextExtent(std::string_view text, int codePage, int maxExtent, std::vector<int>* dx, TSize* size) {
  TConverted conv = ConvertRun(text, ResolveCodePage(codePage));
  std::vector<int> unitDx;
  FitTextExtentW(conv.Text, maxExtent, &unitDx, size);
  std::vector<int> byteDx(text.size(), 0);
  int cum = 0;
  for (const TCharSpan& c : conv.Chars) {
    if (c.UnitLen > 0) cum = unitDx[c.UnitStart + c.UnitLen - 1];
    for (int b = 0; b < c.ByteLen; ++b) byteDx[c.ByteStart + b] = cum;
  }
  int fit = 0;
  while (fit < static_cast<int>(byteDx.size()) && byteDx[fit] <= maxExtent) ++fit;
  if (dx) *dx = std::move(byteDx);
  return fit;
}

void TWLCanvas::ExtTextOut(int x, int y, unsigned options, const TRect* rect, std::string_view text,
                           std::span<const int> dx, int codePage) {
  TConverted conv = ConvertRun(text, ResolveCodePage(codePage));
  // The advances are per byte of text. With any other count they can't be matched to characters,
  // so the text is drawn without them.
  if (dx.empty() || dx.size() != text.size()) {
    ExtTextOutW(x, y, options, rect, conv.Text);
    return;
  }
  std::vector<int> unitDx(conv.Text.size(), 0);
  int carried = 0;
  for (const TCharSpan& c : conv.Chars) {
    int advance = 0;
    for (int b = 0; b < c.ByteLen; ++b) advance += dx[c.ByteStart + b];
    if (c.UnitLen > 0) {
      // The first unit takes the advance of all the character's bytes and any further units keep
      // 0. Bytes with advances {5, 7} that became one unit give it 12.
      unitDx[c.UnitStart] = advance + carried;
      carried = 0;
    } else if (c.UnitStart > 0) {
      // A character without units still takes up room: the unit before it is widened, or, at the
      // start of the run, the next unit through carried. Later characters so keep their positions.
      unitDx[c.UnitStart - 1] += advance;
    } else {
      carried += advance;
    }
  }
  ExtTextOutW(x, y, options, rect, conv.Text, unitDx);
}

// Steps over a surrogate pair as one character, then over the extending units after it. For "e",
// U+0301, "x", position 0 leads to 2. Positions outside the text are clamped to its ends.
int TWLCanvas::CharNextW(std::u16string_view text, int pos) {
  const int n = static_cast<int>(text.size());
  if (pos >= n) return n;
  if (pos < 0) return 0;
  int p = pos + 1;
  if (IsHighSurrogate(text[pos]) && p < n && IsLowSurrogate(text[p])) ++p;
  while (p < n && IsExtending(text[p])) ++p;
  return p;
}

int TWLCanvas::CharPrevW(std::u16string_view text, int pos) {
  const int n = static_cast<int>(text.size());
  if (pos > n) pos = n;
  if (pos <= 0) return 0;
  int p = pos - 1;
  // Each round first moves from a low surrogate to its high one, then goes on backwards while the
  // unit found is an extending one. In "e", U+0301, "x", position 2 leads through 1 to 0. An
  // extending unit at position 0 has no base and is returned as it is.
  for (;;) {
    if (IsLowSurrogate(text[p]) && p > 0 && IsHighSurrogate(text[p - 1])) --p;
    if (p > 0 && IsExtending(text[p])) {
      --p;
      continue;
    }
    return p;
  }
}

// ---- Fallbacks ----

TWLTextMetric TWLCanvas::GetTextMetricsOrDefault() {
  TWLTextMetric tm;
  if (GetTextMetrics(tm)) return tm;
  // Cleared again because the failed call may have filled in some fields.
  tm = TWLTextMetric{};
  TSize x = TextExtentW(u"x");
  int h = x.cy > 0 ? x.cy : std::max(1, Font_.Height < 0 ? -Font_.Height : Font_.Height);
  tm.Height = h;
  // Ascent is what Descent leaves, so the two always add up to Height: a height of 18 gives 4 and
  // 14.
  tm.Descent = h / 4;
  tm.Ascent = h - tm.Descent;
  tm.AveCharWidth = x.cx;
  tm.MaxCharWidth = x.cx;
  return tm;
}

int TWLCanvas::GetAverageCharWidth() {
  TWLTextMetric tm;
  if (GetTextMetrics(tm) && tm.AveCharWidth > 0) return tm.AveCharWidth;
  return TextExtentW(u"x").cx;
}

TWLOutlineMetric TWLCanvas::GetOutlineMetricsOrDefault() {
  TWLOutlineMetric om;
  if (GetOutlineMetrics(om)) return om;
  TWLTextMetric tm = GetTextMetricsOrDefault();
  om = TWLOutlineMetric{};
  om.UnderscoreSize = 1;
  // Positive offsets lie below the baseline and negative ones above it. Descent 4 puts the
  // underscore at 2, and Ascent 12 puts the strikeout at -4.
  om.UnderscorePosition = std::max(1, tm.Descent / 2);
  om.StrikeoutSize = 1;
  om.StrikeoutPosition = -(tm.Ascent / 3);
  return om;
}

// Turns the reference point of the current alignment into the top left corner of the text. The
// sums are done in 64 bits so that extreme coordinates saturate instead of wrapping.
TPoint TWLCanvas::AlignTextOrigin(int x, int y, int width, const TWLTextMetric& tm) const {
  int64_t left = x, top = y;
  const unsigned h = TextAlign_ & taHorizontalMask;
  if (h == taCenter) left -= width / 2;
  else if (h == taRight) left -= width;
  const unsigned v = TextAlign_ & taVerticalMask;
  if (v == taBaseline) top -= tm.Ascent;
  else if (v == taBottom) top -= tm.Height;
  return TPoint{SaturateToInt32(left), SaturateToInt32(top)};
}

// ---- DrawText ----

int TWLCanvas::DrawTextW(std::u16string_view text, TRect& rect, unsigned format) {
  const TWLTextMetric tm = GetTextMetricsOrDefault();
  const int lineHeight = std::max(1, tm.Height);
  // Lines own their text because the flattened single-line string is gone before drawing starts.
  struct TLine { std::u16string Text; int Width; };
  std::vector<TLine> lines;

  auto addParagraph = [&](std::u16string_view para) {
    if (!(format & dtWordBreak) || (format & dtSingleLine)) {
      lines.push_back(TLine{std::u16string(para), TextExtentW(para).cx});
      return;
    }
    const int n = static_cast<int>(para.size());
    auto widthOf = [&](int b, int e) { return e <= b ? 0 : TextExtentW(para.substr(b, e - b)).cx; };
    const int maxWidth = SaturateToInt32(int64_t(rect.Right) - rect.Left);
    if (n == 0) lines.push_back(TLine{u"", 0});
    int s = 0;
    // At 10 per character and a width of 50, "aa bb cc" measures 20, 50, then 80, so the first
    // line is "aa bb" and the next starts at "cc". Each round takes at least one unit, which keeps
    // the loop finite.
    while (s < n) {
      // Whole words from s while they fit; the first word is taken even when it is too long.
      int end = -1;
      int i = s;
      while (i < n && para[i] == u' ') ++i;
      for (;;) {
        while (i < n && para[i] != u' ') ++i;
        const int w = widthOf(s, i);
        if (end >= 0 && w > maxWidth) break;
        end = i;
        if (w > maxWidth || i >= n) break;
        while (i < n && para[i] == u' ') ++i;
        if (i >= n) break;
      }
      lines.push_back(TLine{std::u16string(para.substr(s, end - s)), widthOf(s, end)});
      // Spaces at a break belong to neither line. Only the first line of a paragraph can keep
      // leading spaces.
      s = end;
      while (s < n && para[s] == u' ') ++s;
    }
  };

  if (format & dtSingleLine) {
    std::u16string flat;
    for (char16_t c : text)
      if (c != u'\r' && c != u'\n') flat += c;
    addParagraph(flat);
  } else {
    size_t start = 0;
    // Running up to and including text.size() closes the last paragraph. Empty text therefore
    // gives one empty line, and a final line break adds one.
    for (size_t i = 0; i <= text.size(); ++i) {
      if (i < text.size() && text[i] != u'\r' && text[i] != u'\n') continue;
      addParagraph(text.substr(start, i - start));
      // CR LF is one break; a lone CR or LF also counts as one.
      if (i < text.size() && text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      start = i + 1;
    }
  }

  // Rectangles and fonts can be anything: positions are worked out wide and saturated.
  const int total = SaturateToInt32(int64_t(lineHeight) * static_cast<int64_t>(lines.size()));
  // Only measures: Left and Top stay, Right and Bottom are moved to enclose the lines, and nothing
  // is drawn.
  if (format & dtCalcRect) {
    int widest = 0;
    for (const TLine& l : lines) widest = std::max(widest, l.Width);
    rect.Right = SaturateToInt32(int64_t(rect.Left) + widest);
    rect.Bottom = SaturateToInt32(int64_t(rect.Top) + total);
    return total;
  }
  int64_t y = rect.Top;
  if (format & dtSingleLine) {
    if (format & dtVCenter) y = rect.Top + (int64_t(rect.Bottom) - rect.Top - lineHeight) / 2;
    else if (format & dtBottom) y = int64_t(rect.Bottom) - lineHeight;
  }
  const bool clip = !(format & dtNoClip);
  if (clip) {
    SaveClip();
    IntersectClipRect(rect);
  }
  const unsigned savedAlign = TextAlign_;
  // The x and y below are already top left corners, so another alignment would shift the lines a
  // second time. The reading order flag is kept, and the caller's alignment is put back after the
  // loop.
  SetTextAlign((savedAlign & taRtlReading) | taLeft | taTop);
  for (const TLine& l : lines) {
    int64_t x = rect.Left;
    if (format & dtRight) x = int64_t(rect.Right) - l.Width;
    else if (format & dtCenter) x = rect.Left + (int64_t(rect.Right) - rect.Left - l.Width) / 2;
    if (!l.Text.empty()) ExtTextOutW(SaturateToInt32(x), SaturateToInt32(y), 0, nullptr, l.Text);
    y += lineHeight;
  }
  SetTextAlign(savedAlign);
  if (clip) RestoreClip();
  return total;
}
