#include <gtest/gtest.h>

#include "WLFTestFixtures.h"
#include "engine/WLFBlocks.h"
#include "engine/WLFCodec.h"

namespace {
// Reads a text made of lines joined with CR LF into a fresh document (or into d).
bool Read(TWLStandaloneData& d, const std::vector<std::string>& lines, bool replace = true, int index = -1) {
  std::string data;
  for (const std::string& l : lines) data += l + "\r\n";
  if (index < 0) index = d.ItemCount();
  return d.ReadWLF(data, index, nullptr, nullptr, replace);
}

std::string Write(TWLStandaloneData& d) {
  std::string out;
  EXPECT_TRUE(d.WriteWLF(out, 0, nullptr, nullptr, nullptr));
  return out;
}

std::vector<std::string> Lines(const std::string& s) {
  std::vector<std::string> out;
  size_t p = 0;
  while (p < s.size()) {
    size_t e = s.find("\r\n", p);
    out.push_back(s.substr(p, e - p));
    p = e + 2;
  }
  return out;
}

std::string TextStylesLine(const TFontInfos& t) {
  TWLPropertyWriter w;
  WLFWriteTextStyles(t, w);
  return WLFHexEncode(w.Out);
}
}  // namespace

TEST(WLFWriter, GroupsTextAndMarksContinuation) {
  TWLStandaloneData d;
  d.WLFOptions &= ~wlfoSaveBinary;
  d.AppendText("one", 0, 0);
  d.AppendText("two", 0, 0);
  d.AppendText("three", 0, 0);
  d.AppendText("bold", 1, -1);
  EXPECT_EQ(Lines(Write(d)), (std::vector<std::string>{"-8 1 3", "0 3 0 0 0 0", "one", "two", "three",
                                                        "1 1 -1 1 0 0", "bold"}));
  // Style names instead of numbers.
  d.WLFOptions |= wlfoUseStyleNames;
  std::vector<std::string> named = Lines(Write(d));
  EXPECT_EQ(named[1], "\"Normal text\" 3 \"Paragraph Style\" 0 0 0");
  TWLStandaloneData back;
  ASSERT_TRUE(Read(back, named));
  EXPECT_EQ(DumpItems(back), DumpItems(d));
}

// Text items differing only in their hint are records of their own; a selection that ends at
// offset 0 of a non-text item leaves that item out.
TEST(WLFWriter, HintsSplitRecordsAndSelectionsEndBeforeTheirLastItem) {
  TWLStandaloneData d;
  d.WLFOptions &= ~wlfoSaveBinary;
  d.AppendText("a", 0, 0);
  d.AppendText("b", 0, 0);
  d.GetItem(1)->Hint = "h";
  EXPECT_EQ(Lines(Write(d)), (std::vector<std::string>{"-8 1 3", "0 1 0 0 0 0", "a", "0 1 0 0 0 0 \"h\"", "b"}));
  TWLStandaloneData s;
  s.WLFOptions &= ~wlfoSaveBinary;
  s.AppendText("ab", 0, 0);
  s.AddBreak(1, 0, clNone);
  s.AppendText("cd", 0, 0);
  for (int endOffs : {0, 1}) {
    TWLItemRange r{0, 1, 1, endOffs};
    std::string out;
    ASSERT_TRUE(s.WriteWLF(out, 2, &r, nullptr, nullptr));
    TWLStandaloneData back;
    int index = 0;
    ASSERT_TRUE(back.ReadWLF(out, index, nullptr, nullptr, true));
    EXPECT_EQ(DumpItems(back), endOffs == 0 ? "0/0//ab\n" : "0/0//ab\n-1/0/\n") << endOffs;
  }
}

