/*
 * Dispatches a command line by its first argument alone and hands the arguments after that option
 * to the matching command, whose exit code goes back unchanged. Help and version are answered here
 * with code 0, and an unrecognised option gives code 2 with the help on the error stream. A result
 * of -1 means nothing was handled, so the caller goes on to the PNG rendering or the window.
 */
#include "app/cli/Cli.h"

#include <ostream>

#include "app/cli/CliText.h"
#include "app/cli/Convert.h"
#include "app/cli/DumpLayout.h"
#include "app/cli/DumpRtf.h"

namespace {

void PrintHelp(std::ostream& out) {
  out << "Usage: inkmere [FILE...]\n"
         "       inkmere --convert-to FORMAT [--outdir DIR] FILE...\n"
         "       inkmere --dump-layout CLIENTWIDTH [--surface t96|qt] FILE\n"
         "       inkmere --dump-rtf [--text] FILE\n"
         "       inkmere --render-png OUT.png [--width W] FILE\n"
         "       inkmere --help | --version\n"
         "\n"
         "Formats: wlf (binary WLF), wlf:text, txt (UTF-8), txt:unicode (UTF-16LE with BOM), rtf,\n"
         "         html (with CSS), html:plain\n";
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // No arguments at all means opening an empty window.
  if (args.empty()) return -1;
  const std::string& first = args[0];
  if (first == "--help" || first == "-h") {
    PrintHelp(out);
    return 0;
  }
  if (first == "--version") {
    out << "Inkmere " << kInkmereVersion << "\n";
    return 0;
  }
  if (first == "--dump-rtf") return DumpRtf({args.begin() + 1, args.end()}, out, err);
  if (first == "--dump-layout") return DumpLayout({args.begin() + 1, args.end()}, out, err);
  if (first == "--convert-to") return RunConvert({args.begin() + 1, args.end()}, out, err);
  if (first == "--render-png") return -1;  // needs the GUI library; main handles it
  // Checked after the known options, so only an unrecognised one gets here. A plain file name, or
  // an empty first argument, falls through to -1.
  if (!first.empty() && first[0] == '-') {
    err << "inkmere: unknown option " << DisplayName(first) << "\n";
    PrintHelp(err);
    return 2;
  }
  return -1;
}
