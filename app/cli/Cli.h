// The command-line face of the program (conversions and dumps without a window).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

constexpr const char* kInkmereVersion = "0.1.0";

// Runs a command-line request. Returns -1 when the arguments ask for the window instead.
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
