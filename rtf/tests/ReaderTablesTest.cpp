/*
 * Feeds small RTF documents to TWLRTFReader and checks what it builds from them: font, style and
 * list tables, paragraph markers, table rows and cells, and section and document properties. Most
 * tests attach a TRecorder before ParseBytes to collect runs, rows and an event string; the
 * reader's own tables are read after parsing has returned. List and override references are
 * positions in those tables, not the numbers written in the file, with -1 for a target that does
 * not exist. Line breaks inside the raw strings belong to the RTF but add nothing to the expected
 * text.
 */
#include <gtest/gtest.h>

#include "rtf/tests/RtfTestUtil.h"

TEST(RtfReaderTables, FontTableStyleSheetAndDefaults) {
  TWLRTFReader r;
  TRecorder rec(r);
  const char* rtf = R"({\rtf1\deff0{\fonttbl{\f0\froman\fcharset0 Times New Roman;}{\f1\fswiss\fcharset204{\*\panose 0}Arial CYR;}
{\f2\fnil\fcharset161 Tahoma Greek;}{\f3\fmodern Courier CE;}{\f4\fcharset186 Arial Baltic ;}}
{\stylesheet{\ql\fs20 Normal;}{\s1\qc\b\sbasedon0\snext0 heading 1;}{\*\cs10\additive\shidden Default Paragraph Font;}{\s2\sbasedon9 orphan;}{\*\ts11\tsrowd Normal Table;}}
x})";
  ASSERT_EQ(r.ParseBytes(rtf), 0);
  ASSERT_EQ(r.FontList().size(), 5u);
  EXPECT_EQ(r.FontList()[0].Name, "Times New Roman");
  EXPECT_EQ(r.FontList()[0].Family, 1);
  // A script name at the end of a font name is dropped when \fcharset agrees with it: CYR with
  // 204, Greek with 161, Baltic with 186. The nested \panose group must not leak its "0" into the
  // name.
  EXPECT_EQ(r.FontList()[1].Name, "Arial");
  EXPECT_EQ(r.FontList()[1].Charset, 204);
  EXPECT_EQ(r.FontList()[2].Name, "Tahoma");
  EXPECT_EQ(r.FontList()[3].Name, "Courier CE");  // the ending only goes with its charset
  EXPECT_EQ(r.FontList()[3].Charset, 1);
  EXPECT_EQ(r.FontList()[4].Name, "Arial");
  const auto& st = r.StyleSheet();
  ASSERT_EQ(st.size(), 4u);
  EXPECT_EQ(st[0].Name, "Normal");
  // Normal has no \s keyword and so gets number 0. Kind is 1 for a paragraph style and 0 for the
  // character style made by \cs10.
  EXPECT_EQ(st[0].Number, 0);
  EXPECT_EQ(st[0].Kind, 1);
  // \fs counts half points, so \fs20 gives size 10.
  EXPECT_EQ(st[0].Char.Size, 10);
  EXPECT_EQ(st[1].Name, "heading 1");
  EXPECT_EQ(st[1].Para.Alignment, rtf_al_Center);
  EXPECT_TRUE(st[1].Char.StyleBits & rtf_fs_Bold);
  EXPECT_EQ(st[1].BasedOn, 0);
  EXPECT_EQ(st[1].Next, 0);
  EXPECT_EQ(st[2].Kind, 0);
  EXPECT_EQ(st[2].Number, 10);
  EXPECT_TRUE(st[2].Additive && st[2].Hidden);
  EXPECT_EQ(st[3].BasedOn, -1);  // a style that does not exist; the skipped table style is no entry
  ASSERT_EQ(rec.Runs.size(), 1u);
  EXPECT_EQ(rec.Runs[0].Char.Size, 12);  // the style sheet's properties stay in the style sheet
}

