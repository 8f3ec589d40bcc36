/*
 * Parses RTF with a TWLRTFReader and prints what the reader reports, either as one line per event
 * followed by the tables, or as the visible text alone. Dump ties it together: TDump's constructor
 * hooks the reader's callbacks for the chosen mode, the parse fires them, and Finish adds what is
 * left to say. The callbacks read the reader's current properties, so these must be printed during
 * the event they belong to. In text mode the callbacks share the pending separator and a flag for
 * whether anything has been written.
 */
#include "rtf/WLRTFDump.h"

#include <cstdio>
#include <functional>
#include <ostream>

#include "platform/CodePage.h"
#include "platform/WLBase.h"
#include "platform/WLCanvasSymbols.h"
#include "platform/WLGraphic.h"
#include "rtf/WLRTFReader.h"

namespace {

// The default stands for text that continues the paragraph.
const char* PositionName(TWLRTFPosition p) {
  switch (p) {
    case rtf_ts_NewLine: return "line";
    case rtf_ts_NewPara: return "para";
    default: return "cont";
  }
}

std::string ColorText(TColor c) {
  // The two named values are tested first, so they get their words whatever IsSystemColor says
  // about them.
  if (c == clWindowText) return "auto";
  if (c == clNone) return "none";
  char buf[16];
  // Only the low byte of a system colour is printed, so the longest result is "sys255" and fits
  // the buffer. Other colours come out in red, green, blue order.
  if (IsSystemColor(c)) std::snprintf(buf, sizeof buf, "sys%d", c & 0xFF);
  else std::snprintf(buf, sizeof buf, "#%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
  return buf;
}

// UTF-8 in double quotes, with quotes, backslashes and control characters escaped.
void Quoted(std::ostream& out, std::string_view utf8) {
  out << '"';
  for (char ch : utf8) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass the test for
    // control characters. As unsigned values they go through unchanged.
    unsigned char c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') out << '\\' << ch;
    else if (c == '\t') out << "\\t";
    else if (c == '\n') out << "\\n";
    else if (c < 0x20 || c == 0x7F) {
      // Four characters and the terminator at most: byte 0x0D becomes \x0D. Escaping line breaks
      // keeps each event on one line.
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out << buf;
    } else out << ch;
  }
  out << '"';
}

// Symbol bytes have no code page to convert from, so they move to the private use area: 0xB7
// becomes U+F0B7. Bytes below 0x20 keep their value, which leaves tabs and the like intact.
std::u16string Decode8(int cp, const std::string& text) {
  if (cp == CP_SYMBOL) {
    std::u16string u;
    for (unsigned char c : text) u.push_back(static_cast<char16_t>(c < 0x20 ? c : 0xF000 + c));
    return u;
  }
  return CodePageToUnicode(cp, text);
}

// Uses the code page in force at this moment, so it must be called from within the text event.
std::string Decode8(const TWLRTFReader& r, const std::string& text) { return Utf16ToUtf8(Decode8(r.TextCodePage(), text)); }

// Names in the tables are bytes in the code page of their font, or of the document.
std::string FontName(const TWLRTFReader& r, const TWLRTFFont& f) {
  // A symbol font's own name is ordinary text. Decoded as symbols, the S of "Symbol" would turn
  // into U+F053, so the document's code page is used instead.
  int cp = r.FontCodePage(f);
  return Utf16ToUtf8(Decode8(cp == CP_SYMBOL ? r.CodePage() : cp, f.Name));
}
std::string DocText(const TWLRTFReader& r, const std::string& text) { return Utf16ToUtf8(Decode8(r.CodePage(), text)); }

// What a reader sees: text in a symbol font (Symbol, Wingdings) as the characters its glyphs show.
std::string Shown(const TWLRTFReader& r, std::u16string text) {
  // Without a current font, or with a font that is not a symbol font, the text passes through
  // unmapped.
  if (const TWLRTFFont* f = r.CurrentFont()) {
    TWLSymbolFontKind kind = GetSymbolFontKind(f->Name, f->Charset);
    if (kind != wlsfNone) text = MapSymbolTextForDisplay(kind, text);
  }
  return Utf16ToUtf8(text);
}

const char* AlignName(TWLRTFAlignment a) {
  switch (a) {
    case rtf_al_Right: return "right";
    case rtf_al_Center: return "center";
    case rtf_al_Justify: return "justify";
    default: return "left";
  }
}

// Font index and size are printed for every run, the rest only where it differs from the default,
// so a plain run stays short and a change stands out when dumps are compared. The font name is
// left out when the reader has no current font.
void CharProps(std::ostream& out, const TWLRTFReader& r) {
  const TWLRTFCharProperties& c = r.CharProps();
  const TWLRTFFont* f = r.CurrentFont();
  out << " font=" << c.FontIndex;
  if (f) {
    out << ':';
    Quoted(out, FontName(r, *f));
  }
  out << " size=" << c.Size;
  if (c.StyleBits & rtf_fs_Bold) out << " b";
  if (c.StyleBits & rtf_fs_Italic) out << " i";
  if (c.StyleBits & rtf_fs_Underline) out << " u";
  if (c.StyleBits & rtf_fs_StrikeOut) out << " s";
  if (c.AllCaps) out << " caps";
  if (c.VShift == rtf_val_Sub) out << " sub";
  if (c.VShift == rtf_val_Super) out << " super";
  if (c.Hidden) out << " hidden";
  if (c.Color != clWindowText) out << " color=" << ColorText(c.Color);
  if (c.BackColor != clNone) out << " back=" << ColorText(c.BackColor);
  if (c.CharScaleX != 100) out << " scale=" << c.CharScaleX;
  if (c.CharSpacingTw != 0) out << " spacing=" << c.CharSpacingTw;
  if (c.Language != 0) out << " lang=" << c.Language;
  if (!c.FontNameOverride.empty()) {
    out << " override=";
    Quoted(out, c.FontNameOverride);
  }
}

void ParaProps(std::ostream& out, const TWLRTFReader& r) {
  const TWLRTFParaProperties& p = r.ParaProps();
  // The bar separates these from the character properties before them, as names such as back=
  // occur in both.
  out << " | " << AlignName(p.Alignment);
  if (p.LeftIndentTw) out << " li=" << p.LeftIndentTw;
  if (p.RightIndentTw) out << " ri=" << p.RightIndentTw;
  if (p.FirstIndentTw) out << " fi=" << p.FirstIndentTw;
  if (p.SpaceBeforeTw) out << " sb=" << p.SpaceBeforeTw;
  if (p.SpaceAfterTw) out << " sa=" << p.SpaceAfterTw;
  // The default is 240 as a multiple, that is single spacing. A 240 that is not a multiple differs
  // from it and prints sl=240, while one and a half lines print sl=360mult.
  if (p.LineSpacing != 240 || !p.LineSpacingMultiple) out << " sl=" << p.LineSpacing << (p.LineSpacingMultiple ? "mult" : "");
  if (p.BackColor != clNone) out << " back=" << ColorText(p.BackColor);
  if (!p.Border.Empty()) {
    out << " border=";
    // Once the border is not empty, its sides are all printed, blank ones too, so that the
    // position in the list tells which side is meant.
    for (const TWLRTFBorderSide& s : p.Border.Sides) out << s.Style << '/' << s.Width << ',';
  }
  if (p.TableLevel() > 0) out << " table=" << p.TableLevel();
  // Index 0 is a real list override; only a negative value means none.
  if (p.ListOverrideIndex >= 0) out << " ls=" << p.ListOverrideIndex << " ilvl=" << p.ListLevel;
  if (p.Marker) out << " pn=" << p.Marker->Level;
  if (p.KeepTogether) out << " keep";
  if (p.KeepWithNext) out << " keepn";
  if (!p.Tabs.empty()) {
    out << " tabs=";
    // The alignment picks a letter from the literal, so it must lie between 0 and 3: a tab at 720
    // with alignment 0 prints as 720l.
    for (const TWLRTFTab& t : p.Tabs) out << t.Position << "lrcd"[t.Align] << ',';
  }
  std::string_view field = r.FieldInstruction();
  if (!field.empty()) {
    out << " field=";
    // Long instructions are cut to 200 bytes, counted before decoding; shorter ones are taken
    // whole, since substr clamps.
    Quoted(out, DocText(r, std::string(field.substr(0, 200))));
  }
}

const char* PictureKindName(TWLRTFPictureKind k) {
  switch (k) {
    case rtf_pict_EMF: return "emf";
    case rtf_pict_PNG: return "png";
    case rtf_pict_JPEG: return "jpeg";
    case rtf_pict_MacPict: return "macpict";
    case rtf_pict_PMMetafile: return "pmmetafile";
    case rtf_pict_WMF: return "wmf";
    case rtf_pict_DIB: return "dib";
    case rtf_pict_DDB: return "ddb";
    default: return "none";
  }
}

// Turns reader events into output. The callbacks capture this, so the object must stay in place,
// neither copied nor moved, until the parse is over.
class TDump {
public:
  TDump(TWLRTFReader& r, TWLRTFDumpMode mode, std::ostream& out) : mode_(mode), out_(out) {
    if (mode == TWLRTFDumpMode::Text) ConnectText(r);
    else ConnectEvents(r);
  }

