// The RTF import: settings, text styles by mode, Unicode modes, paragraphs and breaks, hyperlinks,
// pictures, damaged input.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/CodePage.h"
#include "platform/WLGraphic.h"
#include "rtf/tests/ImportTestUtil.h"

namespace {

// Imports small RTF texts and checks the items, styles and result codes they leave behind. Most
// tests build a TImport, set its Props, call Read and compare the Items or PlainText string; where
// formatting matters, they look up an item's style number in the sheet the document shares.
// Because the import may add styles to that sheet, the style modes decide what can be checked:
// tests that need exact formatting switch to adding styles first. Callbacks set on Props must be
// in place before Read, and they receive links, objects, headers and footers as the text is read.
TEST(RtfImportSettings, DefaultsAndAssign) {
  TWLRTFReaderProperties p;
  EXPECT_EQ(p.UnicodeMode, wlruNoUnicode);
  EXPECT_EQ(p.TextStyleMode, wlrsUseClosest);
  EXPECT_EQ(p.ParaStyleMode, wlrsUseClosest);
  EXPECT_FALSE(p.IgnorePictures);
  EXPECT_FALSE(p.IgnoreTables);
  EXPECT_FALSE(p.UseHypertextStyles);
  EXPECT_EQ(p.GetTextStyleNo(), 0);
  EXPECT_EQ(p.GetParaStyleNo(), 0);
  EXPECT_TRUE(p.SkipHiddenText);
  EXPECT_FALSE(p.AutoHideTableGridLines);
  EXPECT_FALSE(p.LineBreaksAsParagraphs);
  EXPECT_FALSE(p.StoreImagesFileNames);
  EXPECT_TRUE(p.ExtractMetafileBitmaps);
  EXPECT_EQ(p.ConvertHighlight, rtfhlColorTable);

  // Every property of q gets a value other than its default, so a property that Assign left out
  // would show up below. The two style numbers also differ from each other, which would reveal a
  // swap.
  TWLRTFReaderProperties q;
  q.UnicodeMode = wlruOnlyUnicode;
  q.TextStyleMode = wlrsAddIfNeeded;
  q.ParaStyleMode = wlrsUseSpecified;
  q.IgnorePictures = q.IgnoreTables = q.UseHypertextStyles = q.AutoHideTableGridLines = true;
  q.LineBreaksAsParagraphs = q.StoreImagesFileNames = true;
  q.SkipHiddenText = q.ExtractMetafileBitmaps = false;
  q.ConvertHighlight = rtfhlIgnore;
  q.SetTextStyleNo(3);
  q.SetParaStyleNo(4);
  p.Assign(q);
  EXPECT_EQ(p.UnicodeMode, wlruOnlyUnicode);
  EXPECT_EQ(p.TextStyleMode, wlrsAddIfNeeded);
  EXPECT_EQ(p.ParaStyleMode, wlrsUseSpecified);
  EXPECT_TRUE(p.IgnorePictures && p.IgnoreTables && p.UseHypertextStyles && p.AutoHideTableGridLines);
  EXPECT_TRUE(p.LineBreaksAsParagraphs && p.StoreImagesFileNames);
  // The joined condition is false just when both flags are false.
  EXPECT_FALSE(p.SkipHiddenText || p.ExtractMetafileBitmaps);
  EXPECT_EQ(p.ConvertHighlight, rtfhlIgnore);
  EXPECT_EQ(p.GetTextStyleNo(), 3);
  EXPECT_EQ(p.GetParaStyleNo(), 4);
}

TEST(RtfImportSettings, NegativeStyleNumbersAreRefused) {
  TWLRTFReaderProperties p;
  p.SetTextStyleNo(0);
  try {
    p.SetTextStyleNo(-1);
    // Reached only if the setter accepted -1.
    FAIL();
  } catch (const EWordloomError& e) {
    EXPECT_STREQ(e.what(), "Value must not be negative");
  }
  EXPECT_THROW(p.SetParaStyleNo(-1), EWordloomError);
  // A refused number leaves the previous one in place.
  EXPECT_EQ(p.GetTextStyleNo(), 0);
  EXPECT_EQ(p.GetParaStyleNo(), 0);
}

TEST(RtfImportText, UseSpecifiedPutsEverythingInTheGivenStyles) {
  TImport t;
  t.Sheet->TextStyles.Add();
  t.Sheet->TextStyles.Add();
  t.Sheet->ParaStyles.Add();
  t.Props.TextStyleMode = t.Props.ParaStyleMode = wlrsUseSpecified;
  t.Props.SetTextStyleNo(2);
  t.Props.SetParaStyleNo(1);
  // Alignment, bold, italic and size all differ from the given styles, but in this mode they are
  // dropped and nothing is added to the sheet.
  ASSERT_EQ(t.Read("{\\rtf1\\qc\\b a\\par\\plain\\i\\fs40 b}"), 0);
  ASSERT_EQ(Items(t.Doc), "|a|b");
  for (int i = 0; i < t.Doc.ItemCount(); ++i) {
    EXPECT_EQ(t.Doc.GetItemStyle(i), 2);
    EXPECT_EQ(t.Doc.GetItem(i)->ParaNo, 1);
  }
  EXPECT_EQ(t.Sheet->TextStyles.Count(), 3);
  EXPECT_EQ(t.Sheet->ParaStyles.Count(), 2);
}

TEST(RtfImportText, AddIfNeededMakesEachFormattingOnce) {
  TImport t;
  t.AddIfNeeded();
  const std::string rtf =
      "{\\rtf1{\\fonttbl{\\f0\\fcharset0 Times New Roman;}{\\f1 Symbol;}}{\\colortbl;\\red255\\green0\\blue0;"
      "\\red0\\green0\\blue255;}\\f0\\fs24\\b\\cf1\\highlight2\\charscalex90\\expndtw30 A\\plain\\f1 B}";
  ASSERT_EQ(t.Read(rtf), 0);
  // "Normal" plus one new style for each of the two runs.
  ASSERT_EQ(t.Sheet->TextStyles.Count(), 3);
  const TFontInfo& a = t.Sheet->TextStyles[t.Doc.GetItemStyle(0)];
  EXPECT_EQ(t.Doc.GetItemStyle(0), 1);
  EXPECT_EQ(a.FontName, "Times New Roman");
  EXPECT_EQ(a.Charset, 0);
  // \fs counts half points, so 24 is 12 points.
  EXPECT_EQ(a.Size, 12);
  EXPECT_EQ(a.Color, clRed);
  EXPECT_EQ(a.BackColor, clBlue);
  EXPECT_EQ(a.Style, fsBold);
  EXPECT_EQ(a.CharScale, 90);
  EXPECT_EQ(a.CharSpacing, 2);  // 30 twips
  EXPECT_FALSE(a.Unicode);
  EXPECT_FALSE(a.Standard);
  EXPECT_FALSE(a.Jump);
  // \plain ends the bold, colours and scaling of the first run. B has no \fs of its own, and 12
  // points is the size RTF assumes without one.
  const TFontInfo& b = t.Sheet->TextStyles[t.Doc.GetItemStyle(1)];
  EXPECT_EQ(b.FontName, "Symbol");
  EXPECT_EQ(b.Charset, kWLSymbolCharset);  // a symbol font by its name, whatever the table says
  EXPECT_EQ(b.Size, 12);

  // The same formatting again reuses the styles.
  ASSERT_EQ(t.Read(rtf), 0);
  EXPECT_EQ(t.Sheet->TextStyles.Count(), 3);
  EXPECT_EQ(t.Doc.GetItemStyle(2), 1);
  EXPECT_EQ(t.Doc.GetItemStyle(3), 2);
}

TEST(RtfImportText, SizesOfSubscriptsSuperscriptsAndTinyFonts) {
  // \fs is in half points, and \sub and \super halve the size again: \fs20 is 10 points, so 5.
  // Halves round to the even number, 2.5 to 2 and 3.5 to 4, and the result is at least 1: \fs2\sub
  // gives 0.5, which rounds to 0 and is raised to 1. The shift is -25 for \sub and 45 for \super,
  // whatever the size.
  struct TCase {
    const char* Rtf;
    int Size, VShift;
  } cases[] = {
      {"\\fs20\\sub x", 5, -25},   {"\\fs20\\super x", 5, 45}, {"\\fs10\\sub x", 2, -25},  // 2.5 -> 2
      {"\\fs14\\super x", 4, 45},  // 3.5 -> 4
      {"\\fs0 x", 1, 0},           {"\\fs1 x", 1, 0},          {"\\fs2\\sub x", 1, -25}, {"\\fs3 x", 2, 0},
  };
  for (const TCase& c : cases) {
    TImport t;
    t.AddIfNeeded();
    ASSERT_EQ(t.Read(std::string("{\\rtf1 ") + c.Rtf + "}"), 0) << c.Rtf;
    const TFontInfo& s = t.Sheet->TextStyles[t.Doc.GetItemStyle(0)];
    EXPECT_EQ(s.Size, c.Size) << c.Rtf;
    EXPECT_EQ(s.VShift, c.VShift) << c.Rtf;
  }
}

TEST(RtfImportText, UseClosestPicksTheNearestStyleOfTheRightKind) {
  // The sheet ends up with style 0 plain, 1 bold, 2 bold hypertext and 3 Unicode.
  auto sheet = SmallSheet();
  TFontInfo& bold = sheet->TextStyles.Add();
  bold.Style = fsBold;
  TFontInfo& link = sheet->TextStyles.Add();
  link.Style = fsBold;
  link.Jump = true;
  TFontInfo& wide = sheet->TextStyles.Add();
  wide.Unicode = true;
  TImport t(sheet);
  t.Props.UnicodeMode = wlruMixed;
  ASSERT_EQ(t.Read("{\\rtf1 a{\\b b}\\u8364?"
                   "{\\field{\\*\\fldinst HYPERLINK \"http://x/\"}{\\fldrslt c}}}"),
            0);
  ASSERT_EQ(Items(t.Doc), "|ab€c");
  EXPECT_EQ(t.Doc.GetItemStyle(0), 0);
  EXPECT_EQ(t.Doc.GetItemStyle(1), 1);  // the hypertext twin is not for plain text
  EXPECT_EQ(t.Doc.GetItemStyle(2), 3);  // Unicode text takes a Unicode style
  EXPECT_EQ(t.Doc.GetItemStyle(3), 2);  // link text takes a hypertext style
  EXPECT_EQ(t.Doc.GetItemTag(3), "http://x/");
  EXPECT_EQ(t.Sheet->TextStyles.Count(), 4);

  // With UseHypertextStyles the first of two equally close styles wins: still the plain one.
  TImport u(sheet);
  u.Props.UseHypertextStyles = true;
  // With style 1 refused, the bold hypertext style is the closest left for bold text. It is open
  // to plain text only because UseHypertextStyles is set.
  u.Props.OnFilterTextStyle = [](int StyleNo) { return StyleNo != 1; };
  ASSERT_EQ(u.Read("{\\rtf1{\\b b}}"), 0);
  EXPECT_EQ(u.Doc.GetItemStyle(0), 2);  // the filter excluded style 1
}

TEST(RtfImportText, UseClosestScoresEachProperty) {
  // Each case sets a style up against style 0 so that one property decides. For size, \fs36 is 18
  // points: 8 away from style 0 but 2 away from 20, so style 1 wins; \fs24 is 12 points, 2 against
  // 8, so style 0 stays. Font names match without regard to case.
  struct TCase {
    const char* Name;
    std::function<void(TWLStyle&)> Styles;  // appended after style 0 (Arial 10)
    const char* Rtf;
    int Expected;
  } cases[] = {
      {"size", [](TWLStyle& s) { s.TextStyles.Add().Size = 20; }, "\\fs36 x", 1},
      {"size other way", [](TWLStyle& s) { s.TextStyles.Add().Size = 20; }, "\\fs24 x", 0},
      {"charset",
       [](TWLStyle& s) {
         // All three candidates differ in charset alone; the exact match, 204, beats both 0 and
         // the default charset.
         s.TextStyles[0].Charset = 0;
         s.TextStyles.Add().Charset = 204;
         s.TextStyles.Add().Charset = kWLDefaultCharset;
       },
       "{\\fonttbl{\\f0\\fcharset204 Arial;}}\\f0\\fs20 x", 1},
      {"default charset beats another",
       [](TWLStyle& s) {
         s.TextStyles[0].Charset = 0;
         s.TextStyles.Add().Charset = kWLDefaultCharset;
       },
       "{\\fonttbl{\\f0\\fcharset204 Arial;}}\\f0\\fs20 x", 1},
      {"superscript",
       [](TWLStyle& s) {
         // Superscript at \fs20 means size 5 with shift 45. Style 0 has the right size and style 1
         // the right shift, and the shift weighs more.
         s.TextStyles[0].Size = 5;
         s.TextStyles.Add().VShift = 45;
       },
       "\\fs20\\super x", 1},
      {"an extra style quarters the score", [](TWLStyle& s) { s.TextStyles.Add().StyleEx = wlfsAllCaps; },
       "\\fs20\\caps x", 0},
      {"colour",
       [](TWLStyle& s) {
         // The wanted red is 250, not 255, so neither style matches exactly and the nearer colour
         // has to win.
         s.TextStyles[0].Color = clBlue;
         s.TextStyles.Add().Color = clRed;
       },
       "{\\colortbl;\\red250\\green0\\blue0;}\\cf1\\fs20 x", 1},
      {"font name",
       [](TWLStyle& s) { s.TextStyles.Add().FontName = "courier new"; },
       "{\\fonttbl{\\f0 Courier New;}}\\f0\\fs20 x", 1},
      {"italic", [](TWLStyle& s) { s.TextStyles.Add().Style = fsItalic; }, "\\fs20\\i x", 1},
      {"scale", [](TWLStyle& s) { s.TextStyles.Add().CharScale = 50; }, "\\fs20\\charscalex60 x", 1},
  };
  for (const TCase& c : cases) {
    TImport t;
    // Counted after the case has added its styles, since the import itself must not add one in
    // this mode.
    c.Styles(*t.Sheet);
    int count = t.Sheet->TextStyles.Count();
    // No space follows \rtf1 here, so each case must begin with a backslash or a brace.
    ASSERT_EQ(t.Read(std::string("{\\rtf1") + c.Rtf + "}"), 0) << c.Name;
    EXPECT_EQ(t.Doc.GetItemStyle(0), c.Expected) << c.Name;
    EXPECT_EQ(t.Sheet->TextStyles.Count(), count) << c.Name;
  }
}

TEST(RtfImportText, UnicodeModes) {
  const std::string rtf = "{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 \\u8364?}";
  // In mixed mode only text that needs Unicode gets it: "café " stays 8-bit and the euro sign
  // becomes an item of its own, hence two items. The other modes use one kind throughout and give
  // a single item.
  struct TCase {
    TWLReaderUnicode Mode;
    bool FirstUnicode, LastUnicode;
    int Items;
    const char* Text;
  } cases[] = {{wlruNoUnicode, false, false, 1, "café ?"},  // without Unicode the replacement is read
               {wlruOnlyUnicode, true, true, 1, "café €"},
               {wlruMixed, false, true, 2, "café €"}};
  for (const TCase& c : cases) {
    TImport t;
    t.AddIfNeeded();
    t.Props.UnicodeMode = c.Mode;
    ASSERT_EQ(t.Read(rtf), 0);
    // Must stop the test on a mismatch, because the count is used as an index below.
    ASSERT_EQ(t.Doc.ItemCount(), c.Items) << c.Mode;
    EXPECT_EQ(PlainText(t.Doc), c.Text) << c.Mode;
    EXPECT_EQ(t.Doc.GetItem(0)->GetUnicode(), c.FirstUnicode);
    EXPECT_EQ(t.Doc.GetItem(c.Items - 1)->GetUnicode(), c.LastUnicode);
    EXPECT_EQ(t.Sheet->TextStyles[t.Doc.GetItemStyle(0)].Unicode, c.FirstUnicode);
  }
}

TEST(RtfImportText, EightBitTextKeepsItsCodePage) {
  TImport t;
  t.AddIfNeeded();
  // The font names no charset, so the code page of the document decides: 1251 gives charset 204,
  // in which C0 and E1 are the Cyrillic letters А and б.
  ASSERT_EQ(t.Read("{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Arial;}}\\f0 \\'c0\\'e1}"), 0);
  EXPECT_EQ(PlainText(t.Doc), "Аб");
  EXPECT_EQ(t.Doc.GetItemTextRaw(0), "\xC0\xE1");  // stored as read
  EXPECT_EQ(t.Sheet->TextStyles[t.Doc.GetItemStyle(0)].Charset, 204);
}

TEST(RtfImportText, ParagraphsLinesTabsAndPageBreaks) {
  // A paragraph break takes effect when the next content arrives. So "a\par\par b" leaves an empty
  // paragraph between the letters, while in "a\par\page b" the two breaks fall together and b
  // starts one new paragraph with the page break.
  struct TCase {
    const char* Rtf;
    const char* Items;
  } cases[] = {
      {"a\\par b\\line c", "|a|b/c"},
      {"a\\par\\par b", "|a||b"},
      {"a\\tab b\\tab", "|a<t>b<t>"},
      {"\\tab a", "|<t>a"},
      {"a\\page b", "|a|!b"},
      {"a\\par\\page b", "|a|!b"},
      {"a\\par{\\v hidden}b", "|a|b"},  // the break before hidden text still breaks
      {"a{\\v hidden}b", "|ab"},
  };
  for (const TCase& c : cases) {
    TImport t;
    ASSERT_EQ(t.Read(std::string("{\\rtf1 ") + c.Rtf + "}"), 0);
    EXPECT_EQ(Items(t.Doc), c.Items) << c.Rtf;
  }
  TImport lines;
  // \line now starts a paragraph, so b follows "|" instead of "/". With hidden text no longer
  // skipped, c is read like the rest.
  lines.Props.LineBreaksAsParagraphs = true;
  lines.Props.SkipHiddenText = false;
  ASSERT_EQ(lines.Read("{\\rtf1 a\\line b{\\v c}}"), 0);
  EXPECT_EQ(Items(lines.Doc), "|a|bc");
}

TEST(RtfImportText, ContinuesTheLastParagraphOfAnExistingDocument) {
  TImport t;
  t.Doc.AppendText("x", 0, 0);
  t.Doc.AppendText("y", 0, 0);
  ASSERT_EQ(t.Read("{\\rtf1 a\\par b}"), 0);
  // The first imported text joins y in the last paragraph; only \par opens a new one. ItemsBefore
  // is the number of items the document had before the import.
  EXPECT_EQ(Items(t.Doc), "|x|ya|b");
  EXPECT_EQ(t.Info.ItemsBefore, 2);
  TImport n;
  n.Doc.AppendText("x", 0, 0);
  // A leading \par ends the existing paragraph x, so a starts the next one with no empty paragraph
  // between.
  ASSERT_EQ(n.Read("{\\rtf1\\par a}"), 0);
  EXPECT_EQ(Items(n.Doc), "|x|a");
}

TEST(RtfImportText, FragmentsForInsertionAtAPosition) {
  TImport t;
  t.AddIfNeeded();
  t.Doc.AppendText("existing", 0, 0);
  // Continues tells whether the first paragraph of the fragment belongs to the text before the
  // insertion point. Plain text does, while a page break or a table has to start a paragraph of
  // its own. In the second case the \par ends the current paragraph at once, so an empty first
  // paragraph stands for its rest.
  struct TCase {
    const char* Rtf;
    const char* Items;
    bool Continues;
  } cases[] = {
      {"{\\rtf1 a\\par b}", "|a|b", true},
      {"{\\rtf1{\\b\\par}a}", "||a", true},  // an empty rest of the paragraph, then a new one
      {"{\\rtf1\\page a}", "|!a", false},
      {"{\\rtf1\\trowd\\cellx100\\intbl x\\cell\\row}", "|x", false},  // a table (as paragraphs here)
      {"{\\rtf1{\\v hidden}\\par a}", "|a", false},
      {"{\\rtf1 {\\b a}}", "|a", true},
  };
  // Refusing the table turns its cells into paragraphs, which lets the table case be compared as
  // plain Items.
  t.Props.OnInsertTable = [](TCustomWLData&, TWLRTFTable&, int, bool) { return false; };
  for (const TCase& c : cases) {
    // The position is item 0, offset 3, inside "existing".
    TWLRTFFragment f = t.Props.ReadFragment(t.Doc, 0, 3, c.Rtf);
    ASSERT_EQ(f.Result, 0) << c.Rtf;
    ASSERT_NE(f.Items, nullptr);
    EXPECT_EQ(Items(*f.Items), c.Items) << c.Rtf;
    EXPECT_EQ(f.Info.FirstParagraphContinues, c.Continues) << c.Rtf;
    // The fragment uses the target's sheet, so its style numbers stay valid when the items are
    // inserted there.
    EXPECT_EQ(f.Items->GetStyleSheet(), t.Sheet.get());
    EXPECT_EQ(f.Items->GetOptions(), t.Doc.GetOptions());
  }
  EXPECT_EQ(Items(t.Doc), "|existing");  // the target itself is untouched
  EXPECT_GT(t.Sheet->TextStyles.Count(), 1);  // the bold style went into the shared sheet
  EXPECT_EQ(t.Props.ReadFragment(t.Doc, 1, 0, "{\\rtf1 a}").Items, nullptr);  // no item 1
  // A negative offset is reported through Result; no exception leaves the call.
  EXPECT_EQ(t.Props.ReadFragment(t.Doc, 0, -1, "{\\rtf1 a}").Result, rtf_ec_Exception);
  // Item 0, offset 0 is a valid position even in a document without items.
  TImport empty;
  EXPECT_EQ(empty.Props.ReadFragment(empty.Doc, 0, 0, "{\\rtf1 a}").Result, 0);
}

TEST(RtfImportText, SpacesInTabReplaceTabItems) {
  TImport t;
  // Above zero, the setting turns a tab into that many spaces of ordinary text, so no tab item
  // appears.
  t.Sheet->SpacesInTab = 3;
  ASSERT_EQ(t.Read("{\\rtf1 a\\tab b}"), 0);
  EXPECT_EQ(Items(t.Doc), "|a   b");
}

// ---- hyperlinks --------------------------------------------------------------------------------

std::string Link(const std::string& instruction, const std::string& text = "link") {
  // The instruction must arrive already escaped for RTF. A switch such as \o is written \\o in RTF
  // and with four backslashes in a C++ literal.
  return "{\\field{\\*\\fldinst " + instruction + "}{\\fldrslt " + text + "}}";
}

TEST(RtfImportLinks, TargetsHintsAndTheJumpStyle) {
  // Relative file names are joined to BasePath, while addresses with a scheme, absolute paths and
  // drive letters stay as they are. A \l switch adds "#" and the bookmark: "other.rtf" with "part"
  // gives /base/other.rtf#part. The \t and \h switches leave the tag alone, and the keyword may be
  // in lower case.
  struct TCase {
    const char* Instruction;
    const char* Tag;
    const char* Hint;
  } cases[] = {
      {"HYPERLINK \"http://example.com/a b\"", "http://example.com/a b", ""},
      {"HYPERLINK http://example.com/", "http://example.com/", ""},
      {"HYPERLINK \"http://x/\" \\\\o \"Tip here\"", "http://x/", "Tip here"},
      {"HYPERLINK \\\\l \"_Toc123\"", "#_Toc123", ""},
      {"HYPERLINK \"other.rtf\" \\\\l \"part\" \\\\t \"_blank\"", "/base/other.rtf#part", ""},
      {"HYPERLINK \"sub\\\\\\\\doc.rtf\"", "/base/sub\\doc.rtf", ""},  // doubled backslashes are one
      {"HYPERLINK \"mailto:a@b.c\"", "mailto:a@b.c", ""},
      {"HYPERLINK \"/abs/file.rtf\"", "/abs/file.rtf", ""},
      {" hyperlink \"c:\\\\\\\\x.doc\" \\\\h", "c:\\x.doc", ""},
  };
  for (const TCase& c : cases) {
    TImport t;
    t.AddIfNeeded();
    t.Props.BasePath = "/base";
    ASSERT_EQ(t.Read("{\\rtf1 " + Link(c.Instruction) + " after}"), 0) << c.Instruction;
    ASSERT_EQ(Items(t.Doc), "|link after") << c.Instruction;
    EXPECT_EQ(t.Doc.GetItemTag(0), c.Tag) << c.Instruction;
    EXPECT_EQ(t.Doc.GetItem(0)->Hint, c.Hint) << c.Instruction;
    EXPECT_TRUE(t.Sheet->TextStyles[t.Doc.GetItemStyle(0)].Jump) << c.Instruction;
    // The link ends with its field: the text after it has neither the tag nor a hypertext style.
    EXPECT_EQ(t.Doc.GetItemTag(1), "");
    EXPECT_FALSE(t.Sheet->TextStyles[t.Doc.GetItemStyle(1)].Jump);
  }
  // Fields other than links still show their result text but set no tag.
  TImport other;
  ASSERT_EQ(other.Read("{\\rtf1 " + Link("PAGEREF x") + "}"), 0);
  EXPECT_EQ(other.Doc.GetItemTag(0), "");
}

TEST(RtfImportLinks, TheDocumentsHookGivesTagAndStyle) {
  TImport t;
  t.AddIfNeeded();
  std::vector<std::string> seen;
  // StyleNo and Tag are passed by reference. Tag arrives filled with the target, and whatever the
  // hook leaves in both is used for the item.
  t.Props.OnReadHyperlink = [&](const TWLRTFHyperlink& l, int& StyleNo, std::string& Tag) {
    seen.push_back(l.Target + "|" + l.Hint + "|" + l.Text);
    EXPECT_EQ(Tag, l.Target);
    Tag = "tag:" + l.Target;
    StyleNo = 0;
  };
  ASSERT_EQ(t.Read("{\\rtf1 " + Link("HYPERLINK \"http://x/\" \\\\o \"h\"", "caf\\'e9") + "}"), 0);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], "http://x/|h|café");
  EXPECT_EQ(t.Doc.GetItemTag(0), "tag:http://x/");
  // The hook's choice stands even though style 0 is no hypertext style.
  EXPECT_EQ(t.Doc.GetItemStyle(0), 0);
}

