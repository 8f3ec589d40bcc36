// Export formats of the command line that the WLF/text savers do not cover: RTF and HTML.
#pragma once

#include <filesystem>
#include <string>

#include "app/cli/DocumentFiles.h"

class TCustomWLData;

enum class TExportFormat { None, RTF, HTML, PlainHTML };

// Writes the document to Target (atomically). HTML pictures go into a folder "NAME.files"
// beside the page, which is removed again when it stays empty.
bool ExportDocumentFile(const TCustomWLData& Doc, const TDocumentFileInfo& Info, TExportFormat Format,
                        const std::filesystem::path& Target, std::string& Error);
