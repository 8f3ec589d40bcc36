/*
 * Loads RTF, WLF and plain text into a document and writes documents back as bytes, with the side
 * information of a load carried in TDocumentFileInfo. The loader picks a reader from the extension
 * and the first bytes; RTF goes through a reader of its own, the rest through the WLF and text
 * loaders. What a load had to change is gathered as flags and turned into words for the user by
 * the describing functions. Plain text bound for WLF can take a shorter way that skips the load
 * and save pair.
 */
#include "app/cli/DocumentFiles.h"

#include <algorithm>
#include <cctype>

#include "app/cli/ProgramStyle.h"
#include "engine/CWLData.h"
#include "engine/CWLDataRoot.h"
#include "engine/WLStyle.h"
#include "platform/WLFileIO.h"
#include "rtf/WLRTFProps.h"

namespace fs = std::filesystem;

namespace {

std::string LowerExtension(const fs::path& path) {
  std::string ext = path.extension().string();
  // The lambda takes an unsigned char because tolower is undefined for negative values, which
  // bytes above 0x7F would be where char is signed.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

// RTF with the main window's reading settings. Damage the reader read past still opens, with
// everything that was read; the caller tells the user.
bool LoadRTF(TCustomWLData& doc, const fs::path& path, std::string_view bytes, TDocumentFileInfo& info,
             std::string& error) {
  TWLRTFReaderProperties props;
  ConfigureProgramRTFReading(props);
  // Gives the reader a base folder, the one that holds the file.
  props.BasePath = path.parent_path();
  TWLStyle* sheet = doc.GetStyleSheet();
  // An aliasing pointer with no owner: it points at the document's sheet without keeping it alive
  // or deleting it. The header and footer made from it must therefore not outlive that sheet.
  std::shared_ptr<TWLStyle> shared(std::shared_ptr<TWLStyle>(), sheet);
  // The reader calls this when it meets a header or footer. The new document belongs to info, and
  // the reader only gets a plain pointer to fill it. Without a style sheet there is nothing to
  // share, so nullptr is returned.
  props.OnHeaderFooterDocument = [&](TWLRTFHeaderFooterType type) -> TCustomWLData* {
    std::unique_ptr<TWLStandaloneData>& d = type == rtf_hf_Header ? info.Header : info.Footer;
    if (!sheet) return nullptr;
    d = std::make_unique<TWLStandaloneData>(shared);  // a later header replaces an earlier one
    d->Options = doc.GetOptions();
    return d.get();
  };
  doc.Clear();
  if (sheet) {
    // An opened file starts from the program's styles, as a WLF file replaces them.
    std::shared_ptr<TWLStyle> fresh = CreateProgramStyleSheet();
    // The lists are replaced inside the existing sheet, so pointers to the sheet itself, like the
    // one captured above, stay valid.
    sheet->TextStyles.Assign(fresh->TextStyles);
    sheet->ParaStyles.Assign(fresh->ParaStyles);
    sheet->ListStyles.Assign(fresh->ListStyles);
  }
  info.RTF = true;
  // Drops what an earlier load may have left in the same info, since a file without header or
  // footer would not overwrite it.
  info.Header.reset();
  info.Footer.reset();
  int code = props.ReadFromBytes(doc, bytes);
  info.RTFResult = code;
  if (code == 0) return true;
  // Counts as success: the text in Damage is what later tells the user, through
  // DescribeLoadWarnings.
  if (RTFDamageIsRecoverable(code)) {
    info.Damage = DescribeRTFResult(code) + "; everything that could be read was opened";
    return true;
  }
  // The reader may have filled part of the document before it gave up, so document, header and
  // footer are emptied again.
  doc.Clear();
  info.Header.reset();
  info.Footer.reset();
  error = DescribeRTFResult(code);
  return false;
}

}  // namespace

// Defined here and not in the header because the unique_ptr members need the complete
// TWLStandaloneData to destroy it, and the header only declares that class.
TDocumentFileInfo::TDocumentFileInfo() = default;
TDocumentFileInfo::~TDocumentFileInfo() = default;
TDocumentFileInfo::TDocumentFileInfo(TDocumentFileInfo&&) noexcept = default;
TDocumentFileInfo& TDocumentFileInfo::operator=(TDocumentFileInfo&&) noexcept = default;

// For input shorter than five bytes substr returns what there is, so the comparison is simply
// false.
bool LooksLikeRTF(std::string_view Bytes) { return Bytes.substr(0, 5) == "{\\rtf"; }

std::shared_ptr<TWLStyle> CreateDocumentStyleSheet() { return CreateProgramStyleSheet(); }

bool LoadDocumentFile(TCustomWLData& doc, const fs::path& path, TDocumentFileInfo& info, std::string& error,
                      TLoadMode mode) {
  std::string bytes;
  if (!ReadFileBytes(path, bytes, error)) return false;
  std::string ext = LowerExtension(path);
  // The extension outranks the content: "notes.txt" beginning with the RTF signature is read as
  // RTF, while "notes.wlf" with the same bytes goes to the WLF loader. The load mode has no effect
  // on RTF.
  if (ext == ".rtf" || (ext != ".wlf" && LooksLikeRTF(bytes))) return LoadRTF(doc, path, bytes, info, error);
  TWLFOptions options = wlMainWindowWLFOptions;
  // Strict mode adds none of these flags, leaving the main window's options as they are.
  if (mode == TLoadMode::Lenient)
    options |= wlfoIgnoreUnknownPicFmt | wlfoIgnoreUnknownCtrls | wlfoConvUnknownStylesToZero |
               wlfoConvLargeImageIdxToZero;
  doc.SetWLFOptions(options);
  // Clears warnings left from an earlier load into the same document.
  doc.SetWLFWarnings(0);
  // By extension: files of the oldest version have no version record to detect them by.
  TWLLoadResult result = ext == ".wlf" ? LoadWLFFromBytes(doc, bytes, &info.Layout, &info.Background)
                                       : LoadDocumentFromBytes(doc, bytes, &info.Layout, &info.Background);
  // Copied before the result is tested, because the error text below is built from the format and
  // the warnings.
  info.Format = result.Format;
  info.Warnings = result.Warnings;
  info.OddByteReplaced = result.OddByteReplaced;
  if (!result.Ok) {
    doc.Clear();
    error = info.Format == TWLDocumentFormat::WLF ? "the Wordloom document is damaged or uses what this program cannot read"
                                                   : "the text could not be read";
    if (info.Warnings != 0) error += ": " + DescribeWLFWarnings(info.Warnings);
    return false;
  }
  return true;
}

std::string DescribeWLFWarnings(unsigned warnings) {
  // The position in this table is the bit number in the mask, so order and count must stay in step
  // with the warning flags and the loop bound. A mask of 5 has bits 0 and 2 set and gives the
  // first and third texts.
  static const char* const kWords[] = {
      "pictures of a kind this program does not know were left out",
      "controls of a kind this program does not know were left out",
      "text or paragraph styles the document does not define were replaced by the first style",
      "pictures missing from their image lists were replaced by the first picture of the list",
      "8-bit text was converted to Unicode",
      "Unicode text was converted to 8-bit text (characters its code page lacks became \"?\")",
      "pictures that could not be read are shown as placeholders",
      "style settings this program does not know were skipped",
  };
  std::string out;
  for (unsigned bit = 0; bit < 8; ++bit) {
    if (warnings & (1u << bit)) {
      if (!out.empty()) out += "; ";
      out += kWords[bit];
    }
  }
  return out;
}

std::string DescribeLoadWarnings(const TDocumentFileInfo& info) {
  std::string out = DescribeWLFWarnings(info.Warnings);
  if (info.OddByteReplaced) {
    if (!out.empty()) out += "; ";
    // The three escaped bytes are the UTF-8 form of U+FFFD, the replacement character.
    out += "the UTF-16 text ended in half a character, which was replaced by \"\xEF\xBF\xBD\"";
  }
  if (!info.Damage.empty()) {
    if (!out.empty()) out += "; ";
    out += info.Damage;
  }
  return out;
}

bool SaveDocumentBytes(TCustomWLData& doc, const TDocumentFileInfo& info, TWLSaveFormat format, std::string& bytes,
                       std::string& error) {
  TWLFOptions options = wlMainWindowWLFOptions;
  // Both WLF forms share one set of options, and the text form differs only by this cleared flag.
  if (format == TWLSaveFormat::TextWLF) options &= ~wlfoSaveBinary;
  doc.SetWLFOptions(options);
  // Layout is passed on only if the load really found one; otherwise the saver gets a null pointer
  // instead of default values.
  const TWLLayoutInfo* layout = info.Layout.Loaded ? &info.Layout : nullptr;
  if (!SaveDocumentToBytes(doc, format, bytes, layout, &info.Background)) {
    error = "the document could not be written in this format";
    return false;
  }
  return true;
}

TTextConversion ConvertTextFileToWLF(TCustomWLData& doc, const fs::path& path, TWLSaveFormat format,
                                     TDocumentFileInfo& info, std::string& bytes, std::string& error) {
  const std::string ext = LowerExtension(path);
  // Known extensions are turned away before the file is read, and the signatures are checked
  // afterwards for files with other names. Both exits come before the document is touched, so the
  // caller can still load into it.
  if (ext == ".wlf" || ext == ".rtf") return TTextConversion::NotText;
  std::string text;
  if (!ReadFileBytes(path, text, error)) return TTextConversion::Failed;
  if (IsWLFBytes(text) || LooksLikeRTF(text)) return TTextConversion::NotText;
  doc.SetWLFOptions(wlMainWindowWLFOptions);
  TWLLoadResult result;
  if (!ConvertTextToWLF(doc, text, format, bytes, 0, 0, 4096, &result)) {
    error = "the text could not be read";
    return TTextConversion::Failed;
  }
  info.Format = result.Format;
  info.OddByteReplaced = result.OddByteReplaced;
  return TTextConversion::Converted;
}