// ---- pictures ----------------------------------------------------------------------------------

TEST(RtfImportPictures, ItemsWithTheirSizesAndTheInvalidPicture) {
  // Picture formats are found through the registered classes, so this has to run before the first
  // picture is read.
  RegisterStandardGraphicClasses();
  const std::string png = Hex(PngHeader(10, 20));
  TImport t;
  t.Props.StoreImagesFileNames = true;
  // The unreadable JPEG sets the result code but does not stop the import: the paragraph and the
  // linked picture after it are still read.
  ASSERT_EQ(t.Read("{\\rtf1 a{\\pict\\pngblip " + png + "}{\\pict\\pngblip\\picwgoal300\\pichgoal150 " + png +
                   "}{\\pict\\pngblip\\picscalex50\\picscaley200 " + png + "}{\\pict\\jpegblip 0011}\\par" +
                   Link("HYPERLINK \"http://p/\"", "{\\pict\\pngblip " + png + "}") + "}"),
            rtf_ec_InvalidPicture);
  ASSERT_EQ(Items(t.Doc), "|a<p><p><p><p>|<p>");
  auto pic = [&](int i) { return static_cast<const TWLGraphicItemInfo*>(t.Doc.GetItem(i)); };
  EXPECT_EQ(pic(1)->Image->Width(), 10);
  EXPECT_EQ(pic(1)->ImageWidth, 0);  // natural size
  EXPECT_EQ(pic(2)->ImageWidth, 20);  // 300 twips
  EXPECT_EQ(pic(2)->ImageHeight, 10);
  // Scales are percentages of the natural size of 10 by 20: 50 percent of 10 is 5, and 200 percent
  // of 20 is 40.
  EXPECT_EQ(pic(3)->ImageWidth, 5);
  EXPECT_EQ(pic(3)->ImageHeight, 40);
  EXPECT_EQ(pic(4)->Image->ClassName(), t.Sheet->GetInvalidPicture()->ClassName());  // unreadable JPEG
  EXPECT_EQ(t.Doc.GetItem(5)->StyleNo, wlkHotPicture);
  EXPECT_EQ(t.Doc.GetItemTag(5), "http://p/");

  TImport none;
  none.Props.IgnorePictures = true;
  ASSERT_EQ(none.Read("{\\rtf1 a{\\pict\\pngblip " + png + "}b}"), 0);
  EXPECT_EQ(Items(none.Doc), "|ab");
}

