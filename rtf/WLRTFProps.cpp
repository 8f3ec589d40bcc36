/*
 * Runs an RTF import with the options kept in TWLRTFReaderProperties. The three ReadFrom methods
 * differ only in the parse call they hand to RunImport, which connects a reader to an import
 * object, parses, finishes and turns exceptions into a result code. ReadFragment goes through
 * ReadFromBytes too, but fills a separate data object instead of the target. The closing functions
 * classify the result codes and put them into words.
 */
#include "rtf/WLRTFProps.h"

#include <istream>
#include <iterator>

#include "engine/CWLData.h"
#include "engine/CWLDataRoot.h"
#include "engine/WLStyle.h"
#include "rtf/WLRTFImport.h"

// Zero is accepted. A negative number throws before the assignment, so the old value stays; there
// is no upper check here.
void TWLRTFReaderProperties::SetTextStyleNo(int Value) {
  if (Value < 0) throw EWordloomError("Value must not be negative");
  FTextStyleNo = Value;
}

void TWLRTFReaderProperties::SetParaStyleNo(int Value) {
  if (Value < 0) throw EWordloomError("Value must not be negative");
  FParaStyleNo = Value;
}

// Options are copied one by one, so a new option that should travel with a copy needs its own line
// here.
void TWLRTFReaderProperties::Assign(const TWLRTFReaderProperties& Source) {
  UnicodeMode = Source.UnicodeMode;
  TextStyleMode = Source.TextStyleMode;
  ParaStyleMode = Source.ParaStyleMode;
  IgnorePictures = Source.IgnorePictures;
  IgnoreTables = Source.IgnoreTables;
  UseHypertextStyles = Source.UseHypertextStyles;
  SkipHiddenText = Source.SkipHiddenText;
  AutoHideTableGridLines = Source.AutoHideTableGridLines;
  LineBreaksAsParagraphs = Source.LineBreaksAsParagraphs;
  StoreImagesFileNames = Source.StoreImagesFileNames;
  ExtractMetafileBitmaps = Source.ExtractMetafileBitmaps;
  ConvertHighlight = Source.ConvertHighlight;
  FTextStyleNo = Source.FTextStyleNo;
  FParaStyleNo = Source.FParaStyleNo;
}

namespace {

// parse takes the reader and returns a result code. Connect has to run before it, and Finish runs
// after it whatever code it returned.
template <class TParse>
int RunImport(TWLRTFReaderProperties& props, TCustomWLData& target, TWLRTFImportInfo* info, TParse parse) {
  // Stays in force if anything throws before parse has returned.
  int code = rtf_ec_Exception;
  // Taken before the import starts, so that the caller can compare the item count before and
  // after.
  int before = target.ItemCount();
  bool continues = false;
  // Lives outside the try block because its document properties are still read after a failure.
  TWLRTFReader reader;
  try {
    TWLRTFImport import(props, target);
    reader.ConvertHighlight = static_cast<TWLRTFHighlightConvert>(props.ConvertHighlight);
    reader.ExtractMetafileBitmaps = props.ExtractMetafileBitmaps;
    reader.BasePath = props.BasePath;
    import.Connect(reader);
    code = parse(reader);
    import.Finish();
    continues = import.FirstParagraphContinues;
  } catch (...) {
    // Also replaces a good code from parse when Finish is what threw.
    code = rtf_ec_Exception;
  }
  // Filled after a failure too; FirstParagraphContinues is then false if an exception cut the
  // import short.
  if (info) {
    info->ItemsBefore = before;
    info->Result = code;
    info->FirstParagraphContinues = continues;
    info->Page = reader.DocProps();
  }
  return code;
}

}  // namespace

// Items owns a TWLStandaloneData, and destroying or replacing it needs the complete type, which
// the includes here supply.
TWLRTFFragment::TWLRTFFragment() = default;
TWLRTFFragment::~TWLRTFFragment() = default;
TWLRTFFragment::TWLRTFFragment(TWLRTFFragment&&) noexcept = default;
TWLRTFFragment& TWLRTFFragment::operator=(TWLRTFFragment&&) noexcept = default;

namespace {

}  // namespace

