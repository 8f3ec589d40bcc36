/*
 * Writes documents to WLF, reads them into fresh ones and compares the two, so that a change to
 * the writer which the reader does not follow shows up as a difference. The parameterized tests do
 * this for a whole document and for a pasted selection, in the text and the binary form, with one
 * option set shared by writer and reader. The remaining tests follow image list references through
 * a save and load, and check how plain bytes are recognised, decoded and exported again.
 */
#include <gtest/gtest.h>

#include "WLFTestFixtures.h"
#include "engine/WLFBlocks.h"
#include "engine/WLFFiles.h"
#include "engine/WLListStyle.h"

namespace {
struct Variant {
  const char* Name;
  bool Binary;
};

class WLFRoundTrip : public ::testing::TestWithParam<Variant> {
protected:
  // Pictures and controls are stored under a class name, and a read fails on an unregistered one
  // unless an option ignores it, so registration comes before each test.
  void SetUp() override { RegisterTestClasses(); }

  // Only the text variant changes a bit here: the binary one takes wlfoSaveBinary as
  // wlMainWindowWLFOptions has it.
  TWLFOptions Options() const {
    TWLFOptions o = wlMainWindowWLFOptions | wlfoSaveDocProperties | wlfoLoadDocProperties;
    if (!GetParam().Binary) o &= ~wlfoSaveBinary;
    return o;
  }
};
}  // namespace

TEST_P(WLFRoundTrip, EverythingReadsBackEqualAndWritesTheSameBytes) {
  TWLStandaloneData a;
  HookHost(a);
  a.WLFOptions = Options();
  BuildEverything(a);
  AddMoreRecords(a);
  TWLLayoutInfo layout;
  // The margins all differ, so a read that mixed them up would change the second write. That write
  // also covers the fields which have no check of their own below.
  layout.LeftMargin = 11;
  layout.RightMargin = 12;
  layout.TopMargin = 13;
  layout.BottomMargin = 14;
  layout.MinTextWidth = 100;
  layout.MaxTextWidth = 600;
  layout.BiDiMode = 2;
  TWLBackgroundInfo back;
  back.Style = 2;
  back.Color = 0x00EEDDCC;
  back.Image = SmallBitmap();
  std::string first;
  ASSERT_TRUE(a.WriteWLF(first, 0, nullptr, &layout, &back));
  if (!GetParam().Binary) {
    // Printable apart from line ends and the bytes 1 and 2 that stand for CR and LF in
    // document properties.
    for (unsigned char c : first) ASSERT_TRUE(c == '\r' || c == '\n' || c == 1 || c == 2 || c >= 32) << int(c);
  }

  TWLStandaloneData b;
  HookHost(b);
  // The options must match those of a, since wlfoSaveBinary decides the form of the second write
  // and the bytes are compared at the end.
  b.WLFOptions = Options();
  TWLLayoutInfo layout2;
  TWLBackgroundInfo back2;
  int index = 0;
  ASSERT_TRUE(b.ReadWLF(first, index, &layout2, &back2, true));
  EXPECT_EQ(b.WLFWarnings, 0);
  // ReadWLF takes index as the insertion point and moves it past the last item inserted, so after
  // loading into an empty document it equals the item count.
  EXPECT_EQ(index, b.ItemCount());
  ExpectSameStyles(*a.Style, *b.Style);
  ExpectSameItems(a, b);
  EXPECT_TRUE(layout2.Loaded);
  EXPECT_EQ(layout2.LeftMargin, 11);
  EXPECT_EQ(layout2.MaxTextWidth, 600);
  EXPECT_EQ(layout2.BiDiMode, 2);
  EXPECT_EQ(back2.Style, 2);
  EXPECT_EQ(back2.Color, 0x00EEDDCC);
  ASSERT_TRUE(back2.Image);
  EXPECT_EQ(back2.Image->SaveToBytes(), back.Image->SaveToBytes());

  // Equal bytes also catch losses in anything the comparisons above do not look at. This needs
  // layout2 and back2 as read, not the originals.
  std::string second;
  ASSERT_TRUE(b.WriteWLF(second, 0, nullptr, &layout2, &back2));
  EXPECT_EQ(first, second);
}

