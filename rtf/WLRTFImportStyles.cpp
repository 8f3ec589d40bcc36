// Choosing the text and paragraph styles of imported runs and paragraphs by the style modes.
#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/WLStyle.h"
#include "engine/WLStyleSimilarity.h"
#include "platform/CodePage.h"
#include "rtf/WLRTFImport.h"

bool RTFSameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Names are compared byte by byte without regard to case. The casts matter: tolower is undefined
  // for negative values, which the bytes of non-ASCII names have where char is signed.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

namespace {

// The charset whose code page is codePage; -1 when no charset names it.
int CharsetForCodePage(int codePage) {
  // Pairs of code page and charset. A code page that is not listed, such as UTF-8 (65001), gives
  // -1, and WantedText then keeps the charset it had.
  static const int kPairs[][2] = {{1252, 0},   {932, 128},  {949, 129},  {1361, 130}, {936, 134}, {950, 136},
                                  {1253, 161}, {1254, 162}, {1258, 163}, {1255, 177}, {1256, 178}, {1257, 186},
                                  {1251, 204}, {874, 222},  {1250, 238}, {437, 255},  {10000, 77}};
  for (const auto& p : kPairs)
    if (p[0] == codePage) return p[1];
  return -1;
}

// Only the direction counts: text raised by 45 percent and text raised by 30 are of the same kind.
int VKind(int vshift) { return vshift < 0 ? -1 : vshift > 0 ? 1 : 0; }

}  // namespace

// The look a run asks for, in the style sheet's units. ClosestTextStyle scores styles against it;
// FindOrAddTextStyle looks for its equal or copies it into a new style.
struct TWLRTFImport::TWantedText {
  std::string FontName;
  uint8_t Charset = kWLDefaultCharset;
  int Size = 10;
  TColor Color = clWindowText, BackColor = clNone;
  TFontStyles Style = 0;
  bool AllCaps = false;
  int CharScale = 100;
  int CharSpacing = 0;  // pixels
  int VShift = 0;       // percent
  bool Unicode = false;
  bool Hypertext = false;
};

void TWLRTFImport::WantedText(TWantedText& W, bool Unicode, bool Hypertext) const {
  const TWLRTFCharProperties& c = Reader->CharProps();
  const TWLRTFFont* f = Reader->CurrentFont();
  // A name override wins over the font table entry, though the charset below still comes from that
  // entry.
  if (!c.FontNameOverride.empty()) {
    W.FontName = c.FontNameOverride;
  } else if (f) {
    int cp = Reader->FontCodePage(*f);
    W.FontName = Utf16ToUtf8(CodePageToUnicode(cp == CP_SYMBOL ? Reader->CodePage() : cp, f->Name));
  }
  if (W.FontName.empty()) W.FontName = "Arial";
  int charset = f ? f->Charset : kWLDefaultCharset;
  if (RTFSameName(W.FontName, "Symbol") || RTFSameName(W.FontName, "Wingdings")) charset = kWLSymbolCharset;
  if (!Unicode && charset != kWLSymbolCharset) {
    // An 8-bit style keeps its text in the code page the text is in.
    int textCP = Reader->TextCodePage();
    // The default charset stands for the sheet's default code page, or the system's when the sheet
    // names none. Text in code page 1251 under a font of charset 0 (1252) ends up with charset
    // 204.
    int styleCP = charset == kWLDefaultCharset ? (Sheet->DefCodePage ? Sheet->DefCodePage : GetSystemCodePage())
                                               : CharsetToCodePage(charset);
    if (styleCP != textCP) {
      int cs = CharsetForCodePage(textCP);
      if (cs >= 0) charset = cs;
    }
  }
  W.Charset = static_cast<uint8_t>(charset);
  // \fs0 and \fs1 read as 0 points, and halving 1 point gives 0: no style is smaller than 1 point.
  int size = std::max(c.Size, 1);
  // Raised and lowered text gets half the size, rounded half to even: 12 gives 6, 11 gives 6 and 9
  // gives 4.
  if (c.VShift != rtf_val_None) size = std::max(static_cast<int>(RoundHalfEven(size / 2.0)), 1);
  W.Size = size;
  W.Color = c.Color;
  W.BackColor = c.BackColor;
  W.Style = static_cast<TFontStyles>(
      ((c.StyleBits & rtf_fs_Bold) ? fsBold : 0) | ((c.StyleBits & rtf_fs_Italic) ? fsItalic : 0) |
      ((c.StyleBits & rtf_fs_Underline) ? fsUnderline : 0) | ((c.StyleBits & rtf_fs_StrikeOut) ? fsStrikeOut : 0));
  W.AllCaps = c.AllCaps;
  W.CharScale = c.CharScaleX;
  W.CharSpacing = Px(c.CharSpacingTw);
  W.VShift = c.VShift == rtf_val_Sub ? -25 : c.VShift == rtf_val_Super ? 45 : 0;
  W.Unicode = Unicode;
  W.Hypertext = Hypertext;
}