  void Finish(TWLRTFReader& r, int code) {
    if (mode_ == TWLRTFDumpMode::Text) {
      // Ends the last line, but leaves the output empty when no text came. A separator still
      // pending is dropped, so tables at the end add no stray tabs or blank lines. The result code
      // is not printed in this mode; Dump returns it.
      if (wrote_) out_ << '\n';
      return;
    }
    // The tables fill up during the parse, so they are printed after it, and also when it ended
    // with an error.
    for (size_t i = 0; i < r.FontList().size(); ++i) {
      const TWLRTFFont& f = r.FontList()[i];
      out_ << "font " << i << " number=" << f.Number << " charset=" << f.Charset << " family=" << f.Family << ' ';
      Quoted(out_, FontName(r, f));
      out_ << '\n';
    }
    for (size_t i = 0; i < r.ColorList().size(); ++i) out_ << "color " << i << ' ' << ColorText(r.ColorList()[i]) << '\n';
    for (size_t i = 0; i < r.StyleSheet().size(); ++i) {
      const TWLRTFStyleSheetEntry& s = r.StyleSheet()[i];
      out_ << "style " << i << " kind=" << s.Kind << " number=" << s.Number << " basedon=" << s.BasedOn << ' ';
      Quoted(out_, DocText(r, s.Name));
      out_ << '\n';
    }
    for (size_t i = 0; i < r.ListTable().size(); ++i) {
      const TWLRTFList97& l = r.ListTable()[i];
      out_ << "list " << i << " id=" << l.ListId << " levels=" << l.Levels.size();
      // Each level prints as type:start, so type 0 counting from 1 is 0:1.
      for (const TWLRTFListLevel97& lv : l.Levels) out_ << ' ' << lv.NumberType << ':' << lv.StartAt;
      out_ << '\n';
    }
    for (size_t i = 0; i < r.ListOverrideTable().size(); ++i) {
      const TWLRTFListOverride97& o = r.ListOverrideTable()[i];
      out_ << "override " << i << " ls=" << o.Number << " list=" << o.ListIndex << '\n';
    }
    // Zero means that no code page was missing.
    if (r.UnavailableCodePage() != 0) out_ << "unavailable code page " << r.UnavailableCodePage() << '\n';
    out_ << "result " << code << '\n';
  }

private:
  // Each handler writes complete lines, so the order of lines is the order of events.
  void ConnectEvents(TWLRTFReader& r) {
    r.OnNewText = [this](TWLRTFReader& s, const std::string& text, TWLRTFPosition pos) {
      // The code page is printed beside the decoded text because the same bytes read differently
      // under another one. The Unicode event below has none to show.
      out_ << "text " << PositionName(pos) << " cp=" << s.TextCodePage();
      CharProps(out_, s);
      ParaProps(out_, s);
      out_ << ' ';
      Quoted(out_, Decode8(s, text));
      out_ << '\n';
    };
    r.OnNewUnicodeText = [this](TWLRTFReader& s, const std::u16string& text, TWLRTFPosition pos) {
      out_ << "utext " << PositionName(pos);
      CharProps(out_, s);
      ParaProps(out_, s);
      out_ << ' ';
      Quoted(out_, Utf16ToUtf8(text));
      out_ << '\n';
    };
    r.OnNewPicture = [this](TWLRTFReader&, TWLRTFPicture& p, std::unique_ptr<TWLGraphic>& g, TWLRTFPosition pos,
                            const std::string& file, bool& inserted) {
      out_ << "picture " << PositionName(pos) << " kind=" << PictureKindName(p.Kind)
           << " class=" << (p.GraphicClass.empty() ? "none" : p.GraphicClass);
      // The graphic may be null; the kind, class and sizes are still printed. It is only looked at
      // here and stays with the caller.
      if (g) out_ << " graphic=" << g->Width() << 'x' << g->Height();
      if (p.Invalid) out_ << " invalid";
      if (p.ShapePicture) out_ << " shape";
      out_ << " size=" << p.PixelWidth << 'x' << p.PixelHeight << " pic=" << p.PicW << 'x' << p.PicH
           << " goal=" << p.PicWGoal << 'x' << p.PicHGoal << " scale=" << p.PicScaleX << 'x' << p.PicScaleY
           << " bytes=" << p.Data.size();
      if (!file.empty()) {
        out_ << " file=";
        Quoted(out_, file);
      }
      out_ << '\n';
      // Tells the reader that the picture was taken, though it was only described.
      inserted = true;
    };
    r.OnNewObject = [this](TWLRTFReader&, TWLRTFObject& o, TWLRTFPosition pos, bool& inserted) {
      out_ << "object " << PositionName(pos) << " kind=" << o.Kind << " size=" << o.Width << 'x' << o.Height
           << " bytes=" << o.Data.size() << '\n';
      inserted = false;  // its result (usually a picture) is read and dumped too
    };
    r.OnUpdateMarker = [this](TWLRTFReader& s) {
      const TWLRTFParaProperties& p = s.ParaProps();
      if (p.ListOverrideIndex < 0 && !p.Marker) return;  // paragraphs without lists say nothing
      out_ << "marker";
      if (p.ListOverrideIndex >= 0) out_ << " ls=" << p.ListOverrideIndex << " ilvl=" << p.ListLevel;
      if (p.Marker) {
        out_ << " pn level=" << p.Marker->Level << " type=" << p.Marker->NumberType << " start=" << p.Marker->StartAt
             << " before=";
        Quoted(out_, DocText(s, p.Marker->TextBefore));
        out_ << " after=";
        Quoted(out_, DocText(s, p.Marker->TextAfter));
      }
      out_ << '\n';
    };
    r.OnTable = [this](TWLRTFReader& s, TWLRTFTableEventKind k) {
      // Indexed by the event kind, so the names must stand in the order of the enum's values.
      static const char* const kNames[] = {"table start", "table end", "row end", "cell end"};
      out_ << kNames[k] << " level=" << s.TableNestingLevel();
      // Only the row end prints the cells, each as its right edge and not as a width.
      if (k == wlf_tbl_RowEnd) {
        const TWLRTFRowProperties& row = s.RowProps();
        out_ << " cells=" << row.Cells.size() << " x=";
        for (const TWLRTFCellProperties& c : row.Cells) out_ << c.RightBoundaryTw << ',';
      }
      out_ << '\n';
    };
    r.OnRequiredPageBreak = [this](TWLRTFReader&) { out_ << "page-break\n"; };
    r.OnHeaderFooter = [this](TWLRTFReader&, TWLRTFHeaderFooterType t, bool starting, bool& supported) {
      // Whatever is not rtf_hf_Header is printed as a footer.
      out_ << (t == rtf_hf_Header ? "header " : "footer ") << (starting ? "start" : "end") << '\n';
      supported = true;
    };
    r.OnProgress = [this](TWLRTFReader&, TWLRTFProgressStage stage, uint8_t percent) {
      // Drops a running report that repeats the last percentage, whichever stage gave it. Starting
      // 0, running 0, running 5, running 5, ending 100 prints three lines: starting 0, running 5,
      // ending 100.
      if (stage == wlprtfprRunning && percent == lastPercent_) return;
      lastPercent_ = percent;
      static const char* const kStages[] = {"starting", "running", "ending"};
      // Converted to int because a uint8_t would be streamed as a character.
      out_ << "progress " << kStages[stage] << ' ' << int{percent} << '\n';
    };
    r.OnEndParsing = [this](TWLRTFReader&) { out_ << "end\n"; };
  }

