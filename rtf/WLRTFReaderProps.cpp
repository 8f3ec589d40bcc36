// Property keywords: what each one changes in the records of the current group or in the tables.
#include <algorithm>

#include "platform/CodePage.h"
#include "platform/WLBase.h"
#include "rtf/WLRTFKeywords.h"
#include "rtf/WLRTFReader.h"
#include "rtf/WLRTFReaderImpl.h"

namespace {

// \highlightN with the fixed palette (RGB written as red, green, blue).
TColor HighlightColor(int n) {
  // The entry order is the keyword's own numbering, so an entry cannot be moved or removed without
  // changing what a document's number selects: 6 gives RGBColor(255, 0, 0) and 7 gives
  // RGBColor(255, 255, 0).
  static const TColor kPalette[] = {
      clNone,                    // 0: none
      RGBColor(0, 0, 0),         RGBColor(0, 0, 255),     RGBColor(0, 255, 255), RGBColor(0, 255, 0),
      RGBColor(255, 0, 255),     RGBColor(255, 0, 0),     RGBColor(255, 255, 0), RGBColor(255, 255, 255),
      RGBColor(0, 0, 128),       RGBColor(0, 128, 128),   RGBColor(0, 128, 0),   RGBColor(128, 0, 128),
      RGBColor(128, 0, 0),       RGBColor(128, 128, 0),   RGBColor(128, 128, 128), RGBColor(192, 192, 192),
  };
  // The range test keeps the index inside the 17 entries. 0, negative numbers and 17 or more give
  // clNone, so an unknown number removes the background instead of keeping the previous one.
  return n >= 1 && n <= 16 ? kPalette[n] : clNone;
}

// Translates the number format code of a list level. 0 and any code without a case count as
// decimal, so a level of an unknown kind is still numbered.
TWLRTFNumberType LevelNumberType(int nfc) {
  switch (nfc) {
    case 1: return rtf_nt_UpperRoman;
    case 2: return rtf_nt_LowerRoman;
    case 3: return rtf_nt_UpperLetter;
    case 4: return rtf_nt_LowerLetter;
    case 23: return rtf_nt_Bullet;
    default: return rtf_nt_Decimal;
  }
}

// An unknown justification code falls back to left.
TWLRTFAlignment LevelAlignment(int jc) {
  switch (jc) {
    case 1: return rtf_al_Center;
    case 2: return rtf_al_Right;
    default: return rtf_al_Left;
  }
}

// Font sizes arrive in half points and are stored in whole points: 24 gives 12. The clamp keeps a
// zero or negative size from reaching the records (0 gives 1) and caps the top at 1638, the same
// cap SymbolField uses.
int HalfPoints(int n) { return static_cast<int>(std::clamp<int64_t>(DivRoundHalfEven(n, 2), 1, 1638)); }

// The widening to 64 bits comes before the minus sign because -INT32_MIN does not fit in an int;
// the result is then brought back into the int range.
int Negate(int v) { return SaturateToInt32(-static_cast<int64_t>(v)); }

// \trftsWidth / \clftsWidth: 2 = fiftieths of a percent (kept negative), 3 = twips, else no width.
void SetWidth(int raw, int unit, int& width, bool& percent) {
  // Works from the raw number and the unit together. The callers store both and call this after
  // either one changes, so the two keywords may come in any order.
  percent = unit == 2;
  // A raw value of 2500 with unit 2 is stored as -2500, with unit 3 as 2500, and with another unit
  // as 0. INT32_MIN is replaced before std::abs, which has no defined result for it. A percentage
  // that is already negative stays negative.
  width = unit == 2 ? Negate(std::abs(raw == INT32_MIN ? INT32_MAX : raw)) : unit == 3 ? raw : 0;
}

// Touches only the given bit, so bold, italic, underline and strikeout can be switched
// independently in one field.
void SetStyleBit(int& bits, int bit, bool on) { bits = on ? (bits | bit) : (bits & ~bit); }

}  // namespace

// ---- lookups ----------------------------------------------------------------------------------

