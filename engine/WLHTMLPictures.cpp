// Picture files of an HTML export. File names are made here from the caller's prefix and a
// counter, never from document text; an existing file is replaced only with wlsoOverrideImages
// (and never when it is read-only).
#include <stdexcept>

#include "engine/CWLData.h"
#include "engine/WLHTMLText.h"
#include "engine/WLHTMLWriterImpl.h"
#include "engine/WLItemKinds.h"
#include "engine/WLStyle.h"
#include "platform/WLFileIO.h"
#include "platform/WLGraphicClasses.h"

namespace fs = std::filesystem;

namespace {
bool IsReadOnly(const fs::path& p) {
  std::error_code ec;
  fs::perms perms = fs::status(p, ec).permissions();
  // A file whose status cannot be read counts as not read-only, so the write that follows reports
  // the failure.
  return !ec && (perms & fs::perms::owner_write) == fs::perms::none;
}

// Transparent pixels take the background colour: JPEG and 24-bit bitmaps have no alpha.
void Flatten(TWLRasterImage& image, TColor back) {
  TColor c = ColorToRGB(back == clNone ? clWhite : back);
  uint32_t br = static_cast<uint32_t>(GetRValue(c)), bg = static_cast<uint32_t>(GetGValue(c)),
           bb = static_cast<uint32_t>(GetBValue(c));
  for (uint32_t& p : image.Pixels) {
    uint32_t a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
    // Each channel is mixed by alpha in whole numbers: red 200 at alpha 128 over white gives
    // (200*128 + 255*127) / 255 = 227. Alpha 255 keeps the pixel, alpha 0 leaves pure background.
    r = (r * a + br * (255 - a)) / 255;
    g = (g * a + bg * (255 - a)) / 255;
    b = (b * a + bb * (255 - a)) / 255;
    p = 0xFF000000u | (r << 16) | (g << 8) | b;
  }
}
}  // namespace

std::string THTMLWriterImpl::SavePicture(const TWLGraphic& Picture, const TCustomWLData& Doc, int ItemNo) {
  auto cached = PictureSources.find(&Picture);
  // Keyed by the object's address: a picture that already has a source here is neither written
  // again nor offered to the host again.
  if (cached != PictureSources.end()) return cached->second;
  if (Owner.OnSaveImage) {
    bool doDefault = true;
    std::string location;
    Owner.OnSaveImage(Doc, ItemNo, Picture, location, doDefault);
    if (!doDefault) return PictureSources[&Picture] = HTMLAttr(location);
  }
  // The page background comes with ItemNo -1 and so skips this step. The name belongs to the item,
  // not to the picture, so it does not enter the cache.
  if ((Options & wlsoUseItemImageFileNames) && ItemNo >= 0)
    if (auto* g = dynamic_cast<const TWLGraphicItemInfo*>(Doc.GetItem(ItemNo)); g && !g->ImageFileName.empty())
      return HTMLAttr(g->ImageFileName);

  // The bytes and extension of the file.
  std::string bytes, ext;
  std::string cls = Picture.ClassName();
  // In JPEG mode a PNG is copied byte for byte and keeps its transparency; pictures that fail this
  // test are decoded and flattened first.
  bool asIs = Owner.SaveImagesAsJpeg ? (cls == "TJPEGImage" || cls == "TPNGObject") : cls == "TBitmap";
  if (asIs) {
    bytes = Picture.SaveToBytes();
    ext = "." + Picture.DefaultExtension();
  } else {
    TWLRasterImage image;
    if (!Picture.Decode(image)) throw std::runtime_error("a picture cannot be drawn for the page");
    TColor back = Owner.Background && Owner.Background->Color != clNone ? Owner.Background->Color : Sheet->Color;
    if (back == clWindow) back = clWhite;
    Flatten(image, back);
    if (Owner.SaveImagesAsJpeg) {
      TJPEGImage jpeg;
      if (!jpeg.AssignPixels(image)) throw std::runtime_error("a picture cannot be saved as JPEG");
      bytes = jpeg.SaveToBytes();
      ext = ".jpg";
    } else {
      TBitmap bmp;
      if (!bmp.AssignPixels(image, 24)) throw std::runtime_error("a picture cannot be saved as a bitmap");
      bytes = bmp.SaveToBytes();
      ext = ".bmp";
    }
  }

  fs::path prefix(PicturePrefix.empty() ? std::string("image") : PicturePrefix);
  bool relative = prefix.is_relative();
  fs::path base = relative ? Path / prefix : prefix;
  fs::path file;
  for (;;) {
    // Counting before the test gives each file of this export its own number, so
    // wlsoOverrideImages can replace older files but not one written a moment ago.
    ++PictureCounter;
    file = base;
    // += joins without a separator: prefix "pics/a" and counter 3 give "pics/a3.jpg".
    file += std::to_string(PictureCounter) + ext;
    std::error_code ec;
    if (!fs::exists(file, ec)) break;
    if ((Options & wlsoOverrideImages) && !IsReadOnly(file)) break;
  }
  std::error_code ec;
  // The error is dropped on purpose of the next step: without the folder the write fails, and its
  // exception makes the export return false.
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  std::string error;
  if (!WriteFileAtomic(file, bytes, error)) throw std::runtime_error(error);
  Owner.SavedFiles.push_back(file);
  std::string src = (relative ? file.lexically_relative(Path) : file).generic_string();
  return PictureSources[&Picture] = HTMLAttr(URLPath(src));
}