TEST_P(WLFRoundTrip, SelectionCarriesItsContextAndPastesIntoAnotherDocument) {
  TWLStandaloneData a;
  HookHost(a);
  a.WLFOptions = Options();
  BuildEverything(a);
  int marker = -1;
  for (int i = 0; i < a.ItemCount(); ++i)
    if (a.GetItem(i)->StyleNo == wlkListMarker) marker = i;
  // The loop has no break, so marker is the last list marker. Stop here if there is none, because
  // marker + 1 would then point at item 0.
  ASSERT_GE(marker, 0);
  // From inside "plain 2" to inside "listed" (the item after the marker).
  TWLItemRange r{1, 3, marker + 1, 4};
  // Offsets count from 1 and the end offset is exclusive: start 3 in "plain 2" leaves "ain 2", and
  // end 4 in "listed" leaves "lis". The test sets no mid-paragraph flag in layout; the range has
  // to produce them.
  TWLLayoutInfo layout;
  std::string clip;
  ASSERT_TRUE(a.WriteWLF(clip, 2, &r, &layout, nullptr));

  TWLStandaloneData b;
  HookHost(b);
  b.WLFOptions = Options();
  b.AppendText("before", 0, 0);
  b.AppendText("after", 0, 0);
  TWLLayoutInfo got;
  // Paste between "before" (0) and "after" (1). Afterwards index - 1 is the last pasted item and
  // index is "after", pushed down.
  int index = 1;
  ASSERT_TRUE(b.ReadWLF(clip, index, &got, nullptr, false));
  EXPECT_TRUE(got.Loaded);
  EXPECT_EQ(got.StartsMidParagraph, 1);
  EXPECT_EQ(got.EndsMidParagraph, 1);
  EXPECT_EQ(b.GetItemTextRaw(1), "ain 2");                 // cut to the selected characters
  EXPECT_TRUE(b.GetItem(1)->GetContinuesPara());           // joins "before"
  EXPECT_EQ(b.GetItemTextRaw(index - 1), "lis");
  EXPECT_EQ(b.GetItemTextRaw(index), "after");
  // Merged styles: the Unicode style was appended to b's sheet and the text kept its style.
  bool found = false;
  for (int i = 0; i < b.ItemCount(); ++i)
    if (b.GetItem(i)->GetUnicode()) {
      found = true;
      EXPECT_TRUE(b.Style->TextStyles[b.GetItem(i)->StyleNo].Unicode);
    }
  // Without this the loop would pass even if no Unicode item had been pasted at all.
  EXPECT_TRUE(found);
  EXPECT_EQ(b.DocProperties.size(), 0u);  // not for a selection
}

// The lambda's result ends up in the test name, so Variant::Name has to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Variants, WLFRoundTrip, ::testing::Values(Variant{"Text", false}, Variant{"Binary", true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A plain TEST, so it runs once and the fixture's SetUp does not run for it.
TEST(WLFRoundTrip, ListLevelsNameTheirImageListByTagOrByName) {
  // List levels hold their image list weakly (see the lock() calls below), so these two shared
  // pointers must outlive both documents.
  auto named = std::make_shared<TWLImageList>(16, 16);
  named->Tag = 3;
  named->Name = "ImageList1";
  auto nameless = std::make_shared<TWLImageList>(16, 16);
  nameless->Tag = 4;
  for (bool byTag : {true, false}) {
    SCOPED_TRACE(byTag ? "by tag" : "by name");
    TWLStandaloneData a;
    a.WLFOptions = wlMainWindowWLFOptions;
    a.ImageListsByTag = byTag;
    TWLListInfo& list = a.Style->ListStyles.Add();
    list.Levels.Add().ImageList = named;
    list.Levels.Add().ImageList = nameless;
    TWLPropertyWriter w;
    WLFWriteListStyles(a.Style->ListStyles, w, a.WLFImageListsByTag());
    // A list without a name can only be found again by its tag.
    EXPECT_EQ(w.Out.find("\x09ImageList\x07\x0AImageList1") != std::string::npos, !byTag);
    // By tag, both levels write an ILTag, giving 2. By name, only the nameless list falls back to
    // its tag, giving 1.
    size_t tags = 0;
    for (size_t at = w.Out.find("ILTag"); at != std::string::npos; at = w.Out.find("ILTag", at + 1)) ++tags;
    EXPECT_EQ(tags, byTag ? 2u : 1u);

    std::string out;
    ASSERT_TRUE(a.WriteWLF(out, 0, nullptr, nullptr, nullptr));
    TWLStandaloneData b;
    // Both lookups are set in either pass, so b can resolve whichever reference was written. The
    // checks below compare pointers: the level must get the very same list object.
    b.OnImageListNeeded = [&](int tag) { return tag == 3 ? named : tag == 4 ? nameless : nullptr; };
    b.OnImageListByName = [&](const std::string& name) { return name == "ImageList1" ? named : nullptr; };
    int index = 0;
    ASSERT_TRUE(b.ReadWLF(out, index, nullptr, nullptr, true));
    ASSERT_EQ(b.Style->ListStyles.Count(), 1);
    EXPECT_EQ(b.Style->ListStyles[0].Levels[0].ImageList.lock(), named);
    EXPECT_EQ(b.Style->ListStyles[0].Levels[1].ImageList.lock(), nameless);
  }
}

