// Copy, Cut and Paste through the memory clipboard, the bounded readers of clipboard blocks, and
// drag and drop inside one editor and from outside.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "editing/tests/WLEditTestSupport.h"
#include "engine/WLRichTextCodec.h"
#include "layout/WLClipboardCopy.h"
#include "platform/WLGraphic.h"
#include "platform/WLGraphicClasses.h"
#include "platform/fixed/WLMemoryClipboard.h"

namespace {

// Builds a block by hand: Count as four bytes, lowest first, then the bytes. Count is not tied to
// the length of Bytes, so tests can make blocks that claim too much or too little. Block(5,
// "abcde") starts with 05 00 00 00.
std::string Block(uint32_t Count, std::string_view Bytes) {
  std::string b;
  for (int i = 0; i < 4; ++i) b += static_cast<char>((Count >> (8 * i)) & 0xFF);
  return b.append(Bytes);
}

// Plays the other side of a drag: a test puts a function into Drag, and it runs inside DoDragDrop,
// while the editor is still dragging. Without one the drag ends with 0.
struct TDragHost : TTestViewerHost {
  std::function<int(const TWLDataObject&, int)> Drag;
  int DoDragDrop(const TWLDataObject& Data, int Allowed) override { return Drag ? Drag(Data, Allowed) : 0; }
};

// Tests fill clip.Mime to offer data and read it to see what Copy wrote. The graphic classes are
// registered up front because the picture test needs them.
struct ClipboardTest : ::testing::Test, TEditTestBase {
  TWLMemoryClipboard clip;
  ClipboardTest() { RegisterStandardGraphicClasses(); }
  // A snapshot of the whole document for comparing states before an edit and after its undo,
  // stricter than the short form of Doc(). The binary option is switched off only for the write
  // and then put back, so the snapshot does not change the test's own options.
  std::string Wlf() {
    std::string out;
    TWLFOptions keep = e.WLFOptions;
    e.WLFOptions = static_cast<TWLFOptions>(keep & ~wlfoSaveBinary);
    d().WriteWLF(out, 0, nullptr, nullptr, nullptr);
    e.WLFOptions = keep;
    return out;
  }
  // The caret is moved to the new selection too, so later commands start from a matching state.
  void Select(int a, int ao, int b, int bo) {
    e.SetItemSelection(a, ao, b, bo);
    e.EditData().CaretFromSelection();
  }
  std::vector<std::string> Offered() {
    std::vector<std::string> types;
    for (const auto& [t, b] : clip.Mime) types.push_back(t);
    return types;
  }
};

}  // namespace

// Fewer than four bytes count as an empty block, not as an error. With a full count, the payload
// must hold at least that many bytes. The 0xFFFFFFFF case guards the arithmetic: adding 4 in 32
// bits wraps to 3, which would seem to fit into the 7 bytes given.
TEST(ClipboardBlocks, NativeBlockCountIsCheckedAgainstThePayload) {
  struct Case {
    std::string Block;
    bool Ok;
    std::string Wlf;
  } cases[] = {
      {"", true, ""},
      {std::string("\x03\x00\x00", 3), true, ""},  // shorter than the count: empty
      {Block(5, "abcde"), true, "abcde"},
      {Block(4, "abcde"), true, "abcd"},  // longer block: exactly the count
      {Block(6, "abcde"), false, ""},      // one byte short
      {Block(0, ""), true, ""},
      {Block(0xFFFFFFFFu, "abc"), false, ""},
  };
  for (const Case& c : cases) {
    // The start value shows that each case assigns the output, also the failing ones, which must
    // leave it empty.
    std::string_view wlf = "unchanged";
    EXPECT_EQ(WLReadNativeBlock(c.Block, wlf), c.Ok) << c.Block.size();
    EXPECT_EQ(std::string(wlf), c.Wlf) << c.Block.size();
  }
  EXPECT_EQ(WLMakeNativeBlock("xyz"), Block(3, "xyz"));
}

TEST(ClipboardBlocks, TextReadsStopAtZeroOrThePayloadEnd) {
  // The explicit length keeps the zeros inside the string; a plain literal would be cut at the
  // first one.
  EXPECT_EQ(WLReadUnicodeText(std::string("a\0b\0", 4)), u"ab");
  // Only a whole zero unit ends the text. The zero bytes inside "a" and "b" do not, and the "c"
  // after the terminator is ignored.
  EXPECT_EQ(WLReadUnicodeText(std::string("a\0b\0\0\0c\0", 8)), u"ab");
  EXPECT_EQ(WLReadUnicodeText(std::string("a\0b", 3)), u"a");  // odd trailing byte dropped
  EXPECT_EQ(WLReadUnicodeText(""), u"");
  EXPECT_EQ(WLReadText(std::string("ab\0cd", 5)), "ab");
  EXPECT_EQ(WLReadText("abcd"), "abcd");
  // A large payload without a terminator reads to its end and not beyond.
  std::string big(1 << 20, 'x');
  EXPECT_EQ(WLReadText(big).size(), big.size());
  std::string wide(1 << 20, 'y');
  // Two bytes make one unit, so 1048576 bytes give 524288 units.
  EXPECT_EQ(WLReadUnicodeText(wide).size(), wide.size() / 2);
}

