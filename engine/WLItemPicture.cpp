// Picture, hot picture, bullet and hotspot items.
#include <string>

#include "engine/WLFCodec.h"
#include "engine/WLItemImageList.h"
#include "engine/WLItemInternal.h"
#include "engine/WLItemKinds.h"

namespace {
// Any number other than wlvaMiddle, including one unknown to this code, becomes wlvaBaseline.
TWLVAlign VAlignFromInt(int v) { return v == wlvaMiddle ? wlvaMiddle : wlvaBaseline; }
}  // namespace

// ---------------------------------------------------------------- TWLGraphicItemInfo

TWLGraphicItemInfo::TWLGraphicItemInfo(std::unique_ptr<TWLGraphic> AImage, TWLVAlign AVAlign) : Image(std::move(AImage)) {
  // Derived constructors run after this one and replace the number with their own kind.
  StyleNo = wlkPicture;
  VAlign = AVAlign;
}

TWLGraphicItemInfo::~TWLGraphicItemInfo() = default;

// Takes ownership of the new picture; null leaves the item without one. ImageCopy belongs to the
// old picture and must go with it, as it must wherever the image or its transparency changes.
void TWLGraphicItemInfo::SetImage(std::unique_ptr<TWLGraphic> NewImage) {
  Image = std::move(NewImage);
  ImageCopy.reset();
}

// Also false when there is no image, so code that has passed this test may dereference Image.
bool TWLGraphicItemInfo::IsBitmap() const { return Image && Image->ClassName() == "TBitmap"; }

// Gives an empty item of the same class; contents are copied separately by Assign. Each derived
// kind needs its own override, or its copies would come out as the base kind.
std::unique_ptr<TCustomWLItemInfo> TWLGraphicItemInfo::NewInstance(TCustomWLData*) const {
  return std::make_unique<TWLGraphicItemInfo>();
}

// The inherited part is assigned from any kind of source, the picture fields only from another
// graphic item.
void TWLGraphicItemInfo::Assign(const TCustomWLItemInfo& Source) {
  TWLRectItemInfo::Assign(Source);
  auto* s = dynamic_cast<const TWLGraphicItemInfo*>(&Source);
  if (!s || s == this) return;
  // A clone, so the two items never share a picture and changing the transparency of one leaves
  // the other alone.
  Image = s->Image ? s->Image->Clone() : nullptr;
  ImageCopy.reset();
  ImageWidth = s->ImageWidth;
  ImageHeight = s->ImageHeight;
  NoHTMLImageSize = s->NoHTMLImageSize;
  Alt = s->Alt;
  ImageFileName = s->ImageFileName;
}

bool TWLGraphicItemInfo::QueryFlag(TWLItemQuery Query) const {
  switch (Query) {
    case wliqResizable:
    case wliqDrawnByPicture:
    case wliqSplitsAcrossPages: return true;
    default: return TWLRectItemInfo::QueryFlag(Query);
  }
}

// An explicit size above 0 wins over the picture's own. The two sides are independent: a 200 by
// 100 picture with ImageWidth 50 and ImageHeight 0 measures 50 by 100, so proportions are the
// caller's concern.
int TWLGraphicItemInfo::GetImageWidth(const TWLStyle*) const {
  if (ImageWidth > 0) return ImageWidth;
  return Image ? Image->Width() : 0;
}

int TWLGraphicItemInfo::GetImageHeight(const TWLStyle*) const {
  if (ImageHeight > 0) return ImageHeight;
  return Image ? Image->Height() : 0;
}

// No style sheet is needed, since GetImageWidth ignores its style argument. The result is scaled
// to the target device.
int TWLGraphicItemInfo::GetMinWidth(const TWLScaleRecord& Scale, TWLCanvas*, TCustomWLData*) const {
  return Scale.ScaleX(GetWidth(nullptr));
}

// Only the derived copy is dropped; Image stays, so the item can still be put back complete.
void TWLGraphicItemInfo::MovingToUndoList(TCustomWLData*) { ImageCopy.reset(); }

std::string TWLGraphicItemInfo::HeaderTailText(TCustomWLData*) const { return std::to_string(int(VAlign)); }

