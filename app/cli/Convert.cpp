#include "app/cli/Convert.h"

#include <filesystem>
#include <optional>
#include <ostream>

#include "app/cli/DocumentFiles.h"
#include "app/cli/ExportFormats.h"
#include "engine/CWLDataRoot.h"
#include "engine/CWLDataTypes.h"
#include "platform/WLFileIO.h"

namespace fs = std::filesystem;

namespace {

struct TOutputFormat {
  TWLSaveFormat Format;
  const char* Extension;
  TExportFormat Export = TExportFormat::None;
};

std::optional<TOutputFormat> ParseFormat(const std::string& name) {
  if (name == "wlf") return TOutputFormat{TWLSaveFormat::BinaryWLF, ".wlf"};
  if (name == "wlf:text") return TOutputFormat{TWLSaveFormat::TextWLF, ".wlf"};
  if (name == "txt") return TOutputFormat{TWLSaveFormat::AnsiText, ".txt"};
  if (name == "txt:unicode") return TOutputFormat{TWLSaveFormat::UnicodeText, ".txt"};
  if (name == "rtf") return TOutputFormat{TWLSaveFormat::BinaryWLF, ".rtf", TExportFormat::RTF};
  if (name == "html") return TOutputFormat{TWLSaveFormat::BinaryWLF, ".html", TExportFormat::HTML};
  if (name == "html:plain") return TOutputFormat{TWLSaveFormat::BinaryWLF, ".html", TExportFormat::PlainHTML};
  return std::nullopt;
}

bool SamePath(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  if (fs::exists(a, ec) && fs::exists(b, ec) && fs::equivalent(a, b, ec)) return true;
  return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
}

}  // namespace


int RunConvert(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    err << "inkmere: --convert-to needs a format (wlf, wlf:text, txt, txt:unicode, rtf, html, html:plain)\n";
    return 2;
  }
  std::optional<TOutputFormat> format = ParseFormat(args[0]);
  if (!format) {
    err << "inkmere: unknown conversion format \"" << args[0] << "\" (use wlf, wlf:text, txt, txt:unicode, rtf, html or html:plain)\n";
    return 2;
  }
  std::optional<fs::path> outDir;
  std::vector<fs::path> files;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--outdir") {
      if (i + 1 >= args.size()) {
        err << "inkmere: --outdir needs a folder\n";
        return 2;
      }
      outDir = args[++i];
    } else {
      files.emplace_back(args[i]);
    }
  }
  if (files.empty()) {
    err << "inkmere: --convert-to needs at least one file\n";
    return 2;
  }
  if (outDir) {
    std::error_code ec;
    if (!fs::is_directory(*outDir, ec)) {
      err << "inkmere: output folder " << outDir->string() << " does not exist\n";
      return 2;
    }
  }

  int failures = 0;
  for (const fs::path& in : files) {
    fs::path target = (outDir ? *outDir / in.filename() : in);
    target.replace_extension(format->Extension);
    if (SamePath(in, target)) {
      err << in.string() << ": refused: the output would replace the input\n";
      ++failures;
      continue;
    }
    TWLStandaloneData doc(CreateDocumentStyleSheet());
    TDocumentFileInfo info;
    std::string error;
    if (!LoadDocumentFile(doc, in, info, error)) {
      err << in.string() << ": " << error << "\n";
      ++failures;
      continue;
    }
    if (info.Warnings != 0) err << in.string() << ": warnings: " << DescribeWLFWarnings(info.Warnings) << "\n";
    if (!info.Damage.empty()) err << in.string() << ": warning: " << info.Damage << "\n";
    std::string bytes;
    bool saved = format->Export != TExportFormat::None
                     ? ExportDocumentFile(doc, info, format->Export, target, error)
                     : SaveDocumentBytes(doc, info, format->Format, bytes, error) && WriteFileAtomic(target, bytes, error);
    if (!saved) {
      err << in.string() << ": cannot write " << target.string() << ": " << error << "\n";
      ++failures;
      continue;
    }
    out << in.string() << " -> " << target.string() << "\n";
  }
  return failures == 0 ? 0 : 1;
}
