/*
 * Exercises items as data: how they are created from a style number, copied, renumbered, written
 * to and read from header text, and how their spelling marks move with edits. Creation goes
 * through a registry shared by the whole process, so a test that registers a kind also has to
 * remove it. Renumbering is a pass over all items in three steps: each item reports the styles it
 * uses, the collected set is prepared, and then each item rewrites its own indexes.
 */
#include <gtest/gtest.h>

#include "engine/WLItemKinds.h"
#include "engine/WLItemRegistry.h"
#include "engine/WLStyle.h"

namespace {

TEST(ItemRegistry, BuiltInKinds) {
  struct { int StyleNo; const std::type_info& Class; } cases[] = {
      {0, typeid(TWLTextItemInfo)},          {7, typeid(TWLTextItemInfo)},
      {wlkBreak, typeid(TWLBreakItemInfo)},  {wlkPicture, typeid(TWLGraphicItemInfo)},
      {wlkHotspot, typeid(TWLHotspotItemInfo)}, {wlkControl, typeid(TWLControlItemInfo)},
      {wlkBullet, typeid(TWLBulletItemInfo)}, {wlkHotPicture, typeid(TWLHotGraphicItemInfo)},
      {wlkListMarker, typeid(TWLMarkerItemInfo)}, {wlkTab, typeid(TWLTabItemInfo)},
  };
  // Style numbers from 0 up are text styles, so 0 and 7 both give a text item; the other kinds
  // have numbers of their own. The item must also carry the number it was made with.
  for (const auto& c : cases) {
    auto item = CreateItemOfType(c.StyleNo);
    ASSERT_NE(item, nullptr) << c.StyleNo;
    EXPECT_EQ(typeid(*item), c.Class) << c.StyleNo;
    EXPECT_EQ(item->StyleNo, c.StyleNo);
  }
  // Numbers that stand for no creatable item give null, not an exception.
  for (int n : {wlkCheckpoint, wlkBackground, wlkVersion, wlkDataBlock, -61}) EXPECT_EQ(CreateItemOfType(n), nullptr) << n;

  TWLStyle sheet;
  // Given a sheet, a new text item takes its Unicode setting from the text style it names.
  sheet.TextStyles[2].Unicode = true;
  EXPECT_TRUE(CreateItemOfType(2, nullptr, &sheet)->GetUnicode());
  EXPECT_FALSE(CreateItemOfType(1, nullptr, &sheet)->GetUnicode());
}

class CustomItem : public TWLFullLineItemInfo {
public:
  // Keeps the document pointer so that the test can see what the registry passed on.
  explicit CustomItem(TCustomWLData* d) : Document(d) {}
  std::unique_ptr<TCustomWLItemInfo> NewInstance(TCustomWLData* d) const override { return std::make_unique<CustomItem>(d); }
  TCustomWLData* Document;
};
// A different class with the same behaviour, so a clash over the number can come only from its
// type.
class OtherItem : public CustomItem {
  using CustomItem::CustomItem;
};

TEST(ItemRegistry, RegisteredKinds) {
  const char* message = "Can't register Wordloom item type - this StyleNo is already registered";
  RegisterItemType<CustomItem>(-70);
  RegisterItemType<CustomItem>(-70);  // same class again: nothing happens
  // Caught by hand because the message text is checked as well as the exception type.
  try {
    RegisterItemType<OtherItem>(-70);
    FAIL();
  } catch (const EWordloomError& e) {
    EXPECT_STREQ(e.what(), message);
  }
  // 0 and 3 belong to the text styles, so they cannot be taken by a registered kind.
  for (int n : {-9, -5, 0, 3}) EXPECT_THROW(RegisterItemType<CustomItem>(n), EWordloomError) << n;

  // A made-up address that is only compared, so creating the item must not read through it.
  auto* fakeDocument = reinterpret_cast<TCustomWLData*>(0x1000);
  auto item = CreateItemOfType(-70, fakeDocument);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->StyleNo, -70);
  EXPECT_EQ(static_cast<CustomItem&>(*item).Document, fakeDocument);
  // Frees the number again, since the registration would outlive this test.
  UnregisterItemType(-70);
  EXPECT_EQ(CreateItemOfType(-70), nullptr);
}

