/*
 * Starts the program: registers the picture classes, the table item and the rich text codec, then
 * lets the command line have the arguments. If it declines them, either a PNG is rendered or the
 * main window opens with the first file named.
 */
#include <QApplication>
#include <QGuiApplication>

#include <cstdlib>
#include <iostream>

#include "app/cli/Cli.h"
#include "app/ui/MainWindow.h"
#include "app/ui/RenderPng.h"
#include "app/cli/ProgramStyle.h"
#include "platform/WLGraphic.h"
#include "platform/qt/WLQtClipboard.h"
#include "rtf/WLRTFClipboard.h"
#include "tables/WLTable.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // Registration comes before the command line runs, because conversions load documents as well.
  RegisterStandardGraphicClasses();
  RegisterTableItemKind();
  ConfigureProgramRTFReading(RegisterRichTextCodec().ReadProperties);
  try {
    int rc = RunCommandLine(args, std::cout, std::cerr);
    if (rc >= 0) return rc;
    if (!args.empty() && args[0] == "--render-png") {
      // Falls back to drawing without a screen only when neither a platform nor a display is
      // configured.
      if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
      QGuiApplication app(argc, argv);
      return RenderPng({args.begin() + 1, args.end()}, std::cout, std::cerr);
    }
  } catch (const std::exception& e) {
    std::cerr << "inkmere: " << e.what() << "\n";
    return 1;
  }

  QApplication app(argc, argv);
  QApplication::setApplicationName("Inkmere");
  // Declared before the window, so it is still there while the window is being destroyed.
  TWLQtClipboard clipboard;
  WLSetClipboard(&clipboard);
  TInkmereMainWindow window;
  window.show();
  for (const std::string& file : args) {
    if (!file.empty() && file[0] == '-') continue;
    window.OpenFile(file);
    break;  // one document per window for now
  }
  return app.exec();
}