TEST(RtfReaderTables, ListTableAndOverrides) {
  TWLRTFReader r;
  TRecorder rec(r);
  const char* rtf = R"({\rtf1{\fonttbl{\f0 Arial;}{\f1\fcharset2 Symbol;}}
{\*\listtable{\list\listtemplateid7{\listlevel\levelnfc23\leveljc0\levelstartat1\fi-360\li720\f1\fs18{\leveltext\'01\u-3913 ?;}{\levelnumbers;}}
{\listlevel\levelnfc4\leveljc2\levelstartat3\levellegal1\levelnorestart1\b{\leveltext\'03\'00.\'01extra;}{\levelnumbers\'01\'03;}}
{\listname Bullets;}\listid42}
{\list\listid43{\listlevel{\leveltext\'ff.;}}}}
{\*\listoverridetable{\listoverride\listid43\listoverridecount1{\lfolevel\listoverridestartat\levelstartat5}\ls2}{\listoverride\listid42\ls1}{\listoverride\listid999\ls3}}
\pard\ls1\ilvl1 a\par\pard\ls2\ilvl44 b\par\pard\ls7 c\par})";
  ASSERT_EQ(r.ParseBytes(rtf), 0);
  const auto& lists = r.ListTable();
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists[0].ListId, 42);
  EXPECT_EQ(lists[0].TemplateId, 7);
  EXPECT_EQ(lists[0].Name, "Bullets");
  ASSERT_EQ(lists[0].Levels.size(), 2u);
  const TWLRTFListLevel97& l0 = lists[0].Levels[0];
  EXPECT_EQ(l0.NumberType, rtf_nt_Bullet);
  EXPECT_EQ(l0.FirstIndentTw, -360);
  EXPECT_EQ(l0.LeftIndentTw, 720);
  EXPECT_EQ(l0.FontIndex, 1);
  EXPECT_EQ(l0.FontSize, 9);
  EXPECT_TRUE(l0.FontSizeGiven);
  EXPECT_EQ(l0.TextW, std::u16string(u"\x01\xF0B7"));  // length character kept, replacement skipped
  EXPECT_EQ(l0.Text.size(), 2u);
  const TWLRTFListLevel97& l1 = lists[0].Levels[1];
  EXPECT_EQ(l1.NumberType, rtf_nt_LowerLetter);
  EXPECT_EQ(l1.Alignment, rtf_al_Right);
  EXPECT_EQ(l1.StartAt, 3);
  EXPECT_TRUE(l1.Legal && l1.NoRestart);
  EXPECT_EQ(l1.StyleBits, rtf_fs_Bold);
  // \'03 announces three characters after itself: 0x00, the point and 0x01, so "extra" is cut off.
  // The expected string needs its explicit length of 4 because it holds a zero byte, which would
  // otherwise end it.
  EXPECT_EQ(l1.Text, std::string("\x03\x00.\x01", 4));  // cut to the length its first character gives
  EXPECT_TRUE(l1.TextW.empty());                       // no \u: no wide text
  EXPECT_EQ(l1.Numbers, "\x01\x03");
  // A length beyond the text keeps what is there.
  EXPECT_EQ(lists[1].Levels[0].Text, "\xff.");
  const auto& ov = r.ListOverrideTable();
  ASSERT_EQ(ov.size(), 3u);
  // Overrides keep the order of the file. The first one names \listid43, the second list, so its
  // ListIndex is 1, while its own Number is 2 from \ls2.
  EXPECT_EQ(ov[0].ListIndex, 1);
  EXPECT_EQ(ov[0].Number, 2);
  ASSERT_EQ(ov[0].Levels.size(), 1u);
  EXPECT_EQ(ov[0].Levels[0].StartAt, 5);
  EXPECT_TRUE(ov[0].Levels[0].StartAtGiven);
  EXPECT_EQ(ov[1].ListIndex, 0);
  EXPECT_EQ(ov[2].ListIndex, -1);  // a list that does not exist
  ASSERT_EQ(rec.Runs.size(), 3u);
  // \ls is matched against Number and then stored as a position: \ls1 belongs to the second
  // override, hence index 1, and \ls2 to the first, hence index 0.
  EXPECT_EQ(rec.Runs[0].Para.ListOverrideIndex, 1);
  EXPECT_EQ(rec.Runs[0].Para.ListLevel, 1);
  EXPECT_EQ(rec.Runs[1].Para.ListOverrideIndex, 0);
  EXPECT_EQ(rec.Runs[1].Para.ListLevel, 8);  // \ilvl out of range: the deepest level
  EXPECT_EQ(rec.Runs[2].Para.ListOverrideIndex, -1);  // \ls of no override
}

TEST(RtfReaderTables, OldStyleMarkers) {
  TWLRTFReader r;
  TRecorder rec(r);
  std::vector<std::string> markers;
  // Each call is written down at once as level:size:before|after, or "-" when the paragraph has no
  // marker, so what later paragraphs do to ParaProps cannot change an earlier record.
  r.OnUpdateMarker = [&](TWLRTFReader& s) {
    const auto& m = s.ParaProps().Marker;
    markers.push_back(m ? std::to_string(m->Level) + ":" + std::to_string(m->FontSize) + ":" + m->TextBefore +
                              "|" + m->TextAfter
                        : "-");
  };
  // \pnseclvl3 sets up level 3 for the section. The four paragraphs then try a bullet with its own
  // settings, a level taken from the section, a level out of range, and two \pn groups in one
  // paragraph.
  const char* rtf = R"({\rtf1{\fonttbl{\f0 Arial;}{\f1 Symbol;}}{\*\pnseclvl3\pnlcrm\pnstart4\pnindent100{\pntxta )}}
\pard{\*\pn\pnlvlblt\pnf1\pnindent360\pnhang{\pntxtb\u-3913 ?}}\fs30 a\par
\pard{\*\pn\pnlvl3\pnfs20}b\par
\pard{\*\pn\pnlvl99}c\par
\pard{\*\pn\pnlvlblt\pnf1\pnfs16}{\*\pn\pnlvlblt\pnindent200}d\par})";
  ASSERT_EQ(r.ParseBytes(rtf), 0);
  ASSERT_EQ(rec.Runs.size(), 4u);
  const auto& m0 = rec.Runs[0].Para.Marker;
  ASSERT_TRUE(m0);
  EXPECT_EQ(m0->Level, 11);
  EXPECT_TRUE(m0->Hanging);
  EXPECT_EQ(m0->FontIndex, 1);
  EXPECT_EQ(m0->TextBefore, "\xb7");  // U+F0B7 in the Symbol font is its byte
  // \fs30 stands after the \pn group, so the size cannot be settled when that group closes. It
  // must be 30 / 2 = 15 by the time the run is delivered, and already at the first OnUpdateMarker
  // call.
  EXPECT_EQ(m0->FontSize, 15);         // not given: the character size in force
  const auto& m1 = rec.Runs[1].Para.Marker;
  ASSERT_TRUE(m1);
  // This paragraph gives only the level and \pnfs20, so the number type, start, indent and text
  // after the number must all come from the section's level, while the size is its own 20 / 2 =
  // 10.
  EXPECT_EQ(m1->Level, 3);
  EXPECT_EQ(m1->NumberType, rtf_nt_LowerRoman);  // copied from the section's level 3
  EXPECT_EQ(m1->StartAt, 4);
  EXPECT_EQ(m1->IndentTw, 100);
  EXPECT_EQ(m1->TextAfter, ")");
  EXPECT_EQ(m1->FontSize, 10);
  EXPECT_EQ(rec.Runs[2].Para.Marker->Level, 0);  // \pnlvl99 is ignored
  // A second \pn merges into the first: what it does not give stays.
  const auto& m3 = rec.Runs[3].Para.Marker;
  // The second group gives just the bullet and \pnindent200; font 1 and size 16 / 2 = 8 are left
  // from the first.
  EXPECT_EQ(m3->IndentTw, 200);
  EXPECT_EQ(m3->FontIndex, 1);
  EXPECT_EQ(m3->FontSize, 8);
  // Called before and after each paragraph break.
  EXPECT_EQ(markers.size(), 8u);
  EXPECT_EQ(markers[0], "11:15:\xb7|");
}

TEST(RtfReaderTables, TableEventsAndNesting) {
  TWLRTFReader r;
  TRecorder rec(r);
  const char* rtf = R"({\rtf1 before\par
\trowd\trqc\cellx1000\cellx2000\pard\intbl a\cell b\cell\row
\trowd\cellx1000\pard\intbl c\cell\row
\pard\intbl\itap1 d\cell
\pard\intbl\itap2 e\nestcell{\*\nesttableprops\trowd\cellx500\nestrow}{\nonesttables skipped\par}
\pard\intbl\itap1 f\cell\row
\pard after\par})";
  ASSERT_EQ(r.ParseBytes(rtf), 0);
  // The number after each tag is the nesting level, and "|" stands before text that follows the
  // end of a paragraph, cell or row. The level 2 table opens only after cell d has ended and
  // closes before f is delivered. The text in the \nonesttables group must not appear at all.
  EXPECT_EQ(rec.Joined(), "before <table>1 |a <cell>1 |b <cell>1 <row>1 |c <cell>1 <row>1 |d <cell>1 <table>2 |e <cell>2 "
                          "<row>2 </table>2 |f <cell>1 <row>1 </table>1 |after");
  ASSERT_EQ(rec.Rows.size(), 4u);
  ASSERT_EQ(rec.Rows[0].Cells.size(), 2u);  // the still-open record after the last \cellx is dropped
  EXPECT_EQ(rec.Rows[0].Cells[1].RightBoundaryTw, 2000);
  EXPECT_EQ(rec.Rows[0].Alignment, rtf_al_Center);
  // Rows are recorded as they end, so the nested row is number 2 and the outer row around it,
  // ended later by \row, is number 3.
  EXPECT_EQ(rec.Rows[2].Cells[0].RightBoundaryTw, 500);
  EXPECT_EQ(r.TableNestingLevel(), 0);
}

TEST(RtfReaderTables, RowAndCellProperties) {
  TWLRTFReader r;
  TRecorder rec(r);
  // Cell keywords describe the cell that the next \cellx closes: everything up to \cellx1440
  // belongs to the first cell, and \clvmrg starts the second with none of the first one's colour
  // or merge marks.
  const char* rtf = R"({\rtf1{\colortbl;\red255\green0\blue0;}
\trowd\trgaph108\trleft-108\trrh300\trhdr\trpaddl100\trpaddfl3\trspdt20\trspdft3\trftsWidth2\trwWidth2500
\trbrdrt\brdrs\brdrw10\trbrdrh\brdrdb\brdrw99
\clvmgf\clmgf\clmrg\clcbpat1\clshdng2000\clvertalc\clbrdrl\brdrdot\brdrw5\clftsWidth3\clwWidth1440\cellx1440
\clvmrg\clcbpat0\wordloomcbw77\cellx2880
\pard\intbl x\cell y\cell\row})";
  ASSERT_EQ(r.ParseBytes(rtf), 0);
  ASSERT_EQ(rec.Rows.size(), 1u);
  const TWLRTFRowProperties& row = rec.Rows[0];
  EXPECT_EQ(row.GapHalfTw, 108);
  EXPECT_EQ(row.LeftTw, -108);
  EXPECT_EQ(row.HeightTw, 300);
  EXPECT_TRUE(row.HeadingRow);
  // Index 0 is the left side here and index 1 the top. Unit 3 in \trpaddfl and \trspdft says that
  // the value is in twips.
  EXPECT_EQ(row.PaddingTw[0], 100);
  EXPECT_TRUE(row.PaddingTwips[0]);
  EXPECT_EQ(row.SpacingTw[1], 20);
  EXPECT_TRUE(row.SpacingTwips[1]);
  EXPECT_EQ(row.BestWidth, -2500);  // unit 2: fiftieths of a percent, kept negative
  EXPECT_TRUE(row.BestWidthPercent);
  EXPECT_EQ(row.Border.Sides[rtf_side_Top].Style, 1);
  EXPECT_EQ(row.Border.Sides[rtf_side_Top].Width, 10);  // inside borders do not overwrite it
  EXPECT_EQ(row.Border.Sides[rtf_side_Right].Style, 0);
  EXPECT_TRUE(row.CustomWidths);
  ASSERT_EQ(row.Cells.size(), 2u);
  const TWLRTFCellProperties& c0 = row.Cells[0];
  EXPECT_EQ(c0.VMerge, rtf_mg_First);
  EXPECT_EQ(c0.HMerge, rtf_mg_First);  // a first-merge mark is not overwritten
  // \clcbpat1 picks entry 1 of \colortbl, the red one. The empty entry before the first semicolon
  // is number 0, the automatic colour that the second cell asks for.
  EXPECT_EQ(c0.Color, RGBColor(255, 0, 0));
  EXPECT_EQ(c0.Shading, 2000);
  EXPECT_EQ(c0.VAlign, 2);
  EXPECT_EQ(c0.Border.Sides[rtf_side_Left].Style, 5);
  // \clftsWidth3 means twips, so this width stays positive, unlike the row's -2500, which stands
  // for 2500 / 50 = 50 percent.
  EXPECT_EQ(c0.BestWidth, 1440);
  EXPECT_EQ(c0.RightBoundaryTw, 1440);
  const TWLRTFCellProperties& c1 = row.Cells[1];
  EXPECT_EQ(c1.VMerge, rtf_mg_Continued);
  EXPECT_EQ(c1.Color, clNone);  // the automatic colour is no cell colour
  EXPECT_EQ(c1.CustomBestWidth, 77);
}

