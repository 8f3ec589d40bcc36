// The RTF writer: entry points, header, font and colour tables, style sheet, and
// the character and paragraph formatting of styles.
#include "rtf/WLRTFWriter.h"

#include <cstdio>
#include <exception>

#include "engine/CWLData.h"
#include "engine/WLExportMarkers.h"
#include "engine/WLItem.h"
#include "engine/WLItemKinds.h"
#include "engine/WLListNumbering.h"
#include "engine/WLStyle.h"
#include "platform/CodePage.h"
#include "platform/WLFileIO.h"
#include "rtf/WLRTFWriterImpl.h"

namespace {
// Compares font names without regard to ASCII case, so "Arial" and "ARIAL" share one font table
// entry. Bytes outside A-Z must match exactly, whatever the locale.
bool SameFontName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return false;
  }
  return true;
}
}  // namespace

// Turns a Windows charset number into a Windows language id. Callers must handle 0: the header
// falls back to 1033, and character formatting writes no language word.
int CharsetToLanguage(int Charset) {
  switch (Charset) {
    case 0: case 1: return 1033;
    case 128: return 1041;
    case 129: case 130: return 1042;
    case 134: return 2052;
    case 136: return 1028;
    case 161: return 1032;
    case 162: return 1055;
    case 163: return 1066;
    case 177: return 1037;
    case 178: return 1025;
    case 186: return 1062;
    case 204: return 1049;
    case 222: return 1054;
    case 238: return 1029;
    default: return 0;  // symbol, OEM, Mac and unknown charsets name no language
  }
}

// Sheet may be null; the system code page then stands in, as it does when the sheet sets none.
int ResolveRTFCodePage(const TWLStyle* Sheet) {
  int cp = Sheet && Sheet->DefCodePage > 0 ? Sheet->DefCodePage : GetSystemCodePage();
  // \ansicpg names a Windows code page of 8-bit text; UTF-8 and the symbol pseudo page are not.
  if (cp <= 0 || cp == CP_UTF8 || cp == CP_SYMBOL) cp = 1252;
  return cp;
}

// ---------------------------------------------------------------- TWLRTFWriter

bool TWLRTFWriter::Save(const TCustomWLData& Doc, std::string& Out, const TWLItemRange* Range) {
  // Must come before the writer is constructed, because its constructor dereferences the style
  // sheet.
  if (!Doc.GetStyleSheet()) return false;
  try {
    TRTFWriterImpl impl(*this, Doc, Out);
    impl.WriteAll(Range);
    return true;
  } catch (const std::exception&) {
    // Text is appended to Out as it is produced, so after a failure Out may hold the beginning of
    // a document.
    return false;
  }
}

bool TWLRTFWriter::SaveToFile(const TCustomWLData& Doc, const std::filesystem::path& Path, std::string& Error,
                              const TWLItemRange* Range) {
  // The whole document is built in memory first, so a failed Save leaves the file at Path
  // untouched.
  std::string bytes;
  if (!Save(Doc, bytes, Range)) {
    Error = "the document could not be written as RTF";
    return false;
  }
  return WriteFileAtomic(Path, bytes, Error);
}

// ---------------------------------------------------------------- impl: setup

TRTFWriterImpl::TRTFWriterImpl(TWLRTFWriter& Owner, const TCustomWLData& Doc, std::string& Output)
    : Owner(Owner), Root(Doc), Sheet(Doc.GetStyleSheet()), O(Output) {
  Out = &Output;
  Options = Owner.UseDocumentOptions ? Doc.GetRTFOptions() : Owner.Options;
  int ppi = Owner.PixelsPerInch > 0 ? Owner.PixelsPerInch : 96;
  // An inch has 1440 twips, so at 96 pixels per inch one pixel is 15 twips.
  TwipsPerPixel = 1440.0 / ppi;
  Level = 0;
  // The first text style sets the document's default language; other styles name a language only
  // when theirs differs from it.
  if (Sheet->TextStyles.Count() > 0) Style0Charset = Sheet->TextStyles[0].Charset;
}

int TRTFWriterImpl::LanguageOf(int Charset) const { return CharsetToLanguage(Charset); }