TEST(ItemCopy, CopiesCommonFieldsKindDataTagAndCheckpoint) {
  TWLBreakItemInfo line(3, wlbr3D, clRed);
  line.ParaNo = 4;
  line.ItemFlags = wlifPageBreakBefore;
  line.Hint = "hint";
  line.Tag = "tag";
  line.DeleteProtect = true;
  line.JumpID = 9;
  line.Checkpoint = std::make_unique<TWLCPInfo>();
  line.Checkpoint->Name = "cp";
  line.Checkpoint->Persistent = true;
  // The checkpoint points at itself, so a link carried over by mistake would not be null.
  line.Checkpoint->Next = line.Checkpoint.get();  // links are not copied

  auto copy = line.CreateCopy(true);
  // Casting to a reference throws if the copy has another class, so a wrong kind cannot slip
  // through.
  auto& c = dynamic_cast<TWLBreakItemInfo&>(*copy);
  EXPECT_EQ(c.StyleNo, wlkBreak);
  EXPECT_EQ(c.ParaNo, 4);
  EXPECT_EQ(c.ItemFlags, wlifPageBreakBefore);
  EXPECT_EQ(c.Hint, "hint");
  EXPECT_EQ(c.Tag, "tag");
  EXPECT_TRUE(c.DeleteProtect);
  EXPECT_EQ(c.Width, 3);
  EXPECT_EQ(c.Style, wlbr3D);
  EXPECT_EQ(c.Color, clRed);
  // JumpID was 9 and starts again at 0 in the copy.
  EXPECT_EQ(c.JumpID, 0);
  ASSERT_NE(c.Checkpoint, nullptr);
  EXPECT_NE(c.Checkpoint.get(), line.Checkpoint.get());
  EXPECT_EQ(c.Checkpoint->Name, "cp");
  EXPECT_TRUE(c.Checkpoint->Persistent);
  EXPECT_EQ(c.Checkpoint->Next, nullptr);
  // The copied checkpoint must point back to its new owner, not to the item it was copied from.
  EXPECT_EQ(c.Checkpoint->ItemInfo, &c);
  EXPECT_EQ(line.CreateCopy(false)->Checkpoint, nullptr);

  TWLMarkerItemInfo marker(2, 1, 5, true);
  marker.Counter = 7;
  auto markerCopy = marker.CreateCopy(false);
  auto& m = dynamic_cast<TWLMarkerItemInfo&>(*markerCopy);
  EXPECT_EQ(m.ListIndex, 2);
  EXPECT_EQ(m.Level, 1);
  EXPECT_EQ(m.StartFrom, 5);
  EXPECT_TRUE(m.Reset);
  EXPECT_EQ(m.Counter, 7);
}

TEST(ItemStyles, RenumberAfterUnusedStylesAreRemoved) {
  // Text styles 0, 2 and 5 used; 1, 3 and 4 unused. Paragraph styles 1 and 3 used.
  TWLTextItemInfo a, b;
  a.StyleNo = 2;
  a.ParaNo = 3;
  b.StyleNo = wlkDefaultStyle;
  b.ParaNo = 1;
  TWLTabItemInfo tab(5);
  tab.ParaNo = 1;
  TWLTextItemInfo zero;
  zero.ParaNo = 3;
  TWLMarkerItemInfo marker(1, 0, 1, false);
  marker.ParaNo = 1;
  std::vector<TCustomWLItemInfo*> items = {&a, &b, &tab, &zero, &marker};

  TWLUsedStyles used;
  used.Init(6, 4, 0);  // list styles not tracked
  for (auto* item : items) item->CollectUsedStyles(used);
  // Has to come after every item has reported its styles and before the first one is renumbered.
  used.Prepare();
  EXPECT_EQ(used.TextStyles, (std::vector<bool>{true, false, true, false, false, true}));
  EXPECT_EQ(used.ParaStyles, (std::vector<bool>{false, true, false, true}));
  for (auto* item : items) item->RenumberStyles(used);
  // The new index is the number of used styles below the old one. Text style 2 has only 0 below it
  // and becomes 1, and style 5 has 0 and 2 and becomes 2; paragraph style 3 becomes 1 and style 1
  // becomes 0.
  EXPECT_EQ(a.StyleNo, 1);
  EXPECT_EQ(a.ParaNo, 1);
  // The default style is a marker value and not an index, so it stays as it is.
  EXPECT_EQ(b.StyleNo, wlkDefaultStyle);
  EXPECT_EQ(b.ParaNo, 0);
  EXPECT_EQ(tab.TextStyleNo, 2);
  EXPECT_EQ(zero.StyleNo, 0);
  // No list styles were tracked, so the marker keeps its list index.
  EXPECT_EQ(marker.ListIndex, 1);
}