TEST(WLFWriter, BreaksTabsAndMarkersKeepTheirPropertiesInTheUsualRecordShape) {
  TWLStandaloneData d;
  d.WLFOptions &= ~wlfoSaveBinary;
  d.AppendText("a", 0, 0);
  d.AddTab(0, -1);
  d.AddTab(0, -1);
  d.GetItem(2)->Hint = "tab";
  d.AddBreak(1, 0, clNone);
  d.AddBreak(1, 0, clNone);
  d.SetItemExtraIntProperty(4, wleipDeleteProtect, 1);
  d.AddItem("", std::make_unique<TWLMarkerItemInfo>(-1, 0, 1, false));
  auto linked = std::make_unique<TWLMarkerItemInfo>(-1, 0, 1, false);
  linked->SetLinkedTextStyle(1);
  d.AddItem("", std::move(linked));
  d.AppendText("z", 0, -1);
  std::vector<std::string> lines = Lines(Write(d));
  // Without properties the records are as short as ever; with them the name line and the
  // property lines follow, as for the other kinds; the linked text style trails the marker.
  const std::vector<std::string> expected = {
      "-12 0 -1 1 0 0 0", "-12 2 -1 1 0 0 0", "", "hint=tab", "-1 0 0 0 0 0 536870911 0 1",
      "-1 2 0 0 0 0 536870911 0 1", "", "unremovable=1", "-11 0 0 0 0 0 -1 0 1 0", "0 1 -1 1 0 0", "",
      "-11 0 0 0 0 0 -1 0 1 0 1"};
  ASSERT_GE(lines.size(), 3 + expected.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.begin() + 3 + expected.size()), expected);
  TWLStandaloneData back;
  ASSERT_TRUE(Read(back, lines));
  EXPECT_EQ(DumpItems(back), DumpItems(d));
  EXPECT_EQ(back.GetItem(2)->Hint, "tab");
  EXPECT_TRUE(static_cast<TWLBreakItemInfo*>(back.GetItem(4))->DeleteProtect);
  EXPECT_EQ(back.GetItem(7)->GetLinkedTextStyle(), 1);
}

TEST(WLFReader, VersionsAndTheSmallestRecords) {
  TWLStandaloneData d;
  ASSERT_TRUE(Read(d, {"-8 1 3", "0 1 0 0 0 0", "abc"}));
  EXPECT_EQ(DumpItems(d), "0/0//abc\n");
  // Without a version record there is no ItemFlags field, and tags are not quoted.
  TWLStandaloneData old;
  ASSERT_TRUE(Read(old, {"0 2 0 0 \"tag\"", "abc", "def", "1 1 -1 0 0", "ghi"}));
  EXPECT_EQ(DumpItems(old), "0/0//abc\n0/0//def\n1/0/C/ghi\n");
  EXPECT_EQ(old.GetItemTag(0), "\"tag\"");
  // Reading into the middle of a document continues the paragraph before the index.
  TWLStandaloneData mid;
  mid.AppendText("A", 0, 0);
  mid.AppendText("B", 0, 1);
  ASSERT_TRUE(Read(mid, {"-8 1 3", "2 1 -1 1 0 0", "inside"}, false, 1));
  EXPECT_EQ(DumpItems(mid), "0/0//A\n2/0/C/inside\n0/1//B\n");
  // Trailing line ends after the last record are accepted.
  TWLStandaloneData trail;
  ASSERT_TRUE(Read(trail, {"-8 1 3", "0 1 0 0 0 0", "x", "", ""}));
}

TEST(WLFReader, FormatErrorsFailAndKeepWhatWasRead) {
  const std::vector<std::vector<std::string>> bad = {
      {"-8 1 3", "0 1 0 0 0 0", "ok", "0 1 0 0 0x 0", "no"},        // malformed header
      {"-8 1 3", "0 1 0 0 0 0", "ok", "-99 1 0 0 0 0", "unknown"},  // unknown kind
      {"-8 1 3", "0 1 0 0 0 0", "ok", "0 1 0 8 3 0", "410"},        // odd hexadecimal line
      {"-8 1 3", "0 1 0 0 0 0", "ok", "0 3 0 0 0 0", "only one"},   // lines missing
      {"-8 1 3", "0 1 0 0 0 0", "ok", "-9 2 0 0 0 0 1", "n", "00"}, // style block without marker
      {"-8 1 3", "0 1 0 0 0 0", "ok", "0 1 0 0 7 0", "x"},          // unknown text read mode
  };
  for (const auto& lines : bad) {
    TWLStandaloneData d;
    d.AppendCheckpoint("kept?", false);
    EXPECT_FALSE(Read(d, lines)) << lines[3];
    ASSERT_GE(d.ItemCount(), 1) << lines[3];
    EXPECT_EQ(d.GetItemTextRaw(0), "ok");
    EXPECT_EQ(d.CheckpointCount(), 1);
  }
}

