/*
 * Converts a list of files to one output format, each input on its own, so that a failure is
 * reported and counted while the rest go on. The arguments are parsed and the output folder is
 * prepared first, and trouble there ends the run with code 2 before an input is read. For each
 * input the target name is derived and checked against the input and the outputs already written.
 * WLF output first tries the direct text conversion, and other cases load the document and then
 * export or save it.
 */
#include "app/cli/Convert.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <set>

#include "app/cli/CliText.h"
#include "app/cli/DocumentFiles.h"
#include "app/cli/ExportFormats.h"
#include "engine/CWLDataRoot.h"
#include "engine/CWLDataTypes.h"
#include "platform/WLFileIO.h"

namespace fs = std::filesystem;

namespace {

// When Export is not None it decides the output, and Format is then just a filler value.
struct TOutputFormat {
  TWLSaveFormat Format;
  const char* Extension;
  TExportFormat Export = TExportFormat::None;
};

// The accepted names are repeated in the help text and in two messages of ParseRequest, so a new
// format has to be added there as well.
std::optional<TOutputFormat> ParseFormat(const std::string& name) {
  if (name == "wlf") return TOutputFormat{TWLSaveFormat::BinaryWLF, ".wlf"};
  if (name == "wlf:text") return TOutputFormat{TWLSaveFormat::TextWLF, ".wlf"};
  if (name == "txt") return TOutputFormat{TWLSaveFormat::SystemText, ".txt"};
  if (name == "txt:unicode") return TOutputFormat{TWLSaveFormat::UnicodeText, ".txt"};
  if (name == "rtf") return TOutputFormat{TWLSaveFormat::BinaryWLF, ".rtf", TExportFormat::RTF};
  if (name == "html") return TOutputFormat{TWLSaveFormat::BinaryWLF, ".html", TExportFormat::HTML};
  if (name == "html:plain") return TOutputFormat{TWLSaveFormat::BinaryWLF, ".html", TExportFormat::PlainHTML};
  return std::nullopt;
}

// One spelling for every way of naming a file: its link targets resolved, so that two names of
// one file compare equal (also when it does not exist yet).
fs::path Identity(const fs::path& p) {
  // weakly_canonical resolves the part of the path that exists and normalises the rest, which is
  // what lets a target be compared before it is written. If the file system reports an error, only
  // the spelling is normalised.
  std::error_code ec;
  fs::path id = fs::weakly_canonical(fs::absolute(p, ec), ec);
  return ec ? p.lexically_normal() : id;
}

bool SamePath(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  // Comparing the files themselves also catches two hard links to one file, whose resolved paths
  // differ.
  if (fs::exists(a, ec) && fs::exists(b, ec) && fs::equivalent(a, b, ec)) return true;
  return Identity(a) == Identity(b);
}

struct TConvertRequest {
  TOutputFormat Format;
  std::optional<fs::path> OutDir;
  std::vector<fs::path> Files;
};

// Options first; "--" ends them, so that a file may be named "-x" or "--outdir".
bool ParseRequest(const std::vector<std::string>& args, TConvertRequest& req, std::ostream& err) {
  if (args.empty()) {
    err << "inkmere: --convert-to needs a format (wlf, wlf:text, txt, txt:unicode, rtf, html, html:plain)\n";
    return false;
  }
  std::optional<TOutputFormat> format = ParseFormat(args[0]);
  if (!format) {
    err << "inkmere: unknown conversion format \"" << args[0] << "\" (use wlf, wlf:text, txt, txt:unicode, rtf, html or html:plain)\n";
    return false;
  }
  req.Format = *format;
  bool options = true;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    // With "txt --outdir out -- -x" the folder is "out" and the only file is "-x". After "--" even
    // a second "--" counts as a file name.
    if (options && a == "--") {
      options = false;
    } else if (options && a == "--outdir") {
      if (i + 1 >= args.size()) {
        err << "inkmere: --outdir needs a folder\n";
        return false;
      }
      // Takes the next argument whatever it looks like. If the option is repeated, the last folder
      // wins.
      req.OutDir = args[++i];
    } else if (options && a.size() > 1 && a[0] == '-') {
      err << "inkmere: unknown option " << DisplayName(a) << " (write \"--\" before a file name that starts with \"-\")\n";
      return false;
    } else {
      req.Files.emplace_back(a);
    }
  }
  if (req.Files.empty()) {
    err << "inkmere: --convert-to needs at least one file\n";
    return false;
  }
  return true;
}

