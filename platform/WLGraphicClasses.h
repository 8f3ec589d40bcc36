// The picture classes: bitmaps (BMP), JPEG, PNG, icons (ICO) and metafiles (WMF, EMF).
// Each keeps the exact bytes it was given and reads its natural size from the headers;
// pixels are decoded only when asked for, and never above the pixel limit.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/WLGraphic.h"

// Windows bitmap file: BITMAPFILEHEADER and a core, info, V2-V5 or OS/2 header;
// 1, 2, 4, 8, 16, 24 and 32 bits per pixel, RLE4, RLE8, bit fields, bottom-up or top-down.
class TBitmap : public TWLGraphic {
public:
  std::string ClassName() const override { return "TBitmap"; }
  std::unique_ptr<TWLGraphic> Clone() const override { return std::make_unique<TBitmap>(*this); }
  bool LoadFromBytes(std::string_view bytes) override;
  std::string SaveToBytes() const override { return bytes_; }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  bool Decode(TWLRasterImage& out, int64_t maxPixels = kMaxDecodedPixels) const override;
  std::string DefaultExtension() const override { return "bmp"; }

  // A packed DIB (header, masks, palette, bits: clipboard bitmaps, RTF \dibitmap data); a file
  // header is put in front.
  bool LoadFromDIB(std::string_view dib);
  // A device-dependent bitmap (RTF \wbitmap): rows of widthBytes bytes, top row first. One plane
  // of 1, 4, 8, 16 (5-5-5), 24 or 32 bits; 4 and 8 bits use the standard VGA and 3-3-2 colours.
  bool LoadFromDDB(int width, int height, int planes, int bitsPerPixel, int widthBytes, std::string_view bits);
  // Encodes the pixels as a 24-bit (opaque) or 32-bit (with alpha) bitmap file.
  bool AssignPixels(const TWLRasterImage& image, int bitsPerPixel = 24);

  // The packed DIB of this bitmap (what RTF \dibitmap carries); empty when nothing is loaded.
  std::string DIBBytes() const;
  int BitsPerPixel() const { return bitCount_; }
  // Bytes per pixel row in the DIB (rows are padded to 4 bytes).
  int WidthBytes() const;

private:
  void Clear();
  std::string bytes_;
  int width_ = 0;
  int height_ = 0;
  int bitCount_ = 0;
};

// JPEG (libjpeg-turbo). The size comes from the frame header; decoding only for display.
class TJPEGImage : public TWLGraphic {
public:
  std::string ClassName() const override { return "TJPEGImage"; }
  std::unique_ptr<TWLGraphic> Clone() const override { return std::make_unique<TJPEGImage>(*this); }
  bool LoadFromBytes(std::string_view bytes) override;
  std::string SaveToBytes() const override { return bytes_; }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  bool Decode(TWLRasterImage& out, int64_t maxPixels = kMaxDecodedPixels) const override;
  std::string DefaultExtension() const override { return "jpg"; }

  // Encodes the pixels (alpha ignored) with CompressionQuality.
  bool AssignPixels(const TWLRasterImage& image);
  int CompressionQuality = 90;  // 1..100
  // Components of the frame (1 grey, 3 colour, 4 CMYK); 0 when empty.
  int Components() const { return components_; }

private:
  std::string bytes_;
  int width_ = 0;
  int height_ = 0;
  int components_ = 0;
};

// PNG (libpng).
class TPNGObject : public TWLGraphic {
public:
  std::string ClassName() const override { return "TPNGObject"; }
  std::unique_ptr<TWLGraphic> Clone() const override { return std::make_unique<TPNGObject>(*this); }
  bool LoadFromBytes(std::string_view bytes) override;
  std::string SaveToBytes() const override { return bytes_; }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  bool Decode(TWLRasterImage& out, int64_t maxPixels = kMaxDecodedPixels) const override;
  std::string DefaultExtension() const override { return "png"; }