TEST(WLFReader, StyleIndexesOutOfRange) {
  for (bool toZero : {false, true}) {
    TWLStandaloneData d;
    if (toZero) d.WLFOptions |= wlfoConvUnknownStylesToZero;
    d.Style->ParaStyles.Add();  // three paragraph styles
    bool ok = Read(d, {"-8 1 3", "0 1 7 0 0 0", "x"});
    EXPECT_EQ(ok, toZero);
    EXPECT_TRUE(d.WLFWarnings & wlwStyleIndexReplaced);
    if (toZero) {
      EXPECT_EQ(DumpItems(d), "0/0//x\n");
    }
  }
  // A tab with an unknown text style is dropped rather than failing the load.
  TWLStandaloneData t;
  ASSERT_TRUE(Read(t, {"-8 1 3", "0 1 0 0 0 0", "a", "-12 0 -1 1 0 0 40"}));
  EXPECT_EQ(DumpItems(t), "0/0//a\n");
  // A marker of a missing list becomes -1 when there are no list styles.
  TWLStandaloneData m;
  ASSERT_TRUE(Read(m, {"-8 1 3", "-11 0 0 0 0 0 3 0 1 0"}));
  ASSERT_EQ(m.ItemCount(), 2);  // an empty text item follows a trailing marker
  EXPECT_EQ(static_cast<TWLMarkerItemInfo*>(m.GetItem(0))->ListIndex, -1);
  EXPECT_TRUE(m.WLFWarnings & wlwStyleIndexReplaced);
}

TEST(WLFReader, TextIsConvertedToItsStyle) {
  TWLStandaloneData d;
  d.Style->TextStyles[1].Unicode = true;
  ASSERT_TRUE(Read(d, {"-8 1 3", "1 1 0 0 0 0", "caf\xE9", "0 1 0 8 3 0", "E900AC20"}));
  EXPECT_EQ(DumpItems(d), "1/0/U/caf\xC3\xA9\n0/0//\xE9\x80\n");
  EXPECT_EQ(d.WLFWarnings, wlwTextToUnicode | wlwTextFromUnicode);
  // Half a UTF-16 unit at the end of a line is dropped, not a reason to refuse the file.
  ASSERT_TRUE(Read(d, {"-8 1 3", "1 1 0 8 3 0", "41004200C3"}));
  EXPECT_EQ(BytesToUtf16(d.GetItemTextRaw(2)), u"AB");
  // So is an odd byte at the end of a raw Unicode line (binary WLF) that the data ends in.
  TWLStandaloneData raw;
  raw.Style->TextStyles[1].Unicode = true;
  const std::string bytes = std::string("-8 1 3\r\n1 1 0 8 0 0\r\n") + std::string("A\0B", 3);
  int index = 0;
  ASSERT_TRUE(raw.ReadWLF(bytes, index, nullptr, nullptr, true));
  ASSERT_EQ(raw.ItemCount(), 1);
  EXPECT_EQ(BytesToUtf16(raw.GetItemTextRaw(0)), u"A");
}

// An index equal to the table's size is beyond it.
TEST(WLFReader, StyleIndexAtTheTableSize) {
  TWLStandaloneData d;
  const int texts = d.Style->TextStyles.Count(), paras = d.Style->ParaStyles.Count();
  EXPECT_TRUE(Read(d, {"-8 1 3", std::to_string(texts - 1) + " 1 " + std::to_string(paras - 1) + " 0 0 0", "x"}));
  TWLStandaloneData t;
  EXPECT_FALSE(Read(t, {"-8 1 3", std::to_string(texts) + " 1 0 0 0 0", "x"}));
  EXPECT_EQ(t.WLFWarnings, wlwStyleIndexReplaced);
  TWLStandaloneData p;
  EXPECT_FALSE(Read(p, {"-8 1 3", "0 1 " + std::to_string(paras) + " 0 0 0", "x"}));
  EXPECT_EQ(p.WLFWarnings, wlwStyleIndexReplaced);
}

