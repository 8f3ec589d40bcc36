/*
 * Parses the options of the RTF dump and passes one file to the dumper, which writes straight to
 * the output stream. The dumper's result decides between exit code 0 and 1.
 */
#include "app/cli/DumpRtf.h"

#include <ostream>

#include "app/cli/CliText.h"
#include "rtf/WLRTFDump.h"

int DumpRtf(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  TWLRTFDumpMode mode = TWLRTFDumpMode::Events;
  std::string file;
  for (const std::string& a : args) {
    // Accepted before or after the file name.
    if (a == "--text") {
      mode = TWLRTFDumpMode::Text;
    } else if (!a.empty() && a[0] == '-' && a != "-") {
      err << "inkmere: --dump-rtf: unknown option " << DisplayName(a) << "\n";
      return 2;
    } else if (file.empty()) {
      file = a;
    } else {
      err << "inkmere: --dump-rtf takes one file\n";
      return 2;
    }
  }
  if (file.empty()) {
    err << "Usage: inkmere --dump-rtf [--text] FILE\n";
    return 2;
  }
  int code = DumpRTFFile(file, mode, out);
  // The event dump already ends with its result line, so only the text mode needs the code
  // reported separately.
  if (code != 0 && mode == TWLRTFDumpMode::Text) err << "inkmere: " << DisplayName(file) << ": RTF reader result " << code << "\n";
  return code == 0 ? 0 : 1;
}