TEST(WLFFiles, LoadAndSaveEveryFormat) {
  RegisterTestClasses();
  TWLStandaloneData a;
  a.AppendText("Hello", 0, 0);
  // Paragraph number 0, not -1, starts a new paragraph, so the plain text formats also load as two
  // items. In the ANSI export F6 followed by "r" is not valid UTF-8, so the bytes are taken as
  // Windows-1252.
  a.AppendText("w\xF6rld", 1, 0);
  struct Case {
    TWLSaveFormat Save;
    TWLDocumentFormat Load;
  };
  const Case cases[] = {{TWLSaveFormat::BinaryWLF, TWLDocumentFormat::WLF},
                        {TWLSaveFormat::TextWLF, TWLDocumentFormat::WLF},
                        {TWLSaveFormat::AnsiText, TWLDocumentFormat::AnsiText},
                        {TWLSaveFormat::UnicodeText, TWLDocumentFormat::UnicodeText}};
  for (const Case& c : cases) {
    std::string bytes;
    ASSERT_TRUE(SaveDocumentToBytes(a, c.Save, bytes));
    TWLStandaloneData b;
    TWLLoadResult r = LoadDocumentFromBytes(b, bytes);
    EXPECT_TRUE(r.Ok);
    EXPECT_EQ(r.Format, c.Load);
    ASSERT_EQ(b.ItemCount(), 2);
    EXPECT_EQ(b.GetItemText(1), "w\xF6rld");
  }
  EXPECT_EQ(DetectUnicodeBytes(""), TWLUnicodeDetection::Empty);
  EXPECT_EQ(DetectUnicodeBytes("abc"), TWLUnicodeDetection::OddSize);
  // The literal is split because "A" is a hexadecimal digit and would otherwise be read as part of
  // the \xFE escape.
  EXPECT_EQ(DetectUnicodeBytes("\xFF\xFE" "A"), TWLUnicodeDetection::Unicode);  // the mark wins over the size
  EXPECT_EQ(DetectUnicodeBytes("\xFE\xFF" "A"), TWLUnicodeDetection::Unicode);
  EXPECT_EQ(DetectUnicodeBytes("\xFF"), TWLUnicodeDetection::OddSize);
  EXPECT_EQ(DetectUnicodeBytes("\xFE\xFF"), TWLUnicodeDetection::Unicode);
  EXPECT_EQ(DetectUnicodeBytes(std::string("ab\0c", 4)), TWLUnicodeDetection::Unicode);
  EXPECT_EQ(DetectUnicodeBytes("abcd"), TWLUnicodeDetection::Ansi);
  // The length is even and there is no mark, so only the zero byte at 550 could make this Unicode.
  std::string late(600, 'a');
  late[550] = '\0';
  EXPECT_EQ(DetectUnicodeBytes(late), TWLUnicodeDetection::Ansi);  // beyond the 500 bytes looked at
}