// A line break needs a line to break: after a full-line item, or first, the item starts a
// paragraph; after text it joins that text's paragraph.
TEST(WLFReader, LineBreakFlagsWhereThereIsNoLine) {
  TWLStandaloneData d;
  ASSERT_TRUE(Read(d, {"-8 1 3", "0 1 0 4 0 0", "first", "-1 0 0 0 0 0", "0 1 0 4 0 0", "after break", "0 1 1 0 0 0",
                       "a", "0 1 0 4 0 0", "b"}));
  EXPECT_EQ(DumpItems(d), "0/0//first\n-1/0/\n0/0//after break\n0/1//a\n0/1/L/b\n");
}

TEST(WLFReader, PicturesOfUnknownClassOrBadData) {
  RegisterTestClasses();
  const std::vector<std::string> lines = {"-8 1 3", "-3 3 0 0 0 0 0", "p", "TNoSuchPicture", "00"};
  TWLStandaloneData strict;
  EXPECT_FALSE(Read(strict, lines));
  EXPECT_TRUE(strict.WLFWarnings & wlwUnknownPictureClass);
  TWLStandaloneData lenient;
  lenient.WLFOptions |= wlfoIgnoreUnknownPicFmt;
  ASSERT_TRUE(Read(lenient, lines));
  EXPECT_EQ(lenient.ItemCount(), 0);
  EXPECT_EQ(lenient.WLFWarnings, wlwUnknownPictureClass);
  // Undecodable data is replaced by the sheet's invalid picture when there is one.
  TWLStandaloneData bad;
  bad.Style->SetInvalidPicture(SmallBitmap());
  ASSERT_TRUE(Read(bad, {"-8 1 3", "-3 3 0 0 0 0 0", "p", "TBitmap", "0102"}));
  EXPECT_TRUE(bad.WLFWarnings & wlwBadPictureData);
  ASSERT_EQ(bad.ItemCount(), 1);
  // Without a body the host supplies the picture; none supplied drops the item.
  TWLStandaloneData host;
  std::vector<std::string> asked;
  host.OnPictureNeeded = [&](const std::string& name, const std::string& tag) {
    asked.push_back(name + "|" + tag);
    return name == "there" ? SmallBitmap() : nullptr;
  };
  ASSERT_TRUE(Read(host, {"-8 1 3", "-3 1 0 0 1 \"t\" 0", "there", "-3 1 0 0 1 0 0", "gone"}));
  EXPECT_EQ(host.ItemCount(), 1);
  EXPECT_EQ(asked, (std::vector<std::string>{"there|t", "gone|"}));
}

TEST(WLFReader, ImageIndexesAndControls) {
  RegisterTestClasses();
  for (bool toZero : {false, true}) {
    TWLStandaloneData d;
    HookHost(d);
    if (toZero) d.WLFOptions |= wlfoConvLargeImageIdxToZero;
    EXPECT_EQ(Read(d, {"-8 1 3", "-6 1 0 0 0 0 7 9", "b"}), toZero);
    EXPECT_TRUE(d.WLFWarnings & wlwImageIndexReplaced);
    if (toZero) {
      EXPECT_EQ(static_cast<TWLBulletItemInfo*>(d.GetItem(0))->ImageIndex, 0);
    }
  }
  // A bullet whose list the host does not know keeps its tag for saving.
  TWLStandaloneData noHost;
  noHost.WLFOptions &= ~wlfoSaveBinary;
  ASSERT_TRUE(Read(noHost, {"-8 1 3", "-6 1 0 0 0 0 99 4", "b"}));
  EXPECT_EQ(Lines(Write(noHost))[1], "-6 1 0 0 0 0 99 4");
  const std::vector<std::string> ctl = {"-8 1 3", "-5 3 0 0 0 0 0", "c", "TUnknownControl", "00"};
  TWLStandaloneData strict;
  EXPECT_FALSE(Read(strict, ctl));
  EXPECT_TRUE(strict.WLFWarnings & wlwUnknownControlClass);
  TWLStandaloneData lenient;
  lenient.WLFOptions |= wlfoIgnoreUnknownCtrls;
  EXPECT_TRUE(Read(lenient, ctl));
  EXPECT_EQ(lenient.ItemCount(), 0);
}

