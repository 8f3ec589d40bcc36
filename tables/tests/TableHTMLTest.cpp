// Tables in the HTML writer: both page forms, spans, sizes, colours, borders, spacing, pictures
// through the writer's file naming, nested tables, and pages the strict checker accepts.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/tests/HTMLTestUtil.h"
#include "platform/WLGraphicClasses.h"
#include "tables/tests/TableTestSupport.h"

namespace fs = std::filesystem;

namespace {

// Writes documents holding tables to HTML, once with CSS and once as plain HTML, and compares the
// markup with exact strings. Small helpers cut the table or a single start tag out of the page, so
// a check does not depend on the text around it. Several tests reuse one table and change its
// fields between pages. The picture tests write into a temporary folder that is removed
// afterwards, and the last test passes whole pages to HTMLFaults, where an empty string means no
// faults.
size_t CountOf(const std::string& s, const std::string& what) {
  size_t n = 0;
  for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + what.size())) ++n;
  return n;
}

// Cuts from the first opening tag to the last closing tag, so a nested table stays whole inside
// the outer one. The 8 is the length of the closing tag. Returns an empty string if either end is
// missing.
std::string TableOf(const std::string& page) {
  size_t b = page.find("<table"), e = page.rfind("</table>");
  return b == std::string::npos || e == std::string::npos ? std::string() : page.substr(b, e + 8 - b);
}
// The start tag of the first element named Tag at or after From.
std::string StartTag(const std::string& page, const std::string& tag, size_t from = 0) {
  // The name is matched as a prefix and the tag ends at the next '>', so attributes are included
  // whatever their number.
  size_t b = page.find("<" + tag, from);
  return b == std::string::npos ? std::string() : page.substr(b, page.find('>', b) + 1 - b);
}

TEST(TableHTML, SpansAndEmptyCellsInBothForms) {
  TTableDoc d;
  TWLTableItemInfo* t = d.Add(2, 2);
  SetCellText(*t->Rows[0][0], "wide");
  SetCellText(*t->Rows[1][1], "x<y");
  ASSERT_TRUE(t->MergeBlock(0, 0, 1, 2));
  // Clears the alignment of the first row alone: its tr then has no valign, while the second row
  // still writes "top".
  t->Rows[0].VAlign = wlcVDefault;
  EXPECT_EQ(TableOf(CSSPage(d.Doc)),
            "<table border=\"0\" cellpadding=\"1\" cellspacing=\"2\" style=\"background-color: #ffffff;\">"
            "<tr><td colspan=\"2\"><p>wide</p>\n</td></tr>\n"
            "<tr valign=\"top\"><td><br></td><td><p>x&lt;y</p>\n</td></tr>\n</table>");
  EXPECT_EQ(TableOf(PlainPage(d.Doc)),
            "<table border=\"0\" cellpadding=\"1\" cellspacing=\"2\" bgcolor=\"#ffffff\">"
            "<tr><td colspan=\"2\"><p><font size=\"2\" face=\"Arial\">wide</font></p>\n</td></tr>\n"
            "<tr valign=\"top\"><td><br></td><td><p><font size=\"2\" face=\"Arial\">x&lt;y</font></p>\n</td></tr>\n"
            "</table>");
  // The table stands in a div, never in a paragraph; XHTML closes the empty cell's break.
  std::string x = CSSPage(d.Doc, wlsoUTF8 | wlsoXHTML);
  EXPECT_NE(BodyPart(x).find("<div><table"), std::string::npos);
  EXPECT_NE(x.find("<td><br /></td>"), std::string::npos);
  EXPECT_EQ(HTMLFaults(x, true), "");

  // A cell over two rows: rowspan, and no element for the slot it covers.
  TTableDoc v;
  TWLTableItemInfo* tall = v.Add(2, 2);
  ASSERT_TRUE(tall->MergeBlock(0, 1, 2, 1));
  std::string page = TableOf(CSSPage(v.Doc));
  EXPECT_NE(page.find("<td rowspan=\"2\">"), std::string::npos);
  // Four slots less the one covered by the tall cell.
  EXPECT_EQ(CountOf(page, "<td"), 3u);
  EXPECT_EQ(page.find("colspan"), std::string::npos);
}

