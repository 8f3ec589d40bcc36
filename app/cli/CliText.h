// Text the command line prints for people: file names that are safe to show on a terminal.
#pragma once

#include <filesystem>
#include <string>

// The path as UTF-8 text; a byte that is not part of valid UTF-8, a control character (a newline
// in a file name, an escape sequence) and the backslash itself are written as \xHH, \n, \t, \\,
// so that every name prints on one line and can be told apart.
std::string DisplayName(const std::filesystem::path& path);