TEST(WLFReader, StyleTablesByReadMode) {
  // A loaded table with a bold red 12-point style at index 0 and "Normal text" at index 1.
  TFontInfos loaded(nullptr);
  TFontInfo& red = loaded.Add();
  red.StyleName = "Red";
  red.Style = fsBold;
  red.Color = clRed;
  red.Size = 12;
  loaded.Add().StyleName = "Normal text";
  const std::vector<std::string> lines = {"-8 1 3", "-9 2 0 0 0 0 1", "WLStyle1", TextStylesLine(loaded),
                                          "0 1 0 0 0 0", "red", "1 1 0 0 0 0", "normal"};
  struct Case {
    TWLFReaderStyleMode Mode;
    int Count;
    std::string Items;
  };
  const Case cases[] = {
      {wlf_sIgnore, 6, "0/0//red\n1/0//normal\n"},
      {wlf_sInsertMap, 6, "2/0//red\n0/0//normal\n"},  // bold navy "Subheading" is the closest
      {wlf_sInsertMerge, 7, "6/0//red\n0/0//normal\n"},
  };
  for (const Case& c : cases) {
    TWLStandaloneData d;
    d.WLFTextStylesReadMode = c.Mode;
    ASSERT_TRUE(Read(d, lines, false));
    EXPECT_EQ(d.Style->TextStyles.Count(), c.Count);
    EXPECT_EQ(DumpItems(d), c.Items) << int(c.Mode);
  }
  TWLStandaloneData whole;
  ASSERT_TRUE(Read(whole, lines, true));
  EXPECT_EQ(whole.Style->TextStyles.Count(), 2);
  EXPECT_EQ(whole.Style->TextStyles[0].StyleName, "Red");
  // A whole-document load never leaves the sheet without text or paragraph styles.
  TFontInfos none(nullptr);
  TWLStandaloneData empty;
  ASSERT_TRUE(Read(empty, {"-8 1 3", "-9 2 0 0 0 0 1", "WLStyle1", TextStylesLine(none), "0 1 0 0 0 0", "x"}));
  EXPECT_EQ(empty.Style->TextStyles.Count(), 6);
  // Unknown properties are skipped with a warning.
  TWLPropertyWriter w;
  w.WriteCollectionBegin();
  w.WriteListBegin();
  w.PropertyString("StyleName", "S");
  w.Property("NoSuchProperty", 5);
  w.PropertyIdent("Color", "clNoSuchColour");
  w.PropertyBool("SingleSymbols", true);
  w.WriteListEnd();
  w.WriteListEnd();
  TWLStandaloneData unk;
  ASSERT_TRUE(Read(unk, {"-8 1 3", "-9 2 0 0 0 0 1", "WLStyle1", WLFHexEncode(w.Out)}));
  EXPECT_EQ(unk.WLFWarnings, wlwUnknownStyleProperty);
  EXPECT_EQ(unk.Style->TextStyles[0].Protection, wlprStyleProtect | wlprDoNotAutoSwitch);
}

TEST(WLFReader, InsertProtectedTextIsSkippedWhenPasting) {
  TWLStandaloneData d;
  d.Style->TextStyles[2].Protection = wlprWLFInsertProtect;
  ASSERT_TRUE(Read(d, {"-8 1 3", "2 1 0 0 0 0", "secret", "0 1 0 0 0 0", "open"}, false));
  EXPECT_EQ(DumpItems(d), "0/0//open\n");
  TWLStandaloneData whole(d.Style);
  ASSERT_TRUE(Read(whole, {"-8 1 3", "2 1 0 0 0 0", "secret"}, true));
  EXPECT_EQ(whole.ItemCount(), 1);
}

