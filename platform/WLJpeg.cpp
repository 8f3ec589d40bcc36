/*
 * Reads and writes JPEG pictures through libjpeg, with 0xAARRGGBB words on the pixel side. Loading
 * only walks the markers for the size and keeps the compressed bytes; Decode runs the library over
 * them on each call. AssignPixels compresses pixels and then loads the result like any other file.
 * Fatal library errors jump back to the setjmp in DecodeJpeg or EncodeJpeg, which releases the
 * library's state and returns false.
 */
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include "platform/WLGraphicClasses.h"
#include "platform/WLGraphicDib.h"

using namespace wlgraphic;

namespace {

// libjpeg reports fatal errors through error_exit, which must not return: jump back to the
// caller. The functions that call setjmp keep no C++ objects with destructors of their own,
// so the jump skips nothing.
struct TJpegError {
  // Must stay the first member: the library holds a pointer to Mgr, and JpegErrorExit casts it
  // back to the whole TJpegError.
  jpeg_error_mgr Mgr;
  jmp_buf Jump;
};

[[noreturn]] void JpegErrorExit(j_common_ptr cinfo) { longjmp(reinterpret_cast<TJpegError*>(cinfo->err)->Jump, 1); }
void JpegSilence(j_common_ptr) {}

// A progressive file can hold any number of scans, each costing a full pass; stop damaged
// files that would keep the decoder busy for minutes.
constexpr int kMaxScans = 200;
struct TJpegProgress {
  jpeg_progress_mgr Mgr;
};
void JpegProgress(j_common_ptr cinfo) {
  if (cinfo->is_decompressor) {
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    // Treated like a fatal error, so the whole decode fails once scan 201 is reached.
    if (d->input_scan_number > kMaxScans) JpegErrorExit(cinfo);
  }
}

// Walks the markers up to the first frame header for the size. Fails at the scan or the end
// without one.
bool ReadFrameHeader(std::string_view d, int& width, int& height, int& components) {
  if (d.size() < 4 || U8(d, 0) != 0xFF || U8(d, 1) != 0xD8) return false;
  size_t i = 2;
  while (i < d.size()) {
    if (U8(d, i) != 0xFF) return false;
    while (i < d.size() && U8(d, i) == 0xFF) ++i;  // fill bytes
    if (i >= d.size()) return false;
    const uint8_t m = U8(d, i++);
    // These markers stand alone, so the next marker follows directly.
    if (m == 0x01 || (m >= 0xD0 && m <= 0xD7) || m == 0xD8) continue;  // no length
    if (m == 0xD9 || m == 0xDA) return false;
    if (i + 2 > d.size()) return false;
    // The length includes its own two bytes but not the marker, so adding it to i lands on the
    // next marker.
    const size_t len = U16BE(d, i);
    if (len < 2 || i + len > d.size()) return false;
    // C4, C8 and CC lie within the frame header range but do not start a frame.
    const bool sof = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
    if (sof) {
      // Eight bytes reach just to the component count at i + 7, the last one read here.
      if (len < 8) return false;
      height = U16BE(d, i + 3);
      width = U16BE(d, i + 5);
      components = U8(d, i + 7);
      return width > 0 && height > 0 && components > 0;
    }
    i += len;
  }
  return false;
}

bool CmykInverted(j_decompress_ptr cinfo) { return cinfo->saw_Adobe_marker; }

// Decodes into `out`, which outlives the jump target.
bool DecodeJpeg(std::string_view bytes, TWLRasterImage& out, int64_t maxPixels) {
  jpeg_decompress_struct cinfo;
  TJpegError err;
  TJpegProgress progress;
  cinfo.err = jpeg_std_error(&err.Mgr);
  // jpeg_std_error fills in all the handlers, so the replacements have to come after it.
  err.Mgr.error_exit = JpegErrorExit;
  err.Mgr.output_message = JpegSilence;
  // A fatal error in a library call below returns here with a non-zero value. Rows already written
  // are dropped, so no partial picture is left behind.
  if (setjmp(err.Jump)) {
    jpeg_destroy_decompress(&cinfo);
    out.Pixels.clear();
    out.Pixels.shrink_to_fit();
    out.Width = out.Height = 0;
    return false;
  }
  jpeg_create_decompress(&cinfo);
  progress.Mgr.progress_monitor = JpegProgress;
  // Set only after jpeg_create_decompress, which clears the structure apart from the error
  // manager.
  cinfo.progress = &progress.Mgr;
  // The library reads straight from bytes without copying, so they must stay alive until decoding
  // ends.
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  // Checks the size the library itself found, before the pixel buffer is allocated.
  if (cinfo.image_width == 0 || cinfo.image_height == 0 ||
      static_cast<int64_t>(cinfo.image_width) * cinfo.image_height > maxPixels) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  // libjpeg does not convert these colour spaces to RGB, so four channels are fetched and mixed
  // below.
  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;  // BGRA bytes are 0xAARRGGBB words
  jpeg_start_decompress(&cinfo);
  const int w = static_cast<int>(cinfo.output_width), h = static_cast<int>(cinfo.output_height);
  out.Pixels.assign(static_cast<size_t>(w) * h, 0xFF000000u);
  out.Width = w;
  out.Height = h;
  // Taken from the library's own pool, so jpeg_destroy_decompress frees it after an error jump
  // too. A local container would have its destructor skipped.
  JSAMPARRAY row = cmyk ? (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE, w * 4, 1)
                        : nullptr;
  const bool inverted = cmyk && CmykInverted(&cinfo);
  while (cinfo.output_scanline < cinfo.output_height) {
    const size_t y = cinfo.output_scanline;
    uint32_t* dst = out.Pixels.data() + y * w;
    if (!cmyk) {
      // Colour rows are decoded straight into the output, without an intermediate copy.
      JSAMPROW target = reinterpret_cast<JSAMPROW>(dst);
      jpeg_read_scanlines(&cinfo, &target, 1);
      continue;
    }
    jpeg_read_scanlines(&cinfo, row, 1);
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = row[0] + 4 * x;
      unsigned c = p[0], m = p[1], yv = p[2], k = p[3];
      // Brings plain CMYK to the inverted form the formula expects. There, c = 200 with k = 128
      // gives a red of 200 * 128 / 255 = 100.
      if (!inverted) {
        c = 255 - c;
        m = 255 - m;
        yv = 255 - yv;
        k = 255 - k;
      }
      // Inverted CMYK (as Adobe writes it): each channel is already 255 - ink.
      dst[x] = 0xFF000000u | ((c * k / 255) << 16) | ((m * k / 255) << 8) | (yv * k / 255);
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

// Encodes into a buffer libjpeg allocates; the caller frees it.
bool EncodeJpeg(const TWLRasterImage& image, int quality, unsigned char** buffer, unsigned long* size) {
  jpeg_compress_struct cinfo;
  TJpegError err;
  cinfo.err = jpeg_std_error(&err.Mgr);
  err.Mgr.error_exit = JpegErrorExit;
  err.Mgr.output_message = JpegSilence;
  if (setjmp(err.Jump)) {
    jpeg_destroy_compress(&cinfo);
    return false;
  }
  jpeg_create_compress(&cinfo);
  // The caller passes a null pointer, so the library allocates and grows the buffer. The final
  // size is stored when compression finishes.
  jpeg_mem_dest(&cinfo, buffer, size);
  cinfo.image_width = static_cast<JDIMENSION>(image.Width);
  cinfo.image_height = static_cast<JDIMENSION>(image.Height);
  cinfo.input_components = 4;
  // The fourth byte is skipped, so alpha is lost and transparent pixels keep their colour.
  cinfo.in_color_space = JCS_EXT_BGRX;
  // The defaults depend on in_color_space, which must be set first. Quality comes afterwards,
  // because the defaults would overwrite its tables.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    const uint32_t* src = image.Pixels.data() + static_cast<size_t>(cinfo.next_scanline) * image.Width;
    JSAMPROW row = const_cast<JSAMPROW>(reinterpret_cast<const unsigned char*>(src));
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

}  // namespace

bool TJPEGImage::LoadFromBytes(std::string_view bytes) {
  bytes_.clear();
  width_ = height_ = components_ = 0;
  NewContent();
  int w = 0, h = 0, c = 0;
  // A failure leaves the picture empty, since the old content was cleared above.
  if (!ReadFrameHeader(bytes, w, h, c)) return false;
  bytes_.assign(bytes);
  width_ = w;
  height_ = h;
  components_ = c;
  return true;
}

bool TJPEGImage::Decode(TWLRasterImage& out, int64_t maxPixels) const {
  out = TWLRasterImage();
  // Refuses an empty or oversized picture before the library is started.
  if (bytes_.empty() || static_cast<int64_t>(width_) * height_ > maxPixels) return false;
  return DecodeJpeg(bytes_, out, maxPixels);
}

bool TJPEGImage::AssignPixels(const TWLRasterImage& image) {
  // 65500 is libjpeg's limit for either side. The pixel count must match exactly, because the
  // encoder reads rows by width and height alone.
  if (image.Width <= 0 || image.Height <= 0 || image.Width > 65500 || image.Height > 65500 ||
      image.Pixels.size() != static_cast<size_t>(image.Width) * image.Height) {
    // An empty input fails to load but clears the old picture on the way.
    LoadFromBytes(std::string_view());
    return false;
  }
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  const int quality = CompressionQuality < 1 ? 1 : CompressionQuality > 100 ? 100 : CompressionQuality;
  const bool ok = EncodeJpeg(image, quality, &buffer, &size);
  std::string bytes;
  if (ok) bytes.assign(reinterpret_cast<const char*>(buffer), size);
  // Runs on success and failure alike; freeing a null pointer does nothing.
  std::free(buffer);
  return ok && LoadFromBytes(bytes);
}