// Turns the reader's current character properties into a style index by way of two caches: the
// properties of the last run, then a map of the looks met so far. Both hold indexes, so styles
// must not be removed or reordered during an import.
int TWLRTFImport::TextStyleFor(bool Unicode, bool Hypertext) {
  if (Props.TextStyleMode == wlrsUseSpecified) return Props.GetTextStyleNo();
  const TWLRTFCharProperties& c = Reader->CharProps();
  if (FLastTextKey && FLastTextKey->Unicode == Unicode && FLastTextKey->Hypertext == Hypertext &&
      FLastTextKey->Char == c)
    return FLastTextStyle;
  // The code page of the text belongs to the key because WantedText may derive the charset from
  // it: the same font can need another style for other text.
  TTextCacheKey key{c.FontIndex, c.Size, c.StyleBits, c.CharScaleX, static_cast<int>(c.VShift), c.CharSpacingTw,
                    Reader->TextCodePage(), c.Color, c.BackColor, c.AllCaps, Unicode, Hypertext, c.FontNameOverride};
  auto found = FTextCache.find(key);
  int style;
  if (found != FTextCache.end()) {
    style = found->second;
  } else {
    TWantedText w;
    WantedText(w, Unicode, Hypertext);
    style = Props.TextStyleMode == wlrsUseClosest ? ClosestTextStyle(w) : FindOrAddTextStyle(w);
    FTextCache.emplace(std::move(key), style);
  }
  FLastTextKey = TTextKey{c, Unicode, Hypertext};
  FLastTextStyle = style;
  return style;
}

// Returns the allowed style with the highest score, or 0 if none is allowed, and adds no style. On
// equal scores the earlier style wins.
int TWLRTFImport::ClosestTextStyle(const TWantedText& W) const {
  const TFontInfos& styles = Sheet->TextStyles;
  int best = -1;
  int64_t bestScore = 0;
  for (int i = 0; i < styles.Count(); ++i) {
    const TFontInfo& s = styles[i];
    if (s.Unicode != W.Unicode) continue;
    // A link needs a style that jumps; plain text takes such a style only when UseHypertextStyles
    // permits it.
    if (W.Hypertext ? !s.Jump : (s.Jump && !Props.UseHypertextStyles)) continue;
    if (Props.OnFilterTextStyle && !Props.OnFilterTextStyle(i)) continue;
    int64_t score = 0;
    if (RTFSameName(s.FontName, W.FontName)) score += 10000;
    // The charset weighs five times as much as the font name, and a default charset on one side
    // still earns a quarter of that.
    if (s.Charset == W.Charset) score += 50000;
    else if (s.Charset == kWLDefaultCharset || W.Charset == kWLDefaultCharset) score += 12500;
    score += ValueSimilarity(s.Size, W.Size, 10000);
    score += ColorSimilarity(s.Color, W.Color, 3333, 3000);
    score += ColorSimilarity(s.BackColor, W.BackColor, 10000, 50000);
    if (((s.StyleEx & wlfsAllCaps) != 0) == W.AllCaps) score += 50000;
    // An attribute scores when both sides have it or both lack it. For bold text a plain style
    // matches three of the four and an italic one two, but the italic one also gains the next
    // 50000 for not being plain, so the two end level.
    for (TFontStyles bit : {fsBold, fsItalic, fsUnderline, fsStrikeOut})
      if ((s.Style & bit) == (W.Style & bit)) score += 50000;
    if (((s.Style & 0x0F) != 0) == ((W.Style & 0x0F) != 0)) score += 50000;
    score += (100 - std::abs(static_cast<int64_t>(s.CharScale) - W.CharScale)) * 3;
    score += ValueSimilarity(s.CharSpacing, W.CharSpacing, 10000);
    if (VKind(s.VShift) == VKind(W.VShift)) score += 50000;
    if (s.StyleEx != 0) score /= 4;
    // Testing best first lets the first candidate in even when its score is 0 or less.
    if (best < 0 || score > bestScore) {
      best = i;
      bestScore = score;
    }
  }
  return best < 0 ? 0 : best;
}

