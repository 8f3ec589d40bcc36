#include "app/cli/ExportFormats.h"

#include "engine/CWLData.h"
#include "rtf/WLRTFWriter.h"

bool ExportDocumentFile(const TCustomWLData& Doc, const TDocumentFileInfo& Info, TExportFormat Format,
                        const std::filesystem::path& Target, std::string& Error) {
  switch (Format) {
    case TExportFormat::RTF: {
      TWLRTFWriter writer;
      writer.BackgroundColor = Info.Background.Color == clNone ? clWindow : Info.Background.Color;
      writer.DocBiDiMode = static_cast<TWLBiDiMode>(Info.Layout.BiDiMode <= 2 ? Info.Layout.BiDiMode : 0);
      return writer.SaveToFile(Doc, Target, Error);
    }
    default:
      Error = "this export format is not available";
      return false;
  }
}
