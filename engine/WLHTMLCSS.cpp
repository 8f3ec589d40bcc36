// CSS of text and paragraph styles, and the style block of the sheet.
#include <algorithm>
#include <cstdio>

#include "engine/WLHTMLWriter.h"
#include "engine/WLStyle.h"

namespace {
// Collects CSS declarations, each with a space before and a semicolon after, such as " color:
// red;". Inline callers strip the first space. An empty value writes nothing.
struct TProps {
  std::string Out;
  bool Multiline;
  void Add(const char* Name, const std::string& Value) {
    if (Value.empty()) return;
    Out += ' ';
    Out += Name;
    Out += ": ";
    Out += Value;
    Out += ';';
    if (Multiline) Out += '\n';
  }
};

// A style name inside a CSS comment: nothing in it may end the comment or the style element.
std::string CommentText(const std::string& Name) {
  std::string n;
  for (char c : Name) {
    if (c == '<' || c == '>') continue;
    // Looks at the last character kept, not the last one read, so a bracket dropped between a star
    // and a slash cannot bring the two together.
    if (c == '/' && !n.empty() && n.back() == '*') n += ' ';
    n += c;
  }
  return n;
}

std::string Px(int v) { return std::to_string(v) + "px"; }

std::string Decorations(const TFontInfo& f) {
  std::string d;
  auto add = [&](const char* s) {
    if (!d.empty()) d += ' ';
    d += s;
  };
  if (f.Style & fsUnderline) add("underline");
  if (f.Style & fsStrikeOut) add("line-through");
  if (f.StyleEx & wlfsOverline) add("overline");
  return d.empty() ? "none" : d;
}

std::string FontFamily(const std::string& Name) {
  // Symbol runs are written as converted characters, so the CSS names other fonts instead of
  // Symbol itself.
  if (Name == "Symbol") return "'Arial Unicode MS', 'Lucida Sans Unicode', 'Arial'";
  // Quotes and backslashes in a face name would end the CSS string.
  std::string n;
  for (char c : Name)
    if (c != '\'' && c != '\\' && c != '<' && c != '>' && c != '"') n += c;
  return "'" + n + "'";
}

const char* AlignName(TWLAlignment a) {
  switch (a) {
    case wlaRight: return "right";
    case wlaCenter: return "center";
    case wlaJustify: return "justify";
    default: return "left";
  }
}

bool PercentNonSingle(const TParaInfo& p) { return p.LineSpacingType == wllsPercent && p.LineSpacing != 100; }

std::string LineHeight(int percent) {
  char buf[32];
  // Gives a factor without a unit, which scales with the font size: 150 becomes 1.50 and 105
  // becomes 1.05. Formatting integers keeps a locale's decimal comma out.
  std::snprintf(buf, sizeof buf, "%d.%02d", percent / 100, percent % 100 < 0 ? -(percent % 100) : percent % 100);
  return buf;
}

bool HasVisibleBorder(const TParaInfo& p) { return p.Border.Style != wlbNone && p.Border.Color != clNone; }

// ParaStyleCSS writes the styles other than wlbSingle as double, so one width has to stand for
// lines and gaps together. The product is taken before the integer division: a thick border with
// Width 3 and InternalWidth 2 gives 9 / 2 + 2 = 6.
int BorderCSSWidth(const TWLBorder& b) {
  switch (b.Style) {
    case wlbDouble: return b.Width + b.InternalWidth;
    case wlbTriple: return b.Width + 2 * b.InternalWidth;
    case wlbThickInside: case wlbThickOutside: return 3 * b.Width / 2 + b.InternalWidth;
    default: return b.Width;
  }
}

// Padding: the border offsets (with a visible border), enlarged to the background offsets
// (with a background colour).
TWLRect Padding(const TParaInfo& p) {
  TWLRect r;
  // Without a visible border its offsets do not count. With both, each side takes the larger
  // value: border 5 and background 2 give 5.
  if (HasVisibleBorder(p)) r = p.Border.BorderOffsets;
  if (p.Background.Color != clNone) {
    const TWLRect& b = p.Background.BorderOffsets;
    r.Left = std::max(r.Left, b.Left);
    r.Top = std::max(r.Top, b.Top);
    r.Right = std::max(r.Right, b.Right);
    r.Bottom = std::max(r.Bottom, b.Bottom);
  }
  return r;
}
}  // namespace