TWLRTFFragment TWLRTFReaderProperties::ReadFragment(TCustomWLData& Target, int ItemNo, int Offset,
                                                   std::string_view Rtf) {
  TWLRTFFragment f;
  // A refused call returns this code with Items still null, so test the result before using Items.
  f.Result = rtf_ec_Exception;
  TWLStyle* sheet = Target.GetStyleSheet();
  // The position is only checked, not used for inserting. An Offset beyond the end of the item is
  // not noticed here.
  bool inside = ItemNo >= 0 && ItemNo < Target.ItemCount() && Offset >= 0;
  // An empty target has no item to point into, so ItemNo 0 is accepted for it as the one possible
  // place.
  if (!sheet || (!inside && !(ItemNo == 0 && Target.ItemCount() == 0))) return f;
  // The aliasing constructor with an empty owner gives a pointer that does not own the sheet: the
  // fragment will not delete it, and the sheet must outlive the fragment.
  f.Items = std::make_unique<TWLStandaloneData>(std::shared_ptr<TWLStyle>(std::shared_ptr<TWLStyle>(), sheet));
  // Set before reading, so that the import works under the same options as Target.
  f.Items->Options = Target.GetOptions();
  f.Result = ReadFromBytes(*f.Items, Rtf, &f.Info);
  return f;
}

int TWLRTFReaderProperties::ReadFromBytes(TCustomWLData& Target, std::string_view Rtf, TWLRTFImportInfo* Info) {
  // The lambda runs before this call returns, so the bytes behind Rtf need to live only that long.
  return RunImport(*this, Target, Info, [Rtf](TWLRTFReader& r) { return r.ParseBytes(Rtf); });
}

int TWLRTFReaderProperties::ReadFromStream(TCustomWLData& Target, std::istream& Stream, TWLRTFImportInfo* Info) {
  return RunImport(*this, Target, Info, [&Stream](TWLRTFReader& r) { return r.ParseStream(Stream); });
}

int TWLRTFReaderProperties::ReadFromFile(TCustomWLData& Target, const std::filesystem::path& File,
                                         TWLRTFImportInfo* Info) {
  std::filesystem::path saved = BasePath;
  // RunImport hands BasePath to the reader, so with none set the file's own folder serves for this
  // run: docs/a.rtf gives docs. A path set by the caller takes precedence.
  if (BasePath.empty()) BasePath = File.parent_path();
  int code = RunImport(*this, Target, Info, [&File](TWLRTFReader& r) { return r.ParseFile(File); });
  // Put back so that the next file read through this object gets its own folder, not this one's.
  BasePath = saved;
  return code;
}

// Success also gives false, as do codes not listed, so compare with rtf_ec_OK first.
bool RTFDamageIsRecoverable(int Result) {
  switch (Result) {
    case rtf_ec_StackUnderflow:
    case rtf_ec_StackOverflow:
    case rtf_ec_UnmatchedBrace:
    case rtf_ec_InvalidHex:
    case rtf_ec_InvalidPicture: return true;
    default: return false;
  }
}

// Success gives an empty string. A code without its own text is reported by number, so failures
// never come back empty.
std::string DescribeRTFResult(int Result) {
  switch (Result) {
    case rtf_ec_OK: return {};
    case rtf_ec_StackUnderflow: return "the RTF file is damaged (a closing brace without an opening one)";
    case rtf_ec_StackOverflow: return "the RTF file is damaged (groups nested too deeply)";
    case rtf_ec_UnmatchedBrace: return "the RTF file is damaged (it ends before all its groups are closed)";
    case rtf_ec_InvalidHex: return "the RTF file is damaged (a bad hexadecimal character)";
    case rtf_ec_BadTable: return "the RTF reader met a keyword of unknown kind";
    case rtf_ec_Assertion: return "the RTF reader came into an impossible state";
    case rtf_ec_EndOfFile: return "the RTF file ends right after a backslash";
    case rtf_ec_FileOpenError: return "the RTF file cannot be opened";
    case rtf_ec_Exception: return "the RTF file could not be read (an error occurred)";
    case rtf_ec_InvalidPicture: return "the RTF file is damaged (a picture could not be read)";
    case rtf_ec_Aborted: return "reading the RTF file was stopped by an error";
    default: return "the RTF file could not be read (error " + std::to_string(Result) + ")";
  }
}