// Returns what the application's handler adds for one object, or an empty string without a
// handler. Obj is untyped: it points to the document, a text style or a paragraph style, depending
// on Area.
std::string TRTFWriterImpl::ExtraCode(TWLRTFSaveArea Area, const void* Obj, int Index1, int Index2, bool InStyleSheet) {
  std::string code;
  if (Owner.OnSaveRTFExtra) Owner.OnSaveRTFExtra(Root, Area, Obj, Index1, Index2, InStyleSheet, code);
  return code;
}

// Writes the document in the order RTF expects: header, tables, then body. Fonts and colours are
// collected before any output, because the tables precede the text that refers to them by index.
void TRTFWriterImpl::WriteAll(const TWLItemRange* Range) {
  RenumberMarkersForExport(Root, *Sheet);

  CollectFonts();
  CollectColors();
  int lang = LanguageOf(Style0Charset);
  if (lang == 0) lang = 1033;
  char buf[96];
  std::snprintf(buf, sizeof buf, "{\\rtf1\\ansi\\ansicpg%d\\uc1\\deff0\\deflang%d\\deflangfe%d", ResolveRTFCodePage(Sheet),
                lang, lang);
  O += buf;
  if (Owner.DocBiDiMode == wlbdLeftToRight) O += "\\ltrdoc";
  else if (Owner.DocBiDiMode == wlbdRightToLeft) O += "\\rtldoc";
  O += "\r\n";
  WriteFontTable();
  WriteColorTable();
  if (Options & wlrtfSaveStyleSheet) WriteStyleSheet();
  // Runs before the list tables are written, so that the restarting markers are known by then.
  CollectRestartingMarkers(Root);
  if (Sheet->ListStyles.Count() > 0) WriteListTables();
  std::string doc = ExtraCode(wl_rtfs_Doc, &Root, -1, -1, false);
  if (!doc.empty()) {
    O += doc;
    O += "\r\n";
  }
  O += (Options & wlrtfDuplicateUnicode) ? "\\uc1" : "\\uc0";
  WriteBody(Root, Range);
  // Closes the group opened by the header string.
  O += "}";
}

// ---------------------------------------------------------------- fonts

int TRTFWriterImpl::FontIndexOf(const std::string& Name, int Charset) const {
  // The position in Fonts is the \f number. Name and charset must both match, so one face used
  // with two charsets has two entries.
  for (size_t i = 0; i < Fonts.size(); ++i)
    if (Fonts[i].Charset == Charset && SameFontName(Fonts[i].Name, Name)) return static_cast<int>(i);
  return -1;
}

// Entries are only appended, so an index once handed out stays valid.
int TRTFWriterImpl::AddFont(const std::string& Name, int Charset) {
  int i = FontIndexOf(Name, Charset);
  if (i >= 0) return i;
  Fonts.push_back({Name, Charset});
  return static_cast<int>(Fonts.size()) - 1;
}

// Fills StyleFonts in parallel with the text styles, so character formatting can take a style's
// font number directly. Fonts of list levels only get their table entry here.
void TRTFWriterImpl::CollectFonts() {
  const TFontInfos& ts = Sheet->TextStyles;
  StyleFonts.resize(static_cast<size_t>(ts.Count()));
  for (int i = 0; i < ts.Count(); ++i) StyleFonts[static_cast<size_t>(i)] = AddFont(ts[i].FontName, ts[i].Charset);
  const TWLListInfos& ls = Sheet->ListStyles;
  for (int i = 0; i < ls.Count(); ++i)
    for (int j = 0; j < ls[i].Levels.Count(); ++j) AddFont(ls[i].Levels[j].Font.Name, ls[i].Levels[j].Font.Charset);
  // The header names font 0 as the default, so the table needs at least one entry.
  if (Fonts.empty()) AddFont("Arial", 1);
}

void TRTFWriterImpl::WriteFontTable() {
  O += "{\\fonttbl";
  char buf[64];
  for (size_t i = 0; i < Fonts.size(); ++i) {
    // Only the numbers pass through the fixed buffer; the name is appended separately and cannot
    // be cut by it. The trailing space ends the control word before the name.
    std::snprintf(buf, sizeof buf, "{\\f%d\\fnil\\fcharset%d ", static_cast<int>(i), Fonts[i].Charset);
    O += buf;
    // A ";" would end the entry early: font names are written like names.
    WriteNameEscaped(Fonts[i].Name, false);
    O += ";}";
  }
  O += "}\r\n";
}