// Reads back the single number that HeaderTailText writes. If parsing fails, VAlign keeps its old
// value.
bool TWLGraphicItemInfo::ParseHeaderTail(std::string_view Tail, TCustomWLData*) {
  int v[1] = {0};
  if (!WLParseTailInts(Tail, v, 1)) return false;
  VAlign = VAlignFromInt(v[0]);
  return true;
}

// Properties at their default are left out, so a missing line means the default.
void TWLGraphicItemInfo::GetPropertyLines(std::vector<std::string>& Lines) const {
  TWLRectItemInfo::GetPropertyLines(Lines);
  if (ImageWidth > 0) WLAddItemIntPropertyLine(Lines, wleipResizeWidth, ImageWidth);
  if (ImageHeight > 0) WLAddItemIntPropertyLine(Lines, wleipResizeHeight, ImageHeight);
  if (MinHeightOnPage > 0) WLAddItemIntPropertyLine(Lines, wleipMinHeightOnPage, MinHeightOnPage);
  if (NoHTMLImageSize) WLAddItemIntPropertyLine(Lines, wleipNoHTMLImageSize, 1);
  // Automatic transparency writes only the first line. A fixed colour adds two more: fed back
  // through SetExtraIntProperty, mode 1 first puts in black if no colour is set, and the colour
  // line then replaces it.
  if (IsBitmap() && Image->Transparent) {
    WLAddItemIntPropertyLine(Lines, wleipTransparent, 1);
    if (Image->TransparentColor != clDefault) {
      WLAddItemIntPropertyLine(Lines, wleipTransparentMode, 1);
      WLAddItemIntPropertyLine(Lines, wleipTransparentColor, Image->TransparentColor);
    }
  }
  if (!ImageFileName.empty()) Lines.push_back(std::string("filename=") + WLFEncodeStringLine(ImageFileName));
  if (!Alt.empty()) Lines.push_back(std::string("alt=") + WLFEncodeStringLine(Alt));
}

// False means that the property does not apply to this item now. The transparency properties need
// a bitmap already in place, so the image has to be set before them.
bool TWLGraphicItemInfo::SetExtraIntProperty(TWLExtraItemProperty Prop, int Value) {
  switch (Prop) {
    case wleipResizeWidth: ImageWidth = Value; return true;
    case wleipResizeHeight: ImageHeight = Value; return true;
    case wleipMinHeightOnPage: MinHeightOnPage = Value; return true;
    case wleipNoHTMLImageSize: NoHTMLImageSize = Value != 0; return true;
    case wleipTransparent:
      if (!IsBitmap()) return false;
      Image->Transparent = Value != 0;
      ImageCopy.reset();
      return true;
    case wleipTransparentMode:
      if (!IsBitmap()) return false;
      // Automatic mode takes the bottom-left pixel; fixed mode keeps a colour (black until set).
      if (Value == 0)
        Image->TransparentColor = clDefault;
      else if (Image->TransparentColor == clDefault)
        Image->TransparentColor = clBlack;
      ImageCopy.reset();
      return true;
    case wleipTransparentColor:
      if (!IsBitmap()) return false;
      // The mode has no field of its own: storing clDefault here returns the bitmap to automatic
      // mode, any other colour makes it fixed.
      Image->TransparentColor = Value;
      ImageCopy.reset();
      return true;
    default: return TWLRectItemInfo::SetExtraIntProperty(Prop, Value);
  }
}

// When a transparency property is asked of anything but a bitmap, the result is false and Value is
// left untouched.
bool TWLGraphicItemInfo::GetExtraIntProperty(TWLExtraItemProperty Prop, int& Value) const {
  switch (Prop) {
    // The stored number, not the displayed size: 0 means that the picture's own width is used.
    case wleipResizeWidth: Value = ImageWidth; return true;
    case wleipResizeHeight: Value = ImageHeight; return true;
    case wleipMinHeightOnPage: Value = MinHeightOnPage; return true;
    case wleipNoHTMLImageSize: Value = NoHTMLImageSize ? 1 : 0; return true;
    case wleipTransparent:
      if (!IsBitmap()) return false;
      Value = Image->Transparent ? 1 : 0;
      return true;
    case wleipTransparentMode:
      if (!IsBitmap()) return false;
      Value = Image->TransparentColor == clDefault ? 0 : 1;
      return true;
    case wleipTransparentColor:
      if (!IsBitmap()) return false;
      Value = Image->TransparentColor;
      return true;
    default: return TWLRectItemInfo::GetExtraIntProperty(Prop, Value);
  }
}

