// RTF picture data to picture files: every size and count in the data is checked against the bytes
// there and against the pixel limit before anything is allocated.
#pragma once

#include <string>
#include <string_view>

#include "rtf/WLRTFTypes.h"

// Fills GraphicClass, GraphicData, Invalid and the pixel size of a finished \pict.
void PrepareRTFPicture(TWLRTFPicture& pict, int pixelsPerInch, bool extractMetafileBitmaps);

// The kind of a picture file by its signature; a BMP file comes back as rtf_pict_DIB with
// fileHeader set (its data then starts after the 14-byte file header).
TWLRTFPictureKind DetectPictureKind(std::string_view bytes, bool& fileHeader);

// A packed DIB (info header, colour table, bits) as a BMP file; false when it does not hold one.
bool PackedDibToBmpFile(std::string_view dib, std::string& bmp);
// A \wbitmap device-dependent bitmap (PicW x PicH, planes, bits per pixel, row bytes) as a BMP file.
bool DdbToBmpFile(const TWLRTFPicture& pict, std::string& bmp);
// The one bitmap of a metafile that holds nothing else worth drawing, as a packed DIB.
bool ExtractWmfBitmap(std::string_view wmf, std::string& dib);
bool ExtractEmfBitmap(std::string_view emf, std::string& dib);
