// The RTF writer's list table and list override table, level texts, and the overrides markers
// refer to.
#include <cstdio>

#include "engine/CWLData.h"
#include "engine/WLItemKinds.h"
#include "engine/WLListNumbering.h"
#include "engine/WLStyle.h"
#include "platform/CodePage.h"
#include "rtf/WLRTFWriterImpl.h"

namespace {
// Decides which markers get an override of their own: those that reset a numbered level. Bullets
// have no number to restart, and a marker without a level is left out.
bool RestartsNumbering(const TWLMarkerItemInfo& m, const TWLStyle& sheet) {
  if (!m.Reset || m.Level < 0) return false;
  const TWLListLevel* level = LevelOf(m, sheet);
  return level && level->ListType >= wllstDecimal && level->ListType <= wllstUpperRoman;
}

// Values of \levelnfc as RTF defines them; 23 is a bullet and also serves the types with no number
// format here.
int LevelNfc(TWLListType t) {
  switch (t) {
    case wllstDecimal: case wllstImageListCounter: return 0;
    case wllstLowerAlpha: return 4;
    case wllstUpperAlpha: return 3;
    case wllstLowerRoman: return 2;
    case wllstUpperRoman: return 1;
    default: return 23;
  }
}

void AppendHexByte(std::string& o, int v) {
  static const char kHex[] = "0123456789abcdef";
  o += "\\'";
  o += kHex[(v >> 4) & 15];
  o += kHex[v & 15];
}
}  // namespace

// ---------------------------------------------------------------- lists

int32_t TRTFWriterImpl::DrawId(bool Template) {
  // Ids are unique across both kinds, so no template id can be mistaken for a list id. A source
  // that keeps repeating itself cannot hang the save: after many draws the next free id is taken.
  auto taken = [&](int32_t id) {
    for (int32_t t : TemplateIds)
      if (t == id) return true;
    for (int32_t l : ListIds)
      if (l == id) return true;
    return false;
  };
  int32_t id = WLRandomId() - 1;  // 0 .. 2147483646
  for (int attempt = 0; attempt < 100 && taken(id); ++attempt) id = WLRandomId() - 1;
  while (taken(id)) id = id >= 2147483646 ? 0 : id + 1;
  (Template ? TemplateIds : ListIds).push_back(id);
  // Recorded under its kind, so later draws of either kind avoid it.
  return id;
}

// Gathers restarting markers in document order, going down into subdocuments. The call for Root
// sizes the lists first and, once the recursion is done, gives out the override numbers. It has to
// run before WriteListTables and MarkerOverride, which read those numbers.
void TRTFWriterImpl::CollectRestartingMarkers(const TCustomWLData& Doc) {
  if (&Doc == &Root) Restarts.assign(static_cast<size_t>(Sheet->ListStyles.Count()), {});
  for (int i = 0; i < Doc.ItemCount(); ++i) {
    const TCustomWLItemInfo* item = Doc.GetItem(i);
    auto* m = item->StyleNo == wlkListMarker ? dynamic_cast<const TWLMarkerItemInfo*>(item) : nullptr;
    if (m && m->ListIndex >= 0 && m->ListIndex < static_cast<int>(Restarts.size()) && RestartsNumbering(*m, *Sheet))
      Restarts[static_cast<size_t>(m->ListIndex)].push_back(m);
    for (int s = 0; s < item->GetSubDocumentCount(); ++s)
      if (const TCustomWLData* sub = item->GetSubDocument(s)) CollectRestartingMarkers(*sub);
  }
  if (&Doc != &Root) return;
  ListFirstOverride.clear();
  int next = 1;
  for (size_t l = 0; l < Restarts.size(); ++l) {
    // Numbers run on across all lists from 1. If list 0 has two restarting markers and list 1
    // none, list 0 gets 1, its markers 2 and 3, and list 1 gets 4.
    ListFirstOverride.push_back(next++);
    for (const TWLMarkerItemInfo* m : Restarts[l]) RestartOverride[m] = next++;
  }
}

// Gives the \ls number for a marker: its own when it restarts the numbering, otherwise the first
// one of its list. A list index out of range gives 0, which no override uses.
int TRTFWriterImpl::MarkerOverride(const TWLMarkerItemInfo& Marker) {
  auto it = RestartOverride.find(&Marker);
  if (it != RestartOverride.end()) return it->second;
  if (Marker.ListIndex >= 0 && Marker.ListIndex < static_cast<int>(ListFirstOverride.size()))
    return ListFirstOverride[static_cast<size_t>(Marker.ListIndex)];
  return 0;
}