// The output folder, created with its parents when it does not exist.
bool PrepareOutDir(const fs::path& dir, std::ostream& err) {
  std::error_code ec;
  if (fs::is_directory(dir, ec)) return true;
  if (fs::exists(dir, ec)) {
    err << "inkmere: the output folder " << DisplayName(dir) << " is a file\n";
    return false;
  }
  // The result is judged by the error code and by whether the folder now exists, not by the return
  // value, which only tells whether something new was created.
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir)) {
    err << "inkmere: cannot create the output folder " << DisplayName(dir) << ": " << ec.message() << "\n";
    return false;
  }
  return true;
}

}  // namespace

int RunConvert(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  TConvertRequest req;
  if (!ParseRequest(args, req, err)) return 2;
  if (req.OutDir && !PrepareOutDir(*req.OutDir, err)) return 2;

  int failures = 0;
  std::set<fs::path> written;  // outputs of this run, never replaced by a later input's
  for (const fs::path& in : req.Files) {
    const std::string name = DisplayName(in);
    // With --outdir only the file name is kept: "docs/a.txt" to rtf with folder "out" gives
    // "out/a.rtf". Without it the output lands beside the input.
    fs::path target = (req.OutDir ? *req.OutDir / in.filename() : in);
    target.replace_extension(req.Format.Extension);
    // Happens for instance when a .wlf file is converted to wlf:text without --outdir, since both
    // formats share one extension.
    if (SamePath(in, target)) {
      err << name << ": refused: the output would replace the input\n";
      ++failures;
      continue;
    }
    // With --outdir, "x/a.txt" and "y/a.txt" both lead to the same output name. The first one
    // written keeps it, and the second is counted as a failure.
    if (written.count(Identity(target))) {
      err << name << ": refused: its output " << DisplayName(target)
          << " was already written from another file of this conversion\n";
      ++failures;
      continue;
    }
    // A fresh document and info for each input keep styles, warnings and layout of one file out of
    // the next. The info is declared after the document and so is destroyed first, which matters
    // because its header and footer use the document's style sheet without owning it.
    TWLStandaloneData doc(CreateDocumentStyleSheet());
    TDocumentFileInfo info;
    std::string error;
    if (req.Format.Export == TExportFormat::None &&
        (req.Format.Format == TWLSaveFormat::BinaryWLF || req.Format.Format == TWLSaveFormat::TextWLF)) {
      // Plain text goes to WLF part by part, in memory bounded by the file's size.
      std::string bytes;
      const TTextConversion c = ConvertTextFileToWLF(doc, in, req.Format.Format, info, bytes, error);
      if (c == TTextConversion::Failed) {
        err << name << ": cannot read it: " << error << "\n";
        ++failures;
        continue;
      }
      // The third outcome, NotText, leaves the block and goes on to the ordinary load below, which
      // reads the file again.
      if (c == TTextConversion::Converted) {
        std::string notes = DescribeLoadWarnings(info);
        if (!notes.empty()) err << name << ": read with changes: " << notes << "\n";
        if (!WriteFileAtomic(target, bytes, error)) {
          err << name << ": cannot write " << DisplayName(target) << ": " << error << "\n";
          ++failures;
          continue;
        }
        written.insert(Identity(target));
        out << name << " -> " << DisplayName(target) << "\n";
        continue;
      }
    }
    // Uses the default strict mode, so a WLF file with unknown content fails here instead of being
    // converted with parts left out.
    if (!LoadDocumentFile(doc, in, info, error)) {
      err << name << ": cannot read it: " << error << "\n";
      ++failures;
      continue;
    }
    std::string notes = DescribeLoadWarnings(info);
    // Notes about changes go to the error stream but do not count as a failure.
    if (!notes.empty()) err << name << ": read with changes: " << notes << "\n";
    std::string bytes;
    if (req.Format.Export != TExportFormat::None) {
      if (!ExportDocumentFile(doc, info, req.Format.Export, target, error)) {
        err << name << ": cannot write " << DisplayName(target) << ": " << error << "\n";
        ++failures;
        continue;
      }
    } else if (!SaveDocumentBytes(doc, info, req.Format.Format, bytes, error)) {
      err << name << ": " << error << "\n";
      ++failures;
      continue;
    } else if (!WriteFileAtomic(target, bytes, error)) {
      err << name << ": cannot write " << DisplayName(target) << ": " << error << "\n";
      ++failures;
      continue;
    }
    // Recorded only after a successful write, so an input that failed does not block its output
    // name for a later one.
    written.insert(Identity(target));
    out << name << " -> " << DisplayName(target) << "\n";
  }
  return failures == 0 ? 0 : 1;
}
