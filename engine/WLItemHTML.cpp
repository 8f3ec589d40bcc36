// The HTML of the built-in non-text items.
#include "engine/CWLData.h"
#include "engine/WLHTMLText.h"
#include "engine/WLItemImageList.h"
#include "engine/WLItemKinds.h"
#include "engine/WLListNumbering.h"
#include "engine/WLStyle.h"
#include "platform/CodePage.h"

// Writes breaks, tabs, pictures, bullets and list markers as HTML through the save context. This
// base version emits nothing, so a kind without an override leaves no trace in the output.
// Pictures and bullets first store their image with SavePicture, then hand the returned source to
// WriteImage, which builds the tag. The context's options decide between CSS and plain attributes,
// and whether markers are written at all. Tags without content are left open until EmptyTagEnd
// supplies the ending, so attributes must be written before it.
void TCustomWLItemInfo::WriteHTML(TWLHTMLSaveContext&, const TCustomWLData&, int, const std::string&) const {}

namespace {
std::string TitleAttr(const std::string& Hint) {
  return Hint.empty() ? std::string() : " title=\"" + HTMLAttr(Hint) + "\"";
}

// Placement of an inline picture: as attributes, or as CSS when the caller wants CSS for
// non-text items (and in XHTML, which has no such attributes).
void WriteImage(TWLHTMLSaveContext& Ctx, const std::string& Src, const TWLRectItemInfo& Item, int Width, int Height,
                bool NoSize, const std::string& Alt, bool Hyper) {
  // XHTML forces CSS whatever the options say; otherwise both CSS output and wlsoForceNonTextCSS
  // are needed.
  bool css = Ctx.XHTML() || (Ctx.CSS && (Ctx.Options & wlsoForceNonTextCSS));
  std::string a = "<img", style;
  if (Item.VAlign == wlvaMiddle) {
    if (css) style += " vertical-align: middle;";
    else a += " align=\"middle\"";
  }
  // Suppresses the frame browsers may draw round a linked picture, unless the option leaves that
  // to the page.
  if (Hyper && !(Ctx.Options & wlsoNoHypertextImageBorders)) {
    if (css) style += " border: 0;";
    else a += " border=\"0\"";
  }
  if ((Ctx.Options & wlsoImageSizes) && !NoSize)
    a += " width=\"" + std::to_string(Width) + "\" height=\"" + std::to_string(Height) + "\"";
  a += " src=\"" + Src + "\" alt=\"" + HTMLAttr(Alt) + "\"";
  int spacing = Item.GetSpacing();
  if (spacing > 0) {
    if (css) style += " margin: " + std::to_string(spacing) + "px;";
    else a += " hspace=\"" + std::to_string(spacing) + "\" vspace=\"" + std::to_string(spacing) + "\"";
  }
  // A shift has no attribute form, so it goes into the style even when css is false. It comes
  // after any middle alignment, and the later declaration wins. A VShift of 3 gives 3px when
  // absolute, otherwise 3%.
  if (Item.VShift != 0)
    style += " vertical-align: " + std::to_string(Item.VShift) + (Item.VShiftAbs ? "px;" : "%;");
  // Every fragment above starts with a space; substr(1) drops the first one.
  if (!style.empty()) a += " style=\"" + HTMLAttr(style.substr(1)) + "\"";
  a += TitleAttr(Item.Hint);
  Ctx.Write(a);
  Ctx.Write(Ctx.EmptyTagEnd());
}
}  // namespace

void TWLBreakItemInfo::WriteHTML(TWLHTMLSaveContext& Ctx, const TCustomWLData&, int, const std::string&) const {
  TColor color = Color;
  if (Ctx.CSS) {
    // The CSS form always names a colour, so clNone takes that of the first text style. The
    // attribute form below simply omits the colour instead.
    if (color == clNone && Ctx.Sheet && Ctx.Sheet->TextStyles.Count()) color = Ctx.Sheet->TextStyles[0].Color;
    std::string c = HTMLColor(color);
    Ctx.Write("<hr style=\"height: " + std::to_string(Width) + "px; color: " + c + "; background-color: " + c +
              "; border: none\"" + TitleAttr(Hint));
  } else {
    std::string hr = "<hr noshade size=\"" + std::to_string(Width) + "\"";
    if (color != clNone) hr += " color=\"" + HTMLColor(color) + "\"";
    Ctx.Write(hr + TitleAttr(Hint));
  }
  Ctx.Write(Ctx.EmptyTagEnd());
}

void TWLTabItemInfo::WriteHTML(TWLHTMLSaveContext& Ctx, const TCustomWLData&, int, const std::string&) const {
  // Without a style sheet, or with a count that is not positive, a tab counts as 8 spaces.
  int spaces = Ctx.Sheet && Ctx.Sheet->SpacesInTab > 0 ? Ctx.Sheet->SpacesInTab : 8;
  std::string unit;
  int length = 2;
  if (Leader.empty()) {
    // A plain space paired with a non-breaking one keeps browsers from collapsing the run, and
    // still allows a line break. Each unit is two characters wide, matching the initial length.
    unit = " &nbsp;";
  } else {
    // Leader text goes out through Write as markup, so these characters are escaped here. The
    // length below counts the original characters, not the longer entities.
    for (char c : Leader) unit += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
    length = static_cast<int>(Leader.size());
  }
  // Rounds up, so the tab is never narrower than asked: 8 spaces with a three-character leader
  // give (8 + 2) / 3 = 3 repeats, 9 characters.
  int count = (spaces + length - 1) / length;
  for (int i = 0; i < count; ++i) Ctx.Write(unit);
}

