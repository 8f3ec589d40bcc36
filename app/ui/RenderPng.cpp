/*
 * Renders a document to PNG without a window. RenderPng parses its arguments, loads the file into
 * a viewer attached to a windowless host, and formats it at the requested width. It then scrolls
 * and paints the viewer one band at a time into a reused image, and TPngRowWriter compresses the
 * rows in memory. Rows must arrive from top to bottom, one for each pixel of the height given to
 * the writer. The output file is written after the PNG stream is complete, so a failed render
 * leaves no partial picture.
 */
#include "app/ui/RenderPng.h"

#include <png.h>

#include <QImage>

#include <charconv>
#include <csetjmp>
#include <ostream>

#include "app/cli/CliText.h"
#include "app/ui/ViewerDocument.h"
#include "layout/WLViewerHost.h"
#include "layout/WLWLData.h"
#include "layout/Wordloom.h"
#include "platform/WLFileIO.h"
#include "platform/qt/WLQtCanvas.h"

namespace {

// Taller documents are refused: the picture is painted in bands and streamed, so this bounds
// the time taken, not the memory.
constexpr int kMaxRenderHeight = 1000000;
// A drawing surface holds at most 32767 pixels in each direction.
constexpr int kBandHeight = 4096;

// Rows of 8-bit RGB, compressed as they arrive.
class TPngRowWriter {
public:
  TPngRowWriter(int width, int height) : Width(width) {
    Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (Png) Info = png_create_info_struct(Png);
    // libpng reports errors by longjmp to the last setjmp. Each method that calls it sets its own
    // jump point, because one set in a method that has returned must not be used.
    if (!Png || !Info || setjmp(png_jmpbuf(Png))) {
      Failed = true;
      return;
    }
    // libpng keeps the address of Out and appends compressed bytes to it, so this object must stay
    // where it is.
    png_set_write_fn(Png, &Out, [](png_structp p, png_bytep d, png_size_t n) {
      static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(d), n);
    }, nullptr);
    png_set_IHDR(Png, Info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(Png, Info);
  }
  // The destroy call accepts null handles, so it also suits a constructor that failed halfway.
  ~TPngRowWriter() { png_destroy_write_struct(&Png, &Info); }
  TPngRowWriter(const TPngRowWriter&) = delete;
  TPngRowWriter& operator=(const TPngRowWriter&) = delete;

  void Row(const QImage& image, int y) {
    if (Failed) return;
    // Three bytes per pixel: pixel x fills bytes 3x to 3x+2, so pixel 2 goes to 6, 7 and 8. The
    // scan line is read as 32-bit pixels and alpha is dropped.
    Rgb.resize(static_cast<size_t>(Width) * 3);
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < Width; ++x) {
      Rgb[3 * x] = static_cast<png_byte>(qRed(line[x]));
      Rgb[3 * x + 1] = static_cast<png_byte>(qGreen(line[x]));
      Rgb[3 * x + 2] = static_cast<png_byte>(qBlue(line[x]));
    }
    if (setjmp(png_jmpbuf(Png))) {
      Failed = true;
      return;
    }
    png_write_row(Png, Rgb.data());
  }
  // The whole file, or false.
  bool Finish(std::string& bytes) {
    if (Failed || setjmp(png_jmpbuf(Png))) return false;
    png_write_end(Png, Info);
    bytes.swap(Out);
    return true;
  }

private:
  int Width;
  png_structp Png = nullptr;
  png_infop Info = nullptr;
  std::string Out;
  std::vector<png_byte> Rgb;
  bool Failed = false;
};

}  // namespace

int RenderPng(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string output, file;
  int width = 800;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--width" && i + 1 < args.size()) {
      const std::string& w = args[++i];
      auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), width);
      // The whole argument must be a number: "800px" stops before the end and is refused, and a
      // value too large for int sets ec.
      if (ec != std::errc() || p != w.data() + w.size() || width < 16 || width > 20000) {
        err << "inkmere: --width needs a number of pixels between 16 and 20000\n";
        return 2;
      }
    } else if (output.empty()) {
      output = args[i];
    } else if (file.empty()) {
      file = args[i];
    } else {
      err << "inkmere: usage: --render-png OUT.png [--width W] FILE\n";
      return 2;
    }
  }
  if (output.empty() || file.empty()) {
    err << "inkmere: usage: --render-png OUT.png [--width W] FILE\n";
    return 2;
  }

  TWLQtCanvas measure;
  TWLWindowlessHost host(measure);
  TWordloom viewer;
  viewer.SetHost(&host);
  viewer.SetVScrollVisible(false);
  viewer.SetHScrollVisible(false);
  // The width must be set before loading, because OpenFileInViewer formats the document.
  viewer.SetWindowSize(width, 600);
  ConfigureProgramViewer(viewer);
  std::string error;
  if (!OpenFileInViewer(viewer, file, error)) {
    err << DisplayName(file) << ": " << error << "\n";
    return 1;
  }
  viewer.SetWindowSize(width, kBandHeight);
  viewer.Format();
  // An empty document still gives a picture 16 pixels high.
  const int height = std::max(viewer.GetData().DocumentHeight, 16);
  if (height > kMaxRenderHeight) {
    err << DisplayName(file) << ": the document is " << height << " pixels tall at this width; at most " << kMaxRenderHeight
        << " are rendered\n";
    return 1;
  }
  // Band by band: the viewer scrolls to each band's top (in whole scroll steps, and no further
  // than its last page), paints it, and the rows of the band go to the file.
  const int step = std::max(1, viewer.GetScrollStep());
  // A band is a whole number of scroll steps, so top / step is exact: with a step of 10, 4096
  // becomes 4090 and the second band starts at step 409. A shorter document is one band of its own
  // height.
  const int bandHeight = std::min(height, kBandHeight / step * step);
  viewer.SetWindowSize(width, bandHeight);
  TPngRowWriter png(width, height);
  TWLQtImageCanvas band(width, bandHeight);
  for (int top = 0; top < height; top += bandHeight) {
    viewer.ScrollTo(top / step, false);
    // The last band may be scrolled less far than asked. With 5000 rows and bands of 4090, a view
    // stopped at 910 shows row 4090 at 3180 in the image.
    const int shownTop = viewer.GetScrollY();
    band.Image().fill(Qt::white);
    viewer.PaintBuffered(band, Rect(0, 0, width, bandHeight));
    for (int y = top; y < std::min(height, top + bandHeight); ++y) {
      const int row = y - shownTop;
      if (row < 0 || row >= bandHeight) {
        err << DisplayName(file) << ": the document could not be painted in bands\n";
        return 1;
      }
      png.Row(band.Image(), row);
    }
  }
  std::string bytes;
  // Finish gives no text of its own, so error must be empty unless the file write fills it.
  error.clear();
  if (!png.Finish(bytes) || !WriteFileAtomic(output, bytes, error)) {
    err << DisplayName(output) << ": cannot write the picture" << (error.empty() ? "" : ": " + error) << "\n";
    return 1;
  }
  out << DisplayName(file) << " -> " << DisplayName(output) << " (" << width << "x" << height << ")\n";
  return 0;
}