TEST(TableHTML, TableAttributes) {
  TTableDoc d;
  TWLTableItemInfo* t = d.Add(1, 1);
  // BestWidth is a percentage when negative and pixels when positive. The two spacings become one
  // attribute, their mean: (2 + 3) / 2 = 2.5 gives 2 and (3 + 4) / 2 = 3.5 gives 4. CSS and Plain
  // hold just the beginning of the expected tag.
  struct TCase {
    int BestWidth, BorderWidth, CellBorderWidth, VSpacing, HSpacing;
    const char* CSS;
    const char* Plain;
  };
  const TCase cases[] = {
      {0, 0, 0, 2, 2, "<table border=\"0\" cellpadding=\"1\" cellspacing=\"2\" style=\"background-color: #ffffff;\">",
       "<table border=\"0\" cellpadding=\"1\" cellspacing=\"2\" bgcolor=\"#ffffff\">"},
      // Percent and pixel widths; spacing (2 + 3) / 2 rounds half to even.
      {-50, 2, 0, 2, 3, "<table width=\"50%\" border=\"2\" cellpadding=\"1\" cellspacing=\"2\" style=\"",
       "<table width=\"50%\" border=\"2\" cellpadding=\"1\" cellspacing=\"2\" "},
      {300, 1, 1, 3, 4, "<table width=\"300\" border=\"1\" cellpadding=\"1\" cellspacing=\"4\" style=\"",
       "<table width=\"300\" border=\"1\" cellpadding=\"1\" cellspacing=\"4\" "},
      // Only cell borders: CSS shows them without an outer border.
      {0, 0, 1, 2, 2, "<table border=\"1\" cellpadding=\"1\" cellspacing=\"2\" style=\"border-width: 0px; ",
       "<table border=\"0\" cellpadding=\"1\" cellspacing=\"2\" bgcolor"},
      // Negative spacing: no negative attribute, collapsed borders.
      {0, 0, 0, -1, -2, "<table border=\"0\" cellpadding=\"1\" cellspacing=\"0\" style=\"border-collapse: collapse; ",
       "<table border=\"0\" cellpadding=\"1\" cellspacing=\"0\" bgcolor"},
  };
  // The same table serves all cases, so each one sets all five fields and nothing carries over
  // from the case before.
  for (const TCase& c : cases) {
    t->BestWidth = c.BestWidth;
    t->BorderWidth = c.BorderWidth;
    t->CellBorderWidth = c.CellBorderWidth;
    t->CellVSpacing = c.VSpacing;
    t->CellHSpacing = c.HSpacing;
    std::string css = StartTag(CSSPage(d.Doc), "table"), plain = StartTag(PlainPage(d.Doc), "table");
    // Compares as many characters as the expected text has; on failure the whole tag is printed.
    EXPECT_EQ(css.substr(0, std::string(c.CSS).size()), c.CSS) << css;
    EXPECT_EQ(plain.substr(0, std::string(c.Plain).size()), c.Plain) << plain;
  }
}

TEST(TableHTML, BorderStylesAndColours) {
  TTableDoc d;
  TWLTableItemInfo* t = d.Add(1, 1);
  t->BorderColor = clRed;
  t->BorderLightColor = clBlue;
  // Without a background colour the tag holds nothing but border settings, so it can be compared
  // in full below.
  t->Color = clNone;
  // The four CSS colours run top, right, bottom, left. Raised puts the light colour on top and
  // left and the dark one on right and bottom; lowered swaps them. Here dark is red and light is
  // blue. Plain HTML has attributes for the colours but nothing for the uncoloured styles.
  struct TCase {
    TWLTableBorderStyle Style;
    const char* CSS;    // the table's style attribute
    const char* Plain;  // the colour attributes
  };
  const TCase cases[] = {
      {wltbRaised, "", ""},
      {wltbLowered, " style=\"border-style: inset;\"", ""},
      {wltbColor, " style=\"border-color: #ff0000;\"", " bordercolor=\"#ff0000\""},
      {wltbRaisedColor, " style=\"border-color: #0000ff #ff0000 #ff0000 #0000ff; border-style: solid;\"",
       " bordercolorlight=\"#0000ff\" bordercolordark=\"#ff0000\""},
      {wltbLoweredColor, " style=\"border-color: #ff0000 #0000ff #0000ff #ff0000; border-style: solid;\"",
       " bordercolorlight=\"#ff0000\" bordercolordark=\"#0000ff\""},
  };
  for (const TCase& c : cases) {
    t->BorderStyle = c.Style;
    EXPECT_EQ(StartTag(CSSPage(d.Doc), "table"),
              std::string("<table border=\"0\" cellpadding=\"1\" cellspacing=\"2\"") + c.CSS + ">");
    EXPECT_EQ(StartTag(PlainPage(d.Doc), "table"),
              std::string("<table border=\"0\" cellpadding=\"1\"") + c.Plain + " cellspacing=\"2\">");
  }
}