TEST(WLFReader, BlocksAndCheckpoints) {
  TWLLayoutInfo l;
  l.LeftMargin = 5;
  l.StartsMidParagraph = 1;
  l.StartMarkerList = 0;
  std::string bytes = WLFLayoutBytes(l);
  EXPECT_EQ(bytes.size(), 49u);
  TWLLayoutInfo back;
  WLFReadLayoutBytes(bytes, back);
  EXPECT_EQ(back.LeftMargin, 5);
  EXPECT_EQ(back.StartsMidParagraph, 1);
  // Size 20 is refused; a size beyond the bytes too; larger known sizes skip the rest.
  std::string small = bytes;
  small[4] = 20;
  try {
    WLFReadLayoutBytes(small, back);
    FAIL();
  } catch (const EWordloomError& e) {
    EXPECT_STREQ(e.what(), "Invalid WLF format");
  }
  small[4] = 60;
  EXPECT_THROW(WLFReadLayoutBytes(small, back), EWordloomError);
  std::string longer = bytes + std::string(8, '\0');
  longer[4] = 49;
  EXPECT_NO_THROW(WLFReadLayoutBytes(longer, back));
  TWLStandaloneData d;
  d.WLFOptions |= wlfoLoadLayout;
  std::string data = "-8 1 3\r\n-9 2 0 0 0 0 3\r\n\r\n" + WLFHexEncode(small) + "\r\n";
  int index = 0;
  TWLLayoutInfo target;
  EXPECT_FALSE(d.ReadWLF(data, index, &target, nullptr, true));

  // Checkpoints attach to the next item; one that finds none trails the document.
  TWLStandaloneData c;
  ASSERT_TRUE(Read(c, {"-8 1 3", "-2 1 0 0 0 \"t\" 1 1", "first", "0 1 0 0 0 0", "a", "-2 1 0 0 0 0 0", "last"}));
  ASSERT_TRUE(c.GetItemCheckpoint(0));
  EXPECT_EQ(c.GetItemCheckpoint(0)->Name, "first");
  EXPECT_TRUE(c.GetItemCheckpoint(0)->Persistent);
  ASSERT_TRUE(c.GetPendingCheckpoint());
  EXPECT_EQ(c.GetPendingCheckpoint()->Name, "last");
  EXPECT_EQ(c.CheckpointCount(), 2);
  // A failed read frees the checkpoint that found no item.
  TWLStandaloneData f;
  EXPECT_FALSE(Read(f, {"-8 1 3", "-2 1 0 0 0 0 0", "lost", "bad header"}));
  EXPECT_EQ(f.CheckpointCount(), 0);
  // Document properties: CR and LF come back.
  TWLStandaloneData p;
  ASSERT_TRUE(Read(p, {"-8 1 3", "-9 2 0 0 0 0 5", "a\1\2b", "x\"00\""}));
  EXPECT_EQ(p.DocProperties, (std::vector<std::string>{"a\r\nb", std::string(1, '\0')}));
}

namespace {
// A registered kind with a body of its own: the line "1", then a data line (as tables write).
class TBodyItem : public TWLFullLineItemInfo, public TWLFRecordBody {
public:
  explicit TBodyItem(TCustomWLData* = nullptr) { StyleNo = -70; }
  std::string Payload;
  bool SawMarker = false;
  std::unique_ptr<TCustomWLItemInfo> NewInstance(TCustomWLData* d) const override {
    return std::make_unique<TBodyItem>(d);
  }
  bool WriteWLFBody(TCustomWLData*, bool, TWLFBodyLines& lines) const override {
    lines.Text("1");
    lines.Data(Payload);
    return true;
  }
  bool WLFNextLineIsData() const override { return SawMarker; }
  bool ReadWLFBodyLine(TCustomWLData*, std::string_view line, bool isData, bool& handled) override {
    handled = isData || line == "1";
    if (isData) Payload.assign(line);
    else if (line == "1") SawMarker = true;
    return true;
  }
};
}  // namespace