void TRTFWriterImpl::WriteMarkerFont(const TWLMarkerFont& Font) {
  char buf[48];
  int font = FontIndexOf(Font.Name, Font.Charset);
  // A font that is not in the table falls back to font 0.
  std::snprintf(buf, sizeof buf, "\\f%d", font < 0 ? 0 : font);
  O += buf;
  if (Font.Style & fsBold) O += "\\b";
  if (Font.Style & fsItalic) O += "\\i";
  if (Font.Style & fsUnderline) O += "\\ul";
  if (Font.Style & fsStrikeOut) O += "\\strike";
  // \fs counts half points, so size 10 is written as \fs20.
  std::snprintf(buf, sizeof buf, "\\fs%d", Font.Size * 2);
  O += buf;
  // Written just when the charset has a language and it differs from that of text style 0's
  // charset.
  if (LanguageOf(Font.Charset) != 0 && LanguageOf(Font.Charset) != LanguageOf(Style0Charset)) {
    O += "\\lang";
    WriteInt(LanguageOf(Font.Charset));
  }
  if (Font.Color != clWindowText) {
    O += "\\cf";
    WriteInt(ColorIndex(Font.Color));
  }
}

// Builds \leveltext (a length byte, then text in which a byte 0 to 8 stands for that level's
// number) and \levelnumbers (the positions of those bytes, counted from 1). "%s.%s)" gives length
// 4, the text \'00.\'01) and the positions \'01\'03. Types with neither format nor bullet get
// length 0 and empty text.
void TRTFWriterImpl::WriteLevelText(const TWLListLevel& L) {
  NoNamedWords = true;
  std::string text, numbers;
  int length = 0;
  if (L.ListType >= wllstDecimal && L.ListType <= wllstImageListCounter) {
    // "%s" takes the next level, "%n:s" level n, "%%" is a percent sign; the rest is text.
    const std::string& f = L.FormatString;
    int nextArg = 0;
    std::string literal;
    // WriteText appends to O, so O is swapped with an empty string to catch the escaped literal
    // and swapped back before the result joins text.
    auto flushLiteral = [&] {
      if (literal.empty()) return;
      std::string saved;
      std::swap(saved, O);
      WriteText(literal, CharsetToCodePage(L.Font.Charset), false);
      std::swap(saved, O);
      text += saved;
      literal.clear();
    };
    // The length has to fit in one byte, so the format is cut at 255 characters.
    for (size_t i = 0; i < f.size() && length < 255; ++i) {
      int arg = -1;
      size_t skip = 0;
      if (f[i] == '%' && i + 1 < f.size()) {
        if (f[i + 1] == '%') {
          literal += '%';
          ++length;
          ++i;
          continue;
        }
        if (f[i + 1] == 's') {
          arg = nextArg;
          skip = 1;
        } else if (f[i + 1] >= '0' && f[i + 1] <= '9') {
          size_t j = i + 1;
          int n = 0;
          while (j < f.size() && f[j] >= '0' && f[j] <= '9' && n < 1000) n = n * 10 + (f[j++] - '0');
          if (j + 1 < f.size() && f[j] == ':' && f[j + 1] == 's') {
            arg = n;
            // For "%2:s" skip is 3; with the loop's own step all four characters are passed.
            skip = j + 1 - i;
          }
        }
      }
      if (arg >= 0 && arg <= 8) {
        // Pending literal text must go out first, or it would land behind the placeholder.
        flushLiteral();
        AppendHexByte(text, arg);
        ++length;
        AppendHexByte(numbers, length);
        // A plain "%s" goes on from the last level used: "%2:s%s" takes levels 2 and 3.
        nextArg = arg + 1;
        i += skip;
      } else {
        // Levels an RTF list cannot address stay as written.
        literal += f[i];
        ++length;
      }
    }
    flushLiteral();
  } else if (L.ListType == wllstBullet) {
    length = static_cast<int>(L.FormatString.size() > 255 ? 255 : L.FormatString.size());
    std::string saved;
    std::swap(saved, O);
    WriteText(std::string_view(L.FormatString).substr(0, static_cast<size_t>(length)), CharsetToCodePage(L.Font.Charset),
              false);
    std::swap(saved, O);
    text = saved;
  } else if (L.ListType == wllstUnicodeBullet) {
    length = static_cast<int>(L.FormatStringW.size() > 255 ? 255 : L.FormatStringW.size());
    std::string saved;
    std::swap(saved, O);
    WriteUnicodeText(std::u16string_view(L.FormatStringW).substr(0, static_cast<size_t>(length)),
                     CharsetToCodePage(L.Font.Charset), false);
    std::swap(saved, O);
    text = saved;
  }
  // Must be cleared here, or the document's later text would lose its named words too.
  NoNamedWords = false;
  O += "{\\leveltext";
  AppendHexByte(O, length);
  O += text;
  O += ";}{\\levelnumbers";
  O += numbers;
  O += ";}";
}

