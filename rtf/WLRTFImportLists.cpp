// List markers of imported paragraphs: old-style \pn descriptions and the list table, mapped to
// list styles of the style sheet.
#include <algorithm>

#include "engine/CWLData.h"
#include "engine/WLItemKinds.h"
#include "engine/WLStyle.h"
#include "platform/CodePage.h"
#include "rtf/WLRTFImport.h"

namespace {

// Text shown literally in a marker pattern.
std::string EscapePattern(std::string_view s) {
  std::string out;
  for (char c : s) {
    out.push_back(c);
    // A percent sign is doubled because "%s" and "%1:s" stand for numbers in a pattern: the text
    // "5%" becomes "5%%".
    if (c == '%') out.push_back('%');
  }
  return out;
}

TFontStyles FontStylesOf(int bits) {
  return static_cast<TFontStyles>(((bits & rtf_fs_Bold) ? fsBold : 0) | ((bits & rtf_fs_Italic) ? fsItalic : 0) |
                                  ((bits & rtf_fs_Underline) ? fsUnderline : 0) |
                                  ((bits & rtf_fs_StrikeOut) ? fsStrikeOut : 0));
}

TWLListType ListTypeOf(TWLRTFNumberType t) {
  switch (t) {
    case rtf_nt_LowerLetter: return wllstLowerAlpha;
    case rtf_nt_UpperLetter: return wllstUpperAlpha;
    case rtf_nt_LowerRoman: return wllstLowerRoman;
    case rtf_nt_UpperRoman: return wllstUpperRoman;
    case rtf_nt_Bullet: return wllstBullet;
    default: return wllstDecimal;
  }
}

TWLMarkerAlignment MarkerAlignmentOf(TWLRTFAlignment a) {
  return a == rtf_al_Right ? wlmaRight : a == rtf_al_Center ? wlmaCenter : wlmaLeft;
}

// "%s" at the start of a pattern and "%0:s" there mean the same.
bool SameFormat(const std::string& a, const std::string& b) {
  if (a == b) return true;
  auto norm = [](std::string s) {
    // Each pass shortens the string by two characters, so the loop ends. It searches the whole
    // pattern and not just its start: "(%0:s)" and "(%s)" are equal too.
    for (size_t p; (p = s.find("%0:s")) != std::string::npos;) s.replace(p, 4, "%s");
    return s;
  };
  return norm(a) == norm(b);
}

// A marker font as a font table entry names it.
void FontFromTable(TWLMarkerFont& font, const TWLRTFReader& r, int fontIndex) {
  const auto& fonts = r.FontList();
  if (fontIndex < 0 || fontIndex >= static_cast<int>(fonts.size())) return;
  const TWLRTFFont& f = fonts[static_cast<size_t>(fontIndex)];
  int cp = r.FontCodePage(f);
  // A symbol code page describes the glyphs of a font and not its name, so such a name is decoded
  // with the document's code page.
  font.Name = Utf16ToUtf8(CodePageToUnicode(cp == CP_SYMBOL ? r.CodePage() : cp, f.Name));
  if (font.Name.empty()) font.Name = "Arial";
  font.Charset = static_cast<uint8_t>(RTFSameName(font.Name, "Symbol") || RTFSameName(font.Name, "Wingdings")
                                          ? kWLSymbolCharset
                                          : f.Charset);
}

}  // namespace