TEST(ClipboardMime, FormatsMapToTheirTypesBothWays) {
  TWLDataObject obj;
  obj.SetData(wlcfWLF, Block(1, "w"));
  obj.SetData(wlcfRTF, "{\\rtf1 x}");
  obj.SetData(wlcfUnicodeText, std::string("h\0i\0\0\0", 6));
  obj.SetData(wlcfHTML, "<b>hi</b>");
  obj.SetData(wlcfBitmap, "PNG");
  const auto mime = WLDataObjectToMime(obj);
  std::vector<std::string> types;
  for (const auto& [t, b] : mime) types.push_back(t);
  // The order is checked as well as the set. Text comes first under two names and RTF follows
  // under two, so a program that knows only one name still finds it.
  EXPECT_EQ(types, (std::vector<std::string>{"text/plain;charset=utf-8", "text/plain", "application/x-wordloom-wlf",
                                             "text/rtf", "application/rtf", "text/html", "image/png"}));
  // The UTF-16 terminator is not carried into the text type.
  EXPECT_EQ(mime[0].second, "hi");
  const TWLDataObject back = WLDataObjectFromMime(mime);
  EXPECT_EQ(*back.GetData(wlcfWLF), Block(1, "w"));
  EXPECT_EQ(*back.GetData(wlcfRTF), "{\\rtf1 x}");
  EXPECT_EQ(*back.GetData(wlcfText), "hi");
  // The way back makes both text forms from the one text and gives the UTF-16 form its terminator
  // again, hence six bytes for two characters.
  EXPECT_EQ(*back.GetData(wlcfUnicodeText), std::string("h\0i\0\0\0", 6));
  EXPECT_EQ(*back.GetData(wlcfBitmap), "PNG");
  // RTF under its other name; files and addresses from a URI list.
  const TWLDataObject other = WLDataObjectFromMime(
      {{"application/rtf", "{\\rtf1 y}"}, {"text/uri-list", "# comment\r\nfile:///tmp/a%20b.txt\r\nhttp://x.org/\r\n"}});
  EXPECT_EQ(*other.GetData(wlcfRTF), "{\\rtf1 y}");
  // The comment line is skipped, %20 becomes a space and each path ends with a line feed. The http
  // line goes to the address format instead.
  EXPECT_EQ(*other.GetData(wlcfFiles), "/tmp/a b.txt\n");
  EXPECT_EQ(*other.GetData(wlcfURL), "http://x.org/");
  EXPECT_FALSE(other.HasFormat(wlcfText));
}

TEST(ClipboardMime, HtmlAloneIsTakenAsText) {
  const TWLDataObject hd = WLDataObjectFromMime(
      {{"text/html", "<html><head><style>p{}</style></head><body><p>a &amp; b</p><p>c&#233;<br>d</p></body></html>"}});
  ASSERT_TRUE(hd.HasFormat(wlcfText));
  // The style content is dropped, each closed paragraph and the line break give CR LF, and &#233;
  // becomes the two UTF-8 bytes C3 A9.
  EXPECT_EQ(*hd.GetData(wlcfText), "a & b\r\nc\xC3\xA9\r\nd\r\n");
  // With RTF beside it the HTML is not turned into text.
  EXPECT_FALSE(WLDataObjectFromMime({{"text/html", "<p>x</p>"}, {"text/rtf", "{\\rtf1 x}"}}).HasFormat(wlcfText));
}

