// `inkmere --convert-to FORMAT [--outdir DIR] FILE...`: conversions without a window.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// args are the arguments after --convert-to. Returns 0 only when every file converted.
int RunConvert(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
