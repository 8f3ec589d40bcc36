// The table's HTML: a <table> with one <tr> per row and one <td> per slot holding a cell (covered
// slots write nothing; spans say how far a cell reaches). Plain HTML carries colours and pictures
// as attributes, HTML with CSS as style attributes. Attribute values are always quoted.
#include <string>

#include "engine/CWLData.h"
#include "engine/WLHTMLSave.h"
#include "engine/WLStyle.h"
#include "tables/WLTable.h"

namespace {

// A length attribute value: pixels as the number, percent (negative) with "%"; empty for 0.
std::string Length(TWLHTMLLength Value) {
  // 0 stands for "not set"; Attr leaves an empty value out. The value is widened before the sign
  // change, so that the lowest int does not overflow.
  if (Value == 0) return {};
  return Value > 0 ? std::to_string(Value) : std::to_string(-static_cast<int64_t>(Value)) + "%";
}
// The CSS form of a length ("px" for pixels).
std::string CSSLength(TWLHTMLLength Value) {
  // 120 gives "120px" and -50 gives "50%".
  if (Value == 0) return {};
  return Value > 0 ? std::to_string(Value) + "px" : std::to_string(-static_cast<int64_t>(Value)) + "%";
}

// Skipping empty values lets callers pass an unset length, colour or alignment without testing it
// first.
void Attr(std::string& Out, const char* Name, const std::string& Value) {
  if (Value.empty()) return;
  Out += ' ';
  Out += Name;
  Out += "=\"";
  Out += HTMLAttr(Value);
  Out += '"';
}

const char* VAlignName(TWLCellVAlign V) {
  switch (V) {
    case wlcTop: return "top";
    case wlcMiddle: return "middle";
    case wlcBottom: return "bottom";
    // Other values give no attribute, so a cell falls back on the alignment of its row.
    default: return "";
  }
}

bool PlacedOnce(TWLItemBackgroundStyle S) { return S == wlbsStretched || S == wlbsCentered; }

// The src of a background picture, or the stored file name when the options ask for it.
std::string PictureSource(TWLHTMLSaveContext& Ctx, const TWLGraphic* Picture, const std::string& FileName,
                          const TCustomWLData& Doc, int ItemNo) {
  // The result is already fit for an attribute. Callers append it directly, since Attr would run
  // HTMLAttr over the stored name a second time. The stored name wins even when there is no
  // picture.
  if ((Ctx.Options & wlsoUseItemImageFileNames) && !FileName.empty()) return HTMLAttr(FileName);
  if (!Picture) return {};
  // The item number would let the writer take a picture item's file name: not this picture's.
  (void)ItemNo;
  return Ctx.SavePicture(*Picture, Doc, -1);
}

// An empty cell: one empty text item of style 0 in paragraph style 0.
bool IsBlankCell(const TWLTableCellData& Cell) {
  // All the conditions must hold: an empty text in another style or paragraph still goes through
  // WriteDocumentBody, which can write its formatting.
  if (Cell.ItemCount() != 1) return false;
  const TCustomWLItemInfo* item = Cell.GetItem(0);
  return item->StyleNo == 0 && item->ParaNo == 0 && Cell.GetItemTextRaw(0).empty();
}

}  // namespace

