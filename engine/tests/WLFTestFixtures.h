// A document that uses every item kind, checkpoint form and block type, and the comparison that
// round trips are judged by.
#pragma once

#include <gtest/gtest.h>

#include "DataTestUtil.h"
#include "WLFDocumentDigest.h"
#include "engine/WLFStyleStreams.h"
#include "engine/WLItemImageList.h"
#include "engine/WLItemRegistry.h"
#include "engine/WLPropertyStream.h"
#include "platform/WLGraphicClasses.h"

// A control whose component stream is its text.
class TTestControl : public TWLControl {
public:
  std::string Text;
  std::string ClassName() const override { return "TTestControl"; }
  std::string SaveToBytes() const override { return Text; }
  // The view's length is honoured, so NUL bytes inside the stream are kept, and Text holds its own
  // copy. Loading accepts whatever it is given, the empty stream included.
  bool LoadFromBytes(std::string_view b) override {
    Text.assign(b);
    return true;
  }
  int Width() const override { return 40; }
  int Height() const override { return 20; }
  void SetBounds(int, int, int, int) override {}
};

inline void RegisterTestClasses() {
  RegisterStandardGraphicClasses();
  // The registered name has to stay equal to what ClassName() returns, or a saved control could
  // not be matched to this factory.
  RegisterControlClass("TTestControl", [] { return std::make_unique<TTestControl>(); });
}

inline std::unique_ptr<TWLGraphic> SmallBitmap(uint32_t color = 0xFF336699) {
  TWLRasterImage img;
  img.Width = 2;
  img.Height = 2;
  // Four pixels fill the 2 by 2 image; a change of Width or Height needs a matching count here.
  img.Pixels.assign(4, color);
  auto b = std::make_unique<TBitmap>();
  b->AssignPixels(img);
  return b;
}

// Shared image list with tag 7 and three images.
inline std::shared_ptr<TWLImageList> TestImageList() {
  // Built on the first call and kept for the life of the process, so each caller shares one
  // object. A test that changes the list changes it for the tests that run after it.
  static std::shared_ptr<TWLImageList> list = [] {
    auto l = std::make_shared<TWLImageList>(16, 16);
    l->Tag = 7;
    for (int i = 0; i < 3; ++i) l->Images.push_back(SmallBitmap());
    return l;
  }();
  return list;
}

inline void HookHost(TWLStandaloneData& d) {
  // Only the tag that TestImageList sets finds a list; for other tags the host answers null.
  d.OnImageListNeeded = [](int tag) { return tag == 7 ? TestImageList() : nullptr; };
}

// Styles beyond the defaults: a Unicode text style, a paragraph style with every nested part, a
// list style with two levels.
inline void AddRichStyles(TWLStyle& s) {
  // BuildEverything refers to styles by number, for example text style 6 for its UTF-16 text, so
  // the order of the Add calls matters.
  TFontInfo& u = s.TextStyles.Add();
  u.StyleName = "Unicode \"quoted\"";
  u.Unicode = true;
  u.FontName = "Liberation Serif";
  u.Size = 13;
  u.Style = fsBold | fsStrikeOut;
  u.StyleEx = wlfsAllCaps;
  u.Color = 0x123456;
  u.BackColor = clYellow;
  u.Charset = 204;
  u.Protection = wlprDeleteProtect | wlprStickToBottom;
  u.Options = wlteoRTFCode;
  u.NextStyleNo = 1;
  u.Standard = false;
  u.BaseStyleNo = 0;
  u.ModifiedProperties = WLFontProp(wlfiSize) | WLFontProp(wlfiCustom);
  u.JumpCursor = crHandPoint;
  u.BiDiMode = wlbdRightToLeft;
  u.CharScale = 80;
  u.CharSpacing = -1;
  u.VShift = 30;
  TParaInfo& p = s.ParaStyles.Add();
  p.StyleName = "Boxed";
  p.FirstIndent = -12;
  p.LeftIndent = 24;
  p.SpaceAfter = 6;
  p.Alignment = wlaJustify;
  p.Border.Style = wlbDouble;
  p.Border.Width = 2;
  p.Border.Color = 0xABCDEF;
  p.Border.VisibleBorders.Top = false;
  p.Border.BorderOffsets.Left = 3;
  p.Background.Color = clAqua;
  p.Background.BorderOffsets.Bottom = 4;
  p.LineSpacing = 12;
  p.LineSpacingType = wllsSpaceBetween;
  p.Options = wlpaoKeepWithNext | wlpaoNoWrap;
  p.Tabs.Add(100, wltaRight, ".");
  p.Tabs.Add(40);
  p.NextParaNo = 0;
  p.DefStyleNo = 1;
  p.SetModifiedProperties(WLParaProp(wlpiTabs) | WLParaProp(wlpiLeftIndent));
  TWLListInfo& l = s.ListStyles.Add();
  l.StyleName = "Numbers";
  l.SetListID(4242);
  l.OneLevelPreview = true;
  // The first level is filled completely before Levels.Add() is called again, so nothing here
  // depends on whether that call moves it.
  TWLListLevel& l0 = l.Levels.Add();
  l0.ListType = wllstDecimal;
  l0.FormatString = "%0:s.";
  l0.Font.Name = "Courier New";
  l0.Font.Size = 11;
  l0.Font.Style = fsItalic;
  TWLListLevel& l1 = l.Levels.Add();
  l1.ListType = wllstUnicodeBullet;
  l1.FormatStringW = u"\u2022";
  l1.LeftIndent = 30;
  l1.Options = wlloLegalStyleNumbering;
  // This is the same shared list that HookHost hands out for tag 7, not a copy.
  l1.ImageList = TestImageList();
  l1.Picture = SmallBitmap(0xFF00FF00);
}

