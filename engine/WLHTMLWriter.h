// TWLHTMLWriter: the document as HTML with CSS or as plain HTML, with picture files beside the
// page. Paragraphs, lists, text runs, hyperlinks and checkpoints are written here; every other
// item writes its own markup through TCustomWLItemInfo::WriteHTML.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/CWLDataTypes.h"
#include "engine/WLHTMLSave.h"

class TCustomWLData;
class TWLStyle;

// Text the host adds at an area of the page.
using TWLHTMLSaveExtraEvent = std::function<void(const TCustomWLData& Doc, TWLHTMLSaveArea Area, bool CSSVersion,
                                                 std::string& HTMLCode)>;
// The target of a hypertext item (unset: the item's tag).
using TWLHTMLHyperlinkEvent = std::function<void(const TCustomWLData& Doc, int ItemNo, std::string& Target)>;
// Replaces the markup of any item (DoDefault cleared; Out receives the markup).
using TWLHTMLSaveItemEvent =
    std::function<void(const TCustomWLData& Doc, int ItemNo, bool CSSVersion, std::string& Out, bool& DoDefault)>;
// Takes over saving a picture: the host stores it and gives its location (DoDefault cleared).
using TWLHTMLSaveImageEvent = std::function<void(const TCustomWLData& Doc, int ItemNo, const TWLGraphic& Picture,
                                                 std::string& Location, bool& DoDefault)>;

class TWLHTMLWriter {
public:
  // Page layout (margins) and background; nullptr: none.
  const TWLLayoutInfo* Layout = nullptr;
  const TWLBackgroundInfo* Background = nullptr;
  // JPEG mode: pictures that are not JPEG or web pictures (PNG) are drawn and saved as JPEG;
  // otherwise every picture is saved as a bitmap file.
  bool SaveImagesAsJpeg = true;
  // Only this part of the document (a selection, for the clipboard); nullptr: all of it.
  const TWLItemRange* Range = nullptr;

  TWLHTMLSaveExtraEvent OnSaveHTMLExtra;
  TWLHTMLHyperlinkEvent OnHyperlink;
  TWLHTMLSaveItemEvent OnSaveItem;
  TWLHTMLSaveImageEvent OnSaveImage;

  // Path is the folder for picture files; PicturePrefix the start of their names (a relative
  // prefix is taken inside Path). False when something could not be written (a picture file);
  // what was written stays in Out.
  bool WriteHTMLWithCSS(const TCustomWLData& Doc, std::string& Out, const std::filesystem::path& Path,
                        const std::string& Title, const std::string& PicturePrefix, const std::string& AdditionalCSS,
                        const std::string& LinkedCSSFile, const std::string& AnchorPrefix, TWLSaveOptions Options);
  bool WritePlainHTML(const TCustomWLData& Doc, std::string& Out, const std::filesystem::path& Path,
                      const std::string& Title, const std::string& PicturePrefix, TWLSaveOptions Options);
  // Picture files written by the last export, in order.
  std::vector<std::filesystem::path> SavedFiles;
};

// The CSS of all text and paragraph styles (the style block, also for an external CSS file).
void WriteStyleSheetCSS(const TWLStyle& Sheet, std::string& Out, TWLSaveOptions Options);
// The CSS properties of one text / paragraph style against a base (nullptr: none), each as
// " property: value;"; Multiline puts each on its own line.
std::string TextStyleCSS(const TWLStyle& Sheet, int StyleNo, int BaseStyleNo, bool Multiline);
std::string ParaStyleCSS(const TWLStyle& Sheet, int ParaNo, int BaseParaNo, bool Multiline, bool InListItem);