  // Encodes the pixels as an 8-bit RGBA PNG.
  bool AssignPixels(const TWLRasterImage& image);

private:
  std::string bytes_;
  int width_ = 0;
  int height_ = 0;
};

// Icon file (ICO) with bitmap and PNG entries. The natural size is the largest entry's; that
// entry (the deepest colour among equals) is the one decoded.
class TIcon : public TWLGraphic {
public:
  struct TEntry {
    int Width = 0;
    int Height = 0;
    int BitCount = 0;
    bool Png = false;
    size_t Offset = 0;  // of the entry's image in the file
    size_t Size = 0;
  };
  std::string ClassName() const override { return "TIcon"; }
  std::unique_ptr<TWLGraphic> Clone() const override { return std::make_unique<TIcon>(*this); }
  bool LoadFromBytes(std::string_view bytes) override;
  std::string SaveToBytes() const override { return bytes_; }
  int Width() const override { return best_ < 0 ? 0 : entries_[best_].Width; }
  int Height() const override { return best_ < 0 ? 0 : entries_[best_].Height; }
  bool Decode(TWLRasterImage& out, int64_t maxPixels = kMaxDecodedPixels) const override;
  std::string DefaultExtension() const override { return "ico"; }

  // The entries whose images lie inside the file, in directory order.
  const std::vector<TEntry>& Entries() const { return entries_; }
  bool DecodeEntry(size_t index, TWLRasterImage& out, int64_t maxPixels = kMaxDecodedPixels) const;

private:
  std::string bytes_;
  std::vector<TEntry> entries_;
  int best_ = -1;
};

// Windows metafile (WMF, placeable or plain) or enhanced metafile (EMF), kept as bytes with the
// size its header declares. There is no renderer: Decode gives the one bitmap a metafile wraps,
// or else a framed placeholder of the natural size.
class TMetafile : public TWLGraphic {
public:
  std::string ClassName() const override { return "TMetafile"; }
  std::unique_ptr<TWLGraphic> Clone() const override { return std::make_unique<TMetafile>(*this); }
  bool LoadFromBytes(std::string_view bytes) override;
  std::string SaveToBytes() const override { return bytes_; }
  int Width() const override;
  int Height() const override;
  bool Decode(TWLRasterImage& out, int64_t maxPixels = kMaxDecodedPixels) const override;
  std::string DefaultExtension() const override { return enhanced_ ? "emf" : "wmf"; }

  // Wraps a plain WMF in a placeable header of 1440 units per inch for the given size in
  // hundredths of a millimetre (RTF \wmetafile, clipboard metafile pictures).
  bool LoadFromWMF(std::string_view wmf, int mmWidth, int mmHeight);

  bool Enhanced() const { return enhanced_; }
  // The metafile without a placeable header (what RTF \wmetafile carries); an EMF whole.
  std::string MetafileBits() const;
  // Logical units per inch of a WMF (from the placeable header; 0 when unknown). Setting it
  // gives a plain WMF a size from its window extent; readers give 1440 to a WMF that has none.
  int GetInch() const { return inch_; }
  void SetInch(int inch);
  // Size in hundredths of a millimetre; setting one overrides what the header says.
  int GetMMWidth() const;
  int GetMMHeight() const;
  void SetMMWidth(int mm);
  void SetMMHeight(int mm);

  // When the records are only the header, the end, harmless state records and one bitmap
  // drawing record, that bitmap; otherwise nullptr.
  std::unique_ptr<TBitmap> ExtractSingleBitmap() const;

private:
  std::string bytes_;
  bool enhanced_ = false;
  size_t recordsStart_ = 0;  // offset of the first record after the header(s)
  int inch_ = 0;
  int extentX_ = 0;  // WMF: logical extent (placeable box or window extent)
  int extentY_ = 0;
  int frameMMX_ = 0;  // EMF: frame in hundredths of a millimetre
  int frameMMY_ = 0;
  int mmWidth_ = -1;  // explicit overrides (-1: none)
  int mmHeight_ = -1;
};
