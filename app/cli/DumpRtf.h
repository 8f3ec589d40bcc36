// inkmere --dump-rtf [--text] FILE: what the RTF reader reports for a file.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// args are the arguments after --dump-rtf. Prints one line per reader event and last "result N",
// or with --text only the document text (UTF-8, paragraphs on separate lines). Returns 0 when the
// file parsed with result 0, 1 when the reader reported an error, 2 for a usage error.
int DumpRtf(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