// ---------------------------------------------------------------- colours

void TRTFWriterImpl::AddColor(TColor Color) {
  if (Color == clNone) return;
  // The map holds each colour's position in Colors. A repeated colour fails to emplace and is not
  // pushed, which keeps the two in step.
  if (ColorMap.emplace(Color, static_cast<int>(Colors.size())).second) Colors.push_back(Color);
}

// A colour that was never collected gives 0, the automatic colour, so colours have to be collected
// before formatting is written.
int TRTFWriterImpl::ColorIndex(TColor Color) const {
  auto it = ColorMap.find(Color);
  return it == ColorMap.end() ? 0 : it->second;
}

// Text items are skipped because their colours come from the text styles, which are collected
// separately.
void TRTFWriterImpl::CollectDocumentColors(const TCustomWLData& Doc) {
  for (int i = 0; i < Doc.ItemCount(); ++i) {
    const TCustomWLItemInfo* item = Doc.GetItem(i);
    if (!item->IsText()) item->CollectRTFColors(*this);
  }
}

void TRTFWriterImpl::CollectColors() {
  // The order matters: clWindowText comes first and takes index 0, the automatic entry. clBlack
  // then gets 1 and clBlue 2.
  static const TColor kFixed[] = {clWindowText, clBlack, clBlue, clAqua, clLime, clFuchsia, clRed, clYellow, clWhite,
                                  clNavy, clTeal, clGreen, clPurple, clMaroon, clOlive, clGray, clSilver};
  for (TColor c : kFixed) AddColor(c);
  const TFontInfos& ts = Sheet->TextStyles;
  for (int i = 0; i < ts.Count(); ++i) {
    AddColor(ts[i].Color);
    AddColor(ts[i].BackColor);
    AddColor(ts[i].HoverColor);
    AddColor(ts[i].HoverBackColor);
  }
  const TParaInfos& ps = Sheet->ParaStyles;
  for (int i = 0; i < ps.Count(); ++i) {
    // The colour of a border that is not drawn needs no entry.
    if (ps[i].Border.Style != wlbNone) AddColor(ps[i].Border.Color);
    AddColor(ps[i].Background.Color);
  }
  const TWLListInfos& ls = Sheet->ListStyles;
  for (int i = 0; i < ls.Count(); ++i)
    for (int j = 0; j < ls[i].Levels.Count(); ++j)
      if (RTFLevelUsesFont(ls[i].Levels[j].ListType)) AddColor(ls[i].Levels[j].Font.Color);
  CollectDocumentColors(Root);
  if (Owner.BackgroundColor != clWindow) AddColor(Owner.BackgroundColor);
}

void TRTFWriterImpl::WriteColorTable() {
  // The lone semicolon is entry 0, the automatic colour. The loop therefore starts at 1, which
  // keeps table positions equal to the indexes in ColorMap.
  O += "{\\colortbl;";
  char buf[64];
  for (size_t i = 1; i < Colors.size(); ++i) {
    // System colours become RGB only here. The map is keyed by the original value, so a system
    // colour and an equal plain colour keep separate entries.
    TColor c = ColorToRGB(Colors[i]);
    std::snprintf(buf, sizeof buf, "\\red%d\\green%d\\blue%d;", GetRValue(c), GetGValue(c), GetBValue(c));
    O += buf;
  }
  O += "}\r\n";
}

// ---------------------------------------------------------------- style sheet

void TRTFWriterImpl::WriteStyleSheet() {
  O += "{\\stylesheet";
  const TParaInfos& ps = Sheet->ParaStyles;
  for (int i = 0; i < ps.Count(); ++i) {
    if (!ps[i].Standard) continue;
    O += "{\\s";
    // The number is the index in ParaStyles, not a running count, so skipped styles leave gaps.
    WriteInt(i);
    WriteParaFormatting(i, nullptr, true);
    WriteNameEscaped(ps[i].StyleName, false);
    O += ";}";
  }
  const TFontInfos& ts = Sheet->TextStyles;
  for (int i = 0; i < ts.Count(); ++i) {
    if (!ts[i].Standard) continue;
    // The \* mark lets readers that do not know character styles skip the group.
    O += "{\\*\\cs";
    // Character styles are numbered after all paragraph styles so the two ranges never meet: with
    // 5 paragraph styles, text style 2 becomes \cs7.
    WriteInt(ps.Count() + i);
    WriteCharFormatting(i, true);
    WriteNameEscaped(ts[i].StyleName, false);
    O += ";}";
  }
  O += "}\r\n";
}

