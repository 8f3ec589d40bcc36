/*
 * Tests the character-level layer of WLF: hexadecimal, quoted fields, string lines, record
 * headers, and the line writer and reader. Encoded values are read back to the value they came
 * from, and malformed input has to be refused with a false result, not repaired. The reader keeps
 * one position through lines, blocks and Unicode lines, so these have to be read in the order they
 * were written.
 */
#include <gtest/gtest.h>

#include "engine/WLFCodec.h"

TEST(WLFCodec, Hexadecimal) {
  // The length 3 is given because a plain literal would end at the NUL. Encoding gives upper-case
  // digits; decoding below takes lower case too.
  EXPECT_EQ(WLFHexEncode(std::string("A\0\xff", 3)), "4100FF");
  std::string out;
  EXPECT_TRUE(WLFHexDecode("4100ff", out));
  EXPECT_EQ(out, std::string("A\0\xff", 3));
  EXPECT_TRUE(WLFHexDecode("", out));
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(WLFHexDecode("410", out));  // odd length decodes nothing
  EXPECT_FALSE(WLFHexDecode("41G0", out));
  EXPECT_FALSE(WLFHexDecode("4 00", out));
}

TEST(WLFCodec, QuotedFieldsAndStringLines) {
  struct Case { std::string value; std::string quoted; };
  // Inner quotes are doubled. Line breaks or a NUL would break up the record's line, so that value
  // becomes x and quoted hexadecimal: a, CR, LF, b, NUL give 610D0A6200.
  const Case cases[] = {
      {"plain", "\"plain\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"", "\"\""},
      {std::string("a\r\nb\0", 5), "x\"610D0A6200\""},
  };
  for (const Case& c : cases) {
    std::string q;
    WLFAppendQuoted(c.value, q);
    EXPECT_EQ(q, c.quoted);
    // The trailing field shows that the scanner stops right after the closing quote.
    const std::string line = q + " 5";
    TWLFFieldScanner f(line);
    std::string back;
    ASSERT_TRUE(f.Quoted(back)) << q;
    EXPECT_EQ(back, c.value);
    int32_t n;
    EXPECT_TRUE(f.Number(n));
    EXPECT_EQ(n, 5);
  }
  // The plain name x"41" looks like an encoded one, so it has to come back as these five
  // characters and not as A.
  for (const std::string& s : {std::string("name"), std::string("x\"41\""), std::string("a\nb"), std::string()}) {
    std::string line = WLFEncodeStringLine(s);
    EXPECT_FALSE(WLFNeedsHex(line));
    EXPECT_EQ(WLFDecodeStringLine(line), s);
  }
}

