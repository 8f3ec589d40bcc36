// Write then read back with the RTF import (add-if-needed styles, mixed Unicode): random
// documents keep their text, paragraph structure, character and paragraph formatting and their
// list styles; real files of the corpus keep their text through a write and a read.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "engine/WLListNumbering.h"
#include "platform/CodePage.h"
#include "rtf/WLRTFProps.h"
#include "rtf/tests/WriterTestUtil.h"

namespace fs = std::filesystem;

namespace {

// One character with everything that must survive about it.
struct TChar {
  char16_t C;
  int Para;
  std::string Font;
  int Size;
  int Bits;
  TColor Color;
  TColor Back;
  TWLAlignment Align;
  int Left, Right, First, Before, After, Spacing;
  std::string List;  // list paragraphs: "type/level/left/marker"
  bool PageBreak;
  bool operator==(const TChar&) const = default;
};

// GoogleTest finds this function by name and argument type and prints both sides of a failed
// comparison with it; otherwise the struct would show as raw bytes.
void PrintTo(const TChar& c, std::ostream* os) {
  *os << "{" << int(c.C) << " para " << c.Para << " " << c.Font << " " << c.Size << " bits " << c.Bits << " color "
      << c.Color << " back " << c.Back << " align " << int(c.Align) << " indents " << c.Left << "/" << c.Right << "/"
      << c.First << " space " << c.Before << "/" << c.After << "/" << c.Spacing << " list " << c.List << " page "
      << c.PageBreak << "}";
}

// Describes a list paragraph by its level's values instead of its list style number, which can
// differ after reading. A paragraph that doesn't begin with a marker item gives an empty string,
// which Flatten takes as not in a list; a marker whose level isn't found gives "?".
std::string ListKey(const TCustomWLData& d, int first) {
  auto* m = dynamic_cast<const TWLMarkerItemInfo*>(d.GetItem(first));
  if (!m) return {};
  const TWLListLevel* level = LevelOf(*m, *d.GetStyleSheet());
  if (!level) return "?";
  return std::to_string(level->ListType) + "/" + std::to_string(m->Level) + "/" + std::to_string(level->LeftIndent) +
         "/" + std::to_string(level->MarkerIndent) + "/" + m->MarkerText;
}

// Turns a document into one entry per character, so two documents compare equal even if their text
// is split into items differently. Paragraph number and list key are set by the item that starts a
// paragraph and carried to the items after it.
std::vector<TChar> Flatten(const TCustomWLData& d) {
  std::vector<TChar> out;
  const TWLStyle& s = *d.GetStyleSheet();
  int para = -1;
  std::string list;
  for (int i = 0; i < d.ItemCount(); ++i) {
    const TCustomWLItemInfo* item = d.GetItem(i);
    if (item->StartsParagraph()) {
      ++para;
      list = ListKey(d, i);
    }
    bool pageBreak = item->StartsParagraph() && d.GetItemPageBreak(i);
    // Line breaks and tabs stand as characters of their own.
    if (item->GetLineBreak()) out.push_back({u'\n', para, {}, 0, 0, 0, 0, wlaLeft, 0, 0, 0, 0, 0, 0, list, false});
    // Only the place, paragraph and list of a tab are compared: its formatting fields are
    // constants.
    if (item->StyleNo == wlkTab) out.push_back({u'\t', para, {}, 0, 0, 0, 0, wlaLeft, 0, 0, 0, 0, 0, 0, list, false});
    if (!item->IsText()) continue;
    const TFontInfo& f = s.TextStyles[d.GetActualTextStyle(i)];
    const TParaInfo& p = s.ParaStyles[item->ParaNo];
    bool inList = !list.empty();
    // The page break is the paragraph's: it marks the paragraph's first character only.
    for (char16_t c : d.GetItemTextUnicode(i)) {
      // Automatic colour counts as black, so either one matches the other. In a list the left and
      // first-line indents are zeroed, because the level's indents are already compared through
      // the list key.
      out.push_back({c, para, f.FontName, f.Size, f.Style, ColorToRGB(f.Color == clWindowText ? clBlack : f.Color),
                     f.BackColor, p.Alignment, inList ? 0 : p.LeftIndent, p.RightIndent, inList ? 0 : p.FirstIndent,
                     p.SpaceBefore, p.SpaceAfter, p.LineSpacing, list, pageBreak});
      pageBreak = false;
    }
  }
  return out;
}

// Builds on MinimalSheet with six text styles, four paragraph styles and two lists. The round-trip
// test addresses the bullets as list 0 with one level and the numbering as list 1 with levels 0 to
// 2, so their order and level counts must stay in step with it.
std::shared_ptr<TWLStyle> RandomSheet(std::mt19937& rng) {
  auto s = MinimalSheet();
  static const char* const kFonts[] = {"Arial", "Times New Roman", "Courier New"};
  static const TColor kColors[] = {clWindowText, clRed, 0x123456, clNavy};
  for (int i = 0; i < 6; ++i) {
    TFontInfo& f = s->TextStyles.Add();
    f.FontName = kFonts[rng() % 3];
    f.Size = 6 + static_cast<int>(rng() % 30);
    f.Style = static_cast<TFontStyles>(rng() % 16);
    f.Color = kColors[rng() % 4];
    f.BackColor = rng() % 4 == 0 ? clYellow : clNone;
    f.Unicode = rng() % 2 == 0;
  }
  for (int i = 0; i < 4; ++i) {
    TParaInfo& p = s->ParaStyles.Add();
    p.Alignment = static_cast<TWLAlignment>(rng() % 4);
    p.LeftIndent = static_cast<int>(rng() % 5) * 12;
    p.RightIndent = static_cast<int>(rng() % 3) * 8;
    p.FirstIndent = static_cast<int>(rng() % 3) * 10;
    p.SpaceBefore = static_cast<int>(rng() % 3) * 4;
    p.SpaceAfter = static_cast<int>(rng() % 3) * 4;
    p.LineSpacing = rng() % 3 == 0 ? 150 : 100;
  }
  TWLListInfo& bullets = s->ListStyles.Add();
  TWLListLevel& b = bullets.Levels.Add();
  b.FormatString = "\xB7";
  b.Font.Name = "Symbol";
  b.Font.Charset = 2;
  b.LeftIndent = 24;
  b.MarkerIndent = 0;
  TWLListInfo& numbers = s->ListStyles.Add();
  for (int l = 0; l < 3; ++l) {
    TWLListLevel& n = numbers.Levels.Add();
    n.ListType = l == 1 ? wllstLowerAlpha : (l == 2 ? wllstUpperRoman : wllstDecimal);
    // Level 0 gets "%0:s.", level 1 "%1:s)" and level 2 "%2:s.", each naming only its own number.
    // The left indents come to 24, 48 and 72, with the marker 24 before each.
    n.FormatString = l == 1 ? "%1:s)" : "%" + std::to_string(l) + ":s.";
    n.LeftIndent = 24 * (l + 1);
    n.MarkerIndent = 24 * l;
  }
  return s;
}

TEST(RTFWriterRoundTrip, RandomDocumentsKeepTextStylesAndLists) {
  static const char16_t kPool[] = u"abc XYZ 012 {}\\;%\u00e9\u00fc\u20ac\u2013\u201c\u201d\u0416";
  std::mt19937 rng(2026);
  for (int round = 0; round < 40; ++round) {
    auto sheet = RandomSheet(rng);
    TWLStandaloneData a(sheet);
    int paras = 1 + static_cast<int>(rng() % 8);
    for (int p = 0; p < paras; ++p) {
      int para = static_cast<int>(rng() % sheet->ParaStyles.Count());
      bool list = rng() % 3 == 0;
      if (list) {
        int li = static_cast<int>(rng() % 2);
        // The marker opens the list paragraph. Only the numbering list has levels above 0, so the
        // bullet list must get level 0.
        a.AddItem("", std::make_unique<TWLMarkerItemInfo>(li, li ? static_cast<int>(rng() % 3) : 0, 1, false));
        // The marker carries the paragraph style, since the first text run after it is appended
        // with -1 to join the same paragraph.
        a.GetItem(a.ItemCount() - 1)->ParaNo = para;
      }
      int runs = 1 + static_cast<int>(rng() % 3);
      for (int r = 0; r < runs; ++r) {
        std::u16string text;
        int n = 1 + static_cast<int>(rng() % 10);
        for (int k = 0; k < n; ++k) text += kPool[rng() % (sizeof kPool / sizeof kPool[0] - 1)];
        int style = static_cast<int>(rng() % sheet->TextStyles.Count());
        if (!sheet->TextStyles[style].Unicode) text = CodePageToUnicode(1252, UnicodeToCodePage(1252, text));
        a.AppendTextW(text, style, r == 0 && !list ? para : -1);
        // Taken before AddTab, so it still names the text run that the break flags below belong
        // to.
        int last = a.ItemCount() - 1;
        if (r > 0 && rng() % 6 == 0) a.GetItem(last)->SetLineBreak(true);
        // With r == 0 and no list, this run is the item that starts the paragraph, which is where
        // Flatten looks for a page break.
        if (r == 0 && p > 0 && !list && rng() % 6 == 0) a.SetItemPageBreak(last, true);
        if (rng() % 8 == 0) a.AddTab(style, -1);
      }
    }
    std::string rtf = WriteRTF(a);
    // The target doesn't get the random styles, so the reader has to add the ones the text needs.
    TWLStandaloneData b(MinimalSheet());
    TWLRTFReaderProperties props;
    props.TextStyleMode = wlrsAddIfNeeded;
    props.ParaStyleMode = wlrsAddIfNeeded;
    props.UnicodeMode = wlruMixed;
    ASSERT_EQ(props.ReadFromBytes(b, rtf), 0) << rtf;
    std::vector<TChar> want = Flatten(a), got = Flatten(b);
    // Lengths first: the loop below indexes both vectors with one counter.
    ASSERT_EQ(got.size(), want.size()) << "round " << round << "\n" << rtf;
    for (size_t i = 0; i < want.size(); ++i)
      ASSERT_EQ(got[i], want[i]) << "round " << round << " char " << i << " '" << char(want[i].C) << "'\n" << rtf;
  }
}

TEST(RTFWriterRoundTrip, CorpusFilesKeepTheirText) {
  fs::path corpus = fs::path(INKMERE_SHARED_DIR) / "corpus" / "rtf";
  if (!fs::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  int files = 0, tables = 0;
  for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".rtf") continue;
    TWLStandaloneData a(std::make_shared<TWLStyle>());
    TWLRTFReaderProperties props;
    props.TextStyleMode = wlrsAddIfNeeded;
    props.ParaStyleMode = wlrsAddIfNeeded;
    props.UnicodeMode = wlruMixed;
    if (props.ReadFromFile(a, entry.path()) != 0) continue;  // damaged files are the reader's tests
    // RTF has no way to end a table but a paragraph: two tables with nothing between them are
    // read back as one. (The import makes such a pair of one file's table rows.)
    bool adjacent = false;
    for (int i = 0; i < a.ItemCount(); ++i) {
      // An item with subdocuments counts as a table here.
      bool table = a.GetItem(i)->GetSubDocumentCount() > 0;
      tables += table;
      adjacent = adjacent || (table && i > 0 && a.GetItem(i - 1)->GetSubDocumentCount() > 0);
    }
    if (adjacent) continue;
    std::string rtf = WriteRTF(a);
    TWLStandaloneData b(std::make_shared<TWLStyle>());
    TWLRTFReaderProperties again;
    again.TextStyleMode = wlrsAddIfNeeded;
    again.ParaStyleMode = wlrsAddIfNeeded;
    again.UnicodeMode = wlruMixed;
    ASSERT_EQ(again.ReadFromBytes(b, rtf), 0) << entry.path();
    std::string ta, tb;
    // Exported text is compared, so a difference in formatting alone doesn't fail this test.
    a.ExportText(ta, nullptr, 0, true, false);
    b.ExportText(tb, nullptr, 0, true, false);
    std::u16string ua = BytesToUtf16(ta), ub = BytesToUtf16(tb);
    // Finds the first difference just for the message; it stops at the shorter length, so both
    // substr calls stay in range. EXPECT lets the remaining files run after a mismatch.
    size_t diff = 0;
    while (diff < ua.size() && diff < ub.size() && ua[diff] == ub[diff]) ++diff;
    EXPECT_TRUE(ua == ub) << entry.path() << ": differs at " << diff << " of " << ua.size() << "/" << ub.size()
                          << ": \"" << Utf16ToUtf8(ua.substr(diff, 40)) << "\" vs \"" << Utf16ToUtf8(ub.substr(diff, 40))
                          << "\"";
    ++files;
  }
  // A floor on the files really compared, since skipped ones aren't counted; without it a corpus
  // that fails to load would pass.
  EXPECT_GT(files, 40);
  EXPECT_GT(tables, 20);  // files with tables take part
}

}  // namespace
