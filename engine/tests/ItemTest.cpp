/*
 * Exercises document items through their public calls: which item flags exclude one another, how a
 * default style number resolves through the paragraph, how sizes are built up, and how extra
 * properties are set by number and carried as name=value lines. Two helpers feed the tests: a
 * one-colour bitmap of a chosen size, and a control double that records what its owning item does
 * to it. The tests build their own items and style sheets, so they share no state and can run in
 * any order. Within a test, however, later checks often depend on values set by earlier ones.
 */
#include <gtest/gtest.h>

#include "engine/WLItemImageList.h"
#include "engine/WLItemKinds.h"
#include "engine/WLStyle.h"
#include "platform/WLGraphicClasses.h"

namespace {

std::unique_ptr<TWLGraphic> MakeBitmap(int w, int h) {
  TWLRasterImage image;
  image.Width = w;
  image.Height = h;
  image.Pixels.assign(static_cast<size_t>(w * h), 0xFF00FF00u);
  auto bitmap = std::make_unique<TBitmap>();
  // EXPECT is used here because the ASSERT macros return without a value and so do not compile in
  // a function that returns one.
  EXPECT_TRUE(bitmap->AssignPixels(image));
  return bitmap;
}

// A control without a window. It stores bounds, bytes and the hosted state as given, and its
// fields are public so that a test can read them through a raw pointer after an item has taken
// ownership.
class FakeControl : public TWLControl {
public:
  std::string ClassName() const override { return "TFakeControl"; }
  std::string SaveToBytes() const override { return Bytes; }
  bool LoadFromBytes(std::string_view b) override {
    Bytes = b;
    return true;
  }
  int Width() const override { return W; }
  int Height() const override { return H; }
  void SetBounds(int l, int t, int w, int h) override {
    L = l;
    T = t;
    W = w;
    H = h;
  }
  void SetHosted(bool hosted) override { Hosted = hosted; }
  std::string Bytes;
  int L = 0, T = 0, W = 40, H = 20;
  bool Hosted = true;
};

// The rows show that the exclusions are not symmetric. Setting a page break clears both a
// continued paragraph and a line break, while setting a line break clears only the continued
// paragraph and keeps an existing page break. The Unicode flag takes no part and survives.
TEST(ItemFlags, Rules) {
  struct Case {
    TWLItemFlags Start;
    TWLItemFlags Set;
    TWLItemFlags Expected;
  } cases[] = {
      {wlifPageBreakBefore | wlifLineBreak | wlifUnicode, wlifContinuesPara, wlifContinuesPara | wlifUnicode},
      {wlifContinuesPara | wlifLineBreak, wlifPageBreakBefore, wlifPageBreakBefore},
      {wlifContinuesPara | wlifPageBreakBefore, wlifLineBreak, wlifLineBreak | wlifPageBreakBefore},
      {0, wlifUnicode, wlifUnicode},
  };
  for (const Case& c : cases) {
    TWLTextItemInfo item;
    // Direct assignment bypasses the exclusion rules, which allows starting pairs such as
    // continued paragraph plus line break that SetItemFlag would not leave behind.
    item.ItemFlags = c.Start;
    item.SetItemFlag(c.Set, true);
    EXPECT_EQ(item.ItemFlags, c.Expected) << int(c.Start) << " + " << int(c.Set);
  }
  TWLTextItemInfo item;
  item.SetLineBreak(true);
  EXPECT_FALSE(item.StartsParagraph());
  EXPECT_TRUE(item.StartsLine());
  // This displaces the line break set above. Clearing it again therefore leaves neither flag, and
  // the item starts a paragraph instead of going back to a line break.
  item.SetContinuesPara(true);
  EXPECT_FALSE(item.StartsLine());
  item.SetContinuesPara(false);
  EXPECT_TRUE(item.StartsParagraph());
}

// An item that fills the whole line rejects the line break flag and keeps its earlier state; a
// picture accepts the flag and loses the continued paragraph in exchange.
TEST(ItemFlags, FullLineItemsRefuseLineBreaks) {
  TWLBreakItemInfo line;
  line.SetContinuesPara(true);
  line.SetLineBreak(true);
  EXPECT_FALSE(line.GetLineBreak());
  EXPECT_TRUE(line.GetContinuesPara());  // a refused line break changes nothing else
  EXPECT_TRUE(line.QueryFlag(wliqFullLine));

  TWLGraphicItemInfo picture(MakeBitmap(2, 2), wlvaBaseline);
  picture.SetContinuesPara(true);
  picture.SetLineBreak(true);
  EXPECT_TRUE(picture.GetLineBreak());
  EXPECT_FALSE(picture.GetContinuesPara());
  EXPECT_FALSE(picture.QueryFlag(wliqFullLine));
}

// A default style number is looked up in two steps: the paragraph's DefStyleNo is used, and if
// that is -1 the result is style 0. An explicit number on the item wins, so StyleNo 2 stays 2
// although paragraph 1 names 3.
TEST(ItemStyles, DefaultStyleResolvesThroughTheParagraph) {
  TWLStyle sheet;
  TWLTextItemInfo item;
  item.StyleNo = wlkDefaultStyle;
  item.ParaNo = 0;
  EXPECT_EQ(item.ResolvedStyleNo(sheet), 0);  // DefStyleNo -1
  sheet.ParaStyles[1].DefStyleNo = 3;
  item.ParaNo = 1;
  EXPECT_EQ(item.ResolvedStyleNo(sheet), 3);
  item.StyleNo = 2;
  EXPECT_EQ(item.ResolvedStyleNo(sheet), 2);

  // Hypertext depends on the resolved style.
  item.StyleNo = wlkDefaultStyle;
  EXPECT_FALSE(item.QueryFlagEx(wliqHypertext, sheet));
  // Relies on text style 4 of a newly constructed sheet being a hypertext style; the item itself
  // is unchanged, only its paragraph's default moves.
  sheet.ParaStyles[1].DefStyleNo = 4;
  EXPECT_TRUE(item.QueryFlagEx(wliqHypertext, sheet));
  EXPECT_FALSE(item.QueryFlagEx(wliqChangesOnHover, sheet));  // no hover colour anywhere
  // The sheet-wide hover colour is enough to turn the answer to true, without a colour on style 4
  // itself.
  sheet.HoverColor = clRed;
  EXPECT_TRUE(item.QueryFlagEx(wliqChangesOnHover, sheet));
  // The sheet's hook has the last word, as it has for the viewer.
  sheet.OnStyleHoverSensitive = [](const TWLStyle&, int StyleNo, bool& Sensitive) { Sensitive = StyleNo != 4; };
  // The hook answers false for style 4 and so overrides the hover colour, but it has no influence
  // on the hypertext answer.
  EXPECT_FALSE(item.QueryFlagEx(wliqChangesOnHover, sheet));
  EXPECT_TRUE(item.QueryFlagEx(wliqHypertext, sheet));
}

// Spacing surrounds the content on both sides and starts at 1, so a 30 by 20 bitmap measures 30 +
// 2 = 32 by 20 + 2 = 22.
TEST(ItemSizes, RectItemsAddTwiceTheSpacing) {
  TWLGraphicItemInfo picture(MakeBitmap(30, 20), wlvaBaseline);
  EXPECT_EQ(picture.GetWidth(nullptr), 32);
  EXPECT_EQ(picture.GetHeight(nullptr), 22);
  // A negative spacing is accepted but stored as 0: the call returns true, and the width falls to
  // the bare 30.
  EXPECT_TRUE(picture.SetExtraIntProperty(wleipSpacing, -5));
  EXPECT_EQ(picture.Spacing, 0);
  EXPECT_EQ(picture.GetWidth(nullptr), 30);
  picture.Spacing = 3;
  // Overrides the width alone: 50 + 2 * 3 = 56 across, while the height still comes from the
  // bitmap, 20 + 2 * 3 = 26.
  picture.ImageWidth = 50;
  EXPECT_EQ(picture.GetWidth(nullptr), 56);
  EXPECT_EQ(picture.GetHeight(nullptr), 26);
  EXPECT_EQ(picture.GetDescent(nullptr), 3);
  TWLScaleRecord printer;
  printer.TargetPPIX = 192;
  // The spacing scales together with the image: 56 pixels become 112 at 192 ppi, twice the 96 ppi
  // base.
  EXPECT_EQ(picture.GetMinWidth(printer, nullptr, nullptr), 112);
  TWLTextItemInfo text;
  EXPECT_EQ(text.GetMinWidth(printer, nullptr, nullptr), 40);

  auto list = std::make_shared<TWLImageList>(16, 12);
  // The item does not keep the image list alive. With the list it measures 16 + 2 by 12 + 2; once
  // the test drops the last owner, only the spacing of 2 is left.
  TWLHotspotItemInfo hotspot(1, 2, list, wlvaMiddle);
  EXPECT_EQ(hotspot.GetWidth(nullptr), 18);
  EXPECT_EQ(hotspot.GetHeight(nullptr), 14);
  EXPECT_EQ(hotspot.GetImageIndex(true), 2);
  list.reset();  // a destroyed list reads as none
  EXPECT_EQ(hotspot.GetWidth(nullptr), 2);

  auto control = std::make_unique<FakeControl>();
  // Ownership moves into the item on the next line, so this pointer is valid only while ctl
  // exists.
  FakeControl* raw = control.get();
  TWLControlItemInfo ctl(std::move(control), wlvaBaseline);
  EXPECT_EQ(ctl.GetWidth(nullptr), 42);
  ctl.PercentWidth = 50;
  TWLItemMeasure m;
  // Half of the document width is 100, and the spacing comes out of that share, leaving 100 - 2 =
  // 98 for the control.
  ctl.DocumentWidthChanged(200, m, false, TWLScaleRecord(), nullptr, nullptr, false);
  EXPECT_EQ(raw->W, 98);
  // Going to the undo list takes the control out of its host without destroying it, which is why
  // the same object can be hosted again afterwards.
  ctl.MovingToUndoList(nullptr);
  EXPECT_FALSE(raw->Hosted);
  ctl.MovingFromUndoList(nullptr);
  EXPECT_TRUE(raw->Hosted);
}

// Hot variants derive from their plain kinds and also pass the style number checks, so code
// written for pictures or bullets handles them as well. What sets them apart is the hypertext
// answer, which a plain bullet denies.
TEST(ItemKinds, HotKindsAreTheirBaseKinds) {
  std::unique_ptr<TCustomWLItemInfo> hot = std::make_unique<TWLHotGraphicItemInfo>(MakeBitmap(1, 1), wlvaBaseline);
  std::unique_ptr<TCustomWLItemInfo> spot = std::make_unique<TWLHotspotItemInfo>();
  EXPECT_NE(dynamic_cast<TWLGraphicItemInfo*>(hot.get()), nullptr);
  EXPECT_NE(dynamic_cast<TWLBulletItemInfo*>(spot.get()), nullptr);
  EXPECT_TRUE(IsPictureStyleNo(hot->StyleNo));
  EXPECT_TRUE(IsBulletStyleNo(spot->StyleNo));
  EXPECT_FALSE(IsPictureStyleNo(wlkBullet));
  EXPECT_TRUE(hot->QueryFlag(wliqHypertext));
  EXPECT_TRUE(hot->QueryFlag(wliqResizable));
  EXPECT_TRUE(spot->QueryFlag(wliqHypertext));
  EXPECT_TRUE(spot->QueryFlag(wliqChangesOnHover));
  EXPECT_FALSE(TWLBulletItemInfo().QueryFlag(wliqHypertext));
  EXPECT_EQ(TWLTabItemInfo(3).GetLinkedTextStyle(), 3);
  EXPECT_EQ(TWLGraphicItemInfo().GetLinkedTextStyle(), -1);
  EXPECT_EQ(TWLTabItemInfo().AsText(0, nullptr, false), "\t");
  // The Unicode form is returned as raw bytes, two for the tab. The explicit length is needed
  // because a plain literal would end at the zero byte.
  EXPECT_EQ(TWLTabItemInfo().AsText(0, nullptr, true), std::string("\t\0", 2));
  EXPECT_EQ(TWLBreakItemInfo().AsText(0, nullptr, false), "");
}

// Support for a property is reported through the return value, and the setter and getter have to
// agree on it. The answer can depend on the content as well as the kind: of two picture items, the
// bitmap has transparency and the JPEG does not.
TEST(ItemProperties, WhichKindHasWhich) {
  auto bitmap = std::make_unique<TWLGraphicItemInfo>(MakeBitmap(2, 2), wlvaBaseline);
  auto jpegLike = std::make_unique<TWLGraphicItemInfo>(std::make_unique<TJPEGImage>(), wlvaBaseline);
  auto bullet = std::make_unique<TWLBulletItemInfo>();
  auto control = std::make_unique<TWLControlItemInfo>();
  auto line = std::make_unique<TWLBreakItemInfo>();
  auto text = std::make_unique<TWLTextItemInfo>();
  struct Case {
    TCustomWLItemInfo* Item;
    TWLExtraItemProperty Prop;
    bool Has;
  } cases[] = {
      {bitmap.get(), wleipVShift, true},           {bitmap.get(), wleipResizeWidth, true},
      {bitmap.get(), wleipTransparent, true},      {jpegLike.get(), wleipTransparent, false},
      {jpegLike.get(), wleipTransparentColor, false}, {bitmap.get(), wleipResizable, false},
      {bullet.get(), wleipNoHTMLImageSize, true},  {bullet.get(), wleipResizeWidth, false},
      {control.get(), wleipResizable, true},       {control.get(), wleipMinHeightOnPage, true},
      {control.get(), wleipNoHTMLImageSize, false}, {line.get(), wleipDeleteProtect, true},
      {line.get(), wleipSpacing, false},           {text.get(), wleipDeleteProtect, false},
      {text.get(), wleipVShift, false},
  };
  for (const Case& c : cases) {
    int v = 0;
    EXPECT_EQ(c.Item->SetExtraIntProperty(c.Prop, 1), c.Has) << c.Item->StyleNo << " " << int(c.Prop);
    EXPECT_EQ(c.Item->GetExtraIntProperty(c.Prop, v), c.Has) << c.Item->StyleNo << " " << int(c.Prop);
  }
  std::string s;
  EXPECT_TRUE(text->SetExtraStrProperty(wleispHint, "tip"));
  EXPECT_EQ(text->Hint, "tip");
  EXPECT_FALSE(text->SetExtraStrProperty(wleispAlt, "x"));
  EXPECT_TRUE(bitmap->SetExtraStrProperty(wleispAlt, "a picture"));
  EXPECT_TRUE(bitmap->GetExtraStrProperty(wleispAlt, s));
  EXPECT_EQ(s, "a picture");
  EXPECT_FALSE(bullet->GetExtraStrProperty(wleispFileName, s));

  EXPECT_EQ(ExtraItemPropertyFromName("minheightonpage"), wleipMinHeightOnPage);
  // Names match only in their exact lower-case spelling, so an upper-case one counts as unknown.
  EXPECT_EQ(ExtraItemPropertyFromName("VSHIFT"), wleipUnknown);
  EXPECT_STREQ(ExtraItemStrPropertyName(wleispFileName), "filename");
}

TEST(ItemProperties, LinesAreWrittenAndReadByName) {
  TWLGraphicItemInfo p(MakeBitmap(4, 4), wlvaBaseline);
  // Contains a line break so that the round trip below shows both characters being restored from
  // the property's single entry.
  p.Hint = "two\r\nlines";
  p.DeleteProtect = true;
  p.VShift = -3;
  p.VShiftAbs = true;
  p.Spacing = 2;
  p.ImageWidth = 8;
  p.MinHeightOnPage = 5;
  p.NoHTMLImageSize = true;
  // Transparency accounts for three of the lines expected below: the switch, the mode and the
  // colour, which is written in decimal (0x00FF00 is 65280).
  p.Image->Transparent = true;
  p.Image->TransparentColor = 0x00FF00;
  p.ImageFileName = "a.png";
  p.Alt = "alt text";
  std::vector<std::string> lines;
  p.GetPropertyLines(lines);
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[1], "unremovable=1");
  EXPECT_EQ(lines[2], "vshift=-3");
  EXPECT_EQ(lines[3], "vshiftabs=1");
  EXPECT_EQ(lines[4], "spacing=2");
  EXPECT_EQ(lines[5], "width=8");
  EXPECT_EQ(lines[6], "minheightonpage=5");
  EXPECT_EQ(lines[7], "nohtmlsize=1");
  EXPECT_EQ(lines[8], "transparent=1");
  EXPECT_EQ(lines[9], "tmode=1");
  EXPECT_EQ(lines[10], "tcolor=65280");
  EXPECT_EQ(lines[11], "filename=a.png");
  EXPECT_EQ(lines[12], "alt=alt text");
  EXPECT_EQ(p.GetPropertyLineCount(), 13);

