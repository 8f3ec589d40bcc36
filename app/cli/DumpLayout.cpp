/*
 * Lays out a document at a given client width and prints the result as text, without a window. The
 * arguments are checked first, then a canvas is chosen for measuring, and the document is loaded
 * onto it and formatted. The Qt canvas needs a running QGuiApplication, so one is made when the
 * process has none.
 */
#include "app/cli/DumpLayout.h"

#include <QGuiApplication>

#include <charconv>
#include <cstdlib>
#include <memory>
#include <ostream>

#include "app/cli/CliText.h"
#include "app/cli/DocumentFiles.h"
#include "layout/WLLayoutDump.h"
#include "platform/fixed/WLFixedCanvas.h"
#include "platform/qt/WLQtCanvas.h"

namespace {

bool ParseWidth(const std::string& s, int& value) {
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The whole string must be a number: "640px" stops at the p and is refused, as are 0 and
  // negative values.
  return ec == std::errc() && ptr == s.data() + s.size() && value > 0 && value <= 1000000;
}

}  // namespace

int DumpLayout(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  int width = 0;
  std::string surface = "t96";
  std::string file;
  size_t i = 0;
  if (args.empty() || !ParseWidth(args[0], width)) {
    err << "inkmere: --dump-layout needs a client width in pixels, then [--surface t96|qt] FILE\n";
    return 2;
  }
  for (i = 1; i < args.size(); ++i) {
    if (args[i] == "--surface" && i + 1 < args.size()) {
      surface = args[++i];
    } else if (file.empty()) {
      file = args[i];
    } else {
      err << "inkmere: --dump-layout takes one file\n";
      return 2;
    }
  }
  // The surface name is checked only here, after the loop, so with a repeated --surface just the
  // last one counts.
  if (file.empty() || (surface != "t96" && surface != "qt")) {
    err << "inkmere: usage: --dump-layout CLIENTWIDTH [--surface t96|qt] FILE\n";
    return 2;
  }

  // Declared before the canvas and the document so that it is destroyed after them.
  std::unique_ptr<QGuiApplication> app;
  std::unique_ptr<TWLCanvas> canvas;
  if (surface == "qt") {
    // Measuring needs fonts, not a screen.
    if (!QGuiApplication::instance()) {
      // Must be set before the application object is built, since Qt picks its platform plugin
      // then. A value chosen by the user is kept.
      if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
      // Qt keeps references to argc and argv for as long as the application lives, hence the
      // static storage.
      static int argc = 1;
      static char name[] = "inkmere";
      static char* argv[] = {name, nullptr};
      app = std::make_unique<QGuiApplication>(argc, argv);
    }
    canvas = std::make_unique<TWLQtCanvas>();
  } else {
    canvas = std::make_unique<TWLFixedCanvas>();
  }

  TWLLayoutDumpData data(CreateDocumentStyleSheet(), canvas.get());
  TDocumentFileInfo info;
  std::string error;
  // Lenient, as for viewing: unknown styles, pictures or controls do not stop the dump.
  if (!LoadDocumentFile(data, file, info, error, TLoadMode::Lenient)) {
    err << DisplayName(file) << ": " << error << "\n";
    return 1;
  }
  out << FormatAndDumpLayout(data, width);
  return 0;
}