bool TWLGraphicItemInfo::SetExtraStrProperty(TWLExtraItemStrProperty Prop, const std::string& Value) {
  switch (Prop) {
    case wleispAlt: Alt = Value; return true;
    // Only the name is recorded; the picture is neither loaded nor changed.
    case wleispFileName: ImageFileName = Value; return true;
    default: return TWLRectItemInfo::SetExtraStrProperty(Prop, Value);
  }
}

bool TWLGraphicItemInfo::GetExtraStrProperty(TWLExtraItemStrProperty Prop, std::string& Value) const {
  switch (Prop) {
    case wleispAlt: Value = Alt; return true;
    case wleispFileName: Value = ImageFileName; return true;
    default: return TWLRectItemInfo::GetExtraStrProperty(Prop, Value);
  }
}

// ---------------------------------------------------------------- TWLHotGraphicItemInfo

TWLHotGraphicItemInfo::TWLHotGraphicItemInfo(std::unique_ptr<TWLGraphic> AImage, TWLVAlign AVAlign)
    : TWLGraphicItemInfo(std::move(AImage), AVAlign) {
  StyleNo = wlkHotPicture;
}

std::unique_ptr<TCustomWLItemInfo> TWLHotGraphicItemInfo::NewInstance(TCustomWLData*) const {
  return std::make_unique<TWLHotGraphicItemInfo>();
}

// Adds hypertext to what a picture already answers, so a hot picture stays resizable as well.
bool TWLHotGraphicItemInfo::QueryFlag(TWLItemQuery Query) const {
  return Query == wliqHypertext || TWLGraphicItemInfo::QueryFlag(Query);
}

// ---------------------------------------------------------------- TWLBulletItemInfo

TWLBulletItemInfo::TWLBulletItemInfo(int AImageIndex, std::weak_ptr<TWLImageList> AImageList, TWLVAlign AVAlign)
    : ImageList(std::move(AImageList)), ImageIndex(AImageIndex) {
  StyleNo = wlkBullet;
  VAlign = AVAlign;
}

// The tag of a live list wins. Without one, the number read by ParseHeaderTail is returned, so
// saving an item whose list was never attached keeps its tag.
int TWLBulletItemInfo::GetImageListTag() const {
  if (auto list = ImageList.lock()) return list->Tag;
  return ImageListTag;
}

std::unique_ptr<TCustomWLItemInfo> TWLBulletItemInfo::NewInstance(TCustomWLData*) const {
  return std::make_unique<TWLBulletItemInfo>();
}

void TWLBulletItemInfo::Assign(const TCustomWLItemInfo& Source) {
  TWLRectItemInfo::Assign(Source);
  if (auto* s = dynamic_cast<const TWLBulletItemInfo*>(&Source)) {
    // Both items then refer to the same list, and neither keeps it alive.
    ImageList = s->ImageList;
    ImageIndex = s->ImageIndex;
    NoHTMLImageSize = s->NoHTMLImageSize;
    ImageListTag = s->ImageListTag;
  }
}

bool TWLBulletItemInfo::QueryFlag(TWLItemQuery Query) const {
  return Query == wliqDrawnByPicture || TWLRectItemInfo::QueryFlag(Query);
}

// The size is that of the list, not of the single image, and drops to 0 once the list is gone.
int TWLBulletItemInfo::GetImageWidth(const TWLStyle*) const {
  auto list = ImageList.lock();
  return list ? list->Width : 0;
}

int TWLBulletItemInfo::GetImageHeight(const TWLStyle*) const {
  auto list = ImageList.lock();
  return list ? list->Height : 0;
}