TEST(ItemRecords, HeaderTails) {
  TWLBreakItemInfo line;
  EXPECT_TRUE(line.ParseHeaderTail("", nullptr));  // old file: defaults
  EXPECT_EQ(line.Color, clNone);
  EXPECT_EQ(line.Style, 0);
  EXPECT_EQ(line.Width, 1);
  // The fields are colour, style and width in that order, and the text written back must match
  // what was read.
  EXPECT_TRUE(line.ParseHeaderTail("255 2 4", nullptr));
  EXPECT_EQ(line.HeaderTailText(nullptr), "255 2 4");
  EXPECT_TRUE(line.ParseHeaderTail("0 0 9999", nullptr));
  // A width beyond 255 is cut to 255 and the record is still accepted.
  EXPECT_EQ(line.Width, 255);
  // Too many fields, a letter after a number, a doubled space and a sign without digits are all
  // refused.
  for (const char* bad : {"1 2 3 4", "1x", "1  2", "-"}) EXPECT_FALSE(line.ParseHeaderTail(bad, nullptr)) << bad;

  TWLHotspotItemInfo spot;
  EXPECT_TRUE(spot.ParseHeaderTail("7 3", nullptr));
  EXPECT_EQ(spot.ImageListTag, 7);
  EXPECT_EQ(spot.HotImageIndex, 3);  // missing hot index: the normal one
  EXPECT_TRUE(spot.ParseHeaderTail("7 3 -1", nullptr));
  // A hot index of -1 given in the file is kept, unlike a missing one.
  EXPECT_EQ(spot.HotImageIndex, -1);
  EXPECT_EQ(spot.HeaderTailText(nullptr), "7 3 -1");

  TWLMarkerItemInfo marker;
  EXPECT_TRUE(marker.ParseHeaderTail("2 1 5 1", nullptr));
  EXPECT_EQ(marker.HeaderTailText(nullptr), "2 1 5 1");
  EXPECT_TRUE(marker.Reset);
  // Levels from files are held to the levels a marker text can address.
  struct { const char* Tail; int Level; } levels[] = {{"0 255 1 0", 255}, {"0 256 1 0", 255},
                                                      {"0 2147483647 1 0", 255}, {"0 -7 1 0", -1}};
  // Levels out of range are pulled to the nearest limit, not refused: 256 becomes 255 and -7
  // becomes -1.
  for (const auto& c : levels) {
    EXPECT_TRUE(marker.ParseHeaderTail(c.Tail, nullptr)) << c.Tail;
    EXPECT_EQ(marker.Level, c.Level) << c.Tail;
  }

  TWLGraphicItemInfo picture;
  EXPECT_TRUE(picture.ParseHeaderTail("1", nullptr));
  EXPECT_EQ(picture.VAlign, wlvaMiddle);
  EXPECT_TRUE(picture.ParseHeaderTail("", nullptr));
  // The empty tail puts back the default, although the item held wlvaMiddle from the parse before.
  EXPECT_EQ(picture.VAlign, wlvaBaseline);
  EXPECT_EQ(TWLTabItemInfo(4).HeaderTailText(nullptr), "4");

  TWLTextItemInfo text;
  text.Hint = "say \"hi\"";
  std::string tail = text.HeaderTailText(nullptr);
  // The hint is put in quotes and each quote inside it is doubled, so the reader can tell where it
  // ends.
  EXPECT_EQ(tail, "\"say \"\"hi\"\"\"");
  TWLTextItemInfo back;
  EXPECT_TRUE(back.ParseHeaderTail(tail, nullptr));
  EXPECT_EQ(back.Hint, text.Hint);
  EXPECT_FALSE(back.ParseHeaderTail("\"open", nullptr));
  // An empty hint writes nothing at all, not an empty pair of quotes.
  EXPECT_EQ(TWLTextItemInfo().HeaderTailText(nullptr), "");
}

TEST(ItemSpelling, DecorationsFollowEdits) {
  TWLTextItemInfo item;
  // Added out of order on purpose: the marks are kept sorted by their start.
  item.AddWordPainter(10, 3);
  item.AddWordPainter(1, 4);
  item.AddWordPainter(20, 2);
  ASSERT_EQ(item.SpellMarks.size(), 3u);
  EXPECT_EQ(item.SpellMarks[0].StartOffs, 1);
  EXPECT_EQ(item.GetWordPainterAt(11)->StartOffs, 10);
  // The mark starts at 10 and is 3 long, so it covers 10 to 12 and 13 is just past it.
  EXPECT_EQ(item.GetWordPainterAt(13), nullptr);

  item.ItemState = wlisSpellChecked;
  // The edited word loses its mark, the one behind it moves from 20 to 22, and the item no longer
  // counts as checked.
  item.AdjustWordPaintersOnInsert(11, 2);  // inside the second word
  ASSERT_EQ(item.SpellMarks.size(), 2u);
  EXPECT_EQ(item.SpellMarks[1].StartOffs, 22);
  EXPECT_EQ(item.ItemState & wlisSpellChecked, 0);

  // Three characters go before the last mark, which moves from 22 to 19; the word at 1 to 4 is not
  // touched.
  item.AdjustWordPaintersOnDelete(6, 3);  // between the words
  ASSERT_EQ(item.SpellMarks.size(), 2u);
  EXPECT_EQ(item.SpellMarks[1].StartOffs, 19);
  // The limit itself is included, so the mark that starts at 19 goes.
  item.ClearWordPaintersBeyond(19);
  EXPECT_EQ(item.SpellMarks.size(), 1u);

  item.AddWordPainter(6, 3);
  // Offsets count from 1: "bad" begins at the sixth character of the text, which is where the mark
  // was just added.
  item.RemoveMisspellingsOfWord("abcd bad", "bad");
  ASSERT_EQ(item.SpellMarks.size(), 1u);
  EXPECT_EQ(item.SpellMarks[0].StartOffs, 1);
  item.ClearWordPainters();
  EXPECT_TRUE(item.SpellMarks.empty());
}

}  // namespace