TEST_F(ClipboardTest, CopyWritesTheFormatsTheOptionsSelect) {
  Load("'Hello' |'World'");
  // Offsets count from 1 and stand before a character, so this takes "ello" from the first item
  // and "Wo" from the second.
  Select(0, 2, 1, 3);
  struct Case {
    TWLOptions Options;
    std::vector<TWLClipFormat> Formats;
  } cases[] = {
      {wloAutoCopyWLF, {wlcfWLF}},
      {wloAutoCopyText, {wlcfText}},
      {wloAutoCopyUnicodeText, {wlcfUnicodeText}},
      // This system has Unicode: with both options only Unicode text.
      {wloAutoCopyText | wloAutoCopyUnicodeText, {wlcfUnicodeText}},
      {wloAutoCopyImage, {}},  // not a single picture
      {wloAutoCopyWLF | wloAutoCopyText, {wlcfWLF, wlcfText}},
  };
  for (const Case& c : cases) {
    TWLDataObject obj;
    TWLItemRange r;
    ASSERT_TRUE(WLSelectionRange(d(), r));
    WLBuildCopyData(d(), r, c.Options, obj);
    std::vector<TWLClipFormat> got;
    for (const auto& [f, b] : obj.Formats()) got.push_back(f);
    // The vectors compare in sequence, so the order of the formats matters too.
    EXPECT_EQ(got, c.Formats) << c.Options;
  }
  TWLDataObject obj;
  TWLItemRange r;
  WLSelectionRange(d(), r);
  WLBuildCopyData(d(), r, wloAutoCopyText | wloAutoCopyWLF, obj);
  // The paragraph break between the two items becomes CR LF in plain text.
  EXPECT_EQ(*obj.GetData(wlcfText), "ello\r\nWo");
}

TEST_F(ClipboardTest, CopyWithoutOptionsOrSelectionLeavesTheClipboard) {
  Load("'Hello'");
  clip.Mime = {{"text/plain", "old"}};
  e.SetOptions(e.GetOptions() & ~kWLAutoCopyOptions);
  Select(0, 1, 0, 3);
  // With no format selected Copy answers false. With a format but no selection it answers true and
  // still leaves the old clipboard content alone.
  EXPECT_FALSE(e.Copy());
  e.SetOptions(e.GetOptions() | wloAutoCopyText);
  e.ClearSelection();
  EXPECT_TRUE(e.Copy());
  ASSERT_EQ(clip.Mime.size(), 1u);
  EXPECT_EQ(clip.Mime[0].second, "old");
  int copies = 0;
  // The handler is set only now, so the count covers just the copy that follows.
  e.OnCopy = [&](TCustomWordloom&) { ++copies; };
  Select(0, 1, 0, 3);
  EXPECT_TRUE(e.Copy());
  EXPECT_EQ(copies, 1);
  EXPECT_EQ(*clip.Offered("text/plain;charset=utf-8"), "He");
}

TEST_F(ClipboardTest, CopyPasteRoundTripsInEveryTextFormat) {
  struct Case {
    TWLOptions Options;
    bool (TCustomWordloomEdit::*Paste)();
    std::string Expected;
  } cases[] = {
      {wloAutoCopyWLF, &TCustomWordloomEdit::PasteNativeBlock, "'Hello' |'lo' |'WoWorld'"},
      {wloAutoCopyText, &TCustomWordloomEdit::PastePlainText, "'Hello' |'lo' |'WoWorld'"},
      {wloAutoCopyUnicodeText, &TCustomWordloomEdit::PasteWideText, "'Hello' |<1>u'lo' |<1>u'Wo'<0>'World'"},
  };
  for (const Case& c : cases) {
    Load("'Hello' |'World'");
    style->DefUnicodeStyle = -1;
    e.SetOptions((e.GetOptions() & ~kWLAutoCopyOptions) | c.Options);
    // The fragment is "lo", a paragraph break and "Wo". Pasted before "World", "lo" becomes a
    // paragraph of its own and "Wo" joins the word.
    Select(0, 4, 1, 3);
    ASSERT_TRUE(e.Copy());
    e.SetCaretItemPos(1, 1);
    const std::string before = Wlf();
    EXPECT_TRUE((e.*c.Paste)()) << c.Options;
    if (c.Options != wloAutoCopyUnicodeText) {
      EXPECT_EQ(Doc(), c.Expected) << c.Options;
    }
    // This check holds for all three formats, since the Unicode form u'lo' contains the same
    // characters.
    EXPECT_NE(Doc().find("'lo' |"), std::string::npos) << Doc();
    e.Undo();
    // A single Undo has to take back the whole paste, although it touched more than one item.
    EXPECT_EQ(Wlf(), before) << c.Options;
    EXPECT_EQ(Doc(), "'Hello' |'World'");
  }
}