int TWLBulletItemInfo::GetMinWidth(const TWLScaleRecord& Scale, TWLCanvas*, TCustomWLData*) const {
  return Scale.ScaleX(GetWidth(nullptr));
}

// Tag first, then image index: tag 7 with image 3 gives "7 3".
std::string TWLBulletItemInfo::HeaderTailText(TCustomWLData*) const {
  return std::to_string(GetImageListTag()) + " " + std::to_string(ImageIndex);
}

// Stores the tag only. ImageList is not touched, so the item has no images to show until a list is
// attached to it.
bool TWLBulletItemInfo::ParseHeaderTail(std::string_view Tail, TCustomWLData*) {
  int v[2] = {0, 0};
  if (!WLParseTailInts(Tail, v, 2)) return false;
  ImageListTag = v[0];
  ImageIndex = v[1];
  return true;
}

void TWLBulletItemInfo::GetPropertyLines(std::vector<std::string>& Lines) const {
  TWLRectItemInfo::GetPropertyLines(Lines);
  if (NoHTMLImageSize) WLAddItemIntPropertyLine(Lines, wleipNoHTMLImageSize, 1);
}

// The only integer property kept at this level; the rest goes to the base class.
bool TWLBulletItemInfo::SetExtraIntProperty(TWLExtraItemProperty Prop, int Value) {
  if (Prop != wleipNoHTMLImageSize) return TWLRectItemInfo::SetExtraIntProperty(Prop, Value);
  NoHTMLImageSize = Value != 0;
  return true;
}

bool TWLBulletItemInfo::GetExtraIntProperty(TWLExtraItemProperty Prop, int& Value) const {
  if (Prop != wleipNoHTMLImageSize) return TWLRectItemInfo::GetExtraIntProperty(Prop, Value);
  Value = NoHTMLImageSize ? 1 : 0;
  return true;
}

// ---------------------------------------------------------------- TWLHotspotItemInfo

TWLHotspotItemInfo::TWLHotspotItemInfo(int AImageIndex, int AHotImageIndex, std::weak_ptr<TWLImageList> AImageList,
                                       TWLVAlign AVAlign)
    : TWLBulletItemInfo(AImageIndex, std::move(AImageList), AVAlign), HotImageIndex(AHotImageIndex) {
  StyleNo = wlkHotspot;
}

std::unique_ptr<TCustomWLItemInfo> TWLHotspotItemInfo::NewInstance(TCustomWLData*) const {
  return std::make_unique<TWLHotspotItemInfo>();
}

// A plain bullet as source supplies list and image but leaves HotImageIndex as it was.
void TWLHotspotItemInfo::Assign(const TCustomWLItemInfo& Source) {
  TWLBulletItemInfo::Assign(Source);
  if (auto* s = dynamic_cast<const TWLHotspotItemInfo*>(&Source)) HotImageIndex = s->HotImageIndex;
}

// wliqChangesOnHover goes with the second image: the look depends on whether the mouse is over the
// item.
bool TWLHotspotItemInfo::QueryFlag(TWLItemQuery Query) const {
  return Query == wliqHypertext || Query == wliqChangesOnHover || TWLBulletItemInfo::QueryFlag(Query);
}

// The hot index comes last, so the first two numbers keep the places they have in a bullet's tail.
std::string TWLHotspotItemInfo::HeaderTailText(TCustomWLData* Data) const {
  return TWLBulletItemInfo::HeaderTailText(Data) + " " + std::to_string(HotImageIndex);
}

// The record of a hotspot is its name line only.
void TWLHotspotItemInfo::GetPropertyLines(std::vector<std::string>&) const {}

bool TWLHotspotItemInfo::ParseHeaderTail(std::string_view Tail, TCustomWLData*) {
  int v[3] = {0, 0, 0};
  int read = 0;
  // The count tells a short tail from a full one: "7 3" gives image 3 and hot image 3, while "7 3
  // 4" gives hot image 4.
  if (!WLParseTailInts(Tail, v, 3, &read)) return false;
  ImageListTag = v[0];
  ImageIndex = v[1];
  // An old file without the hot index shows the same image under the mouse.
  HotImageIndex = read >= 3 ? v[2] : v[1];
  return true;
}


