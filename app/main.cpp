#include <QApplication>
#include <QMessageBox>

#include <iostream>

#include "app/cli/Cli.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  int rc = RunCommandLine(args, std::cout, std::cerr);
  if (rc >= 0) return rc;
  QApplication app(argc, argv);
  QApplication::setApplicationName("Inkmere");
  QMessageBox::information(nullptr, "Inkmere",
                           "The Inkmere window is not built yet. Use --convert-to to convert documents "
                           "(see --help).");
  return 0;
}