// Looks for a style equal to W and otherwise adds one at the end. VShift is compared by direction
// only. Styles with protection or options set are passed over, so imported text does not take
// these on from the sheet.
int TWLRTFImport::FindOrAddTextStyle(const TWantedText& W) {
  TFontInfos& styles = Sheet->TextStyles;
  int wantedCP = CharsetToCodePage(W.Charset);
  int defaultCP = Sheet->DefCodePage ? Sheet->DefCodePage : GetSystemCodePage();
  for (int i = 0; i < styles.Count(); ++i) {
    const TFontInfo& s = styles[i];
    if (s.Unicode != W.Unicode || s.Size != W.Size || s.Color != W.Color || s.BackColor != W.BackColor ||
        (s.Style & 0x0F) != W.Style || s.CharScale != W.CharScale || s.CharSpacing != W.CharSpacing ||
        s.StyleEx != (W.AllCaps ? wlfsAllCaps : 0) || VKind(s.VShift) != VKind(W.VShift) ||
        s.Protection != 0 || s.Options != 0)
      continue;
    if (W.Hypertext ? !s.Jump : (s.Jump && !Props.UseHypertextStyles)) continue;
    // A default charset serves when it means the same code page (always, for Unicode text).
    if (s.Charset != W.Charset &&
        !(s.Charset == kWLDefaultCharset && (W.Unicode || W.Charset == kWLDefaultCharset || defaultCP == wantedCP)))
      continue;
    if (!RTFSameName(s.FontName, W.FontName)) continue;
    return i;
  }
  TFontInfo& n = styles.Add();
  n.FontName = W.FontName;
  n.Charset = W.Charset;
  n.Size = W.Size;
  n.Color = W.Color;
  n.BackColor = W.BackColor;
  n.Style = W.Style;
  n.StyleEx = W.AllCaps ? wlfsAllCaps : 0;
  n.CharScale = W.CharScale;
  n.CharSpacing = W.CharSpacing;
  n.VShift = W.VShift;
  n.Unicode = W.Unicode;
  if (W.Hypertext) {
    n.Jump = true;
    n.JumpCursor = Sheet->JumpCursor;
  }
  n.Standard = false;
  return styles.Count() - 1;
}

// ---- paragraph styles --------------------------------------------------------------------------

namespace {

// WantedPara calls this only for a side that has a border, so a style without a case of its own
// still shows as a single line.
TWLBorderStyle BorderStyleOf(int rtfStyle) {
  switch (rtfStyle) {
    case 4: return wlbDouble;
    case 11: return wlbTriple;
    case 12: case 15: case 18: return wlbThickOutside;
    case 13: case 14: case 16: case 17: case 19: case 20: return wlbThickInside;
    default: return wlbSingle;
  }
}

std::string LeaderOf(TWLRTFTabLeader l) {
  switch (l) {
    case rtf_tl_Dot: return ".";
    case rtf_tl_Hyphen: return "-";
    case rtf_tl_Underline:
    case rtf_tl_Thick: return "_";
    case rtf_tl_Equal: return "=";
    case rtf_tl_MiddleDot: return "\xB7";
    default: return {};
  }
}

}  // namespace

// W comes with its defaults, and what is not set here stays at them; ParaStyleFor compares those
// as well.
void TWLRTFImport::WantedPara(TParaInfo& W) const {
  const TWLRTFParaProperties& p = Reader->ParaProps();
  W.FirstIndent = Px(p.FirstIndentTw);
  W.LeftIndent = Px(p.LeftIndentTw);
  W.RightIndent = Px(p.RightIndentTw);
  W.SpaceBefore = std::max(Px(p.SpaceBeforeTw), 0);
  W.SpaceAfter = std::max(Px(p.SpaceAfterTw), 0);
  // The cast holds only while both enumerations number the alignments alike.
  W.Alignment = static_cast<TWLAlignment>(p.Alignment);
  // Multiple spacing is a percentage of single (240); exact and at-least spacing stay single, and
  // \sl0 means single.
  W.LineSpacingType = wllsPercent;
  W.LineSpacing = 100;
  // 360 gives 150 percent and 240 gives 100. The sign is ignored, and working in 64 bits keeps the
  // absolute value and the product from overflowing.
  if (p.LineSpacingMultiple && p.LineSpacing != 0)
    W.LineSpacing = static_cast<int>(std::min<int64_t>(std::abs(int64_t{p.LineSpacing}) * 100 / 240, 10000));
  // Very small values, such as 2 * 100 / 240 = 0, fall back to single.
  if (W.LineSpacing <= 0) W.LineSpacing = 100;
  W.Background.Color = p.BackColor;
  W.Options = static_cast<TWLParaOptions>((p.KeepTogether ? wlpaoKeepLinesTogether : 0) |
                                          (p.KeepWithNext ? wlpaoKeepWithNext : 0));
  const auto& sides = p.Border.Sides;
  // A paragraph border has one style, width and colour for its four sides, so the first side with
  // a border decides them; visibility and offsets are kept for each side.
  int first = -1;
  for (int i = 0; i < 4; ++i)
    if (sides[static_cast<size_t>(i)].Style != 0 && first < 0) first = i;
  if (first >= 0) {
    const TWLRTFBorderSide& s = sides[static_cast<size_t>(first)];
    W.Border.Style = BorderStyleOf(s.Style);
    W.Border.Width = std::max(Px(s.Width), 1);
    W.Border.Color = s.Color == clNone ? clWindowText : s.Color;
    W.Border.VisibleBorders = {sides[0].Style != 0, sides[1].Style != 0, sides[2].Style != 0, sides[3].Style != 0};
    W.Border.BorderOffsets = {Px(sides[0].Spacing), Px(sides[1].Spacing), Px(sides[2].Spacing), Px(sides[3].Spacing)};
  }
  for (const TWLRTFTab& t : p.Tabs) {
    TWLTabAlign a = t.Align == rtf_tab_Right || t.Align == rtf_tab_Decimal ? wltaRight
                    : t.Align == rtf_tab_Center                            ? wltaCenter
                                                                           : wltaLeft;
    W.Tabs.Add(Px(t.Position), a, LeaderOf(t.Leader));
  }
}