TEST_F(ClipboardTest, PasteFollowsThePreferenceOrder) {
  Load("'ab'", 0, 2);
  // Native before text. The fragment is a whole paragraph's text, so it starts one.
  TWLDataObject obj;
  {
    // Offsets 1 to 3 cover both characters of the item.
    TWLItemRange r{0, 1, 0, 3};
    WLBuildCopyData(d(), r, wloAutoCopyWLF, obj);
  }
  obj.SetData(wlcfText, "TEXT");
  clip.SetDataObject(obj);
  e.Paste();
  // The plain text would have given 'aTEXTb', so this result proves that the native block was
  // used.
  EXPECT_EQ(Doc(), "'a' |'abb'");
  // A picture and text: the text.
  Load("'ab'", 0, 2);
  clip.Mime = {{"image/png", "\x89PNG broken"}, {"text/plain", "T"}};
  e.Paste();
  EXPECT_EQ(Doc(), "'aTb'");
  // OnPaste may take the paste over.
  bool asked = false;
  e.OnPaste = [&](TCustomWordloomEdit&, bool& DoDefault) {
    asked = true;
    // The clipboard still holds "T", so the default action would have inserted a second one.
    DoDefault = false;
  };
  e.Paste();
  EXPECT_TRUE(asked);
  EXPECT_EQ(Doc(), "'aTb'");
}

TEST_F(ClipboardTest, ADamagedNativeBlockFailsWithABeep) {
  Load("'ab'", 0, 2);
  const std::string before = Wlf();
  // The block claims 100 bytes and has 5. The native format is tried first, and its failure ends
  // the paste: the valid text beside it is not used instead.
  clip.Mime = {{"application/x-wordloom-wlf", Block(100, "short")}, {"text/plain", "T"}};
  const int beeps = host.Beeps;
  // The beep is counted only with sound switched on.
  style->UseSound = true;
  e.Paste();
  EXPECT_EQ(Wlf(), before);
  EXPECT_EQ(host.Beeps, beeps + 1);
  // A failed paste must not leave an undo record behind.
  EXPECT_FALSE(e.CanUndo());
}

TEST_F(ClipboardTest, KeysCopyCutAndPaste) {
  struct Case {
    int CopyKey;
    TShiftState CopyShift;
    int CutKey;
    TShiftState CutShift;
    int PasteKey;
    TShiftState PasteShift;
  } cases[] = {{'C', ssCtrl, 'X', ssCtrl, 'V', ssCtrl}, {VK_INSERT, ssCtrl, VK_DELETE, ssShift, VK_INSERT, ssShift}};
  for (const Case& c : cases) {
    Load("'Hello'");
    // Emptied in each round so that the second set of keys cannot pass on data left by the first.
    clip.Mime.clear();
    Select(0, 1, 0, 3);
    Key(c.CopyKey, c.CopyShift);
    EXPECT_EQ(*clip.Offered("text/plain"), "He");
    Select(0, 3, 0, 5);
    Key(c.CutKey, c.CutShift);
    EXPECT_EQ(Doc(), "'Heo'");
    // "ll" in place of "He" shows that the cut wrote the clipboard itself before it deleted.
    EXPECT_EQ(*clip.Offered("text/plain"), "ll");
    e.SetCaretItemPos(0, 1);
    Key(c.PasteKey, c.PasteShift);
    EXPECT_EQ(Doc(), "'llHeo'");
  }
  // Ctrl+A selects everything.
  Load("'Hello' |'World'");
  Key('A', ssCtrl);
  EXPECT_EQ(Sel(), "0:1-1:6");
}

// Cut relies on Copy having written something: with no copy format selected, deleting would lose
// the text for good.
TEST_F(ClipboardTest, CutDeletesOnlyWhatCopyWrote) {
  Load("'Hello'");
  e.SetOptions(e.GetOptions() & ~kWLAutoCopyOptions);
  Select(0, 1, 0, 3);
  e.Cut();
  EXPECT_EQ(Doc(), "'Hello'");
  // A read-only editor copies but does not cut or paste.
  e.SetOptions(e.GetOptions() | wloAutoCopyText);
  e.SetReadOnly(true);
  Select(0, 1, 0, 3);
  e.Cut();
  EXPECT_EQ(Doc(), "'Hello'");
  EXPECT_TRUE(e.Copy());
  EXPECT_EQ(*clip.Offered("text/plain"), "He");
  // The clipboard has text here, so the refusal comes from the read-only state; the later check
  // covers an editor that can be changed but an empty clipboard.
  EXPECT_FALSE(e.HasPasteableFormat());
  e.SetReadOnly(false);
  EXPECT_TRUE(e.HasPasteableFormat());
  clip.Mime.clear();
  EXPECT_FALSE(e.HasPasteableFormat());
}

