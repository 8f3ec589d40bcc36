// Loading documents from files of every input format the program reads, and saving them.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/CWLDataTypes.h"
#include "engine/WLFFiles.h"
#include "platform/WLGraphic.h"

class TCustomWLData;
class TWLStandaloneData;
class TWLStyle;

// What a load found beside the items: layout and background travel on to the saved file.
struct TDocumentFileInfo {
  TDocumentFileInfo();
  ~TDocumentFileInfo();
  TDocumentFileInfo(TDocumentFileInfo&&) noexcept;
  TDocumentFileInfo& operator=(TDocumentFileInfo&&) noexcept;
  TWLDocumentFormat Format = TWLDocumentFormat::AnsiText;
  TWLFWarnings Warnings = 0;
  bool OddByteReplaced = false;  // UTF-16 text whose last byte was half a character
  TWLLayoutInfo Layout;
  TWLBackgroundInfo Background;
  // Read from RTF: the reader's result (a recoverable damage still opens), what the user is told
  // about damage, and the header and footer kept for printing (sharing the document's styles).
  bool RTF = false;
  int RTFResult = 0;
  std::string Damage;
  std::unique_ptr<TWLStandaloneData> Header, Footer;
};

// The style sheet a new document starts from (the program's own).
std::shared_ptr<TWLStyle> CreateDocumentStyleSheet();

// How strictly a WLF file must match what this program knows.
enum class TLoadMode {
  Strict,   // unknown styles, pictures or controls fail the load (conversions: nothing is dropped)
  Lenient,  // they become style 0, invalid pictures or nothing, with warnings (viewing)
};

// Reads a file (format from the extension, else from the content). False with a reason; the
// document is left empty on failure.
bool LoadDocumentFile(TCustomWLData& doc, const std::filesystem::path& path, TDocumentFileInfo& info,
                      std::string& error, TLoadMode mode = TLoadMode::Strict);

// True when the bytes are RTF ("{\\rtf" first).
bool LooksLikeRTF(std::string_view Bytes);

// What the WLF load warnings of a mask did to the document, in words, separated by "; ".
std::string DescribeWLFWarnings(unsigned warnings);
// Everything a load changed in the document (WLF warnings, text it had to repair), in words;
// empty when the document is exactly what the file holds.
std::string DescribeLoadWarnings(const TDocumentFileInfo& info);

// The document in a save format, with the program's WLF options.
bool SaveDocumentBytes(TCustomWLData& doc, const TDocumentFileInfo& info, TWLSaveFormat format, std::string& bytes,
                       std::string& error);

// A plain-text file straight to WLF (BinaryWLF or TextWLF) without holding it whole as a
// document: NotText when the file is WLF or RTF (load and save it instead), Failed with a
// reason. Info tells what LoadDocumentFile would (format, a replaced half character).
enum class TTextConversion { Converted, NotText, Failed };
TTextConversion ConvertTextFileToWLF(TCustomWLData& doc, const std::filesystem::path& path, TWLSaveFormat format,
                                     TDocumentFileInfo& info, std::string& bytes, std::string& error);