int TWLRTFImport::ParaStyleFor() {
  if (Props.ParaStyleMode == wlrsUseSpecified) return Props.GetParaStyleNo();
  const TWLRTFParaProperties& p = Reader->ParaProps();
  // Neighbouring paragraphs often share their properties, so the last result is reused and the
  // search skipped.
  if (FLastParaProps && *FLastParaProps == p) return FLastParaStyle;
  TParaInfo w;
  WantedPara(w);
  TParaInfos& styles = Sheet->ParaStyles;
  int result = 0;
  if (Props.ParaStyleMode == wlrsUseClosest) {
    int64_t bestScore = 0;
    int best = -1;
    for (int i = 0; i < styles.Count(); ++i) {
      int64_t score = w.SimilarityScore(styles[i]);
      if (best < 0 || score > bestScore) {
        best = i;
        bestScore = score;
      }
    }
    result = best < 0 ? 0 : best;
  } else {
    // Every property the import sets, and those it leaves at their defaults: a style found here
    // is exactly the one that would be added.
    TWLParaInfoProperties mask =
        wlAllParaInfoProperties & ~(WLParaProp(wlpiNextParaNo) | WLParaProp(wlpiDefStyleNo) | WLParaProp(wlpiCustom));
    result = styles.FindEqualStyle(0, w, mask);
    // A negative index means that no equal style exists. The copy goes to the end of the list, so
    // indexes handed out before stay valid.
    if (result < 0) {
      w.Standard = false;
      styles.AddEntry(w.Clone());
      result = styles.Count() - 1;
    }
  }
  FLastParaProps = p;
  FLastParaStyle = result;
  return result;
}

// Gives InsertTable the style of the table's own paragraph: no indents, and the alignment asked
// for. The first two modes add no styles, so they return the specified style or style 0 whatever
// the alignment.
int TWLRTFImport::PlainParaStyle(TWLAlignment Alignment) {
  switch (Props.ParaStyleMode) {
    case wlrsUseSpecified: return Props.GetParaStyleNo();
    case wlrsUseClosest: return 0;
    default: break;
  }
  if (Alignment == wlaLeft && FPlainLeftStyle >= 0) return FPlainLeftStyle;
  TParaInfos& styles = Sheet->ParaStyles;
  const TParaInfo& s0 = styles[0];
  int result = 0;
  if (!(styles.Count() > 0 && s0.FirstIndent == 0 && s0.LeftIndent == 0 && s0.RightIndent == 0 &&
        s0.Alignment == Alignment)) {
    // A copy of style 0 with only the indents and the alignment replaced, so that the rest still
    // follows style 0.
    TParaInfo c;
    c.Assign(s0);
    c.FirstIndent = c.LeftIndent = c.RightIndent = 0;
    c.Alignment = Alignment;
    result = styles.FindEqualStyle(0, c, wlAllParaInfoProperties);
    if (result < 0) {
      c.Standard = false;
      styles.AddEntry(c.Clone());
      result = styles.Count() - 1;
    }
  }
  if (Alignment == wlaLeft) FPlainLeftStyle = result;
  return result;
}