TEST_F(ClipboardTest, ASinglePictureIsCopiedAsPngAndPastesBack) {
  Load("'a'", 0, 2);
  TWLRasterImage raster;
  raster.Width = 4;
  raster.Height = 3;
  // 4 by 3 pixels need exactly 12 values.
  raster.Pixels.assign(12, 0xFF336699u);
  auto png = std::make_unique<TPNGObject>();
  ASSERT_TRUE(png->AssignPixels(raster));
  e.EditData().InsertPicture("", std::move(png), wlvaBaseline);
  e.EditData().InsertText("b");
  // An item that is not text has two positions, 0 before it and 1 after it, so this selects the
  // picture alone.
  Select(1, 0, 1, 1);
  TWLDataObject obj;
  TWLItemRange r;
  ASSERT_TRUE(WLSelectionRange(d(), r));
  EXPECT_EQ(WLSelectedPictureItem(d(), r), 1);
  WLBuildCopyData(d(), r, wloAutoCopyImage, obj);
  ASSERT_TRUE(obj.HasFormat(wlcfBitmap));
  clip.SetDataObject(obj);
  EXPECT_EQ(e.PasteSpecialFormats(), std::vector<TWLClipFormat>{wlcfBitmap});
  e.SetCaretItemPos(2, 2);
  EXPECT_TRUE(e.PasteBitmapPicture(false));
  // Text, picture and text were items 0 to 2. The caret stood at the end of the last, so the
  // pasted picture is item 3.
  EXPECT_EQ(d().ItemCount(), 4);
  ASSERT_TRUE(d().GetItem(3)->ItemGraphic());
  // Equal bytes show that the picture came through the clipboard unchanged.
  EXPECT_EQ(d().GetItem(3)->ItemGraphic()->SaveToBytes(), *obj.GetData(wlcfBitmap));
  // Text with the picture is not one picture.
  Select(0, 1, 1, 1);
  WLSelectionRange(d(), r);
  EXPECT_EQ(WLSelectedPictureItem(d(), r), -1);
}

TEST_F(ClipboardTest, PasteSpecialListsOnlyWhatIsThere) {
  Load("'ab'", 0, 2);
  clip.Mime = {{"text/plain", "T"}};
  // Text gives both text forms on this desktop.
  EXPECT_EQ(e.PasteSpecialFormats(), (std::vector<TWLClipFormat>{wlcfText, wlcfUnicodeText}));
  EXPECT_TRUE(e.PasteSpecial(wlcfText));
  EXPECT_EQ(Doc(), "'aTb'");
  // A format that the clipboard lacks is refused, with no other one taken in its place.
  EXPECT_FALSE(e.PasteSpecial(wlcfRTF));
  clip.Mime.clear();
  EXPECT_TRUE(e.PasteSpecialFormats().empty());
}

namespace {

// Replaces the host so that DoDragDrop reaches the test's own function. The destructor has to give
// the editor its first host back, because dhost is destroyed before the editor, which lives in a
// base class.
struct DragDropTest : ClipboardTest {
  TDragHost dhost;
  DragDropTest() {
    dhost.HasFocus = true;
    e.SetHost(&dhost);
    e.SetWindowSize(300, 200);
  }
  ~DragDropTest() override { e.SetHost(&host); }
  // Client point of an item position (the caret's place there).
  TPoint At(int Item, int Offs) {
    int D, P;
    d().ItemPosToDrawPos(Item, Offs, D, P);
    const TWLDrawLineInfo di = d().DrawItemList.Get(D);
    // Document coordinates become client coordinates by taking off the scroll position. Half the
    // line height puts the point inside the line, away from its neighbours.
    return TPoint{e.PositionX(D, P) - e.GetScrollX(), di.Top + di.Height / 2 - e.GetScrollY()};
  }
};

// The allowed effects are a mask with one bit per effect number, while the drag calls answer with
// the number itself.
constexpr TWLOleDropEffects kCopyMove = (1u << wldeCopy) | (1u << wldeMove);

}  // namespace

