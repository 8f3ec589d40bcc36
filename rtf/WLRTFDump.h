// A text dump of what the RTF reader reports: one line per event, or only the document text.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string_view>

class TWLRTFReader;

enum class TWLRTFDumpMode { Events, Text };

// Connects a dump to the reader's events, parses, and writes the result line ("result N") in
// event mode. Returns the reader's result code.
int DumpRTFFile(const std::filesystem::path& file, TWLRTFDumpMode mode, std::ostream& out);
int DumpRTFBytes(std::string_view rtf, TWLRTFDumpMode mode, std::ostream& out);
