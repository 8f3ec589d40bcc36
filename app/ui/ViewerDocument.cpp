/*
 * Prepares a viewer and fills it from a file. OpenFileInViewer resets the content and background,
 * loads leniently, applies the page settings found, and formats in either case, so the viewer can
 * be used after a failure too.
 */
#include "app/ui/ViewerDocument.h"

#include "app/cli/DocumentFiles.h"
#include "engine/CWLDataRoot.h"
#include "engine/CWLDataTypes.h"
#include "layout/WLWLData.h"
#include "layout/Wordloom.h"

void ConfigureProgramViewer(TCustomWordloom& Viewer) {
  Viewer.SetStyle(CreateDocumentStyleSheet());
  Viewer.SetOptions(wloAllowSelection | wloScrollToEnd | wloShowCheckpoints | wloShowPageBreaks | wloTagsArePChars |
                    wloAutoCopyText | wloAutoCopyUnicodeText | wloAutoCopyWLF | wloAutoCopyImage | wloAutoCopyRTF |
                    wloFormatInvalidate | wloDblClickSelectsWord | wloRClickDeselects);
  Viewer.WLFOptions = wlMainWindowWLFOptions;
}

bool OpenFileInViewer(TCustomWordloom& Viewer, const std::filesystem::path& Path, std::string& Error,
                      std::string* Warnings, TDocumentFileInfo* Info) {
  Viewer.Clear();
  Viewer.SetBackgroundBitmap(nullptr);
  Viewer.SetBackgroundStyle(bsNoBitmap);
  Viewer.SetColor(clNone);
  TDocumentFileInfo info;
  bool ok = LoadDocumentFile(Viewer.GetData(), Path, info, Error, TLoadMode::Lenient);
  // Read before info is moved out at the end.
  if (Warnings) *Warnings = ok ? DescribeLoadWarnings(info) : std::string();
  if (ok) {
    if (info.Background.Image) Viewer.SetBackgroundBitmap(info.Background.Image.get());
    // The style comes from the file as a number, so it is cast only within the enum's range;
    // otherwise bsNoBitmap stays.
    if (info.Background.Style >= bsNoBitmap && info.Background.Style <= bsCentered)
      Viewer.SetBackgroundStyle(static_cast<TBackgroundStyle>(info.Background.Style));
    if (info.Background.Color != clNone) Viewer.SetColor(info.Background.Color);
    // Without a stored layout the viewer keeps its present margins and text widths.
    if (info.Layout.Loaded) {
      Viewer.LeftMargin = info.Layout.LeftMargin;
      Viewer.RightMargin = info.Layout.RightMargin;
      Viewer.TopMargin = info.Layout.TopMargin;
      Viewer.BottomMargin = info.Layout.BottomMargin;
      Viewer.MinTextWidth = info.Layout.MinTextWidth;
      Viewer.MaxTextWidth = info.Layout.MaxTextWidth;
    }
  } else {
    // Drops items that were read before the load failed.
    Viewer.Clear();
  }
  Viewer.Format();
  if (Info) *Info = ok ? std::move(info) : TDocumentFileInfo();
  return ok;
}