int TWLRTFReader::FindFont(int number) {
  // The lookup list is sorted on the first search after an insertion, not on each insertion. Code
  // that appends to fontByNumber_ must clear fontsSorted_, or the binary search below runs on
  // unsorted data.
  if (!fontsSorted_) {
    // The pairs are (font number, index in fonts_); fonts_ itself is not reordered, so indexes
    // already stored in character records stay right. Being stable, the sort keeps equal numbers
    // in the order of their definition.
    std::stable_sort(fontByNumber_.begin(), fontByNumber_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    fontsSorted_ = true;
  }
  // lower_bound stops at the first pair with the number, so when a font number is defined twice
  // the earlier definition is found.
  auto it = std::lower_bound(fontByNumber_.begin(), fontByNumber_.end(), number,
                             [](const auto& e, int n) { return e.first < n; });
  return it != fontByNumber_.end() && it->first == number ? it->second : -1;
}

// A font number that the table does not hold falls back to the default font, else to the first.
int TWLRTFReader::FontIndexOf(int number) {
  // Suppose \f7 is not in the table and the default font number is 0, defined as the third font:
  // FindFont gives -1, ResolveDefaultFont sets DefFontIndex to 2, and 2 is returned.
  int i = FindFont(number);
  if (i >= 0) return i;
  ResolveDefaultFont();
  // With no default either, -1 becomes 0. That happens for an empty font table too, so the result
  // does not prove that fonts_ has an entry there.
  return std::max(St().DefFontIndex, 0);
}

// Turns the default font number into an index on demand, because the number can be given before
// the font table has been read. A failed search leaves -1, so the next call tries again; a found
// index is kept until \deff changes the number.
void TWLRTFReader::ResolveDefaultFont() {
  TWLRTFReaderState& s = St();
  if (s.DefFontIndex < 0) s.DefFontIndex = FindFont(s.DefFontNumber);
}

// Same scheme as FindFont, for list overrides: sorted lazily, and the first definition of a
// duplicated number wins. There is no fallback here; -1 goes to the caller as it is.
int TWLRTFReader::FindOverride(int number) {
  if (!overridesSorted_) {
    std::stable_sort(overrideByNumber_.begin(), overrideByNumber_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    overridesSorted_ = true;
  }
  auto it = std::lower_bound(overrideByNumber_.begin(), overrideByNumber_.end(), number,
                             [](const auto& e, int n) { return e.first < n; });
  return it != overrideByNumber_.end() && it->first == number ? it->second : -1;
}

// The colour of a table index; nullptr outside the table, where the keyword is ignored.
const TColor* TWLRTFReader::ColorAt(int index) const {
  // Callers test for nullptr and leave the old colour in place. The pointer refers into colors_,
  // so it must be used before the table grows.
  if (index < 0 || index >= static_cast<int>(colors_.size())) return nullptr;
  return &colors_[static_cast<size_t>(index)];
}

// The automatic entry is no background: as a background it would read as the text colour.
const TColor* TWLRTFReader::BackColorAt(int index) const {
  // Static because its address is returned and has to outlive the call.
  static const TColor kNone = clNone;
  const TColor* c = ColorAt(index);
  // An index outside the table still gives nullptr here, so callers can tell "ignore the keyword"
  // from "set no background".
  return c && *c == clWindowText ? &kNone : c;
}

// Gives the current row record for writing, with copy on write. States can share one record
// through the shared_ptr, so a record with other holders is cloned first; writing without this
// would change their row as well. Code that modifies a row must come through here.
TWLRTFRowProperties& TWLRTFReader::Row() {
  std::shared_ptr<TWLRTFRowProperties>& row = St().Row;
  if (!row) row = std::make_shared<TWLRTFRowProperties>();
  else if (row.use_count() > 1) row = std::make_shared<TWLRTFRowProperties>(*row);
  return *row;
}

// Gives the cell record that cell keywords currently describe, and appends one when the row has no
// cell or the last one was closed by its right boundary. The reference points into row.Cells and
// is invalid once another cell is appended.
TWLRTFCellProperties& TWLRTFReader::OpenCell() {
  TWLRTFRowProperties& row = Row();
  if (!row.LastCellOpen || row.Cells.empty()) {
    // Past the cell cap the keywords write into a scratch record that belongs to no row, so
    // callers need no special case and the row stops growing. It is cleared on each such call, so
    // nothing carries over from one keyword to the next.
    if (row.Cells.size() >= static_cast<size_t>(kRTFMaxCells)) {
      scratchCell_ = {};
      return scratchCell_;
    }
    row.Cells.emplace_back();
    row.LastCellOpen = true;
  }
  return row.Cells.back();
}

// Gives nullptr when the paragraph has no marker. The pointer refers into the paragraph record of
// the current state, so it must not be kept after that record is reset.
TWLRTFMarkerProperties* TWLRTFReader::Marker() {
  std::optional<TWLRTFMarkerProperties>& m = St().Para.Marker;
  return m ? &*m : nullptr;
}

// ---- dispatch ---------------------------------------------------------------------------------

void TWLRTFReader::ApplyProperty(int id, int p, bool hasParam) {
  // The destination gets the first chance at a keyword, since the same keyword means different
  // things in different tables. A case that returns has consumed it; a case that breaks passes it
  // on to the table, object and general handling below.
  TWLRTFReaderState& s = St();
  switch (s.Dest) {
    case TWLRTFDest::FontTable:
      if (id == rtfp_Font) {
        // In the font table \f starts a new entry instead of choosing a font. The family and
        // charset keywords after it apply to fonts_.back(), so the order within an entry matters.
        fonts_.emplace_back();
        fonts_.back().Number = p;
        fontByNumber_.emplace_back(p, static_cast<int>(fonts_.size()) - 1);
        fontsSorted_ = false;
        // The new entry has no name yet.
        fontNameDone_ = false;
        return;
      }
      if (id == rtfp_FontFamily || id == rtfp_FontCharset) {
        // A family or charset before any \f has no entry to describe and is dropped.
        if (fonts_.empty()) return;
        if (id == rtfp_FontFamily) fonts_.back().Family = p;
        else fonts_.back().Charset = std::clamp(p, 0, 255);
        return;
      }
      break;
    case TWLRTFDest::ColorTable:
      if (id == rtfp_Red || id == rtfp_Green || id == rtfp_Blue) {
        // The last element of colors_ is the entry being built. It starts as clWindowText, the
        // mark for the automatic colour, and keeps it when no component is given.
        if (colors_.empty()) colors_.push_back(clWindowText);
        TColor& c = colors_.back();
        // The first component turns the automatic mark into black, so components not given count
        // as 0: \red255 alone becomes RGBColor(255, 0, 0).
        if (c == clWindowText) c = 0;
        int v = std::clamp(p, 0, 255);
        // Each component is replaced on its own and the other two are read back, so they can come
        // in any order.
        c = id == rtfp_Red ? RGBColor(v, GetGValue(c), GetBValue(c))
            : id == rtfp_Green ? RGBColor(GetRValue(c), v, GetBValue(c))
                               : RGBColor(GetRValue(c), GetGValue(c), v);
        colorTouched_ = true;
        return;
      }
      break;
    case TWLRTFDest::StyleEntry:
      // Only the keywords that describe the style itself are taken here. Formatting inside a style
      // entry goes on to the general handling and changes the character and paragraph records of
      // the current state.
      if (styleEntry_ >= 0) {
        TWLRTFStyleSheetEntry& e = styles_[static_cast<size_t>(styleEntry_)];
        switch (id) {
          // The number and the kind are set together: 1 for a paragraph style, 0 for a character
          // style, 2 for a section style.
          case rtfp_StyleNumber: e.Number = p; e.Kind = 1; return;
          case rtfp_CharStyleNumber: e.Number = p; e.Kind = 0; return;
          case rtfp_SectStyleNumber: e.Number = p; e.Kind = 2; return;
          case rtfp_StyleBasedOn: e.BasedOnNumber = p; return;
          case rtfp_StyleNext: e.NextNumber = p; return;
          case rtfp_StyleAdditive: e.Additive = p != 0; return;
          case rtfp_StyleHidden: e.Hidden = p != 0; return;
          default: break;
        }
      }
      break;
    case TWLRTFDest::List:
    case TWLRTFDest::ListLevel:
    case TWLRTFDest::ListOverride:
    case TWLRTFDest::LfoLevel:
      // A list keyword that has no record to go to, or that the list code does not know, is
      // treated like ordinary formatting.
      if (ApplyListProperty(id, p)) return;
      break;
    case TWLRTFDest::Pn:
      // Nothing leaves this destination: an unknown keyword, or one without a marker, is dropped
      // and cannot change the text around the numbering group.
      ApplyPnProperty(id, p);
      return;
    case TWLRTFDest::Picture:
      if (ApplyPictureProperty(id, p)) return;
      break;
    default: break;
  }
  // Table keywords are tried before the object, character and paragraph ones, whatever the
  // destination was.
  if (ApplyTableProperty(id, p)) return;
  if (id == rtfp_ObjKind || id == rtfp_ObjWidth || id == rtfp_ObjHeight) {
    // Object keywords outside an open object have no target and are ignored.
    if (!object_) return;
    if (id == rtfp_ObjKind) object_->Kind = p;
    else if (id == rtfp_ObjWidth) object_->Width = p;
    else object_->Height = p;
    return;
  }

  TWLRTFCharProperties& cp = s.Char;
  TWLRTFParaProperties& pp = s.Para;
  switch (id) {
    // Character.
    case rtfp_Bold: SetStyleBit(cp.StyleBits, rtf_fs_Bold, p != 0); break;
    case rtfp_Italic: SetStyleBit(cp.StyleBits, rtf_fs_Italic, p != 0); break;
    case rtfp_Underline: SetStyleBit(cp.StyleBits, rtf_fs_Underline, p != 0); break;
    case rtfp_Strike: SetStyleBit(cp.StyleBits, rtf_fs_StrikeOut, p != 0); break;
    case rtfp_Caps: cp.AllCaps = p != 0; break;
    case rtfp_FontSize: cp.Size = HalfPoints(p); break;
    case rtfp_Color:
      if (const TColor* c = ColorAt(p)) cp.Color = *c;
      break;
    case rtfp_BackColor:
      if (const TColor* c = BackColorAt(p)) cp.BackColor = *c;
      break;
    case rtfp_Highlight:
      // With fixed colours the number selects from the palette above; with the colour table it is
      // an index and 0 means no background. In any other mode the keyword has no effect.
      if (ConvertHighlight == rtf_hl_FixedColors) cp.BackColor = HighlightColor(p);
      else if (ConvertHighlight == rtf_hl_ColorTable && p == 0) cp.BackColor = clNone;
      else if (ConvertHighlight == rtf_hl_ColorTable) {
        if (const TColor* c = BackColorAt(p)) cp.BackColor = *c;
      }
      break;
    // Zero or a negative scale returns to the normal 100 percent; larger values stop at 1000.
    case rtfp_CharScale: cp.CharScaleX = p > 0 ? std::min(p, 1000) : 100; break;
    case rtfp_SpacingTw: cp.CharSpacingTw = std::clamp(p, -31680, 31680); break;
    // Quarter points become twips, 5 to each. Clamping comes before the multiplication so that it
    // cannot overflow, and 6336 * 5 is the same 31680 limit as for the twips keyword.
    case rtfp_SpacingQp: cp.CharSpacingTw = std::clamp(p, -6336, 6336) * 5; break;
    case rtfp_VShift: cp.VShift = static_cast<TWLRTFVAlign>(p); break;
    case rtfp_Hidden: cp.Hidden = p != 0; break;
    case rtfp_Font:
      cp.FontIndex = FontIndexOf(p);
      // Records that the font was chosen explicitly; \plain clears the mark although it sets a
      // font index as well.
      s.FontGiven = true;
      break;
    case rtfp_Language: cp.Language = p; break;
    case rtfp_Plain:
      // Assigning a fresh record also clears the language and the font, so both are set again from
      // the document defaults afterwards.
      cp = TWLRTFCharProperties{};
      cp.Language = s.DefLanguage;
      ResolveDefaultFont();
      cp.FontIndex = std::max(s.DefFontIndex, 0);
      s.FontGiven = false;
      break;
    case rtfp_DefLanguage: s.DefLanguage = p; break;
    case rtfp_DefFont:
      s.DefFontNumber = p;
      // The cached index belongs to the old number; -1 makes ResolveDefaultFont search again.
      s.DefFontIndex = -1;
      break;

    // Paragraph.
    case rtfp_LeftIndent: pp.LeftIndentTw = p; break;
    case rtfp_RightIndent: pp.RightIndentTw = p; break;
    case rtfp_FirstIndent: pp.FirstIndentTw = p; break;
    case rtfp_SpaceBefore: pp.SpaceBeforeTw = p; break;
    case rtfp_SpaceAfter: pp.SpaceAfterTw = p; break;
    case rtfp_LineSpacing:
      // \sl0 (or none) means automatic, which is single spacing.
      pp.LineSpacing = p == 0 ? 240 : p;
      // 240 is single spacing only when read as a multiple, so the flag is set together with the
      // value.
      if (p == 0) pp.LineSpacingMultiple = true;
      break;
    case rtfp_LineSpacingMultiple: pp.LineSpacingMultiple = p != 0; break;
    case rtfp_Alignment: pp.Alignment = static_cast<TWLRTFAlignment>(p); break;
    case rtfp_KeepTogether: pp.KeepTogether = p != 0; break;
    case rtfp_KeepWithNext: pp.KeepWithNext = p != 0; break;
    case rtfp_InTable: pp.InTable = p != 0; break;
    case rtfp_NestingLevel:
      // A level above the cap is cut before it is stored, so the levels kept in the record run
      // from 0 to kRTFMaxTableDepth.
      if (p > kRTFMaxTableDepth) {
        // Deeper tables than the cap: reported, and the paragraph stays at the deepest level.
        Damage(rtf_ec_StackOverflow);
        p = kRTFMaxTableDepth;
      }
      pp.NestingLevel = std::max(p, 0);
      // A nesting level above 0 implies being in a table even without \intbl. Level 0 does not
      // clear InTable, which has its own keyword.
      if (p > 0) pp.InTable = true;
      break;
    // Stores an index into the override table, not the number from the document; -1 means that no
    // such override was found.
    case rtfp_ListOverride: pp.ListOverrideIndex = FindOverride(p); break;
    case rtfp_ListLevel: pp.ListLevel = std::clamp(p, 0, kRTFMaxListLevels - 1); break;  // marker levels 0..8
    case rtfp_ParaBackColor:
      if (const TColor* c = BackColorAt(p)) pp.RawBackColor = *c;
      break;
    case rtfp_ParaPatternColor:
      // As a pattern colour the automatic entry is stored as black, unlike backgrounds, where
      // BackColorAt turns it into no colour.
      if (const TColor* c = ColorAt(p)) pp.PatternColor = *c == clWindowText ? 0 : *c;
      break;
    case rtfp_ParaShading: pp.Shading = std::clamp(p, 0, 10000); break;
    case rtfp_NoOverlap: pp.NoOverlap = p != 0; break;
    // Replaces the whole paragraph record, so the tabs, borders, table membership, numbering
    // marker and any unfinished tab go with it.
    case rtfp_Pard: pp = TWLRTFParaProperties{}; break;
    case rtfp_TabPosition: {
      // Alignment, leader and list-tab keywords come before the position and gather in PendingTab;
      // the position completes the tab. In \tqr\tx1440 the first creates the pending tab and the
      // second stores it at 1440.
      TWLRTFTab t = pp.PendingTab.value_or(TWLRTFTab{});
      t.Position = p;
      // Cleared even when the tab cap drops this tab, so its alignment and leader do not pass to
      // the next one.
      pp.PendingTab.reset();
      if (pp.Tabs.size() < static_cast<size_t>(kRTFMaxTabs)) pp.Tabs.push_back(t);
      break;
    }
    case rtfp_TabAlign:
      if (!pp.PendingTab) pp.PendingTab.emplace();
      pp.PendingTab->Align = static_cast<TWLRTFTabAlign>(p);
      break;
    case rtfp_TabLeader:
      if (!pp.PendingTab) pp.PendingTab.emplace();
      pp.PendingTab->Leader = static_cast<TWLRTFTabLeader>(p);
      break;
    case rtfp_ListTab:
      if (!pp.PendingTab) pp.PendingTab.emplace();
      pp.PendingTab->ListTab = true;
      break;
    case rtfp_ParaBorderSide:
      // The target is kept in the state and the side in the record itself. The border keywords
      // below need both, so a side keyword has to come before them.
      s.BorderTarget = rtf_bt_Paragraph;
      pp.BorderSide = p;
      break;

    // Borders of the paragraph, row or cell side chosen last.
    case rtfp_BorderStyle:
    case rtfp_BorderWidth:
    case rtfp_BorderColor:
    case rtfp_BorderSpacing: {
      // One set of border keywords serves paragraphs, rows and cells. The pointer is used only
      // within this case, before anything can move the row or its cells.
      TWLRTFBorder* border = nullptr;
      int side = rtf_side_None;
      if (s.BorderTarget == rtf_bt_Paragraph) {
        border = &pp.Border;
        side = pp.BorderSide;
      } else if (s.BorderTarget == rtf_bt_Row) {
        TWLRTFRowProperties& row = Row();
        border = &row.Border;
        side = row.BorderSide;
      } else {
        TWLRTFCellProperties& cell = OpenCell();
        border = &cell.Border;
        side = cell.BorderSide;
      }
      if (side == rtf_side_None) break;
      // All sides means the range 0 to 3; a single side makes a loop of one step.
      int first = side == rtf_side_All ? 0 : side, last = side == rtf_side_All ? 3 : side;
      for (int i = first; i <= last; ++i) {
        TWLRTFBorderSide& b = border->Sides[static_cast<size_t>(i)];
        if (id == rtfp_BorderStyle) {
          // The first nonzero style of a side stays, and later style keywords do not replace it
          // until the record is reset.
          if (b.Style == 0) b.Style = p;
        } else if (id == rtfp_BorderWidth) {
          b.Width = std::clamp(p, 0, 1440);
        } else if (id == rtfp_BorderColor) {
          if (const TColor* c = ColorAt(p)) b.Color = *c;
        } else {
          b.Spacing = std::clamp(p, 0, 31680);
        }
      }
      break;
    }

    // Section and document.
    case rtfp_Sectd: s.Section = TWLRTFSectionProperties{}; break;
    case rtfp_Columns: s.Section.ColumnCount = std::clamp(p, 1, 100); break;
    case rtfp_SectionBreak: s.Section.BreakKind = static_cast<TWLRTFSectionBreak>(p); break;
    case rtfp_PageNumberX: s.Section.PageNumberXTw = p; break;
    case rtfp_PageNumberY: s.Section.PageNumberYTw = p; break;
    case rtfp_PageNumberFormat: s.Section.PageNumberFormat = static_cast<TWLRTFPageNumberFormat>(p); break;
    case rtfp_HeaderY: s.Section.HeaderYTw = p; break;
    case rtfp_FooterY: s.Section.FooterYTw = p; break;
    case rtfp_PaperWidth: s.Doc.PaperWidthTw = p; break;
    case rtfp_PaperHeight: s.Doc.PaperHeightTw = p; break;
    case rtfp_MarginLeft: s.Doc.MarginLeftTw = p; break;
    case rtfp_MarginRight: s.Doc.MarginRightTw = p; break;
    case rtfp_MarginTop: s.Doc.MarginTopTw = p; break;
    case rtfp_MarginBottom: s.Doc.MarginBottomTw = p; break;
    case rtfp_FirstPageNumber: s.Doc.FirstPageNumber = p; break;
    case rtfp_FacingPages: s.Doc.FacingPages = p != 0; break;
    case rtfp_Landscape: s.Doc.Landscape = p != 0; break;
    case rtfp_AnsiCodePage:
      if (p > 0) {
        codePage_ = RTFUsableCodePage(p);
        // Availability is tested on the mapped code page, but the number remembered is the one the
        // document named.
        if (!IsCodePageAvailable(codePage_)) unavailableCodePage_ = p;
      }
      break;
    case rtfp_CharsetCodePage: codePage_ = p; break;
    case rtfp_Page:
      if (s.Dest != TWLRTFDest::Normal) break;
      // Text collected so far is delivered before the event, otherwise it would land after the
      // page break.
      DeliverText(TDeliver::Text);
      Fire(OnRequiredPageBreak, *this);
      break;
    case rtfp_Sect:
      // Word ends the last paragraph of a section with \sect instead of \par; a \sect after a
      // \par adds no empty paragraph.
      if (s.Dest != TWLRTFDest::Normal) break;
      // Pending text or earlier content shows that the paragraph is still open and has to be ended
      // here.
      if (!text8_.empty() || !text16_.empty() || paraHasContent_) ParagraphBreak(false);
      break;
    case rtfp_Unicode:
      // No NUL enters a document: a value that is 0 modulo 65536 stands for U+FFFD.
      if (hasParam) {
        // The parameter is a signed 16-bit number in many documents, so the low 16 bits are taken:
        // -3913 becomes 61623. Both 0 and 65536 mask to 0 and are replaced.
        uint32_t unit = static_cast<uint32_t>(p) & 0xFFFF;
        EmitUnicode(unit != 0 ? unit : 0xFFFD, true);
      }
      break;
    case rtfp_UnicodeSkip: s.UnicodeSkip = std::clamp(p, 0, 1000); break;
    default: break;
  }
}

// Returns true when the keyword belongs to tables, even if it had no effect, so that the caller
// stops there.
bool TWLRTFReader::ApplyTableProperty(int id, int p) {
  switch (id) {
    // Starts from an empty record instead of clearing the old one, which another state may still
    // hold.
    case rtfp_Trowd: St().Row = std::make_shared<TWLRTFRowProperties>(); return true;
    case rtfp_RowAlignment:
      Row().Alignment = static_cast<TWLRTFAlignment>(p);
      // Also kept outside the row record, so the value outlasts the next \trowd.
      lastRowAlignment_ = Row().Alignment;
      rowAlignmentGiven_ = true;
      return true;
    case rtfp_RowGapHalf: Row().GapHalfTw = p; return true;
    case rtfp_RowLeft: Row().LeftTw = p; return true;
    case rtfp_RowHeight: Row().HeightTw = p; return true;
    case rtfp_RowHeading: Row().HeadingRow = p != 0; return true;
    // Padding and spacing share one index order: 0 left, 1 top, 2 right, 3 bottom. The value and
    // its unit are separate keywords; the flag is true only for unit 3, twips.
    case rtfp_RowPaddingL: Row().PaddingTw[0] = p; return true;
    case rtfp_RowPaddingT: Row().PaddingTw[1] = p; return true;
    case rtfp_RowPaddingR: Row().PaddingTw[2] = p; return true;
    case rtfp_RowPaddingB: Row().PaddingTw[3] = p; return true;
    case rtfp_RowPaddingUnitL: Row().PaddingTwips[0] = p == 3; return true;
    case rtfp_RowPaddingUnitT: Row().PaddingTwips[1] = p == 3; return true;
    case rtfp_RowPaddingUnitR: Row().PaddingTwips[2] = p == 3; return true;
    case rtfp_RowPaddingUnitB: Row().PaddingTwips[3] = p == 3; return true;
    case rtfp_RowSpacingL: Row().SpacingTw[0] = p; return true;
    case rtfp_RowSpacingT: Row().SpacingTw[1] = p; return true;
    case rtfp_RowSpacingR: Row().SpacingTw[2] = p; return true;
    case rtfp_RowSpacingB: Row().SpacingTw[3] = p; return true;
    case rtfp_RowSpacingUnitL: Row().SpacingTwips[0] = p == 3; return true;
    case rtfp_RowSpacingUnitT: Row().SpacingTwips[1] = p == 3; return true;
    case rtfp_RowSpacingUnitR: Row().SpacingTwips[2] = p == 3; return true;
    case rtfp_RowSpacingUnitB: Row().SpacingTwips[3] = p == 3; return true;
    case rtfp_RowWidth: {
      TWLRTFRowProperties& r = Row();
      r.BestWidthRaw = p;
      SetWidth(r.BestWidthRaw, r.BestWidthUnit, r.BestWidth, r.BestWidthPercent);
      return true;
    }
    case rtfp_RowWidthUnit: {
      TWLRTFRowProperties& r = Row();
      r.BestWidthUnit = p;
      SetWidth(r.BestWidthRaw, r.BestWidthUnit, r.BestWidth, r.BestWidthPercent);
      return true;
    }
    case rtfp_CellHMerge: {
      TWLRTFCellProperties& c = OpenCell();
      // A cell marked as the first of a merge keeps that mark when a later keyword says otherwise.
      // The vertical merge below follows the same rule.
      if (c.HMerge != rtf_mg_First) c.HMerge = static_cast<TWLRTFMerge>(p);
      return true;
    }
    case rtfp_CellVMerge: {
      TWLRTFCellProperties& c = OpenCell();
      if (c.VMerge != rtf_mg_First) c.VMerge = static_cast<TWLRTFMerge>(p);
      return true;
    }
    case rtfp_CellWidth: {
      TWLRTFCellProperties& c = OpenCell();
      c.BestWidthRaw = p;
      SetWidth(c.BestWidthRaw, c.BestWidthUnit, c.BestWidth, c.BestWidthPercent);
      return true;
    }
    case rtfp_CellWidthUnit: {
      TWLRTFCellProperties& c = OpenCell();
      c.BestWidthUnit = p;
      SetWidth(c.BestWidthRaw, c.BestWidthUnit, c.BestWidth, c.BestWidthPercent);
      return true;
    }
    case rtfp_CellColor: {
      // The cell is opened before the colour is looked up, so even a colour index outside the
      // table starts a cell record.
      TWLRTFCellProperties& cell = OpenCell();
      if (const TColor* c = BackColorAt(p)) cell.Color = *c;
      return true;
    }
    case rtfp_CellPatternColor: {
      TWLRTFCellProperties& cell = OpenCell();
      if (const TColor* c = ColorAt(p)) cell.PatternColor = *c == clWindowText ? 0 : *c;
      return true;
    }
    case rtfp_CellShading: OpenCell().Shading = std::clamp(p, 0, 10000); return true;
    case rtfp_CellVAlign: OpenCell().VAlign = p; return true;
    case rtfp_CellX: {
      TWLRTFRowProperties& r = Row();
      TWLRTFCellProperties& c = OpenCell();
      c.RightBoundaryTw = p;
      r.LastCellOpen = false;  // the next cell keyword opens a fresh record
      OpenCell();
      return true;
    }
    case rtfp_Cell:
    case rtfp_NestCell:
      // Cell and row ends act only in the body text; in any other destination they are consumed
      // without effect.
      if (St().Dest == TWLRTFDest::Normal) CellEnd(id == rtfp_NestCell);
      return true;
    case rtfp_Row:
    case rtfp_NestRow:
      if (St().Dest == TWLRTFDest::Normal) RowEnd(id == rtfp_NestRow);
      return true;
    case rtfp_RowBorderSide:
      St().BorderTarget = rtf_bt_Row;
      Row().BorderSide = p;
      return true;
    case rtfp_CellBorderSide:
      St().BorderTarget = rtf_bt_Cell;
      OpenCell().BorderSide = p;
      return true;
    case rtfp_CustomCellWidth:
      OpenCell().CustomBestWidth = p;
      OpenCell().CustomWidthGiven = true;
      // The flag sits on the row, so one custom cell size marks the whole row.
      Row().CustomWidths = true;
      return true;
    case rtfp_CustomCellHeight:
      OpenCell().BestHeight = p;
      OpenCell().CustomHeightGiven = true;
      Row().CustomWidths = true;
      return true;
    case rtfp_CustomTableWidth:
      Row().CustomBestWidth = p;
      Row().CustomWidths = true;
      return true;
    default: return false;
  }
}

bool TWLRTFReader::ApplyPictureProperty(int id, int p) {
  if (!picture_) return false;
  TWLRTFPicture& pic = *picture_;
  switch (id) {
    case rtfp_PicW: pic.PicW = p; return true;
    case rtfp_PicH: pic.PicH = p; return true;
    case rtfp_PicWGoal: pic.PicWGoal = p; return true;
    case rtfp_PicHGoal: pic.PicHGoal = p; return true;
    case rtfp_PicScaleX: pic.PicScaleX = p; return true;
    case rtfp_PicScaleY: pic.PicScaleY = p; return true;
    case rtfp_WBMWidthBytes: pic.WBMWidthBytes = p; return true;
    case rtfp_WBMBitsPixel: pic.WBMBitsPixel = p; return true;
    case rtfp_WBMPlanes: pic.WBMPlanes = p; return true;
    case rtfp_PicBmp: pic.Bitmap = p != 0; return true;
    case rtfp_PictKind: pic.Kind = static_cast<TWLRTFPictureKind>(p); return true;
    case rtfp_WMetafile:
      pic.Kind = rtf_pict_WMF;
      // Mapping modes 2 to 8 are kept; a missing or unknown mode becomes 1.
      pic.MappingMode = p >= 2 && p <= 8 ? p : 1;
      return true;
    default: return false;
  }
}

void TWLRTFReader::ApplyPnProperty(int id, int p) {
  TWLRTFMarkerProperties* m = Marker();
  if (!m) return;
  switch (id) {
    case rtfp_PnLevel: {
      // The accepted levels are 0 to 11; any other level leaves the marker as it was.
      if (p < 0 || p > 11) break;
      const auto& defaults = St().Section.DefaultLevels;
      // The section's defaults replace the whole marker, so keywords that adjust it must follow
      // the level keyword. Level 0 has no defaults, and level 1 reads element 0.
      if (p >= 1 && defaults && (*defaults)[static_cast<size_t>(p - 1)]) *m = *(*defaults)[static_cast<size_t>(p - 1)];
      // Set after the copy, which would otherwise overwrite it with the level stored in the
      // defaults.
      m->Level = p;
      break;
    }
    case rtfp_PnHang: m->Hanging = p != 0; break;
    case rtfp_PnType: m->NumberType = static_cast<TWLRTFNumberType>(p); break;
    // StyleGiven is set even when the bit is switched off, so an explicit "not bold" differs from
    // no statement at all. The colour, font and size flags have the same role.
    case rtfp_PnBold: SetStyleBit(m->StyleBits, rtf_fs_Bold, p != 0); m->StyleGiven = true; break;
    case rtfp_PnItalic: SetStyleBit(m->StyleBits, rtf_fs_Italic, p != 0); m->StyleGiven = true; break;
    case rtfp_PnUnderline: SetStyleBit(m->StyleBits, rtf_fs_Underline, p != 0); m->StyleGiven = true; break;
    case rtfp_PnStrike: SetStyleBit(m->StyleBits, rtf_fs_StrikeOut, p != 0); m->StyleGiven = true; break;
    case rtfp_PnColor:
      if (const TColor* c = ColorAt(p)) {
        m->Color = *c;
        m->ColorGiven = true;
      }
      break;
    case rtfp_PnFont: m->FontIndex = FontIndexOf(p); m->FontGiven = true; break;
    case rtfp_PnFontSize: m->FontSize = HalfPoints(p); m->SizeGiven = true; break;
    case rtfp_PnIndent: m->IndentTw = p; break;
    case rtfp_PnSpacing: m->SpacingTw = p; break;
    case rtfp_PnAlignment: m->Alignment = static_cast<TWLRTFAlignment>(p); break;
    case rtfp_PnStart: m->StartAt = p; break;
    default: break;
  }
}

// Writes to the last record of the table that the destination names. It returns false when that
// record does not exist yet or the keyword is not one of its own, and ApplyProperty then goes on
// with it.
bool TWLRTFReader::ApplyListProperty(int id, int p) {
  TWLRTFDest dest = St().Dest;
  if (dest == TWLRTFDest::List) {
    if (lists_.empty()) return false;
    TWLRTFList97& l = lists_.back();
    switch (id) {
      case rtfp_ListId: l.ListId = p; return true;
      case rtfp_ListSimple: l.Simple = p != 0; return true;
      case rtfp_ListTemplateId: l.TemplateId = p; return true;
      default: return false;
    }
  }
  if (dest == TWLRTFDest::ListLevel) {
    if (lists_.empty() || lists_.back().Levels.empty()) return false;
    TWLRTFListLevel97& lv = lists_.back().Levels.back();
    switch (id) {
      case rtfp_LevelStartAt: lv.StartAt = p; return true;
      case rtfp_LevelNfc: lv.NumberType = LevelNumberType(p); return true;
      case rtfp_LevelJc: lv.Alignment = LevelAlignment(p); return true;
      case rtfp_LevelOld: lv.Old = p != 0; return true;
      case rtfp_LevelIndent: lv.IndentTw = p; return true;
      case rtfp_LevelSpace: lv.SpaceTw = p; return true;
      case rtfp_LevelFollow: lv.Follow = std::clamp(p, 0, 2); return true;
      case rtfp_LevelLegal: lv.Legal = p != 0; return true;
      case rtfp_LevelNoRestart: lv.NoRestart = p != 0; return true;
      // Formatting keywords in a level describe its number, so they are stored in the level
      // instead of the current character record.
      case rtfp_Bold: SetStyleBit(lv.StyleBits, rtf_fs_Bold, p != 0); return true;
      case rtfp_Italic: SetStyleBit(lv.StyleBits, rtf_fs_Italic, p != 0); return true;
      case rtfp_Underline: SetStyleBit(lv.StyleBits, rtf_fs_Underline, p != 0); return true;
      case rtfp_Strike: SetStyleBit(lv.StyleBits, rtf_fs_StrikeOut, p != 0); return true;
      case rtfp_FontSize: lv.FontSize = HalfPoints(p); lv.FontSizeGiven = true; return true;
      case rtfp_Color:
        if (const TColor* c = ColorAt(p)) lv.Color = *c;
        return true;
      case rtfp_Font: lv.FontIndex = FontIndexOf(p); return true;
      case rtfp_LeftIndent: lv.LeftIndentTw = p; return true;
      case rtfp_FirstIndent: lv.FirstIndentTw = p; return true;
      case rtfp_TabPosition: lv.TabTw = p; return true;
      // Consumed without storing anything; passed on, it would start a pending tab in the
      // paragraph record.
      case rtfp_ListTab: return true;
      default: return false;
    }
  }
  if (dest == TWLRTFDest::ListOverride) {
    if (overrides_.empty()) return false;
    TWLRTFListOverride97& o = overrides_.back();
    switch (id) {
      case rtfp_ListId: o.ListId = p; return true;
      case rtfp_ListOverrideCount: o.OverrideCount = p; return true;
      case rtfp_ListOverride:
        o.Number = p;
        // Registers the number for FindOverride with the index of the last override. Clearing the
        // flag below makes the next search sort again.
        overrideByNumber_.emplace_back(p, static_cast<int>(overrides_.size()) - 1);
        overridesSorted_ = false;
        return true;
      default: return false;
    }
  }
  if (dest == TWLRTFDest::LfoLevel) {
    if (overrides_.empty() || overrides_.back().Levels.empty()) return false;
    TWLRTFListOverrideLevel97& ol = overrides_.back().Levels.back();
    switch (id) {
      case rtfp_LevelStartAt: ol.StartAt = p; return true;
      // The keyword's presence alone sets the flag and its parameter is not used; the value itself
      // comes with the level's start keyword.
      case rtfp_ListOverrideStartAt: ol.StartAtGiven = true; return true;
      default: return false;
    }
  }
  return false;
}
