// Opening a file into a viewer or editor core: items, page layout and background.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

class TCustomWordloom;
struct TDocumentFileInfo;

// The program's viewer settings (options of the main window's editor that a viewer has).
void ConfigureProgramViewer(TCustomWordloom& Viewer);

// Clears the viewer, loads the file and formats it. On failure the viewer is left empty and
// usable, and error says why.
// What the file held that could not be shown (warning names) goes into Warnings.
// Info, when given, receives what the load found beside the items (format, layout, background).
bool OpenFileInViewer(TCustomWordloom& Viewer, const std::filesystem::path& Path, std::string& Error,
                      std::string* Warnings = nullptr, TDocumentFileInfo* Info = nullptr);