  // Hooks only text and table events, so pictures, markers and progress leave no trace. Hidden
  // runs return before Text and change neither the separator nor the flag.
  void ConnectText(TWLRTFReader& r) {
    r.OnNewText = [this](TWLRTFReader& s, const std::string& text, TWLRTFPosition pos) {
      if (s.CharProps().Hidden) return;
      Text(pos, Shown(s, Decode8(s.TextCodePage(), text)));
    };
    r.OnNewUnicodeText = [this](TWLRTFReader& s, const std::u16string& text, TWLRTFPosition pos) {
      if (s.CharProps().Hidden) return;
      Text(pos, Shown(s, text));
    };
    r.OnTable = [this](TWLRTFReader&, TWLRTFTableEventKind k) {
      // Separators are collected here and written by Text once more text follows. Cells A and B
      // give "A", tab, "B", tab; the row end then swaps the last tab for a line break, so a row
      // has one tab less than it has cells. Empty cells keep their tabs.
      if (k == wlf_tbl_CellEnd) {
        separator_ += '\t';
      } else if (k == wlf_tbl_RowEnd) {
        if (!separator_.empty() && separator_.back() == '\t') separator_.pop_back();
        separator_ += '\n';
      } else if (k == wlf_tbl_TableEnd && separator_.empty()) {
        separator_.push_back('\n');
      }
    };
  }

