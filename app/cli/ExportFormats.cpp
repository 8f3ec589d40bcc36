/*
 * Writes a loaded document as RTF or HTML. RTF is a single file made by its writer; HTML also
 * needs a place for pictures, so a folder is prepared before the page is generated and cleaned up
 * afterwards if it was not needed.
 */
#include "app/cli/ExportFormats.h"

#include "engine/CWLData.h"
#include "engine/WLHTMLWriter.h"
#include "platform/WLFileIO.h"
#include "rtf/WLRTFWriter.h"

namespace fs = std::filesystem;

namespace {
bool ExportHTML(const TCustomWLData& Doc, const TDocumentFileInfo& Info, bool CSS, const fs::path& Target,
                std::string& Error) {
  // Pictures go into "NAME.files" beside the page; a file already using that name moves the
  // folder to "NAME.files1", "NAME.files2" ...
  fs::path folder = Target.parent_path() / (Target.stem().string() + ".files");
  std::error_code ec;
  // A folder already using the name ends the search and is reused; only something that is not a
  // folder makes the number go up.
  for (int n = 1; fs::exists(folder, ec) && !fs::is_directory(folder, ec); ++n)
    folder = Target.parent_path() / (Target.stem().string() + ".files" + std::to_string(n));
  // Remembers whether this call made the folder, so that an empty one that was there before is not
  // removed at the end.
  bool created = !fs::exists(folder, ec) && fs::create_directory(folder, ec);
  // The prefix is relative to the page's folder: "b.html" gets "b.files/img". If the folder could
  // not be made, pictures go directly beside the page.
  std::string prefix = fs::is_directory(folder, ec) ? folder.filename().string() + "/img" : std::string("img");
  TWLHTMLWriter writer;
  writer.Layout = Info.Layout.Loaded ? &Info.Layout : nullptr;
  writer.Background = &Info.Background;
  std::string page;
  fs::path dir = Target.parent_path().empty() ? fs::path(".") : Target.parent_path();
  std::string title = Target.stem().string();
  bool ok = CSS ? writer.WriteHTMLWithCSS(Doc, page, dir, title, prefix, {}, {}, {}, wlsoUTF8)
                : writer.WritePlainHTML(Doc, page, dir, title, prefix, wlsoUTF8);
  if (!ok) Error = "the document could not be written as HTML (a picture file could not be saved)";
  else ok = WriteFileAtomic(Target, page, Error);
  // Pictures are saved while the page is being generated, so when the page fails they have to be
  // deleted here. This comes before the test for an empty folder, which could not succeed
  // otherwise.
  if (!ok)
    for (const fs::path& p : writer.SavedFiles) fs::remove(p, ec);
  if (created && fs::is_empty(folder, ec)) fs::remove(folder, ec);
  return ok;
}
}  // namespace

bool ExportDocumentFile(const TCustomWLData& Doc, const TDocumentFileInfo& Info, TExportFormat Format,
                        const std::filesystem::path& Target, std::string& Error) {
  switch (Format) {
    case TExportFormat::RTF: {
      TWLRTFWriter writer;
      // A document without a background colour is written with the window colour.
      writer.BackgroundColor = Info.Background.Color == clNone ? clWindow : Info.Background.Color;
      // Values above 2 are replaced by 0 before the cast to the enumeration.
      writer.DocBiDiMode = static_cast<TWLBiDiMode>(Info.Layout.BiDiMode <= 2 ? Info.Layout.BiDiMode : 0);
      return writer.SaveToFile(Doc, Target, Error);
    }
    case TExportFormat::HTML:
    case TExportFormat::PlainHTML:
      return ExportHTML(Doc, Info, Format == TExportFormat::HTML, Target, Error);
    default:
      Error = "this export format is not available";
      return false;
  }
}
