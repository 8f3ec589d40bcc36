// Pictures in RTF. Metafiles cannot be made on this platform: a picture of a class RTF has no
// form for is converted to a bitmap (wlrtfSaveBitmapDefault) or to PNG, never to a metafile;
// an enhanced metafile stays \emfblip even with wlrtfSaveEMFAsWMF, as nothing converts it.
#include <cstdio>

#include "platform/WLGraphic.h"
#include "platform/WLGraphicClasses.h"
#include "rtf/WLRTFWriterImpl.h"

namespace {
enum class TForm { None, Dib, Wmf, Emf, Jpeg, Png };

// Which size fields count depends on Form: PixW and PixH for Dib, Jpeg and Png, MMW and MMH for
// Wmf and Emf. WidthBytes is set for Dib alone.
struct TPictData {
  TForm Form = TForm::None;
  std::string Bytes;
  int WidthBytes = 0;  // DIB rows
  int PixW = 0, PixH = 0;
  int MMW = 0, MMH = 0;  // metafiles, hundredths of a millimetre
};

// A TBitmap is written from its own bits; another class is decoded and redrawn at 24 bits per
// pixel. That copy is declared outside the if because bmp points at it until the end.
bool ToDib(const TWLGraphic& g, TPictData& d) {
  TBitmap converted;
  const TBitmap* bmp = dynamic_cast<const TBitmap*>(&g);
  if (!bmp) {
    TWLRasterImage image;
    if (!g.Decode(image)) return false;
    if (!converted.AssignPixels(image, 24)) return false;
    bmp = &converted;
  }
  d.Bytes = bmp->DIBBytes();
  if (d.Bytes.empty()) return false;
  d.Form = TForm::Dib;
  d.WidthBytes = bmp->WidthBytes();
  d.PixW = bmp->Width();
  d.PixH = bmp->Height();
  return true;
}

bool ToPng(const TWLGraphic& g, TPictData& d) {
  TWLRasterImage image;
  TPNGObject png;
  if (!g.Decode(image) || !png.AssignPixels(image)) return false;
  d.Form = TForm::Png;
  d.Bytes = png.SaveToBytes();
  d.PixW = png.Width();
  d.PixH = png.Height();
  return true;
}

// The order of the tests decides the form. asBitmap comes first, so it turns even a metafile or
// JPEG into a DIB. A JPEG without wlrtfSaveJpegAsJpeg, or a PNG whose class is not registered,
// falls through to the conversion in the last line.
bool Prepare(const TWLGraphic& g, bool asBitmap, TWLRTFOptions options, TPictData& d) {
  if (asBitmap) return ToDib(g, d);
  if (dynamic_cast<const TBitmap*>(&g)) return ToDib(g, d);
  if (auto* mf = dynamic_cast<const TMetafile*>(&g)) {
    d.Form = mf->Enhanced() ? TForm::Emf : TForm::Wmf;
    d.Bytes = mf->MetafileBits();
    d.MMW = mf->GetMMWidth();
    d.MMH = mf->GetMMHeight();
    return !d.Bytes.empty();
  }
  if (dynamic_cast<const TJPEGImage*>(&g) && (options & wlrtfSaveJpegAsJpeg)) {
    d.Form = TForm::Jpeg;
    d.Bytes = g.SaveToBytes();
    d.PixW = g.Width();
    d.PixH = g.Height();
    return !d.Bytes.empty();
  }
  if (dynamic_cast<const TPNGObject*>(&g) && IsGraphicClassRegistered("TPNGObject")) {
    d.Form = TForm::Png;
    d.Bytes = g.SaveToBytes();
    d.PixW = g.Width();
    d.PixH = g.Height();
    return !d.Bytes.empty();
  }
  return (options & wlrtfSaveBitmapDefault) ? ToDib(g, d) : ToPng(g, d);
}
}  // namespace

void TRTFWriterImpl::WritePicture(const TWLGraphic& Picture, int Width, int Height, bool AsBitmap) {
  TPictData d;
  // Nothing is added to O before the data is ready, so a picture that fails leaves no open group
  // behind.
  if (Picture.Empty() || !Prepare(Picture, AsBitmap, Options, d)) return;
  int natW = Picture.Width(), natH = Picture.Height();
  int dispW = Width > 0 ? Width : natW, dispH = Height > 0 ? Height : natH;
  char buf[160];
  O += "{\\pict";
  // Scales are percentages of the natural size: 100 pixels shown at 150 give \picscalex150. At
  // natural size the word is left out, as RTF takes 100 by default.
  if (dispW != natW) {
    std::snprintf(buf, sizeof buf, "\\picscalex%d", static_cast<int>(RoundHalfEven(dispW * 100.0 / natW)));
    O += buf;
  }
  if (dispH != natH) {
    std::snprintf(buf, sizeof buf, "\\picscaley%d", static_cast<int>(RoundHalfEven(dispH * 100.0 / natH)));
    O += buf;
  }
  switch (d.Form) {
    case TForm::Dib:
      // Goal sizes are in twips, 15 to a pixel at 96 per inch: 100 pixels give 1500. The space
      // that ends each header matters: without it the first hex digits would be read as part of
      // the last number.
      std::snprintf(buf, sizeof buf, "\\dibitmap0\\wbmwidthbytes%d\\picw%d\\pich%d\\picwgoal%d\\pichgoal%d ", d.WidthBytes,
                    d.PixW, d.PixH, d.PixW * 15, d.PixH * 15);
      break;
    case TForm::Wmf: std::snprintf(buf, sizeof buf, "\\wmetafile8\\picw%d\\pich%d ", d.MMW, d.MMH); break;
    case TForm::Emf: std::snprintf(buf, sizeof buf, "\\emfblip\\picw%d\\pich%d ", d.MMW, d.MMH); break;
    case TForm::Jpeg: std::snprintf(buf, sizeof buf, "\\jpegblip\\picw%d\\pich%d ", d.PixW, d.PixH); break;
    case TForm::Png: std::snprintf(buf, sizeof buf, "\\pngblip\\picw%d\\pich%d ", d.PixW, d.PixH); break;
    // Not reached: wherever Prepare returns true, Form has been set.
    case TForm::None: break;
  }
  O += buf;
  WriteHex(d.Bytes);
  O += "}";
}