// Files without \intbl, rows without cells and \cell outside a paragraph of the table still give
// table events in order, and never more cell records than the cap.
TEST(RtfReaderTables, LooseTableMarkup) {
  TWLRTFReader r;
  TRecorder rec(r);
  ASSERT_EQ(r.ParseBytes(R"({\rtf1 \trowd \row \cellx1000 \cellx2000 AAA \cell BBB \cell \row })"), 0);
  // The space before each \cell belongs to the text, hence the two spaces after AAA and BBB. No
  // paragraph follows the last \row, so the end of the input has to close the table.
  EXPECT_EQ(rec.Joined(), "<table>1 <row>1 |AAA  <cell>1 |BBB  <cell>1 <row>1 </table>1");
  // A row gets the cells known when it ends. The first \row comes before any \cellx and has none;
  // the two \cellx after it count for the second row, although no new \trowd introduces them.
  EXPECT_EQ(rec.Rows[0].Cells.size(), 0u);
  EXPECT_EQ(rec.Rows[1].Cells.size(), 2u);

  std::string many = "{\\rtf1 \\trowd";
  // A thousand cells with right edges from 0 to 9990 twips, each with a border of its own. The
  // parse must still return 0, whatever the cap does to the row.
  for (int i = 0; i < 1000; ++i) many += "\\clbrdrl\\brdrs\\cellx" + std::to_string(i * 10);
  many += "\\pard\\intbl x\\cell\\row}";
  TWLRTFReader r2;
  TRecorder rec2(r2);
  ASSERT_EQ(r2.ParseBytes(many), 0);
  ASSERT_EQ(rec2.Rows.size(), 1u);
  EXPECT_LE(rec2.Rows[0].Cells.size(), static_cast<size_t>(kRTFMaxCells));
}