// Every item kind, checkpoints, tags, hints, Unicode and 8-bit text that cannot stand on a line.
inline void BuildEverything(TWLStandaloneData& d) {
  // Styles come first because the items below use their numbers.
  AddRichStyles(*d.Style);
  d.AppendCheckpoint("start", true, "cp tag");
  d.AppendText("plain 1", 0, 0, "t\"1\"");
  // Item 0 is "plain 1": the checkpoint appended before it does not count as an item.
  d.GetItem(0)->Hint = "a hint \"quoted\"\r\nsecond line";
  d.AppendText("plain 2", 0, 0, "t\"1\"");
  d.GetItem(1)->Hint = d.GetItem(0)->Hint;
  // U+2029 is Unicode's paragraph separator, here as content of a single item; it must not split
  // the item in two.
  d.AppendTextW(u"\u043f\u0440\u0438\u0432\u0435\u0442 \u2029 inside", 6, -1);
  // The explicit length is needed because a plain C string would end at the first NUL, after 9
  // characters. 14 counts the 13 written characters plus the literal's own terminator, so the item
  // also ends in a NUL.
  d.AppendText(std::string("cr\rlf\nnul\0end", 14), 2, 1);
  d.AppendText("x\"", 0, 2);
  d.GetItem(d.ItemCount() - 1)->SetPageBreakBefore(true);
  // Items built by hand get their style, paragraph and flags before AddItem, since std::move gives
  // the pointer away.
  auto lb = std::make_unique<TWLTextItemInfo>();
  lb->StyleNo = 3;
  lb->ParaNo = 2;
  lb->SetLineBreak(true);
  d.AddItem("line broken", std::move(lb));
  d.AddPicture("pic name", SmallBitmap(), -1, wlvaMiddle);
  // The property setters take an item number, so it is read right after the picture is appended,
  // while the picture is still last.
  int pic = d.ItemCount() - 1;
  d.SetItemExtraIntProperty(pic, wleipResizeWidth, 30);
  d.SetItemExtraIntProperty(pic, wleipSpacing, 4);
  d.SetItemExtraIntProperty(pic, wleipDeleteProtect, 1);
  d.SetItemExtraStrProperty(pic, wleispAlt, "alt text");
  d.SetItemExtraStrProperty(pic, wleispFileName, "x\"file\".png");
  d.SetItemExtraStrProperty(pic, wleispHint, "pic\nhint");
  d.AddHotPicture("hot", SmallBitmap(0xFFFF0000), 0, wlvaBaseline);
  d.GetItem(d.ItemCount() - 1)->Tag = "http://example.com/";
  d.AppendCheckpoint("mid", false);
  // Image numbers here and in the hotspot below stay within the list's three images, 0 to 2.
  d.AddBullet("bullet", 2, TestImageList(), -1);
  d.AddHotspot("spot", 1, 2, TestImageList(), -1);
  d.AddBreak(3, 2, clRed);
  auto ctl = std::make_unique<TTestControl>();
  // 9 characters, a NUL, 6 more and CR LF make 18; the terminator is left out this time.
  ctl->Text = std::string("component\0stream\r\n", 18);
  d.AddControl("ctl", std::move(ctl), 0, wlvaMiddle);
  d.AddTab(1, -1);
  auto marker = std::make_unique<TWLMarkerItemInfo>(0, 1, 5, true);
  marker->ParaNo = 2;
  d.AddItem("", std::move(marker));
  // Paragraph -1 continues the current paragraph, which puts this text behind the marker.
  d.AppendText("listed", 0, -1);
  d.AppendText("", 0, 0);
  d.AppendCheckpoint("end", true, "");
  // No item follows the last checkpoint, so it is still pending and is reached through the
  // document instead of an item.
  d.GetPendingCheckpoint()->Persistent = true;
  d.DocProperties = {"Title=A\r\nB", std::string("raw\0\1\2", 6), "x\"41\""};
}