// Adds the marker item for paragraph ParaNo and leaves it in FPendingMarker; CompleteMarker
// settles its look once the properties of the text after it can be read. Returns false, with
// nothing inserted, when the paragraph has no list or names one outside the tables.
bool TWLRTFImport::InsertMarker(int ParaNo) {
  const TWLRTFParaProperties& p = Reader->ParaProps();
  // A paragraph without an old-style marker ends the old-style lists: with the slots at -1, the
  // next such marker restarts its numbering and looks up its list style anew.
  if (!p.Marker) FLevelMap.fill(-1);
  std::unique_ptr<TWLMarkerItemInfo> marker;
  bool oldStyle = false;
  int list = -1, level = 0;
  if (p.Marker && p.Marker->Level > 0) {
    int lv = std::min(p.Marker->Level, 11);
    // The list is -1 until CompleteMarker finds it. Numbering restarts only when no earlier marker
    // has filled the level's slot.
    marker = std::make_unique<TWLMarkerItemInfo>(-1, 0, p.Marker->StartAt, FLevelMap[static_cast<size_t>(lv - 1)] < 0);
    oldStyle = true;
  } else if (p.ListOverrideIndex >= 0) {
    if (!FListsMapped) MapListTable();
    const auto& overrides = Reader->ListOverrideTable();
    if (p.ListOverrideIndex >= static_cast<int>(overrides.size())) return false;
    const TWLRTFListOverride97& o = overrides[static_cast<size_t>(p.ListOverrideIndex)];
    if (o.ListIndex < 0 || o.ListIndex >= static_cast<int>(FListMap.size())) return false;
    list = o.ListIndex;
    // Markers address levels 0..8, the levels an RTF list has.
    level = std::clamp(p.ListLevel, 0, kRTFMaxListLevels - 1);
    int start = 1;
    bool reset = false;
    if (level < static_cast<int>(o.Levels.size())) {
      start = o.Levels[static_cast<size_t>(level)].StartAt;
      // The override's start restarts its list once, at its first paragraph of that level; the
      // paragraphs after it count on.
      reset = o.Levels[static_cast<size_t>(level)].StartAtGiven &&
              FOverrideStarted.insert({p.ListOverrideIndex, level}).second;
    }
    marker = std::make_unique<TWLMarkerItemInfo>(FListMap[static_cast<size_t>(list)], level, start, reset);
  } else {
    return false;
  }
  // A marker still waiting is settled before the new one takes its place; otherwise it would keep
  // list -1 or a size that was never adjusted.
  CompleteMarker();
  marker->ParaNo = ParaNo;
  // The document owns the item after the move, so the pointer is taken first and FPendingMarker
  // owns nothing.
  TWLMarkerItemInfo* m = marker.get();
  FinishNewItem(Doc().AddItem(std::string(), std::move(marker)));
  FPendingMarker = m;
  FPendingOldStyle = oldStyle;
  FPendingList = list;
  FPendingLevel = level;
  return true;
}

void TWLRTFImport::CompleteMarker() {
  TWLMarkerItemInfo* m = FPendingMarker;
  if (!m) return;
  // Cleared ahead of the returns below, so a second call does nothing.
  FPendingMarker = nullptr;
  if (FPendingOldStyle) {
    const TWLRTFParaProperties& p = Reader->ParaProps();
    if (!p.Marker) return;
    int ls = OldStyleListStyle(*p.Marker);
    if (ls >= 0) {
      m->ListIndex = ls;
      m->Level = 0;
    }
    return;
  }
  // A list level that named no size takes the size of the text its first marker stands before.
  if (FPendingList < 0 || FPendingList >= static_cast<int>(FListMap.size())) return;
  int ls = FListMap[static_cast<size_t>(FPendingList)];
  // List styles the sheet had before the import are not resized; only those MapListTable added
  // are.
  if (ls < FListStylesBefore || ls >= Sheet->ListStyles.Count()) return;
  const auto& lists = Reader->ListTable();
  if (FPendingList >= static_cast<int>(lists.size())) return;
  const auto& levels = lists[static_cast<size_t>(FPendingList)].Levels;
  if (FPendingLevel >= static_cast<int>(levels.size()) || levels[static_cast<size_t>(FPendingLevel)].FontSizeGiven)
    return;
  // One flag for each list and level: the first marker's text sets the size, and later paragraphs
  // with larger or smaller text leave it alone.
  bool& sized = FLevelSized[static_cast<size_t>(FPendingList)][static_cast<size_t>(FPendingLevel)];
  TWLListInfo& style = Sheet->ListStyles[ls];
  if (sized || FPendingLevel >= style.Levels.Count()) return;
  style.Levels[FPendingLevel].Font.Size = std::max(Reader->CharProps().Size, 1);
  sized = true;
}