TEST(RtfReaderTables, SectionAndDocumentProperties) {
  TWLRTFReader r;
  TWLRTFSectionProperties sect;
  TWLRTFDocProperties doc;
  // The properties are copied while the text is being delivered, when the keywords before x have
  // taken effect. Without any text the two structures would keep their initial values and the
  // checks below would fail.
  r.OnNewText = [&](TWLRTFReader& s, const std::string&, TWLRTFPosition) {
    sect = s.SectionProps();
    doc = s.DocProps();
  };
  ASSERT_EQ(r.ParseBytes(R"({\rtf1\paperw11906\paperh16838\margl1134\margr567\margt1000\margb900\pgnstart3\facingp\landscape
\sectd\cols2\sbkodd\pgnx100\pgny200\pgnlcrm\headery500\footery600 x})"),
            0);
  EXPECT_EQ(doc.PaperWidthTw, 11906);
  EXPECT_EQ(doc.PaperHeightTw, 16838);
  EXPECT_EQ(doc.MarginLeftTw, 1134);
  EXPECT_EQ(doc.MarginRightTw, 567);
  EXPECT_EQ(doc.MarginTopTw, 1000);
  EXPECT_EQ(doc.MarginBottomTw, 900);
  EXPECT_EQ(doc.FirstPageNumber, 3);
  EXPECT_TRUE(doc.FacingPages && doc.Landscape);
  EXPECT_EQ(sect.ColumnCount, 2);
  EXPECT_EQ(sect.BreakKind, rtf_sb_Odd);
  EXPECT_EQ(sect.PageNumberXTw, 100);
  EXPECT_EQ(sect.PageNumberYTw, 200);
  EXPECT_EQ(sect.PageNumberFormat, rtf_pn_LowerRoman);
  EXPECT_EQ(sect.HeaderYTw, 500);
  EXPECT_EQ(sect.FooterYTw, 600);
}