// ---------------------------------------------------------------- formatting of styles

void TRTFWriterImpl::WriteCharFormatting(int StyleNo, bool InStyleSheet) {
  const TFontInfo& f = Sheet->TextStyles[StyleNo];
  int font = StyleNo >= 0 && StyleNo < static_cast<int>(StyleFonts.size()) ? StyleFonts[static_cast<size_t>(StyleNo)] : 0;
  Word("\\f", font);
  if (f.Style & fsBold) O += "\\b";
  if (f.Style & fsItalic) O += "\\i";
  if (f.Style & fsUnderline) O += "\\ul";
  if (f.Style & fsStrikeOut) O += "\\strike";
  // Only the sign of the shift is written, as subscript or superscript; its amount is not.
  if (f.VShift < 0) O += "\\sub";
  else if (f.VShift > 0) O += "\\super";
  if (f.CharScale != 100) {
    O += "\\charscalex";
    WriteInt(f.CharScale);
  }
  if (f.CharSpacing != 0) {
    O += "\\expndtw";
    WriteInt(Twips(f.CharSpacing));
  }
  if (f.StyleEx & wlfsAllCaps) O += "\\caps";
  if (f.BiDiMode == wlbdLeftToRight) O += "\\ltrch";
  else if (f.BiDiMode == wlbdRightToLeft) O += "\\rtlch";
  // Skipped when the charset names no language or has the same one as the first style. With a
  // first style of charset 0, a style of charset 204 writes \lang1049.
  if (LanguageOf(f.Charset) != 0 && LanguageOf(f.Charset) != LanguageOf(Style0Charset)) {
    O += "\\lang";
    WriteInt(LanguageOf(f.Charset));
  }
  O += "\\fs";
  // \fs counts half points, so 10 points give 20. A shifted style writes twice that, 40.
  WriteInt(f.VShift != 0 ? f.Size * 4 : f.Size * 2);
  if (f.BackColor != clNone) {
    O += "\\chcbpat";
    WriteInt(ColorIndex(f.BackColor));
  }
  if (f.Color != clWindowText) {
    O += "\\cf";
    WriteInt(ColorIndex(f.Color));
  }
  // Extra code has to come before the closing space, while control words are still being read.
  O += ExtraCode(wl_rtfs_TextStyle, &f, StyleNo, -1, InStyleSheet);
  // Ends the last control word, so that following text is not taken as part of it; a reader
  // swallows this space.
  O += " ";
}

void TRTFWriterImpl::WriteBorder(const TParaInfo& P) {
  const TWLBorder& b = P.Border;
  if (b.Style == wlbNone || b.Color == clNone) return;
  O += "\\brdrbtw";
  struct TSide {
    bool Visible;
    const char* Word;
    int Offset;
    // The thick and thin border words name the lines in a fixed order. Right and bottom sides swap
    // the two words, so the thick line stays on the same side, inner or outer, all round the
    // paragraph.
    bool Mirrored;
  };
  const TSide sides[] = {{b.VisibleBorders.Left, "\\brdrl", b.BorderOffsets.Left, false},
                         {b.VisibleBorders.Top, "\\brdrt", b.BorderOffsets.Top, false},
                         {b.VisibleBorders.Right, "\\brdrr", b.BorderOffsets.Right, true},
                         {b.VisibleBorders.Bottom, "\\brdrb", b.BorderOffsets.Bottom, true}};
  int width = Twips(b.Width);
  for (const TSide& s : sides) {
    if (!s.Visible) continue;
    O += s.Word;
    O += "\\brsp";
    WriteInt(Twips(s.Offset));
    switch (b.Style) {
      case wlbDouble: O += "\\brdrdb"; break;
      case wlbTriple: O += "\\brdrtriple"; break;
      case wlbThickInside: O += s.Mirrored ? "\\brdrtnthmg" : "\\brdrthtnmg"; break;
      case wlbThickOutside: O += s.Mirrored ? "\\brdrthtnmg" : "\\brdrtnthmg"; break;
      default: O += "\\brdrs"; break;
    }
    O += "\\brdrcf";
    WriteInt(ColorIndex(b.Color));
    O += "\\brdrw";
    // Thick styles get a doubled width: 1 pixel at 96 per inch is 15 twips and is written as 30.
    WriteInt(b.Style == wlbThickInside || b.Style == wlbThickOutside ? width * 2 : width);
  }
}