// Finds or adds a list style whose first level looks like the old-style marker, and remembers it
// in the slot of that level. Gives -1 for a level of 0 or less and for a font outside the table.
int TWLRTFImport::OldStyleListStyle(const TWLRTFMarkerProperties& M) {
  if (M.FontIndex < 0 || M.FontIndex >= static_cast<int>(Reader->FontList().size()) || M.Level <= 0) return -1;
  int level = std::min(M.Level, 11);
  int& mapped = FLevelMap[static_cast<size_t>(level - 1)];
  // Levels 1 to 10 keep their style until FLevelMap is reset, even if a later marker looks
  // different. Level 11, which is always a bullet, is searched for each time, so neighbouring
  // bullets may differ; its filled slot still tells InsertMarker that the list has begun.
  if (level <= 10 && mapped >= 0) return mapped;

  TWLListLevel lv;
  std::string altFormat;
  if (level == 11 || (level == 10 && M.NumberType == rtf_nt_None)) {
    lv.ListType = wllstBullet;
    lv.FormatString = EscapePattern(M.TextBefore);
    altFormat = lv.FormatString;
  } else {
    lv.ListType = M.NumberType == rtf_nt_LowerLetter   ? wllstLowerAlpha
                  : M.NumberType == rtf_nt_UpperLetter ? wllstUpperAlpha
                  : M.NumberType == rtf_nt_LowerRoman  ? wllstLowerRoman
                  : M.NumberType == rtf_nt_UpperRoman  ? wllstUpperRoman
                                                       : wllstDecimal;
    // With "(" before and ")" after the number this gives "(%s)". altFormat is the same pattern
    // spelled "(%0:s)", so that the search below accepts either spelling.
    lv.FormatString = EscapePattern(M.TextBefore) + "%s" + EscapePattern(M.TextAfter);
    altFormat = EscapePattern(M.TextBefore) + "%0:s" + EscapePattern(M.TextAfter);
  }
  lv.MarkerAlignment = level == 11 ? wlmaLeft : MarkerAlignmentOf(M.Alignment);
  const TWLRTFParaProperties& p = Reader->ParaProps();
  int L = Px(p.LeftIndentTw), FI = Px(p.FirstIndentTw), I = Px(M.IndentTw), S = Px(M.SpacingTw);
  // FirstIndent is the distance from the left indent to the text on the marker's line. In pixels,
  // a hanging marker with FI = -24, I = 24 and S = 0 gives 0, so the text starts at L; without
  // hanging, FI = 0 and I = 24 give 24.
  lv.FirstIndent = M.Hanging ? std::max(S, FI + I) : std::max(0, std::max(I, S) + FI);
  lv.LeftIndent = L;
  // A left-aligned marker is placed by its left edge, a right-aligned one by the point where the
  // text starts, and a centred one halfway between: L = 48, FI = -24 and FirstIndent = 0 give 24,
  // 48 and 36.
  lv.MarkerIndent = lv.MarkerAlignment == wlmaLeft    ? L + FI
                    : lv.MarkerAlignment == wlmaRight ? lv.FirstIndent + L
                                                      : (L + FI + lv.FirstIndent + L) / 2;
  FontFromTable(lv.Font, *Reader, M.FontIndex);
  lv.Font.Size = std::max(M.FontSize, 1);
  lv.Font.Style = FontStylesOf(M.StyleBits);
  lv.Font.Color = M.Color;

  TWLListInfos& lists = Sheet->ListStyles;
  for (int i = 0; i < lists.Count(); ++i) {
    const TWLListInfo& l = lists[i];
    if (l.Levels.Count() == 0) continue;
    // Only the first level is compared, as CompleteMarker puts old-style markers on level 0.
    const TWLListLevel& e = l.Levels[0];
    if (e.ListType == lv.ListType && e.MarkerAlignment == lv.MarkerAlignment && e.LeftIndent == lv.LeftIndent &&
        e.FirstIndent == lv.FirstIndent && e.MarkerIndent == lv.MarkerIndent && e.Font.Size == lv.Font.Size &&
        e.Font.Style == lv.Font.Style && e.Font.Color == lv.Font.Color && RTFSameName(e.Font.Name, lv.Font.Name) &&
        (e.FormatString == lv.FormatString || e.FormatString == altFormat)) {
      mapped = i;
      return i;
    }
  }
  TWLListInfo& n = lists.Add();
  n.Standard = false;
  n.Levels.Add(lv);
  mapped = lists.Count() - 1;
  return mapped;
}