// Nesting edges: a \nestcell in a paragraph without \itap, and one paragraph that leaves two
// table levels at once.
TEST(RtfReaderTables, NestingEdges) {
  struct Case {
    const char* Rtf;
    const char* Events;
  };
  const Case cases[] = {
      // \nestcell is a cell one level deeper than the paragraph's.
      {R"({\rtf1 \pard\intbl a\nestcell b\cell\row\pard after\par})",
       "<table>1 <table>2 a <cell>2 </table>2 |b <cell>1 <row>1 </table>1 |after"},
      {R"({\rtf1 \pard\intbl\itap1 a\cell\pard\intbl\itap2 b\nestcell{\*\nesttableprops\trowd\cellx500\nestrow}\pard after\par})",
       "<table>1 a <cell>1 <table>2 |b <cell>2 <row>2 </table>2 </table>1 |after"},
  };
  for (const Case& c : cases) {
    TWLRTFReader r;
    TRecorder rec(r);
    EXPECT_EQ(r.ParseBytes(c.Rtf), 0) << c.Rtf;
    // In the first case a is delivered only after \nestcell has opened level 2, and b closes that
    // level again without a \nestrow. In the second, the paragraph after the table closes level 2
    // before level 1, and no <row>1 is made up for the outer row that never met its \row.
    EXPECT_EQ(rec.Joined(), c.Events) << c.Rtf;
    EXPECT_EQ(r.TableNestingLevel(), 0) << c.Rtf;
  }
}