// With a valid BaseStyleNo just the differences from that style are written, for a rule that
// inherits from it. Any other value, such as -1, asks for the full set, less some defaults.
// StyleNo itself is not checked.
std::string TextStyleCSS(const TWLStyle& Sheet, int StyleNo, int BaseStyleNo, bool Multiline) {
  const TFontInfo& f = Sheet.TextStyles[StyleNo];
  const TFontInfo* b = BaseStyleNo >= 0 && BaseStyleNo < Sheet.TextStyles.Count() ? &Sheet.TextStyles[BaseStyleNo] : nullptr;
  TProps p{{}, Multiline};
  if (!b || b->Size != f.Size) p.Add("font-size", std::to_string(f.Size) + "pt");
  if (!b || b->FontName != f.FontName) p.Add("font-family", FontFamily(f.FontName));
  if (!b || (b->Style & fsItalic) != (f.Style & fsItalic)) p.Add("font-style", (f.Style & fsItalic) ? "italic" : "normal");
  if (!b || (b->Style & fsBold) != (f.Style & fsBold)) p.Add("font-weight", (f.Style & fsBold) ? "bold" : "normal");
  // A link takes the browser's link colour unless told otherwise.
  if (!b || b->Color != f.Color || f.Jump) p.Add("color", HTMLColor(f.Color));
  // With a base, a return to 0 must be written, or the base's spacing would remain; without one, 0
  // is the default and is left out.
  if (b ? b->CharSpacing != f.CharSpacing : f.CharSpacing != 0) p.Add("letter-spacing", Px(f.CharSpacing));
  bool caps = (f.StyleEx & wlfsAllCaps) != 0, baseCaps = b && (b->StyleEx & wlfsAllCaps);
  if (caps && !baseCaps) p.Add("text-transform", "uppercase");
  else if (!caps && baseCaps) p.Add("text-transform", "none");
  if (b ? b->BackColor != f.BackColor : (f.BackColor != clNone || !Multiline))
    p.Add("background-color", HTMLColor(f.BackColor, true));
  // Only the direction of the shift counts: 10 and 50 both give super.
  int sign = (f.VShift > 0) - (f.VShift < 0), baseSign = b ? (b->VShift > 0) - (b->VShift < 0) : 0;
  if (sign != baseSign) p.Add("vertical-align", sign > 0 ? "super" : sign < 0 ? "sub" : "baseline");
  std::string deco = Decorations(f);
  // Browsers underline links by default, so a jump style without decoration says none explicitly
  // even when its base has none too.
  if (!b || deco != Decorations(*b) || (f.Jump && deco == "none")) p.Add("text-decoration", deco);
  return p.Out;
}

std::string ParaStyleCSS(const TWLStyle& Sheet, int ParaNo, int BaseParaNo, bool Multiline, bool InListItem) {
  const TParaInfo& s = Sheet.ParaStyles[ParaNo];
  const TParaInfo* b = BaseParaNo >= 0 && BaseParaNo < Sheet.ParaStyles.Count() ? &Sheet.ParaStyles[BaseParaNo] : nullptr;
  TProps p{{}, Multiline};
  if (b ? b->Alignment != s.Alignment : s.Alignment != wlaLeft) p.Add("text-align", AlignName(s.Alignment));
  // Inside a list item the text indent and the left margin are left out, as OpenListItem sets them
  // on the list.
  if (!InListItem && (!b || b->FirstIndent != s.FirstIndent)) p.Add("text-indent", Px(s.FirstIndent));
  if (s.LineSpacingType == wllsPercent) {
    if (b ? (b->LineSpacingType != wllsPercent || b->LineSpacing != s.LineSpacing) : s.LineSpacing != 100)
      p.Add("line-height", LineHeight(s.LineSpacing));
  } else if (b && PercentNonSingle(*b)) {
    // Other spacing types are not expressed in CSS here; this just cancels a percentage the base
    // would pass on.
    p.Add("line-height", "normal");
  }
  auto flag = [&](TWLParaOptions bit, const char* name, const char* on, const char* off) {
    bool has = (s.Options & bit) != 0, baseHas = b && (b->Options & bit);
    if (has && !baseHas) p.Add(name, on);
    else if (!has && baseHas) p.Add(name, off);
  };
  flag(wlpaoNoWrap, "white-space", "nowrap", "normal");
  flag(wlpaoKeepLinesTogether, "page-break-inside", "avoid", "auto");
  flag(wlpaoKeepWithNext, "page-break-after", "avoid", "auto");
  bool border = HasVisibleBorder(s), baseBorder = b && HasVisibleBorder(*b);
  if (border && (!b || !baseBorder || !(b->Border == s.Border))) {
    p.Add("border-color", HTMLColor(s.Border.Color));
    p.Add("border-style", s.Border.Style == wlbSingle ? "solid" : "double");
    p.Add("border-width", Px(BorderCSSWidth(s.Border)));
    // The hidden sides must come after the general border properties, as the later declaration
    // wins.
    if (!s.Border.VisibleBorders.Top) p.Add("border-top", "none");
    if (!s.Border.VisibleBorders.Right) p.Add("border-right", "none");
    if (!s.Border.VisibleBorders.Bottom) p.Add("border-bottom", "none");
    if (!s.Border.VisibleBorders.Left) p.Add("border-left", "none");
  } else if (!border && baseBorder) {
    p.Add("border", "none");
  }
  if (b ? b->Background.Color != s.Background.Color : s.Background.Color != clNone)
    p.Add("background", HTMLColor(s.Background.Color, true));
  TWLRect pad = Padding(s);
  bool anyPad = pad.Left || pad.Top || pad.Right || pad.Bottom;
  if (b ? !(Padding(*b) == pad) : anyPad)
    p.Add("padding", Px(pad.Top) + " " + Px(pad.Right) + " " + Px(pad.Bottom) + " " + Px(pad.Left));
  // Padding lies inside the margin, so it is taken off the indent to keep the text in place:
  // LeftIndent 20 with padding 5 gives margin 15. The result may be negative.
  int mt = s.SpaceBefore - pad.Top, mr = s.RightIndent - pad.Right, mb = s.SpaceAfter - pad.Bottom,
      ml = s.LeftIndent - pad.Left;
  if (InListItem) {
    p.Add("margin-top", Px(mt));
    p.Add("margin-right", Px(mr));
    p.Add("margin-bottom", Px(mb));
  } else if (!b || b->SpaceBefore != s.SpaceBefore || b->RightIndent != s.RightIndent ||
             b->SpaceAfter != s.SpaceAfter || b->LeftIndent != s.LeftIndent || !(Padding(*b) == pad)) {
    // Also reached when just the padding differs from the base, because the margins are computed
    // from it.
    p.Add("margin", Px(mt) + " " + Px(mr) + " " + Px(mb) + " " + Px(ml));
  }
  return p.Out;
}