TEST_F(DragDropTest, AnInternalMoveIsOneUndoGroupAndCtrlCopies) {
  struct Case {
    int DropItem, DropOffs;
    TShiftState Shift;
    std::string Expected;
  } cases[] = {
      {0, 11, 0, "'Hello World' |'Two'"},  // into the selection itself: nothing
      {1, 4, 0, "'Hello ' |'TwoWorld'"},  // after the selection
      {0, 1, 0, "'WorldHello ' |'Two'"},  // before it
      {1, 4, ssCtrl, "'Hello World' |'TwoWorld'"},
  };
  for (const Case& c : cases) {
    Load("'Hello World' |'Two'");
    const std::string before = Wlf();
    // Offsets 7 to 12 select "World".
    Select(0, 7, 0, 12);
    int effect = -1;
    // The checks in here run during the drag, the only time when DraggingFromHere is true and the
    // drop caret is shown.
    dhost.Drag = [&](const TWLDataObject& Data, int Allowed) {
      EXPECT_TRUE(e.DraggingFromHere());
      const TPoint p = At(c.DropItem, c.DropOffs);
      EXPECT_EQ(e.OleDragEnter(Data, c.Shift, p.X, p.Y, Allowed), c.Shift ? wldeCopy : wldeMove);
      EXPECT_GE(e.DropCaretDrawItemNo(), 0);
      effect = e.OleDrop(Data, c.Shift, p.X, p.Y, Allowed);
      // The drop hides the caret, which -1 stands for.
      EXPECT_EQ(e.DropCaretDrawItemNo(), -1);
      return effect;
    };
    e.MouseDown(M(At(0, 8).X, At(0, 8).Y));
    // The press on the selection leaves the drag queued, and it starts here. That is why the
    // function above is set before the mouse goes down.
    dhost.RunDeferred();
    EXPECT_EQ(Doc(), c.Expected) << c.DropItem << ":" << c.DropOffs;
    EXPECT_FALSE(e.DraggingFromHere());
    // A drop into the selection changes nothing and so has nothing to undo. In the other cases one
    // Undo restores the document and leaves the list empty: a move's deletion and insertion are
    // one group.
    if (c.Expected != "'Hello World' |'Two'" && c.Expected != before) {
      e.Undo();
      EXPECT_EQ(Wlf(), before) << c.DropItem << ":" << c.DropOffs;
      EXPECT_FALSE(e.CanUndo());
    }
  }
}

TEST_F(DragDropTest, ADropFromOutsideInsertsTheFirstFormatThatWorks) {
  Load("'ab'");
  TWLDataObject obj;
  obj.SetData(wlcfText, "T");
  obj.SetData(wlcfRTF, "");  // empty RTF fails: the text follows
  const TPoint p = At(0, 2);
  // Read-only editors and unaccepted formats refuse the drag.
  e.SetReadOnly(true);
  EXPECT_EQ(e.OleDragEnter(obj, 0, p.X, p.Y, kCopyMove), wldeNone);
  e.SetReadOnly(false);
  e.AcceptDragDropFormats = 1u << wlddURL;
  EXPECT_EQ(e.OleDragEnter(obj, 0, p.X, p.Y, kCopyMove), wldeNone);
  // The drop tests the accepted formats itself and does not depend on the answer of the drag
  // before it.
  EXPECT_EQ(e.OleDrop(obj, 0, p.X, p.Y, kCopyMove), wldeNone);
  EXPECT_EQ(Doc(), "'ab'");
  e.AcceptDragDropFormats = 191;
  // From outside: copy, even without Ctrl.
  EXPECT_EQ(e.OleDragEnter(obj, 0, p.X, p.Y, kCopyMove), wldeCopy);
  EXPECT_EQ(e.OleDrop(obj, 0, p.X, p.Y, kCopyMove), wldeCopy);
  EXPECT_EQ(Doc(), "'aTb'");
  // Only link allowed: link.
  EXPECT_EQ(e.OleDragEnter(obj, 0, p.X, p.Y, 1u << wldeLink), wldeLink);
  e.OleDragLeave();
  EXPECT_EQ(e.DropCaretDrawItemNo(), -1);
}