TEST(RtfImportPictures, AShapePictureThatCannotBeShownLeavesItsAlternative) {
  RegisterStandardGraphicClasses();
  TImport t;
  // The first picture is broken, so the one in \nonshppict is used and no invalid picture is
  // inserted. The damage is still reported in the result.
  ASSERT_EQ(t.Read("{\\rtf1 a{\\*\\shppict{\\pict\\pngblip 0011}}{\\nonshppict{\\pict\\pngblip " +
                   Hex(PngHeader(3, 3)) + "}}b}"),
            rtf_ec_InvalidPicture);
  ASSERT_EQ(Items(t.Doc), "|a<p>b");
  EXPECT_EQ(static_cast<const TWLGraphicItemInfo*>(t.Doc.GetItem(1))->Image->Width(), 3);
}

TEST(RtfImportPictures, LinkedPicturesKeepTheirFileNameWhenAsked) {
  RegisterStandardGraphicClasses();
  namespace fs = std::filesystem;
  // The process id keeps test runs that overlap from sharing a folder.
  fs::path dir = fs::temp_directory_path() / ("inkmere-rtf-linked-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // import opens it.
  std::ofstream(dir / "p.png", std::ios::binary) << PngHeader(7, 5);
  // The field result is empty, so the picture can come only from the file, found through BasePath.
  const std::string rtf = "{\\rtf1 a{\\field{\\*\\fldinst INCLUDEPICTURE \"p.png\"}{\\fldrslt}}b}";
  for (bool store : {true, false}) {
    TImport t;
    t.Props.StoreImagesFileNames = store;
    t.Props.BasePath = dir;
    ASSERT_EQ(t.Read(rtf), 0);
    ASSERT_EQ(Items(t.Doc), "|a<p>b");
    auto* pic = static_cast<const TWLGraphicItemInfo*>(t.Doc.GetItem(1));
    EXPECT_EQ(pic->Image->Width(), 7);
    // The name is kept as the field wrote it, not as the full path.
    EXPECT_EQ(pic->ImageFileName, store ? "p.png" : "");
  }
  fs::remove_all(dir);
}

TEST(RtfImportPictures, ObjectsAreOfferedAndTheirResultReadWhenNotTaken) {
  const std::string rtf = "{\\rtf1 a{\\object\\objemb{\\*\\objdata 0102}{\\result shown}}b}";
  for (bool take : {false, true}) {
    TImport t;
    int offered = 0;
    // Returning true means the object was handled and its \result is skipped; returning false has
    // the \result read as ordinary text. Either way the object is offered once.
    t.Props.OnImportObject = [&](TCustomWLData& d, const TWLRTFObject& o) {
      ++offered;
      // The hex digits of \objdata arrive decoded, 0102 as two bytes.
      EXPECT_EQ(o.Data, std::string("\x01\x02", 2));
      // Paragraph number -1 continues the current paragraph, so the text lands between a and b.
      if (take) d.AppendText("[object]", 0, -1);
      return take;
    };
    ASSERT_EQ(t.Read(rtf), 0);
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(PlainText(t.Doc), take ? "a[object]b" : "ashownb");
  }
}

// ---- damage ------------------------------------------------------------------------------------

TEST(RtfImportDamage, WhatWasReadStays) {
  struct TCase {
    const char* Rtf;
    int Code;
    const char* Items;
  } cases[] = {
      {"{\\rtf1 abc", rtf_ec_UnmatchedBrace, "|abc"},
      {"{\\rtf1 a\\par b}}", rtf_ec_StackUnderflow, "|a|b"},
      {"{\\rtf1 a\\'zz b}", rtf_ec_InvalidHex, "|a"},
  };
  for (const TCase& c : cases) {
    TImport t;
    int code = t.Read(c.Rtf);
    EXPECT_EQ(code, c.Code) << c.Rtf;
    EXPECT_TRUE(RTFDamageIsRecoverable(code));
    EXPECT_EQ(t.Info.Result, code);
    // Only the start is compared, which leaves open what the import makes of the text after the
    // damage.
    EXPECT_EQ(Items(t.Doc).substr(0, std::string(c.Items).size()), c.Items) << c.Rtf;
    EXPECT_FALSE(DescribeRTFResult(code).empty());
  }
  // Success is not damage, and neither a file that cannot be opened nor the end-of-file code
  // counts as recoverable.
  EXPECT_FALSE(RTFDamageIsRecoverable(0));
  EXPECT_FALSE(RTFDamageIsRecoverable(rtf_ec_FileOpenError));
  EXPECT_FALSE(RTFDamageIsRecoverable(rtf_ec_EndOfFile));
  EXPECT_TRUE(RTFDamageIsRecoverable(rtf_ec_StackOverflow));
  EXPECT_EQ(DescribeRTFResult(0), "");
}

TEST(RtfImportDamage, StreamsFilesAndMissingFiles) {
  TImport t;
  // The stream route ends in the same items as reading from a string.
  std::istringstream in("{\\rtf1 from a stream\\par two}");
  ASSERT_EQ(t.Props.ReadFromStream(t.Doc, in, &t.Info), 0);
  EXPECT_EQ(Items(t.Doc), "|from a stream|two");
  TImport missing;
  missing.Doc.AppendText("kept", 0, 0);
  // The failure is both returned and stored in Info, and the document keeps what it had.
  EXPECT_EQ(missing.Props.ReadFromFile(missing.Doc, "/nonexistent/dir/x.rtf", &missing.Info), rtf_ec_FileOpenError);
  EXPECT_EQ(missing.Info.Result, rtf_ec_FileOpenError);
  EXPECT_EQ(Items(missing.Doc), "|kept");
  EXPECT_TRUE(missing.Props.BasePath.empty());  // the file's folder was for that import only
}

TEST(RtfImportDamage, HeadersAndFootersGoToTheirDocuments) {
  TImport t;
  // All three documents share one sheet, because the style numbers chosen by the import refer to
  // it.
  TWLStandaloneData header(t.Sheet), footer(t.Sheet);
  // The hook returns plain pointers, so header and footer must outlive the Read call.
  t.Props.OnHeaderFooterDocument = [&](TWLRTFHeaderFooterType type) -> TCustomWLData* {
    return type == rtf_hf_Header ? &header : &footer;
  };
  ASSERT_EQ(t.Read("{\\rtf1{\\header head\\par}{\\footer foot}body}"), 0);
  EXPECT_EQ(Items(t.Doc), "|body");
  // The \par that closes the header leaves no empty paragraph behind.
  EXPECT_EQ(Items(header), "|head");
  EXPECT_EQ(Items(footer), "|foot");
  // Without the hook, header text is dropped and does not spill into the body.
  TImport skipped;
  ASSERT_EQ(skipped.Read("{\\rtf1{\\header head\\par}body}"), 0);
  EXPECT_EQ(Items(skipped.Doc), "|body");
}

}  // namespace