// Plain text on this platform: UTF-16 by its mark or by zero bytes, UTF-8 with or without its
// mark, Windows-1252 for the rest.
TEST(WLFFiles, PlainTextEncodings) {
  struct Case {
    std::string Bytes;
    TWLTextEncoding Encoding;
    TWLDocumentFormat Format;
    std::string Text;  // the document's paragraphs as UTF-8, one per line
    bool OddByte;
  };
  const std::string bomLE = "\xFF\xFE", bomBE = "\xFE\xFF";
  // Pure ASCII counts as UTF-8 because it is valid UTF-8, yet its document format stays AnsiText.
  // With an odd byte count after a UTF-16 mark, the leftover byte becomes U+FFFD: A, 0, B gives
  // "A" and U+FFFD.
  const Case cases[] = {
      {bomLE + std::string("A\0B", 3), TWLTextEncoding::Utf16LE, TWLDocumentFormat::UnicodeText, "A\xEF\xBF\xBD\n", true},
      {bomBE + std::string("\0A\0", 3), TWLTextEncoding::Utf16BE, TWLDocumentFormat::UnicodeText, "A\xEF\xBF\xBD\n", true},
      {bomBE + std::string("\0A\0B", 4), TWLTextEncoding::Utf16BE, TWLDocumentFormat::UnicodeText, "AB\n", false},
      {bomLE + U16(u"x\r\ny"), TWLTextEncoding::Utf16LE, TWLDocumentFormat::UnicodeText, "x\ny\n", false},
      {U16(u"no mark"), TWLTextEncoding::Utf16LE, TWLDocumentFormat::UnicodeText, "no mark\n", false},
      {"caf\xC3\xA9 \xD0\xBF\xD1\x80\r\n\xE4\xB8\xAD \xD8\xB9", TWLTextEncoding::Utf8, TWLDocumentFormat::AnsiText,
       "caf\xC3\xA9 \xD0\xBF\xD1\x80\n\xE4\xB8\xAD \xD8\xB9\n", false},
      {"\xEF\xBB\xBFmarked", TWLTextEncoding::Utf8, TWLDocumentFormat::AnsiText, "marked\n", false},
      // A mark followed by what is not UTF-8 is still UTF-8: the bad byte becomes U+FFFD.
      {"\xEF\xBB\xBF\xE9", TWLTextEncoding::Utf8, TWLDocumentFormat::AnsiText, "\xEF\xBF\xBD\n", false},
      {"plain ascii", TWLTextEncoding::Utf8, TWLDocumentFormat::AnsiText, "plain ascii\n", false},
      {"caf\xE9 \x80 \x81", TWLTextEncoding::Windows1252, TWLDocumentFormat::AnsiText, "caf\xC3\xA9 \xE2\x82\xAC \xC2\x81\n", false},
      {"\xC0\xAF", TWLTextEncoding::Windows1252, TWLDocumentFormat::AnsiText, "\xC3\x80\xC2\xAF\n", false},  // overlong
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Bytes));
    EXPECT_EQ(DetectTextEncoding(c.Bytes), c.Encoding);
    for (bool unicodeStyle : {true, false}) {
      TWLStandaloneData d;
      // Set before loading, because text is converted to the kind of its style as it comes in.
      d.Style->TextStyles[0].Unicode = unicodeStyle;
      TWLLoadResult r = LoadDocumentFromBytes(d, c.Bytes);
      ASSERT_TRUE(r.Ok);
      EXPECT_EQ(r.Format, c.Format);
      EXPECT_EQ(r.Encoding, c.Encoding);
      EXPECT_EQ(r.OddByteReplaced, c.OddByte);
      if (!unicodeStyle) continue;  // an 8-bit style keeps only what its code page holds
      std::string text;
      for (int i = 0; i < d.ItemCount(); ++i) text += Utf16ToUtf8(BytesToUtf16(d.GetItemTextRaw(i))) + "\n";
      EXPECT_EQ(text, c.Text);
    }
  }
}

// "txt" is UTF-8 without a mark, whatever code pages the 8-bit text is in; "txt:unicode" stays
// UTF-16LE with its mark; the exact 8-bit export stays.
TEST(WLFFiles, SystemTextIsUtf8) {
  TWLStandaloneData d;
  TFontInfo& cyr = d.Style->TextStyles.Add();
  cyr.Charset = 204;  // Windows-1251
  TFontInfo& uni = d.Style->TextStyles.Add();
  uni.Unicode = true;
  // The two styles just added are the last ones: with the 6 default styles the count is 8, so c is
  // 6 and u is 7.
  int c = d.Style->TextStyles.Count() - 2, u = c + 1;
  d.AppendText("caf\xE9", 0, 0);
  // Paragraph number -1 continues the first paragraph, so no line end separates the two code pages
  // in the output. EF is U+043F in Windows-1251, written as D0 BF.
  d.AppendText("\xEF", c, -1);
  // The lone surrogate D800 has no UTF-8 form, so the export is expected to hold U+FFFD (EF BF BD)
  // before the "!".
  d.AppendTextW(std::u16string(u"\u4E2D") + char16_t(0xD800) + u"!", u, 0);
  std::string out;
  ASSERT_TRUE(SaveDocumentToBytes(d, TWLSaveFormat::SystemText, out));
  EXPECT_EQ(out, "caf\xC3\xA9\xD0\xBF\r\n\xE4\xB8\xAD\xEF\xBF\xBD!");
  std::string unicode;
  ASSERT_TRUE(SaveDocumentToBytes(d, TWLSaveFormat::UnicodeText, unicode));
  EXPECT_EQ(unicode.substr(0, 6), std::string("\xFF\xFE" "c\0a\0", 6));
  std::string ansi;
  ASSERT_TRUE(SaveDocumentToBytes(d, TWLSaveFormat::AnsiText, ansi));
  // The 8-bit export keeps the stored bytes: EF comes out unchanged, although its style uses
  // another code page.
  EXPECT_EQ(ansi.substr(0, 5), "caf\xE9\xEF");
  // What "txt" wrote reads back as the same text.
  TWLStandaloneData e;
  e.Style->TextStyles[0].Unicode = true;
  ASSERT_TRUE(LoadDocumentFromBytes(e, out).Ok);
  // Plain text carries no styles, so the first paragraph's two runs come back as one item: d has
  // three items, e has two.
  ASSERT_EQ(e.ItemCount(), 2);
  EXPECT_EQ(Utf16ToUtf8(BytesToUtf16(e.GetItemTextRaw(0))), "caf\xC3\xA9\xD0\xBF");
}
