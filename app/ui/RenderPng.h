// `inkmere --render-png OUT.png [--width W] FILE`: the whole formatted document as a picture.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// args are the arguments after --render-png. Needs a QGuiApplication. 0 on success.
int RenderPng(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