// Records the samples above do not hold (they stay as files of an earlier writer): hints and
// "unremovable" on breaks and tabs, a marker with a linked text style and a hint, text in the
// paragraph's default style.
inline void AddMoreRecords(TWLStandaloneData& d) {
  // No styles are added here, yet paragraph style 2 and a list marker are used below, so the sheet
  // must already hold them, as it does after AddRichStyles.
  d.AppendText("more", 0, 0);
  d.AddBreak(1, 0, clNone);
  int rule = d.ItemCount() - 1;
  d.SetItemExtraStrProperty(rule, wleispHint, "rule\r\nhint");
  d.SetItemExtraIntProperty(rule, wleipDeleteProtect, 1);
  d.AppendText("a", 0, 0);
  d.AddTab(1, -1);
  d.SetItemExtraStrProperty(d.ItemCount() - 1, wleispHint, "tab hint");
  d.AddTab(0, -1);
  d.SetItemExtraIntProperty(d.ItemCount() - 1, wleipDeleteProtect, 1);
  auto marker = std::make_unique<TWLMarkerItemInfo>(0, 0, 1, false);
  marker->ParaNo = 2;
  marker->SetLinkedTextStyle(1);
  marker->Hint = "marker hint";
  d.AddItem("", std::move(marker));
  d.AppendText("in the paragraph's default style", -1, -1);
}

// Writes the three collections one after another into one stream, so two sheets can be compared by
// everything the writers store.
inline std::string StylesBytes(const TWLStyle& s) {
  TWLPropertyWriter w;
  WLFWriteTextStyles(s.TextStyles, w);
  WLFWriteParaStyles(s.ParaStyles, w);
  WLFWriteListStyles(s.ListStyles, w);
  return w.Out;
}

inline void ExpectSameStyles(const TWLStyle& a, const TWLStyle& b) {
  // A failed ASSERT leaves this function at once, which keeps the loops from indexing past the end
  // of b. The caller still goes on.
  ASSERT_EQ(a.TextStyles.Count(), b.TextStyles.Count());
  ASSERT_EQ(a.ParaStyles.Count(), b.ParaStyles.Count());
  ASSERT_EQ(a.ListStyles.Count(), b.ListStyles.Count());
  for (int i = 0; i < a.TextStyles.Count(); ++i) {
    EXPECT_TRUE(a.TextStyles[i].IsEqual(b.TextStyles[i], 0)) << "text style " << i;
    EXPECT_EQ(a.TextStyles[i].StyleName, b.TextStyles[i].StyleName);
    EXPECT_EQ(a.TextStyles[i].Standard, b.TextStyles[i].Standard);
  }
  for (int i = 0; i < a.ParaStyles.Count(); ++i) {
    EXPECT_TRUE(a.ParaStyles[i].IsEqual(b.ParaStyles[i], 0)) << "paragraph style " << i;
    EXPECT_EQ(a.ParaStyles[i].StyleName, b.ParaStyles[i].StyleName);
  }
  for (int i = 0; i < a.ListStyles.Count(); ++i)
    EXPECT_TRUE(a.ListStyles[i].IsEqual(b.ListStyles[i], 0)) << "list style " << i;
  // Catches differences in stored properties that the comparisons above may not cover.
  EXPECT_EQ(StylesBytes(a), StylesBytes(b));
}

inline void ExpectSameItems(const TCustomWLData& a, const TCustomWLData& b) {
  // The dumps come first because a mismatch there shows readable text; the digests are compared
  // only once the dumps agree.
  ASSERT_EQ(DumpItems(a), DumpItems(b));
  EXPECT_EQ(WLFItemsDigest(a), WLFItemsDigest(b));
}
