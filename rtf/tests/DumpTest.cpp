/*
 * Runs small RTF strings through the dump functions and compares the stream with the expected
 * text: in Events mode the reader's events, the font and color tables and the result code, in Text
 * mode the text alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "rtf/WLRTFDump.h"
#include "rtf/WLRTFReader.h"

TEST(RtfDump, EventLines) {
  std::ostringstream out;
  const char* rtf = R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0 Arial;}}{\colortbl;\red255\green0\blue0;}
\pard\qc\f0\fs20 {\b\cf1 \'c0"}\u8364?\par
\trowd\cellx1000\pard\intbl c\cell\row\pard\page x})";
  int code = DumpRTFBytes(rtf, TWLRTFDumpMode::Events, out);
  EXPECT_EQ(code, 0);
  const std::string want =
      "text cont cp=1251 font=0:\"Arial\" size=10 b color=#FF0000 | center \"\xd0\x90\\\"\"\n"
      "utext cont font=0:\"Arial\" size=10 | center \"\xe2\x82\xac\"\n"
      "table start level=1\n"
      "text para cp=1251 font=0:\"Arial\" size=10 | left table=1 \"c\"\n"
      "cell end level=1\n"
      "row end level=1 cells=1 x=1000,\n"
      "page-break\n"
      "table end level=1\n"
      "text para cp=1251 font=0:\"Arial\" size=10 | left \"x\"\n"
      "end\n"
      "font 0 number=0 charset=1 family=0 \"Arial\"\n"
      "color 0 auto\n"
      "color 1 #FF0000\n"
      "result 0\n";
  EXPECT_EQ(out.str(), want);
}

TEST(RtfDump, TextOnly) {
  struct Case {
    const char* Rtf;
    const char* Want;
  };
  // \line breaks like \par, a last paragraph without \par still gets its line end, hidden text is
  // dropped, and an empty cell keeps its tab.
  const Case cases[] = {
      {R"({\rtf1 a\par b\line c\par\par d})", "a\nb\nc\n\nd\n"},
      {R"({\rtf1 {\v hidden}shown})", "shown\n"},
      {R"({\rtf1 \trowd\cellx1\cellx2\pard\intbl a\cell\cell b\cell\row\pard after\par})", "a\t\tb\nafter\n"},
      {R"({\rtf1 })", ""},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    EXPECT_EQ(DumpRTFBytes(c.Rtf, TWLRTFDumpMode::Text, out), 0) << c.Rtf;
    EXPECT_EQ(out.str(), c.Want) << c.Rtf;
  }
  // A file that cannot be opened still gets a result line in Events mode.
  std::ostringstream out;
  EXPECT_EQ(DumpRTFFile("/nonexistent.rtf", TWLRTFDumpMode::Events, out), rtf_ec_FileOpenError);
  EXPECT_EQ(out.str(), "result 8\n");
}