void TRTFWriterImpl::WriteParaFormatting(int ParaNo, const TCustomWLItemInfo* Marker, bool InStyleSheet) {
  const TParaInfo& p = Sheet->ParaStyles[ParaNo];
  // A line spacing of 240 is single when \slmult1 is set, so 150 percent gives 360. Other spacing
  // types, and percentages up to 100, write nothing here.
  if (p.LineSpacingType == wllsPercent && p.LineSpacing > 100) {
    Word("\\sl", p.LineSpacing * 240 / 100);
    O += "\\slmult1";
  }
  if (p.Options & wlpaoKeepLinesTogether) O += "\\keep";
  if (p.Options & wlpaoKeepWithNext) O += "\\keepn";
  const TWLListLevel* level = nullptr;
  // The cast gives null for a null Marker as well as for an item of another kind; the paragraph's
  // own indents are then used.
  if (auto* m = dynamic_cast<const TWLMarkerItemInfo*>(Marker)) level = LevelOf(*m, *Sheet);
  // With no list level, -1 lets every tab stop from position 0 on pass the test below.
  int tabsAfter = -1;
  if (level) {
    // The level's indents replace those of the paragraph. RTF measures the first line from the
    // left indent: at 96 pixels per inch, LeftIndent 48, MarkerIndent 24 and FirstIndent 0 give
    // \li720, \fi-360 and a list tab at 720.
    tabsAfter = level->LeftIndent + level->FirstIndent;
    Word("\\li", Twips(level->LeftIndent));
    Word("\\fi", Twips(level->MarkerIndent - level->LeftIndent));
    Word("\\jclisttab\\tx", Twips(tabsAfter));
  } else {
    Word("\\fi", Twips(p.FirstIndent));
    Word("\\li", Twips(p.LeftIndent));
  }
  for (const TWLTabInfo& t : p.Tabs.All()) {
    // Stops at or before the list tab are left out, since the tab after the marker would halt at
    // them instead.
    if (t.Position <= tabsAfter) continue;
    if (t.Align == wltaRight) O += "\\tqr";
    else if (t.Align == wltaCenter) O += "\\tqc";
    if (!t.Leader.empty()) {
      // Only the first character of the leader counts, and one without a keyword of its own
      // becomes dots.
      char c = t.Leader[0];
      O += c == '-' ? "\\tlhyph" : c == '=' ? "\\tleq" : c == '_' ? "\\tlul" : c == '\xB7' ? "\\tlmdot" : "\\tldot";
    }
    O += "\\tx";
    WriteInt(Twips(t.Position));
  }
  // Each entry ends in \ri so that the right indent's number can follow it directly. The entries
  // are in the order of the alignment values, and the mask below keeps the index within the four.
  static const char* const kAlign[] = {"\\ql\\ri", "\\qr\\ri", "\\qc\\ri", "\\qj\\ri"};
  Word(kAlign[p.Alignment & 3], Twips(p.RightIndent));
  Word("\\sb", Twips(p.SpaceBefore));
  Word("\\sa", Twips(p.SpaceAfter));
  if (p.BiDiMode == wlbdLeftToRight) O += "\\ltrpar";
  else if (p.BiDiMode == wlbdRightToLeft) O += "\\rtlpar";
  if (p.Background.Color != clNone) {
    O += "\\cbpat";
    WriteInt(ColorIndex(p.Background.Color));
  }
  WriteBorder(p);
  // Table nesting belongs to paragraphs of the body, not to a style. Outside tables Level is 0,
  // which writes \itap0 without \intbl.
  if (!InStyleSheet) {
    if (Level >= 1) O += "\\intbl";
    O += "\\itap";
    WriteInt(Level);
  }
  O += ExtraCode(wl_rtfs_ParaStyle, &p, ParaNo, -1, InStyleSheet);
  // Separates the last control word from the style name or text that comes next.
  O += " ";
}