TEST_F(DragDropTest, DroppedFilesAndAddresses) {
  // The process number in the name keeps test runs at the same time out of each other's files.
  const auto dir = std::filesystem::temp_directory_path() / ("inkmere_drop_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The upper-case extension checks that it is recognised whatever its case.
  std::ofstream(dir / "a.TXT") << "file";
  std::ofstream(dir / "b.xyz") << "nothing";
  Load("'ab'");
  const TPoint p = At(0, 2);
  TWLDataObject obj;
  obj.SetData(wlcfFiles, (dir / "b.xyz").string() + "\n");
  e.OleDragEnter(obj, 0, p.X, p.Y, kCopyMove);
  EXPECT_EQ(e.OleDrop(obj, 0, p.X, p.Y, kCopyMove), wldeNone);  // unknown and not a picture
  EXPECT_EQ(Doc(), "'ab'");
  std::vector<std::string> seen;
  // The handler leaves the action and the flag as they are, so the default handling goes on. It is
  // given both paths, though only the text file ends up in the document.
  e.OnDropFiles = [&](TCustomWordloomEdit&, const std::vector<std::string>& Files, TWLDropFileAction&, bool&) {
    seen = Files;
  };
  obj.SetData(wlcfFiles, (dir / "b.xyz").string() + "\n" + (dir / "a.TXT").string() + "\n");
  e.OleDragEnter(obj, 0, p.X, p.Y, kCopyMove);
  EXPECT_EQ(e.OleDrop(obj, 0, p.X, p.Y, kCopyMove), wldeCopy);
  EXPECT_EQ(Doc(), "'afileb'");
  EXPECT_EQ(seen.size(), 2u);
  // Addresses: only with wlddURL; the descriptor's name without its extension is the text.
  Load("'ab'");
  TWLDataObject u;
  u.SetData(wlcfURL, "http://x.org/");
  // All zeros apart from the name at byte 76; the zeros behind the name end it.
  std::string fgd(76 + 260, '\0');
  fgd.replace(76, 8, "Page.url");
  u.SetData(wlcfFileGroupDescriptor, fgd);
  EXPECT_EQ(e.OleDragEnter(u, 0, p.X, p.Y, kCopyMove), wldeNone);
  // The starting mask has just refused this same data, so the wider mask is what lets the address
  // in.
  e.AcceptDragDropFormats = 255;
  e.OleDragEnter(u, 0, p.X, p.Y, kCopyMove);
  e.OleDrop(u, 0, p.X, p.Y, kCopyMove);
  EXPECT_NE(Doc().find("Page"), std::string::npos) << Doc();
  // A name of fewer than five characters: the address.
  Load("'ab'");
  // Four zeros pad the name to the eight bytes it replaces, so nothing of "Page.url" remains and
  // the length stays the same. "a.ur" has four characters, one too few to be used as a name.
  fgd.replace(76, 8, std::string("a.ur\0\0\0\0", 8));
  u.SetData(wlcfFileGroupDescriptor, fgd);
  e.OleDragEnter(u, 0, p.X, p.Y, kCopyMove);
  e.OleDrop(u, 0, p.X, p.Y, kCopyMove);
  EXPECT_NE(Doc().find("http://x.org/"), std::string::npos) << Doc();
  std::filesystem::remove_all(dir);
}

TEST_F(DragDropTest, ADragNearTheTopOrBottomEdgeScrolls) {
  std::string doc = "'l0'";
  for (int i = 1; i < 60; ++i) doc += " |'l" + std::to_string(i) + "'";
  Load(doc);
  // Scrolled away from the start so that there is room to move up as well as down.
  e.ScrollTo(10);
  TWLDataObject obj;
  obj.SetData(wlcfText, "T");
  const int mid = e.ClientHeight() / 2;
  ASSERT_NE(e.OleDragEnter(obj, 0, 50, mid, kCopyMove), wldeNone);
  const int start = e.VPosition();
  e.OleDragOver(0, 50, mid, kCopyMove);
  EXPECT_EQ(e.VPosition(), start);
  e.OleDragOver(0, 50, kWLDragScrollMargin, kCopyMove);  // just outside the top margin
  EXPECT_EQ(e.VPosition(), start);
  // Each call within a margin scrolls by one unit. At the top the margin is y below
  // kWLDragScrollMargin; at the bottom it begins at ClientHeight minus the margin, that row
  // included. The calls one pixel off on either side fix both limits.
  e.OleDragOver(0, 50, kWLDragScrollMargin - 1, kCopyMove);
  EXPECT_EQ(e.VPosition(), start - 1);
  e.OleDragOver(0, 50, e.ClientHeight() - kWLDragScrollMargin - 1, kCopyMove);
  EXPECT_EQ(e.VPosition(), start - 1);
  e.OleDragOver(0, 50, e.ClientHeight() - kWLDragScrollMargin, kCopyMove);
  EXPECT_EQ(e.VPosition(), start);
  e.OleDragLeave();
}

TEST_F(ClipboardTest, PastedTextTakesTheCurrentStylesForm) {
  // UTF-8 from the desktop: an 8-bit style gets its code page's bytes, a Unicode style UTF-16.
  Load("'ab'", 0, 2);
  clip.Mime = {{"text/plain;charset=utf-8", "\xC3\xA9"}};
  e.Paste();
  // Two UTF-8 bytes become the one byte E9 in the 8-bit style. The literal is split because
  // "\xE9b" would read the b as another hex digit.
  EXPECT_EQ(Doc(), "'a\xE9" "b'");
  EXPECT_FALSE(d().GetItem(0)->GetUnicode());
  AddTextStyle(*style).Unicode = true;
  // The new style was added at the end, so its number is the count less one.
  const std::string u = std::to_string(style->TextStyles.Count() - 1);
  Load("<" + u + ">u'ab'", 0, 2);
  e.Paste();
  EXPECT_EQ(Doc(), "<" + u + ",0>u'a\xC3\xA9" "b'");
  // Text that is not UTF-8 is Windows-1252.
  Load("'ab'", 0, 2);
  // The byte 80 alone is not valid UTF-8, so it is read as Windows-1252 and stored as the same
  // byte.
  clip.Mime = {{"text/plain", "\x80"}};
  e.Paste();
  EXPECT_EQ(Doc(), "'a\x80" "b'");
}

namespace {

// Records what the paste asks of the RTF reader and reads nothing.
struct TRecordingCodec : IWLRichTextCodec {
  std::vector<std::string> BasePaths;
  bool WriteRTF(const TCustomWLData&, const TWLItemRange*, std::string&) override { return false; }
  bool ReadRTFAsWLF(TCustomWLData&, int, int, std::string_view, const std::string& BasePath, std::string&) override {
    BasePaths.push_back(BasePath);
    return false;
  }
};

}  // namespace

// The folder is the source address up to its last slash. A file address becomes a plain path and a
// web address stays one; a source without a slash, or no source at all, gives an empty folder.
TEST_F(ClipboardTest, RtfPasteTakesLinkedPicturesFromTheHtmlSourceFolder) {
  TRecordingCodec codec;
  // The codec lives on this test's stack, so the former one has to be put back before the function
  // ends.
  IWLRichTextCodec* old = GetRichTextCodec();
  SetRichTextCodec(&codec);
  Load("'ab'", 0, 2);
  const char* html[] = {
      "Version:0.9\r\nSourceURL:file:///home/u/docs/page.html\r\n<html>",
      "SourceURL:http://example.org/a/b/page.html\nrest",
      "SourceURL:page.html",
      "<html>no source</html>",
  };
  for (const char* h : html) {
    clip.Mime = {{"text/rtf", "{\\rtf1 x}"}, {"text/html", h}, {"text/plain", "T"}};
    // The codec notes the folder and then fails, so each round reports failure and leaves the
    // document as it was.
    EXPECT_FALSE(e.PasteRichText());
  }
  EXPECT_EQ(codec.BasePaths,
            (std::vector<std::string>{"/home/u/docs/", "http://example.org/a/b/", "", ""}));
  // The failed RTF lets Paste go on to the text.
  e.Paste();
  EXPECT_EQ(Doc(), "'aTb'");
  SetRichTextCodec(old);
}

TEST_F(DragDropTest, AMoveIntoAnotherWindowDeletesTheSelectionUnlessReadOnly) {
  for (bool readOnly : {false, true}) {
    Load("'Hello World'");
    Select(0, 1, 0, 7);
    e.SetReadOnly(readOnly);
    int allowed = -1;
    TWLDataObject dragged;
    dhost.Drag = [&](const TWLDataObject& Data, int Allowed) {
      allowed = Allowed;
      // Copied so that the data can be examined after the drag is over.
      dragged = Data;
      return int(wldeMove);  // another window took it as a move
    };
    e.MouseDown(M(At(0, 3).X, At(0, 3).Y));
    dhost.RunDeferred();
    // A read-only editor offers copy alone. The function above answers move in both rounds, yet
    // the selection is deleted only in the editor that can be changed.
    EXPECT_EQ(allowed, readOnly ? int(kCopyMove & (1u << wldeCopy)) : int(kCopyMove)) << readOnly;
    // The drag carries the drag formats whatever the copy options.
    for (TWLClipFormat f : {wlcfWLF, wlcfText, wlcfUnicodeText}) EXPECT_TRUE(dragged.HasFormat(f)) << f;
    EXPECT_EQ(*dragged.GetData(wlcfText), "Hello ");
    EXPECT_EQ(Doc(), readOnly ? "'Hello World'" : "'World'") << readOnly;
    e.SetReadOnly(false);
  }
}

TEST_F(ClipboardTest, CutWithACellSelectionDeletesNothing) {
  Load("'Hello'");
  Select(0, 1, 0, 3);
  style->UseSound = true;
  const int beeps = host.Beeps;
  e.EditData().CellSelectionItem = d().GetItem(0);  // as a table holding a cell selection sets it
  // The copying half of the cut still runs and puts "He" on the clipboard; only the deletion is
  // refused, with a beep.
  e.Cut();
  e.EditData().CellSelectionItem = nullptr;
  EXPECT_EQ(Doc(), "'Hello'");
  EXPECT_EQ(host.Beeps, beeps + 1);
  EXPECT_EQ(*clip.Offered("text/plain"), "He");
  // The text selection was there all along: with the cell selection gone, the same cut deletes it.
  e.Cut();
  EXPECT_EQ(Doc(), "'llo'");
}