void TRTFWriterImpl::WriteListLevel(const TWLListLevel& L) {
  int nfc = LevelNfc(L.ListType);
  int jc = L.MarkerAlignment == wlmaRight ? 2 : (L.MarkerAlignment == wlmaCenter ? 1 : 0);
  char buf[160];
  std::snprintf(buf, sizeof buf, "{\\listlevel\\levelnfc%d\\leveljc%d\\li%d\\fi%d\\jclisttab\\tx%d", nfc, jc,
                Twips(L.LeftIndent), Twips(L.MarkerIndent - L.LeftIndent), Twips(L.LeftIndent + L.FirstIndent));
  O += buf;
  if (nfc != 23) {
    O += "\\levelstartat";
    WriteInt(L.StartFrom);
  }
  if (L.Options & wlloLegalStyleNumbering) O += "\\levellegal1";
  if (!(L.Options & wlloLevelReset)) O += "\\levelnorestart1";
  WriteLevelText(L);
  if (RTFLevelUsesFont(L.ListType)) WriteMarkerFont(L.Font);
  O += "}";
}

// Writes a \list for each list style, then the overrides that paragraphs refer to by \ls. The ids
// drawn in the first loop are kept by style index, because the overrides must name the same ones.
void TRTFWriterImpl::WriteListTables() {
  const TWLListInfos& ls = Sheet->ListStyles;
  std::vector<int32_t> listIds;
  O += "{\\*\\listtable";
  static const TWLListLevel kDefaultLevel;
  for (int i = 0; i < ls.Count(); ++i) {
    const TWLListLevelCollection& levels = ls[i].Levels;
    O += "{\\list\\listtemplateid";
    WriteInt(DrawId(true));
    // A style without levels is written as a simple list of one plain bullet level.
    bool simple = levels.Count() <= 1;
    if (simple) O += "\\listsimple1";
    O += "\r\n";
    // A list that is not simple is written with nine levels, however many the style has.
    int count = simple ? 1 : 9;
    for (int j = 0; j < count; ++j) {
      // Levels beyond the last repeat it; a style without levels gets a plain bullet level.
      const TWLListLevel& L = levels.Count() == 0 ? kDefaultLevel : levels[j < levels.Count() ? j : levels.Count() - 1];
      WriteListLevel(L);
    }
    int32_t id = DrawId(false);
    listIds.push_back(id);
    O += "\\listid";
    WriteInt(id);
    O += "}\r\n";
  }
  O += "}\r\n{\\*\\listoverridetable";
  char buf[96];
  for (int i = 0; i < ls.Count(); ++i) {
    // Has no level overrides, so markers using this number follow the list's own numbering.
    std::snprintf(buf, sizeof buf, "{\\listoverride\\listid%d\\listoverridecount0\\ls%d}", listIds[static_cast<size_t>(i)],
                  ListFirstOverride[static_cast<size_t>(i)]);
    O += buf;
    for (const TWLMarkerItemInfo* m : Restarts[static_cast<size_t>(i)]) {
      // RTF levels run from 0 to 8, so deeper markers restart the last one.
      int level = m->Level > 8 ? 8 : m->Level;
      std::snprintf(buf, sizeof buf, "{\\listoverride\\listid%d\\listoverridecount%d", listIds[static_cast<size_t>(i)],
                    level + 1);
      O += buf;
      // Level overrides are matched by position, so empty ones fill the places before the marker's
      // level. Level 2 gives a count of 3: two empty groups, then the one with the start number.
      for (int k = 0; k < level; ++k) O += "{\\lfolevel}";
      std::snprintf(buf, sizeof buf, "{\\lfolevel\\listoverridestartat\\levelstartat%d}\\ls%d}", m->StartFrom,
                    RestartOverride[m]);
      O += buf;
    }
  }
  O += "}\r\n";
}