void TWLTableItemInfo::WriteHTML(TWLHTMLSaveContext& Ctx, const TCustomWLData& Doc, int ItemNo,
                                 const std::string&) const {
  const bool css = Ctx.CSS;
  // The CSS declarations gather in style, each with a leading space and a closing semicolon, and
  // become one attribute at the end.
  std::string a = "<table", style;
  Attr(a, "width", Length(BestWidth));
  // In HTML a border attribute above 0 also turns on the borders of the cells. Where just the
  // cells have borders, it is written as 1 and the table's own frame is taken away by the style.
  if (css && BorderWidth <= 0 && CellBorderWidth != 0) {
    Attr(a, "border", "1");
    style += " border-width: 0px;";
  } else {
    Attr(a, "border", std::to_string(BorderWidth < 0 ? 0 : BorderWidth));
  }
  // 0 is written too, because leaving it out would give the browser's default padding; a negative
  // value means exactly that.
  if (CellPadding >= 0) Attr(a, "cellpadding", std::to_string(CellPadding));
  if (!css) {
    switch (BorderStyle) {
      case wltbColor: Attr(a, "bordercolor", HTMLColor(BorderColor)); break;
      // Raised and lowered differ in which of the two colours is called the light one.
      case wltbRaisedColor:
        Attr(a, "bordercolorlight", HTMLColor(BorderLightColor));
        Attr(a, "bordercolordark", HTMLColor(BorderColor));
        break;
      case wltbLoweredColor:
        Attr(a, "bordercolorlight", HTMLColor(BorderColor));
        Attr(a, "bordercolordark", HTMLColor(BorderLightColor));
        break;
      default: break;
    }
  }
  // A negative spacing (borders drawn over each other) is no attribute value: 0, and collapsed
  // borders with CSS.
  const int spacing = static_cast<int>(DivRoundHalfEven(int64_t{CellVSpacing} + CellHSpacing, 2));
  // HTML has one spacing for both directions, so the mean is used, with halves going to the even
  // number: 2 and 5 give 4, 2 and 3 give 2.
  Attr(a, "cellspacing", std::to_string(spacing < 0 ? 0 : spacing));
  // Also compared with the colour of each cell below.
  const std::string tableBack = HTMLColor(Color);
  const TWLGraphic* tablePicture = GetBackgroundImage();
  const std::string tablePictureSrc = PictureSource(Ctx, tablePicture, {}, Doc, ItemNo);
  if (!css) {
    Attr(a, "bgcolor", tableBack);
    if (!tablePictureSrc.empty()) a += " background=\"" + tablePictureSrc + "\"";
  } else {
    if (BorderStyle == wltbLowered) style += " border-style: inset;";
    if (BorderStyle == wltbColor && BorderColor != clNone) style += " border-color: " + HTMLColor(BorderColor) + ";";
    if (BorderStyle == wltbRaisedColor || BorderStyle == wltbLoweredColor) {
      const bool raised = BorderStyle == wltbRaisedColor;
      const std::string c = HTMLColor(BorderColor, true), l = HTMLColor(BorderLightColor, true);
      // CSS names the sides in the order top, right, bottom, left. Raised has the light colour at
      // the top and left, lowered at the right and bottom.
      style += " border-color: " + (raised ? l + " " + c + " " + c + " " + l : c + " " + l + " " + l + " " + c) +
               "; border-style: solid;";
    }
    if (!tablePictureSrc.empty()) {
      if (PlacedOnce(BackgroundStyle)) style += " background-position: center center; background-repeat: no-repeat;";
      style += " background-image: url('" + tablePictureSrc + "');";
    }
    if (spacing < 0) style += " border-collapse: collapse;";
    if (!tableBack.empty()) style += " background-color: " + tableBack + ";";
    // substr drops the leading space of the first declaration.
    if (!style.empty()) a += " style=\"" + style.substr(1) + "\"";
  }
  Ctx.Write(a + ">");

  for (int r = 0; r < RowCount(); ++r) {
    const TWLTableRow& row = Rows[r];
    std::string tr = "<tr";
    Attr(tr, "valign", VAlignName(row.VAlign));
    Ctx.Write(tr + ">");
    for (int c = 0; c < row.Count(); ++c) {
      const TWLTableCellData* cell = row[c];
      if (!cell) continue;
      std::string td = "<td", cs;
      // A span of 1 is the HTML default and is left out.
      if (cell->ColSpan != 1) Attr(td, "colspan", std::to_string(cell->ColSpan));
      if (cell->RowSpan != 1) Attr(td, "rowspan", std::to_string(cell->RowSpan));
      // XHTML with CSS gets the sizes as style declarations further down instead, so they are
      // written once either way.
      if (!(css && Ctx.XHTML())) {
        if (cell->BestHeight > 0) Attr(td, "height", std::to_string(cell->BestHeight));
        Attr(td, "width", Length(cell->BestWidth));
      }
      Attr(td, "valign", VAlignName(cell->VAlign));
      const std::string cellBack = HTMLColor(cell->Color);
      // A cell in the table's colour writes none, as the table's background shows through it.
      const bool ownBack = cell->Color != clNone && cellBack != tableBack;
      const TWLGraphic* picture = cell->GetBackgroundImage();
      const std::string src = PictureSource(Ctx, picture, cell->BackgroundImageFileName, *cell, -1);
      if (!css) {
        if (ownBack) Attr(td, "bgcolor", cellBack);
        if (!src.empty()) td += " background=\"" + src + "\"";
      } else {
        // Border declarations are written when the cell has at least one colour of its own; the
        // other is taken from the table.
        if (cell->BorderColor != clNone || cell->BorderLightColor != clNone) {
          // The width is left out when both widths are 1, which is what the border attribute
          // already gives.
          if (CellBorderWidth != 1 || CellBorderWidth != BorderWidth)
            cs += " border-width: " + std::to_string(CellBorderWidth) + "px;";
          const std::string k = HTMLColor(cell->BorderColor != clNone ? cell->BorderColor : CellBorderColor, true);
          const std::string l =
              HTMLColor(cell->BorderLightColor != clNone ? cell->BorderLightColor : CellBorderLightColor, true);
          // The sides follow the same order as for the table: light at the top and left when
          // raised.
          switch (CellBorderStyle) {
            case wltbRaised: cs += " border-style: outset;"; break;
            case wltbLowered: cs += " border-style: inset;"; break;
            case wltbColor: cs += " border-color: " + k + "; border-style: solid;"; break;
            case wltbRaisedColor: cs += " border-color: " + l + " " + k + " " + k + " " + l + "; border-style: solid;"; break;
            case wltbLoweredColor: cs += " border-color: " + k + " " + l + " " + l + " " + k + "; border-style: solid;"; break;
          }
        }
        // A cell that does not place its own picture once, in a table that does, writes the CSS
        // initial values for position and repeat.
        if (!src.empty() && PlacedOnce(cell->GetBackgroundStyle()))
          cs += " background-position: center center; background-repeat: no-repeat;";
        else if (!tablePictureSrc.empty() && PlacedOnce(BackgroundStyle))
          cs += " background-position: left top; background-repeat: repeat;";
        if (!src.empty()) cs += " background-image: url('" + src + "');";
        // These must follow the border-style written above: a later declaration wins, so the
        // hidden sides stay hidden.
        if (CellBorderWidth > 0) {
          if (!cell->VisibleBorders.Top) cs += " border-top: none;";
          if (!cell->VisibleBorders.Right) cs += " border-right: none;";
          if (!cell->VisibleBorders.Bottom) cs += " border-bottom: none;";
          if (!cell->VisibleBorders.Left) cs += " border-left: none;";
        }
        if (ownBack) cs += " background-color: " + cellBack + ";";
        // The counterpart of the width and height attributes skipped above for XHTML.
        if (Ctx.XHTML()) {
          if (cell->BestWidth != 0) cs += " width: " + CSSLength(cell->BestWidth) + ";";
          if (cell->BestHeight > 0) cs += " height: " + std::to_string(cell->BestHeight) + "px;";
        }
        if (!cs.empty()) td += " style=\"" + cs.substr(1) + "\"";
      }
      Ctx.Write(td + ">");
      // A line break gives the empty cell the height of a line. EmptyTagEnd closes the tag in the
      // form the kind of output needs.
      if (IsBlankCell(*cell)) {
        Ctx.Write("<br");
        Ctx.Write(Ctx.EmptyTagEnd());
      } else {
        // The cell is a document of its own, and its content is written by the same context
        // between the td tags.
        Ctx.WriteDocumentBody(*cell);
      }
      Ctx.Write("</td>");
    }
    Ctx.Write("</tr>\n");
  }
  Ctx.Write("</table>");
}