// The result is not in the sheet yet, so MapListTable can compare it with the styles there and
// drop it when one matches.
std::unique_ptr<TWLListInfo> TWLRTFImport::MakeListStyle(const TWLRTFList97& List) const {
  auto result = std::make_unique<TWLListInfo>();
  TWLListInfo& info = *result;
  info.Standard = false;
  for (const TWLRTFListLevel97& r : List.Levels) {
    TWLListLevel& lv = info.Levels.Add();
    lv.ListType = ListTypeOf(r.NumberType);
    // The level text without its length character; bytes below 10 stand for level numbers.
    std::string format;
    // Starting at 1 skips the length character. The bytes 3, 0, '.', 1 become "%s.%1:s": the first
    // level's number, a dot and the second level's number.
    for (size_t i = 1; i < r.Text.size(); ++i) {
      unsigned char c = static_cast<unsigned char>(r.Text[i]);
      if (c == 0) format += "%s";
      else if (c < 10) format += "%" + std::to_string(c) + ":s";
      else if (c == '%') format += "%%";
      else format.push_back(static_cast<char>(c));
    }
    lv.FormatString = format;
    FontFromTable(lv.Font, *Reader, r.FontIndex >= 0 ? r.FontIndex : 0);
    if (lv.ListType == wllstBullet && r.TextW.size() > 1) {
      std::u16string w = r.TextW.substr(1);
      char16_t c = w[0];
      bool wingdings = RTFSameName(lv.Font.Name, "Wingdings"), symbol = RTFSameName(lv.Font.Name, "Symbol");
      // Symbol fonts keep their characters at 0xF000 plus the 8-bit code, so 0xF0B7 in Symbol
      // becomes the single byte 0xB7. Other bullets, longer texts included, are kept as Unicode.
      if (w.size() == 1 && ((wingdings && c >= 0xF021 && c <= 0xF0FF) || (symbol && c >= 0xF0A1 && c <= 0xF0FE))) {
        lv.FormatString = std::string(1, static_cast<char>(c - 0xF000));
      } else {
        lv.ListType = wllstUnicodeBullet;
        lv.FormatStringW = w;
      }
    }
    lv.MarkerAlignment = MarkerAlignmentOf(r.Alignment);
    lv.Font.Style = FontStylesOf(r.StyleBits);
    lv.Font.Color = r.Color;
    if (r.FontSizeGiven) lv.Font.Size = std::max(r.FontSize, 1);
    lv.LeftIndent = Px(r.LeftIndentTw);
    lv.MarkerIndent = Px(r.FirstIndentTw) + lv.LeftIndent;
    // A marker followed by a tab with no tab stop named reaches the hanging indent, as in the
    // programs that write such levels; measured from the missing stop (0) the text touched the marker.
    const bool tabToIndent = r.Follow == 0 && r.TabTw <= 0 && r.FirstIndentTw < 0;
    // The tab is measured from the margin but FirstIndent from the left indent: at 96 pixels per
    // inch, a tab at 1080 twips with a left indent of 720 gives 72 - 48 = 24.
    lv.FirstIndent = tabToIndent ? 0 : Px(r.TabTw) - lv.LeftIndent;
    lv.StartFrom = r.StartAt;
    if (r.NoRestart) lv.Options &= static_cast<TWLListLevelOptions>(~wlloLevelReset);
    if (r.Legal) lv.Options |= wlloLegalStyleNumbering;
  }
  return result;
}

void TWLRTFImport::MapListTable() {
  FListsMapped = true;
  TWLListInfos& styles = Sheet->ListStyles;
  FListStylesBefore = styles.Count();
  const auto& lists = Reader->ListTable();
  FListMap.assign(lists.size(), -1);
  FLevelSized.assign(lists.size(), {});
  // A style can stand for one RTF list only, so two lists that look alike stay two and number
  // separately. The vector covers just the styles present at the start, so lists added below are
  // not matched either.
  std::vector<bool> taken(static_cast<size_t>(styles.Count()), false);
  for (size_t li = 0; li < lists.size(); ++li) {
    std::unique_ptr<TWLListInfo> cand = MakeListStyle(lists[li]);
    const auto& rtfLevels = lists[li].Levels;
    int found = -1;
    for (int i = 0; i < static_cast<int>(taken.size()) && found < 0; ++i) {
      if (taken[static_cast<size_t>(i)]) continue;
      const TWLListInfo& s = styles[i];
      if (s.Levels.Count() < cand->Levels.Count()) continue;
      bool same = true;
      for (int k = 0; k < cand->Levels.Count() && same; ++k) {
        const TWLListLevel& a = s.Levels[k];
        const TWLListLevel& b = cand->Levels[k];
        const TWLListLevelOptions opts = wlloLevelReset | wlloLegalStyleNumbering;
        same = a.ListType == b.ListType && a.StartFrom == b.StartFrom && a.MarkerAlignment == b.MarkerAlignment &&
               a.LeftIndent == b.LeftIndent && a.FirstIndent == b.FirstIndent && a.MarkerIndent == b.MarkerIndent &&
               (a.Options & opts) == (b.Options & opts) && a.Font.Style == b.Font.Style &&
               a.Font.Color == b.Font.Color && RTFSameName(a.Font.Name, b.Font.Name) &&
               // A level that named no size took the size of its text: any size matches it.
               (!rtfLevels[static_cast<size_t>(k)].FontSizeGiven || a.Font.Size == b.Font.Size) &&
               (b.ListType == wllstUnicodeBullet ? a.FormatStringW == b.FormatStringW
                                                 : SameFormat(a.FormatString, b.FormatString));
      }
      if (same) found = i;
    }
    if (found >= 0) {
      taken[static_cast<size_t>(found)] = true;
      FListMap[li] = found;
    } else {
      styles.AddEntry(std::move(cand));
      FListMap[li] = styles.Count() - 1;
    }
  }
}