void WriteStyleSheetCSS(const TWLStyle& Sheet, std::string& Out, TWLSaveOptions Options) {
  bool noDef = (Options & wlsoNoDefCSSStyle) != 0;
  const TFontInfos& ts = Sheet.TextStyles;
  Out += "/* ========== Text Styles ========== */\n";
  Out += "hr { color: " + HTMLColor(ts.Count() ? ts[0].Color : clWindowText) + "}\n";
  // Style 0 serves as the page's own style only if it is not a link and has no background.
  // WriteTextRun omits its class when BodyStyle0 is set, so that flag has to agree with this
  // condition.
  bool bodyStyle = !noDef && ts.Count() > 0 && !ts[0].Jump && ts[0].BackColor == clNone;
  for (int i = 0; i < ts.Count(); ++i) {
    const TFontInfo& f = ts[i];
    std::string n = std::to_string(i);
    if (i == 0 && bodyStyle) Out += "body, table";
    else if (f.Jump) Out += "a.wlts" + n + ", span.wlts" + n;
    else Out += "span.wlts" + n;
    if (f.Standard) Out += " /* " + CommentText(f.StyleName) + " */";
    // Styles shrink to their differences from style 0 just when its rule applies to body, since
    // otherwise nothing is inherited from it.
    Out += "\n{\n" + TextStyleCSS(Sheet, i, bodyStyle && i != 0 ? 0 : -1, true) + "}\n";
    TColor hover = Sheet.GetHoverColor(f.HoverColor);
    if (f.Jump && (hover != clNone || f.HoverBackColor != clNone)) {
      Out += "a.wlts" + n + ":hover {";
      if (hover != clNone && hover != f.Color) Out += " color: " + HTMLColor(hover) + ";";
      if (f.HoverBackColor != clNone && f.HoverBackColor != f.BackColor)
        Out += " background-color: " + HTMLColor(f.HoverBackColor) + ";";
      Out += " }\n";
    }
  }
  Out += "/* ========== Para Styles ========== */\n";
  const TParaInfos& ps = Sheet.ParaStyles;
  for (int i = 0; i < ps.Count(); ++i) {
    // Style 0 is attached to the elements, matching ParagraphAttributes, which gives it no class;
    // with wlsoNoDefCSSStyle it becomes wlps0 like the others.
    if (i == 0 && !noDef) Out += "p,ul,ol";
    else Out += ".wlps" + std::to_string(i);
    if (ps[i].Standard) Out += " /* " + CommentText(ps[i].StyleName) + " */";
    // The other styles build on style 0 unless noDef is set; each must then be complete, as no
    // element rule supplies the rest.
    Out += "\n{\n" + ParaStyleCSS(Sheet, i, noDef || i == 0 ? -1 : 0, true, false) + "}\n";
  }
}
