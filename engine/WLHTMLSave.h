// HTML export: save options, page areas, and the context through which items write their own
// markup (TCustomWLItemInfo::WriteHTML). The writer is engine/WLHTMLWriter.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/WLBase.h"

class TCustomWLData;
class TWLGraphic;
class TWLStyle;

using TWLSaveOptions = uint16_t;
constexpr TWLSaveOptions wlsoOverrideImages = 1u << 0;
constexpr TWLSaveOptions wlsoFirstOnly = 1u << 1;
constexpr TWLSaveOptions wlsoMiddleOnly = 1u << 2;
constexpr TWLSaveOptions wlsoLastOnly = 1u << 3;
constexpr TWLSaveOptions wlsoDefault0Style = 1u << 4;
constexpr TWLSaveOptions wlsoNoHypertextImageBorders = 1u << 5;
constexpr TWLSaveOptions wlsoImageSizes = 1u << 6;
constexpr TWLSaveOptions wlsoForceNonTextCSS = 1u << 7;
constexpr TWLSaveOptions wlsoUseCheckpointsNames = 1u << 8;
constexpr TWLSaveOptions wlsoMarkersAsText = 1u << 9;
constexpr TWLSaveOptions wlsoInlineCSS = 1u << 10;
constexpr TWLSaveOptions wlsoNoDefCSSStyle = 1u << 11;
constexpr TWLSaveOptions wlsoUseItemImageFileNames = 1u << 12;
constexpr TWLSaveOptions wlsoXHTML = 1u << 13;
constexpr TWLSaveOptions wlsoUTF8 = 1u << 14;

enum TWLHTMLSaveArea : uint8_t { wl_thms_Head, wl_thms_BodyAttribute, wl_thms_Body, wl_thms_End };

// "#rrggbb" (clWindowText as black, system colours resolved); empty for clNone, or
// "transparent" when a background value is required.
std::string HTMLColor(TColor Color, bool RequiredBackground = false);
// Escapes & < > " ' for use inside a double-quoted attribute value.
std::string HTMLAttr(std::string_view Value);
// True for targets that may become a live link: http, https, mailto, ftp, or no scheme at all
// (relative paths and "#anchors"). Control characters and blanks are ignored while looking for
// the scheme, as browsers ignore them.
bool IsSafeLinkTarget(std::string_view Target);

class TWLHTMLSaveContext {
public:
  virtual ~TWLHTMLSaveContext() = default;

  std::string* Out = nullptr;
  TWLSaveOptions Options = 0;
  bool CSS = true;  // HTML with CSS (else plain HTML)
  const TWLStyle* Sheet = nullptr;

  void Write(std::string_view S) const { Out->append(S); }
  bool XHTML() const { return (Options & wlsoXHTML) != 0; }
  // " /" in XHTML, for elements without content.
  const char* EmptyTagEnd() const { return XHTML() ? " />" : ">"; }

  // Text in the page's encoding, escaped (runs of spaces kept). 8-bit text is in CodePage.
  virtual void WriteText(std::string_view Text, int CodePage) = 0;
  virtual void WriteUnicodeText(std::u16string_view Text) = 0;
  // Saves a picture beside the page (or takes the host's location) and returns the src value
  // (relative to the page folder, URL-escaped). Throws when the file cannot be written.
  virtual std::string SavePicture(const TWLGraphic& Picture, const TCustomWLData& Doc, int ItemNo) = 0;
  // The body of a nested document (a table cell).
  virtual void WriteDocumentBody(const TCustomWLData& Doc) = 0;
  // Whether item ItemNo of Doc is written inside a hyperlink element.
  virtual bool InHyperlink(const TCustomWLData& Doc, int ItemNo) const = 0;
};