  // Reading the lines back gives the same item.
  TWLGraphicItemInfo q(MakeBitmap(4, 4), wlvaBaseline);
  for (const std::string& line : lines) {
    // Starts as true to prove that a recognised name actively clears it.
    bool unknown = true;
    EXPECT_TRUE(q.ReadPropertyLine(line, unknown)) << line;
    EXPECT_FALSE(unknown);
  }
  EXPECT_EQ(q.Hint, "two\r\nlines");
  std::vector<std::string> again;
  q.GetPropertyLines(again);
  EXPECT_EQ(again, lines);

  // Two failures are told apart here: a name that no property has sets unknown to true, while a
  // known property that this kind lacks returns false with unknown cleared.
  bool unknown = false;
  EXPECT_FALSE(q.ReadPropertyLine("colour=3", unknown));
  EXPECT_TRUE(unknown);
  EXPECT_FALSE(q.ReadPropertyLine("resizable=1", unknown));  // a control property
  EXPECT_FALSE(unknown);
  EXPECT_TRUE(q.ReadPropertyLine("vshift=abc", unknown));  // counts as 0
  EXPECT_EQ(q.VShift, 0);
  EXPECT_FALSE(q.ReadPropertyLine("noequals", unknown));

  // Defaults write nothing; bullets and controls add their own.
  TWLBulletItemInfo b;
  lines.clear();
  b.GetPropertyLines(lines);
  EXPECT_TRUE(lines.empty());
  b.NoHTMLImageSize = true;
  b.GetPropertyLines(lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"nohtmlsize=1"}));
  TWLControlItemInfo c;
  c.Resizable = true;
  c.MinHeightOnPage = 7;
  lines.clear();
  c.GetPropertyLines(lines);
  // Shared properties precede the control's own, so the order of the lines is part of what is
  // checked.
  EXPECT_EQ(lines, (std::vector<std::string>{"minheightonpage=7", "resizable=1"}));
  TWLHotspotItemInfo h;
  h.Hint = "x";
  // A hint by itself adds no line for a hotspot, unlike the picture above, whose hint is among the
  // 13 lines.
  EXPECT_EQ(h.GetPropertyLineCount(), 0);
}

}  // namespace
