// The RTF of the built-in non-text items.
#include <charconv>

#include "engine/CWLData.h"
#include "engine/WLItemImageList.h"
#include "engine/WLItemKinds.h"
#include "engine/WLListNumbering.h"
#include "engine/WLRTFSave.h"
#include "engine/WLStyle.h"
#include "platform/CodePage.h"

// Halves go to the even neighbour: at 12.5 twips per pixel, 1 pixel gives 12 and 3 pixels give 38.
// Results beyond the int range stop at its limits.
int TWLRTFSaveContext::Twips(int Pixels) const { return SaturateToInt32(RoundHalfEven(Pixels * TwipsPerPixel)); }

// 16 bytes are enough for the longest int, "-2147483648" with 11 characters, so the conversion
// cannot fail. No terminator is written; the length comes from the end pointer.
void TWLRTFSaveContext::WriteInt(int Value) const {
  char buf[16];
  char* end = std::to_chars(buf, buf + sizeof buf, Value).ptr;
  Out->append(buf, static_cast<size_t>(end - buf));
}

// Items that do not override this leave no trace in the RTF.
void TCustomWLItemInfo::SaveRTF(TWLRTFSaveContext&, const TCustomWLData&, int, const std::string&) const {}
void TCustomWLItemInfo::CollectRTFColors(TWLRTFSaveContext&) const {}

namespace {
// Inside a table a paragraph carries its nesting level; Word wants \intbl on every level.
void WriteTableParaWords(TWLRTFSaveContext& Ctx) {
  // Level 0 is outside any table; level 2 gives \intbl\itap2. No delimiter follows the number, so
  // the caller must continue with a control word or a space.
  if (Ctx.Level <= 0) return;
  Ctx.Write("\\intbl\\itap");
  Ctx.WriteInt(Ctx.Level);
}

// The item's own colour, else that of text style 0, else the window text colour when there is no
// style to ask.
TColor BreakColor(const TWLBreakItemInfo& Item, const TCustomWLData& Doc) {
  if (Item.Color != clNone) return Item.Color;
  const TWLStyle* sheet = Doc.GetStyleSheet();
  return sheet && sheet->TextStyles.Count() > 0 ? sheet->TextStyles[0].Color : clWindowText;
}
}  // namespace

// ---------------------------------------------------------------- break

void TWLBreakItemInfo::CollectRTFColors(TWLRTFSaveContext& Ctx) const { Ctx.AddColor(Color); }

void TWLBreakItemInfo::SaveRTF(TWLRTFSaveContext& Ctx, const TCustomWLData& Doc, int, const std::string&) const {
  // A small empty paragraph with a bottom border stands for the line.
  Ctx.Write("\\pard");
  WriteTableParaWords(Ctx);
  Ctx.Write("\\plain\\fs6\\brdrb\\brdrs\\brdrw");
  Ctx.WriteInt(Ctx.Twips(Width));
  Ctx.Write("\\brdrcf");
  Ctx.WriteInt(Ctx.ColorIndex(BreakColor(*this, Doc)));
  // The second \pard stops the next paragraph from inheriting the border. It also resets the table
  // words, which is why they are written again.
  Ctx.Write("\\par\\pard");
  WriteTableParaWords(Ctx);
  // This space ends the last control word; without it, text that follows could be read as part of
  // that word.
  Ctx.Write(" ");
}

// ---------------------------------------------------------------- tab, pictures, bullets

void TWLTabItemInfo::SaveRTF(TWLRTFSaveContext& Ctx, const TCustomWLData&, int, const std::string&) const {
  Ctx.Write("\\tab ");
}

void TWLGraphicItemInfo::SaveRTF(TWLRTFSaveContext& Ctx, const TCustomWLData&, int, const std::string&) const {
  if (Image) Ctx.WritePicture(*Image, ImageWidth, ImageHeight, false);
}

void TWLBulletItemInfo::SaveRTF(TWLRTFSaveContext& Ctx, const TCustomWLData&, int, const std::string&) const {
  std::shared_ptr<TWLImageList> list = ImageList.lock();
  if (!list) return;
  // A document has no mouse over it, so the normal image is used, never the hot one.
  if (const TWLGraphic* image = list->GetImage(GetImageIndex(false))) Ctx.WritePicture(*image, 0, 0, true);
}

// ---------------------------------------------------------------- list marker

void TWLMarkerItemInfo::SaveRTF(TWLRTFSaveContext& Ctx, const TCustomWLData& Doc, int, const std::string&) const {
  const TWLStyle* sheet = Doc.GetStyleSheet();
  const TWLListLevel* level = sheet ? LevelOf(*this, *sheet) : nullptr;
  // Without a level nothing is written at all, not even the list reference.
  if (!level) return;
  // This group spells the marker out for readers without list support; \ls and \ilvl after it tie
  // the paragraph to the real list.
  Ctx.Write("{\\listtext\\pard\\plain");
  switch (level->ListType) {
    case wllstPicture:
      Ctx.Write(" ");
      if (level->Picture) Ctx.WritePicture(*level->Picture, 0, 0, true);
      break;
    case wllstImageList:
    case wllstImageListCounter: {
      Ctx.Write(" ");
      std::shared_ptr<TWLImageList> list = level->ImageList.lock();
      int index = level->ImageIndex;
      // Counter starts at 1 for the first image: ImageIndex 4 with Counter 3 shows image 6.
      if (level->ListType == wllstImageListCounter) index += Counter - 1;
      if (const TWLGraphic* image = list ? list->GetImage(index) : nullptr) Ctx.WritePicture(*image, 0, 0, true);
      break;
    }
    case wllstUnicodeBullet:
      Ctx.WriteMarkerFont(level->Font);
      Ctx.Write(" ");
      Ctx.WriteUnicodeText(level->FormatStringW, CharsetToCodePage(level->Font.Charset), false);
      break;
    default:
      Ctx.WriteMarkerFont(level->Font);
      Ctx.Write(" ");
      Ctx.WriteText(MarkerText, CharsetToCodePage(level->Font.Charset), false);
      break;
  }
  Ctx.Write("\\tab}\\ls");
  Ctx.WriteInt(Ctx.MarkerOverride(*this));
  // RTF levels count from 0, so Level 10 is written as 8 and a negative one as 0.
  Ctx.Write("\\ilvl");
  // List tables have nine levels; deeper markers show as the ninth.
  Ctx.WriteInt(Level < 0 ? 0 : (Level > 8 ? 8 : Level));
  Ctx.Write(" ");
}