  // A new paragraph or line starts a new output line; a cell end gives a tab, a row end a line.
  void Text(TWLRTFPosition pos, const std::string& utf8) {
    // A pending separator takes the place of the paragraph break, or each cell's first paragraph
    // would add a line break to its tab. Before any output a leading line break is dropped, but a
    // leading tab is kept, since it stands for an empty first cell.
    if (!separator_.empty()) {
      if (wrote_ || separator_[0] == '\t') out_ << separator_;
      separator_.clear();
    } else if (pos != rtf_ts_ContinuePara && wrote_) {
      out_ << '\n';
    }
    out_ << utf8;
    wrote_ = true;
  }

  TWLRTFDumpMode mode_;
  std::ostream& out_;
  bool wrote_ = false;
  // Tabs and line breaks owed before the next text.
  std::string separator_;
  // No percentage equals -1, so the first progress report is printed whatever its value.
  int lastPercent_ = -1;
};

// The callbacks have to be in place before parse runs, and Finish needs the same reader afterwards
// for its tables, so both objects live here for the whole call. The parser's result is passed on
// unchanged.
int Dump(TWLRTFDumpMode mode, std::ostream& out, const std::function<int(TWLRTFReader&)>& parse) {
  TWLRTFReader reader;
  TDump dump(reader, mode, out);
  int code = parse(reader);
  dump.Finish(reader, code);
  return code;
}

}  // namespace

int DumpRTFFile(const std::filesystem::path& file, TWLRTFDumpMode mode, std::ostream& out) {
  // Capturing by reference is enough, as Dump runs the lambda before it returns.
  return Dump(mode, out, [&file](TWLRTFReader& r) { return r.ParseFile(file); });
}

// The view is not copied here, so its bytes must stay valid until the call returns; the reader
// does not outlive it.
int DumpRTFBytes(std::string_view rtf, TWLRTFDumpMode mode, std::ostream& out) {
  return Dump(mode, out, [rtf](TWLRTFReader& r) { return r.ParseBytes(rtf); });
}
