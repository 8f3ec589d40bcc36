#include "app/cli/DocumentFiles.h"

#include <algorithm>
#include <cctype>

#include "app/cli/ProgramStyle.h"
#include "engine/CWLData.h"
#include "platform/WLFileIO.h"

namespace fs = std::filesystem;

namespace {

std::string LowerExtension(const fs::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

}  // namespace

std::shared_ptr<TWLStyle> CreateDocumentStyleSheet() { return CreateProgramStyleSheet(); }

bool LoadDocumentFile(TCustomWLData& doc, const fs::path& path, TDocumentFileInfo& info, std::string& error) {
  std::string bytes;
  if (!ReadFileBytes(path, bytes, error)) return false;
  std::string ext = LowerExtension(path);
  if (ext == ".rtf") {
    error = "RTF documents cannot be opened yet";
    return false;
  }
  if (ext == ".wlf" && !IsWLFBytes(bytes)) {
    error = "not a Wordloom document (no version record)";
    return false;
  }
  doc.SetWLFOptions(wlMainWindowWLFOptions);
  TWLLoadResult result = LoadDocumentFromBytes(doc, bytes, &info.Layout, &info.Background);
  info.Format = result.Format;
  info.Warnings = result.Warnings;
  if (!result.Ok) {
    doc.Clear();
    error = "the document could not be read (damaged or not a supported format)";
    return false;
  }
  return true;
}

bool SaveDocumentBytes(TCustomWLData& doc, const TDocumentFileInfo& info, TWLSaveFormat format, std::string& bytes,
                       std::string& error) {
  TWLFOptions options = wlMainWindowWLFOptions;
  if (format == TWLSaveFormat::TextWLF) options &= ~wlfoSaveBinary;
  doc.SetWLFOptions(options);
  const TWLLayoutInfo* layout = info.Layout.Loaded ? &info.Layout : nullptr;
  if (!SaveDocumentToBytes(doc, format, bytes, layout, &info.Background)) {
    error = "the document could not be written in this format";
    return false;
  }
  return true;
}
