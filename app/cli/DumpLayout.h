// `inkmere --dump-layout CLIENTWIDTH [--surface t96|qt] FILE`: the viewer's layout as text.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// args are the arguments after --dump-layout. 0 on success, 1 when the file fails, 2 for usage.
int DumpLayout(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