void TWLGraphicItemInfo::WriteHTML(TWLHTMLSaveContext& Ctx, const TCustomWLData& Doc, int ItemNo,
                                   const std::string&) const {
  if (!Image) return;
  std::string src = Ctx.SavePicture(*Image, Doc, ItemNo);
  WriteImage(Ctx, src, *this, GetImageWidth(Ctx.Sheet), GetImageHeight(Ctx.Sheet), NoHTMLImageSize, Alt,
             Ctx.InHyperlink(Doc, ItemNo));
}

void TWLBulletItemInfo::WriteHTML(TWLHTMLSaveContext& Ctx, const TCustomWLData& Doc, int ItemNo,
                                  const std::string&) const {
  // The item holds the image list weakly; the locked pointer keeps it alive until the tag is
  // written. A list that is gone, or an index without an image, writes nothing.
  std::shared_ptr<TWLImageList> list = ImageList.lock();
  const TWLGraphic* image = list ? list->GetImage(GetImageIndex(false)) : nullptr;
  if (!image) return;
  std::string src = Ctx.SavePicture(*image, Doc, ItemNo);
  WriteImage(Ctx, src, *this, list->Width, list->Height, NoHTMLImageSize, {}, Ctx.InHyperlink(Doc, ItemNo));
}

void TWLMarkerItemInfo::WriteHTML(TWLHTMLSaveContext& Ctx, const TCustomWLData& Doc, int,
                                  const std::string&) const {
  // As a list item the browser draws the marker itself.
  if (!(Ctx.Options & wlsoMarkersAsText) || !Ctx.Sheet) return;
  // Markers have three forms: an image for picture and image list levels, the level's own string
  // for Unicode bullets, and MarkerText for the rest.
  const TWLListLevel* level = LevelOf(*this, *Ctx.Sheet);
  if (!level) return;
  if (level->ListType == wllstPicture || level->ListType == wllstImageList ||
      level->ListType == wllstImageListCounter) {
    const TWLGraphic* image = level->Picture.get();
    // For counter lists the image follows the number: ImageIndex 2 and Counter 3 select image 2 +
    // 3 - 1 = 4. Plain image lists use ImageIndex as it is.
    std::shared_ptr<TWLImageList> list = level->ImageList.lock();
    if (level->ListType != wllstPicture)
      image = list ? list->GetImage(level->ImageIndex + (level->ListType == wllstImageListCounter ? Counter - 1 : 0))
                   : nullptr;
    if (image) {
      // The picture belongs to the list level and not to the document item, hence -1 as the item
      // number.
      Ctx.Write("<img src=\"" + Ctx.SavePicture(*image, Doc, -1) + "\" alt=\"\"");
      Ctx.Write(Ctx.EmptyTagEnd());
    }
    // Written even when no image was found, so something still separates the marker from the text.
    Ctx.Write(" ");
    return;
  }
  const TWLMarkerFont& f = level->Font;
  // The box spans from the marker to the start of the first line's text, so that text lines up.
  // LeftIndent 48, FirstIndent 0 and MarkerIndent 24 give 24px; a negative result is written as 0.
  int width = level->LeftIndent + level->FirstIndent - level->MarkerIndent;
  std::string style = "display: inline-block; width: " + std::to_string(width < 0 ? 0 : width) +
                      "px; font-size: " + std::to_string(f.Size) + "pt; font-family: '" + HTMLAttr(f.Name) + "';";
  if (f.Color != clNone) style += " color: " + HTMLColor(f.Color) + ";";
  if (f.Style & fsBold) style += " font-weight: bold;";
  if (f.Style & fsItalic) style += " font-style: italic;";
  Ctx.Write("<span style=\"" + style + "\">");
  bool symbol = f.Name == "Symbol", wingdings = f.Name == "Wingdings";
  if (level->ListType == wllstUnicodeBullet) {
    Ctx.WriteUnicodeText(level->FormatStringW);
  } else if (symbol || wingdings) {
    // Symbol fonts are handled byte by byte, without a code page. The unsigned cast matters where
    // char is signed: byte 0xB7 must become 183, not a negative number.
    for (char c : MarkerText) {
      std::string ref;
      if (symbol) AppendSymbolCharacter(ref, static_cast<unsigned char>(c));
      else ref = "&#" + std::to_string(static_cast<unsigned char>(c)) + ";";
      Ctx.Write(ref);
    }
  } else {
    // Ordinary marker text is 8-bit, so the font's charset selects the code page for its
    // conversion.
    Ctx.WriteText(MarkerText, CharsetToCodePage(f.Charset));
  }
  Ctx.Write("</span>");
}
