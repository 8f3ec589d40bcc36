// Every RTF file of the shared corpus imports into a document holding the text the reader
// extracts from it (the damaged ones too: with what could be read, and the reader's result).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "platform/WLCanvasSymbols.h"
#include "platform/WLGraphic.h"
#include "rtf/WLRTFDump.h"
#include "rtf/tests/ImportTestUtil.h"

namespace {

namespace fs = std::filesystem;

fs::path CorpusDir() { return fs::path(INKMERE_SHARED_DIR) / "corpus" / "rtf"; }

// Text without any white space (tables are cells in the dump, paragraphs in the document).
std::u16string Squeezed(std::u16string s) {
  s.erase(std::remove_if(s.begin(), s.end(), [](char16_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }),
          s.end());
  return s;
}

// The document's text as it shows (symbol fonts as the characters their glyphs are), cells of
// tables in their order.
void ShownText(const TCustomWLData& d, std::u16string& out, bool mapSymbols) {
  const TWLStyle& sheet = *d.GetStyleSheet();
  for (int i = 0; i < d.ItemCount(); ++i) {
    const TCustomWLItemInfo* item = d.GetItem(i);
    for (int k = 0; k < item->GetSubDocumentCount(); ++k)
      if (const TCustomWLData* sub = item->GetSubDocument(k)) ShownText(*sub, out, mapSymbols);
    int s = d.GetItemStyle(i);
    if (s >= 0) {
      const TFontInfo& f = sheet.TextStyles[s];
      TWLSymbolFontKind kind = mapSymbols ? GetSymbolFontKind(f.FontName, f.Charset) : wlsfNone;
      out += MapSymbolTextForDisplay(kind, d.GetItemTextUnicode(i));
    }
  }
}

TEST(RtfImportCorpus, EveryFileOpensWithItsText) {
  if (!fs::is_directory(CorpusDir())) GTEST_SKIP() << "no shared corpus at " << CorpusDir();
  RegisterStandardGraphicClasses();
  std::vector<fs::path> files;
  for (auto& e : fs::recursive_directory_iterator(CorpusDir()))
    if (e.is_regular_file() && e.path().extension() == ".rtf") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  ASSERT_GE(files.size(), 140u);
  size_t items = 0;
  for (const fs::path& file : files) {
    std::string rel = fs::relative(file, CorpusDir()).generic_string();
    std::ostringstream dump;
    int dumpCode = DumpRTFFile(file, TWLRTFDumpMode::Text, dump);
    auto sheet = SmallSheet();
    sheet->TextStyles[0].Unicode = true;
    TImport t(sheet);
    t.Props.UnicodeMode = wlruMixed;
    t.AddIfNeeded();
    int code = t.Props.ReadFromFile(t.Doc, file, &t.Info);
    // The dump asks for no pictures, so a picture cannot fail it: it may meet other damage first.
    if (code == rtf_ec_InvalidPicture) {
      EXPECT_TRUE(dumpCode == 0 || RTFDamageIsRecoverable(dumpCode)) << rel;
    } else {
      EXPECT_EQ(code, dumpCode) << rel;
    }
    std::u16string shown, plain;
    ShownText(t.Doc, shown, true);
    // The dump shows symbol fonts of the font table only; a SYMBOL field's font is the document's.
    ShownText(t.Doc, plain, false);
    // Through UTF-8 as the dump writes it (unpaired surrogates become U+FFFD).
    shown = Utf8ToUtf16(Utf16ToUtf8(shown));
    plain = Utf8ToUtf16(Utf16ToUtf8(plain));
    std::u16string want = Squeezed(Utf8ToUtf16(dump.str()));
    shown = Squeezed(shown);
    if (rel == "erdomke-rtfpipe/Issue46.rtf") {
      // SYMBOL 74 \f "Wingdings": the dump shows the "J" in the run's own font, the document the
      // smiley of the font the field names.
      size_t at = want.find(u"(J)");
      ASSERT_NE(at, std::u16string::npos);
      want.replace(at, 3, u"(\u263A)");
    }
    if (shown != want && Squeezed(plain) != want) {
      size_t at = 0;
      while (at < shown.size() && at < want.size() && shown[at] == want[at]) ++at;
      ADD_FAILURE() << rel << ": text differs at " << at << "\n doc:  "
                    << Utf16ToUtf8(shown.substr(at > 40 ? at - 40 : 0, 120)) << "\n dump: "
                    << Utf16ToUtf8(want.substr(at > 40 ? at - 40 : 0, 120));
    }
    items += static_cast<size_t>(t.Doc.ItemCount());
  }
  EXPECT_GT(items, 10000u);
}

// Hostile inputs kept for the reader: the import over them, in every style and Unicode mode, keeps
// the document's paragraph rules (a marker never ends a paragraph, the first item starts one).
TEST(RtfImportMustNotCrash, EveryFileImportsInEveryMode) {
  RegisterStandardGraphicClasses();
  fs::path dir = fs::path(INKMERE_TEST_DATA) / "must-not-crash";
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file()) files.push_back(e.path());
  ASSERT_FALSE(files.empty());
  for (const fs::path& f : files) {
    for (int mode = 0; mode < 3; ++mode) {
      TImport t;
      t.Props.UnicodeMode = static_cast<TWLReaderUnicode>(mode);
      t.Props.TextStyleMode = t.Props.ParaStyleMode = static_cast<TWLReaderStyleMode>(mode);
      int code = t.Props.ReadFromFile(t.Doc, f);
      EXPECT_GE(code, 0) << f;
      EXPECT_NE(code, rtf_ec_Exception) << f;
      const TWLItemList& items = t.Doc.Items();
      if (items.empty()) continue;
      EXPECT_TRUE(items[0].Item->StartsParagraph()) << f;
      for (size_t i = 0; i + 1 < items.size(); ++i) {
        if (items[i].Item->StyleNo == wlkListMarker) {
          EXPECT_TRUE(items[i + 1].Item->GetContinuesPara()) << f;
        }
      }
      EXPECT_NE(items.back().Item->StyleNo, wlkListMarker) << f;
    }
  }
}

}  // namespace