TEST(WLFReader, KindsWithTheirOwnBody) {
  if (!IsItemTypeRegistered(-70)) RegisterItemType<TBodyItem>(-70);
  for (bool binary : {false, true}) {
    TWLStandaloneData d;
    d.WLFOptions = binary ? d.WLFOptions | wlfoSaveBinary : d.WLFOptions & ~wlfoSaveBinary;
    auto item = std::make_unique<TBodyItem>();
    item->Payload = std::string("\0\r\nbody", 7);
    item->Hint = "h";
    d.AddItem("table", std::move(item));
    std::string out;
    ASSERT_TRUE(d.WriteWLF(out, 0, nullptr, nullptr, nullptr));
    TWLStandaloneData e;
    e.WLFOptions = d.WLFOptions;
    int index = 0;
    ASSERT_TRUE(e.ReadWLF(out, index, nullptr, nullptr, true));
    ASSERT_EQ(e.ItemCount(), 1);
    auto* back = dynamic_cast<TBodyItem*>(e.GetItem(0));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Payload, std::string("\0\r\nbody", 7));
    EXPECT_EQ(back->Hint, "h");
    EXPECT_EQ(e.GetItemTextRaw(0), "table");
  }
  UnregisterItemType(-70);
}

TEST(WLFReader, TagSyntaxByVersionAndTagKind) {
  // Version 1.2 has ItemFlags but no quoted tags.
  TWLStandaloneData d;
  ASSERT_TRUE(Read(d, {"-8 1 2", "0 1 0 2 0 \"word\"", "x"}));
  EXPECT_EQ(d.GetItemTag(0), "\"word\"");
  EXPECT_TRUE(d.GetItem(0)->GetPageBreakBefore());
  // Integer tags are written and read as integers.
  TWLStandaloneData n;
  n.Options &= ~wloTagsArePChars;
  n.WLFOptions &= ~wlfoSaveBinary;
  n.AppendText("a", 0, 0, "42");
  n.AppendCheckpoint("c", false, "7");
  n.AppendText("b", 0, 0);
  std::string out = Write(n);
  EXPECT_NE(out.find("0 1 0 0 0 42\r\n"), std::string::npos);
  TWLStandaloneData m;
  m.Options = n.Options;
  int index = 0;
  ASSERT_TRUE(m.ReadWLF(out, index, nullptr, nullptr, true));
  EXPECT_EQ(m.GetItemTag(0), "42");
  EXPECT_EQ(m.GetItemCheckpoint(1)->Tag, "7");
  EXPECT_FALSE(Read(m, {"-8 1 3", "0 1 0 0 0 \"quoted\"", "x"}));
}

TEST(WLFReader, NumberingStateTravelsWithASelection) {
  TWLStandaloneData d;
  d.WLFOptions |= wlfoSaveLayout | wlfoLoadLayout;
  TWLListInfo& list = d.Style->ListStyles.Add();
  list.Levels.Add().ListType = wllstDecimal;
  for (int i = 0; i < 3; ++i) {
    d.AddItem("", std::make_unique<TWLMarkerItemInfo>(0, 0, 1, false));
    d.AppendText("item " + std::to_string(i), 0, -1);
  }
  // The third list paragraph, from inside its text.
  TWLItemRange r{5, 2, 5, 4};
  std::string clip;
  TWLLayoutInfo layout;
  ASSERT_TRUE(d.WriteWLF(clip, 2, &r, &layout, nullptr));
  TWLStandaloneData e(d.Style);
  e.WLFOptions = d.WLFOptions;
  TWLLayoutInfo got;
  int index = 0;
  ASSERT_TRUE(e.ReadWLF(clip, index, &got, nullptr, false));
  ASSERT_EQ(e.LoadedMarkerStates.size(), 3u);  // the two before and the selection's own
  EXPECT_EQ(e.LoadedMarkerStates[1].Counter, 2);
  EXPECT_EQ(got.StartsMidParagraph, 1);
  EXPECT_EQ(got.StartMarkerList, 0);
  EXPECT_EQ(e.GetItemTextRaw(0), "te");
}