TEST(TableHTML, CellAttributesAndStyles) {
  TTableDoc d;
  TWLTableItemInfo* t = d.Add(1, 3);
  t->Color = clYellow;
  t->CellBorderWidth = 2;
  t->CellBorderStyle = wltbColor;
  t->CellBorderColor = clGreen;
  TWLTableRow& row = t->Rows[0];
  row.VAlign = wlcVDefault;
  row[0]->BestWidth = 80;
  row[0]->BestHeight = 30;
  row[0]->VAlign = wlcBottom;
  row[0]->Color = clRed;
  row[1]->BestWidth = -30;
  row[1]->Color = clYellow;  // same as the table: not repeated
  // The flags stand for left, top, right and bottom, so this hides the left and bottom sides.
  row[1]->VisibleBorders = {false, true, true, false};
  // A border colour of its own makes this cell write width, colour and style itself; the other two
  // write none of these.
  row[2]->BorderColor = clBlue;
  row[2]->VAlign = wlcMiddle;
  std::string css = TableOf(CSSPage(d.Doc));
  size_t at = 0;
  // Returns the next td start tag on each call. The position moves one past the start of the tag
  // just read, so the next search skips it. The variable is shared, so it must be set back to 0
  // before another page is read.
  auto next = [&](const std::string& page) {
    std::string tag = StartTag(page, "td", at);
    at = page.find("<td", at) + 1;
    return tag;
  };
  EXPECT_EQ(next(css), "<td height=\"30\" width=\"80\" valign=\"bottom\" style=\"background-color: #ff0000;\">");
  EXPECT_EQ(next(css), "<td width=\"30%\" style=\"border-bottom: none; border-left: none;\">");
  EXPECT_EQ(next(css), "<td valign=\"middle\" style=\"border-width: 2px; border-color: #0000ff; border-style: solid;\">");
  std::string plain = TableOf(PlainPage(d.Doc));
  at = 0;
  EXPECT_EQ(next(plain), "<td height=\"30\" width=\"80\" valign=\"bottom\" bgcolor=\"#ff0000\">");
  EXPECT_EQ(next(plain), "<td width=\"30%\">");
  EXPECT_EQ(next(plain), "<td valign=\"middle\">");
  // XHTML with CSS: the sizes move into the style.
  std::string x = TableOf(CSSPage(d.Doc, wlsoUTF8 | wlsoXHTML));
  at = 0;
  EXPECT_EQ(next(x), "<td valign=\"bottom\" style=\"background-color: #ff0000; width: 80px; height: 30px;\">");
  EXPECT_EQ(next(x), "<td style=\"border-bottom: none; border-left: none; width: 30%;\">");
  // Hidden sides say nothing without cell borders.
  t->CellBorderWidth = 0;
  css = TableOf(CSSPage(d.Doc));
  EXPECT_EQ(css.find("none;"), std::string::npos);
}

// Gives each picture test an empty place to save into and removes it, with all files, afterwards.
class TableHTMLPictures : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterStandardGraphicClasses();
    // The process id keeps test programs running at the same time out of each other's folder.
    Dir = fs::temp_directory_path() / ("wltablehtml_" + std::to_string(::getpid()));
    fs::create_directories(Dir);
  }
  void TearDown() override { fs::remove_all(Dir); }
  static std::unique_ptr<TWLGraphic> Png() {
    TWLRasterImage image;
    image.Width = 2;
    image.Height = 2;
    // One value per pixel, 2 x 2 = 4.
    image.Pixels.assign(4, 0xFF00FF00u);
    auto p = std::make_unique<TPNGObject>();
    EXPECT_TRUE(p->AssignPixels(image));
    return p;
  }
  // The css flag picks the writer method; both get the same folder and picture prefix. The writer
  // adds a number and an extension, so pictures land in Dir as p.files/img1.png and so on. Each
  // call uses a new writer.
  std::string Page(const TCustomWLData& d, bool css, TWLSaveOptions options = wlsoUTF8) {
    TWLHTMLWriter w;
    std::string out;
    bool ok = css ? w.WriteHTMLWithCSS(d, out, Dir, "t", "p.files/img", "", "", "", options)
                  : w.WritePlainHTML(d, out, Dir, "t", "p.files/img", options);
    EXPECT_TRUE(ok);
    return out;
  }
  fs::path Dir;
};