TEST(WLFCodec, HeaderParsing) {
  TWLFVersion v13{1, 3}, v10{1, 0};
  TWLFHeader h;
  // Style 0, 3 lines, paragraph 1, flags 1, read mode 0, then the tag; what follows the tag goes
  // into Tail undecoded, quotes included.
  ASSERT_TRUE(WLFParseHeader("0 3 1 1 0 \"tag \"\"q\"\"\" \"hint\"", v13, true, h));
  EXPECT_EQ(h.StyleNo, 0);
  EXPECT_EQ(h.LineCount, 3);
  EXPECT_EQ(h.ParaNo, 1);
  EXPECT_EQ(h.ItemFlags, 1);
  EXPECT_EQ(h.Tag, "tag \"q\"");
  EXPECT_EQ(h.Tail, "\"hint\"");

  // A -8 record carries the version itself, whatever version is passed in.
  ASSERT_TRUE(WLFParseHeader("-8 1 3", v10, true, h));
  EXPECT_EQ(h.VersionMajor, 1);
  EXPECT_EQ(h.VersionMinor, 3);

  // Version 1.0 has no ItemFlags field; quoting of tags starts with 1.3.
  ASSERT_TRUE(WLFParseHeader("0 1 -1 0 \"w\"", v10, true, h));
  EXPECT_EQ(h.ParaNo, -1);
  EXPECT_EQ(h.ReadMode, 0);
  EXPECT_EQ(h.Tag, "\"w\"");
  // With string tags an unquoted 0 means no tag; with integer tags, below, the digits are kept.
  ASSERT_TRUE(WLFParseHeader("0 1 0 0 0 0", v13, true, h));
  EXPECT_EQ(h.Tag, "");
  ASSERT_TRUE(WLFParseHeader("0 1 0 0 0 17", v13, false, h));
  EXPECT_EQ(h.Tag, "17");
  ASSERT_TRUE(WLFParseHeader("\"Heading\" 1 \"Centered\" 0 0 0", v13, true, h));
  EXPECT_TRUE(h.StyleByName);
  EXPECT_EQ(h.StyleName, "Heading");
  EXPECT_EQ(h.ParaName, "Centered");

  const char* bad[] = {
      "",
      "0  1 0 0 0 0",         // double space
      "0 1 0 0 0x 0",         // number followed by a letter
      "0 1a 0 0 0 0",
      "0 -1 0 0 0 0",         // negative line count
      "0 1 0 0 0",            // tag missing
      "0 1 0 0 0 \"open",     // unterminated quote
      "0 1 0 0 0 \"a\"b",     // quote followed by a letter
      "99999999999 1 0 0 0 0",
      "- 1 0 0 0 0",
      "-8 1",
  };
  for (const char* b : bad) EXPECT_FALSE(WLFParseHeader(b, v13, true, h)) << b;
  EXPECT_FALSE(WLFParseHeader("0 1 0 0 0 abc", v13, false, h));  // integer tags
}

TEST(WLFCodec, LineKinds) {
  std::string data;
  TWLFLineWriter w(data);
  w.Line("first");
  w.Block("blk");
  w.Line("after");
  w.UnicodeLine(std::string("A\0B\0", 4));
  w.UnicodeLine("");
  data += "x\ry\nz\n\rw";
  TWLFLineReader r(data);
  std::string_view s;
  ASSERT_TRUE(r.ReadLine(s));
  EXPECT_EQ(s, "first");
  ASSERT_TRUE(r.ReadBlock(s));
  EXPECT_EQ(s, "blk");
  ASSERT_TRUE(r.ReadLine(s));
  EXPECT_EQ(s, "after");
  ASSERT_TRUE(r.ReadUnicodeLine(s));
  EXPECT_EQ(s, std::string_view("A\0B\0", 4));
  ASSERT_TRUE(r.ReadUnicodeLine(s));
  EXPECT_EQ(s, "");
  // LF CR counts as two line ends, hence the empty line between z and w. The last line needs no
  // ending.
  const char* want[] = {"x", "y", "z", "", "w"};
  for (const char* w2 : want) {
    ASSERT_TRUE(r.ReadLine(s));
    EXPECT_EQ(s, w2);
  }
  EXPECT_FALSE(r.ReadLine(s));

  // A block must follow CR LF; its length is checked against the bytes left.
  const std::string d2("a\n\3\0\0\0xyz", 9), d3("a\r\n\xff\xff\xff\x7fxyz", 10), d4("a\0b", 3);
  TWLFLineReader r2(d2);
  ASSERT_TRUE(r2.ReadLine(s));
  EXPECT_FALSE(r2.ReadBlock(s));
  // The length reads as 2147483647 with three bytes left.
  TWLFLineReader r3(d3);
  ASSERT_TRUE(r3.ReadLine(s));
  EXPECT_FALSE(r3.ReadBlock(s));
  // A NUL ends a line and is consumed, so a run of them cannot stall a reader.
  TWLFLineReader r4(d4);
  ASSERT_TRUE(r4.ReadLine(s));
  EXPECT_EQ(s, "a");
  ASSERT_TRUE(r4.ReadLine(s));
  EXPECT_EQ(s, "b");
}
