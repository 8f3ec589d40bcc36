#include "app/ui/RenderPng.h"

#include <QImage>

#include <charconv>
#include <ostream>

#include "app/ui/ViewerDocument.h"
#include "layout/WLViewerHost.h"
#include "layout/WLWLData.h"
#include "layout/Wordloom.h"
#include "platform/qt/WLQtCanvas.h"

namespace {


constexpr int kMaxRenderHeight = 200000;

}  // namespace

int RenderPng(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string output, file;
  int width = 800;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--width" && i + 1 < args.size()) {
      const std::string& w = args[++i];
      auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), width);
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
  viewer.SetWindowSize(width, 600);
  ConfigureProgramViewer(viewer);
  std::string error;
  if (!OpenFileInViewer(viewer, file, error)) {
    err << file << ": " << error << "\n";
    return 1;
  }
  int height = std::min(std::max(viewer.GetData().DocumentHeight, 16), kMaxRenderHeight);
  viewer.SetWindowSize(width, height);
  viewer.Format();
  height = std::min(std::max(viewer.GetData().DocumentHeight, 16), kMaxRenderHeight);
  viewer.SetWindowSize(width, height);

  TWLQtImageCanvas canvas(width, height);
  viewer.PaintBuffered(canvas, Rect(0, 0, width, height));
  if (!canvas.Image().save(QString::fromStdString(output), "PNG")) {
    err << output << ": cannot write the picture\n";
    return 1;
  }
  out << file << " -> " << output << " (" << width << "x" << height << ")\n";
  return 0;
}