TEST_F(TableHTMLPictures, BackgroundsAreSavedBesideThePage) {
  TTableDoc d;
  TWLTableItemInfo* t = d.Add(1, 2);
  t->SetBackgroundImage(Png());
  t->BackgroundStyle = wlbsCentered;
  t->Color = clNone;
  t->Rows[0][1]->SetBackgroundImage(Png());
  t->Rows[0][1]->SetBackgroundStyle(wlbsTiled);
  std::string css = TableOf(Page(d.Doc, true));
  EXPECT_EQ(StartTag(css, "table"),
            "<table border=\"0\" cellpadding=\"1\" cellspacing=\"2\" style=\"background-position: center center; "
            "background-repeat: no-repeat; background-image: url('p.files/img1.png');\">");
  // The cell without a picture of its own repeats the table's; the other shows its own.
  EXPECT_EQ(StartTag(css, "td"), "<td style=\"background-position: left top; background-repeat: repeat;\">");
  // The search starts one past the first td, so this finds the second.
  EXPECT_EQ(StartTag(css, "td", css.find("<td") + 1),
            "<td style=\"background-position: left top; background-repeat: repeat; "
            "background-image: url('p.files/img2.png');\">");
  EXPECT_TRUE(fs::exists(Dir / "p.files/img1.png"));
  EXPECT_TRUE(fs::exists(Dir / "p.files/img2.png"));
  // The folder already holds two pictures from the first page. The checks stop before the number
  // in the name, so they do not depend on which one this save picks.
  std::string plain = TableOf(Page(d.Doc, false, wlsoUTF8 | wlsoOverrideImages));
  EXPECT_NE(plain.find("<table border=\"0\" cellpadding=\"1\" cellspacing=\"2\" background=\"p.files/img"),
            std::string::npos);
  // One for the table and one for the second cell; the first cell has no picture and writes no
  // attribute.
  EXPECT_EQ(CountOf(plain, " background=\"p.files/img"), 2u);
  // A stored file name is used, and nothing saved, when the options ask for it.
  t->Rows[0][1]->BackgroundImageFileName = "tile.png";
  std::string named = TableOf(Page(d.Doc, true, wlsoUTF8 | wlsoUseItemImageFileNames));
  EXPECT_NE(named.find("background-image: url('tile.png');"), std::string::npos);
}

TEST(TableHTML, NestedTablesAndValidPages) {
  TTableDoc d;
  d.Doc.AppendText("before", 0, 0);
  TWLTableItemInfo* t = d.Add(2, 2);
  TWLTableCellData& host = *t->Rows[0][1];
  host.Clear();
  host.AppendText("in front", 0, 0);
  // The cell is passed as the document of the inner table, because a cell holds items just as a
  // document does.
  auto inner = std::make_unique<TWLTableItemInfo>(1, 2, &host);
  SetCellText(*inner->Rows[0][0], "deep & low");
  inner->Rows[0][1]->BestWidth = -40;
  // Ownership moves into the cell here and the local pointer becomes null, so the inner cells had
  // to be filled before.
  host.AddItem("", std::move(inner));
  // Merges column 0 over both rows; the cell holding the inner table is in column 1 and is not
  // touched.
  ASSERT_TRUE(t->MergeBlock(0, 0, 2, 1));
  d.Doc.AppendText("after", 0, 0);
  std::string css = CSSPage(d.Doc);
  EXPECT_NE(css.find("<td><p>in front</p>\n<div><table"), std::string::npos) << css;
  EXPECT_NE(css.find("<p>deep &amp; low</p>\n</td><td width=\"40%\"><br></td></tr>\n</table></div>\n</td>"),
            std::string::npos)
      << css;
  EXPECT_EQ(CountOf(css, "<table"), 2u);
  // The three pages are joined with a zero byte between them and checked in one call. The XHTML
  // page is checked separately because it needs the second argument set to true.
  std::string pages = css + '\0' + PlainPage(d.Doc) + '\0' + CSSPage(d.Doc, wlsoUTF8 | wlsoInlineCSS);
  EXPECT_EQ(HTMLFaults(pages), "");
  EXPECT_EQ(HTMLFaults(CSSPage(d.Doc, wlsoUTF8 | wlsoXHTML), true), "");
}

}  // namespace
