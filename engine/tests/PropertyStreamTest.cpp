/*
 * Checks the binary property stream by writing values, comparing some of the bytes, and reading
 * them back in the order they were written. The writer collects its output in Out, which a reader
 * then walks from the front, so a read of the wrong kind or in the wrong order breaks those that
 * follow. Hand-made byte strings cover forms that the writer isn't asked for here, and damaged
 * input, where a read must return false and the reader must remember the failure.
 */
#include <gtest/gtest.h>

#include "engine/WLPropertyStream.h"

namespace {
// Takes ints so that values such as 0x80 need no cast in the tables. Zero bytes are kept, as the
// string is built byte by byte and not from a literal.
std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s.push_back(static_cast<char>(v));
  return s;
}
}  // namespace

TEST(PropertyStream, IntegersTakeTheSmallestEncoding) {
  struct Case { int64_t v; std::string want; };
  // The first byte is the type: 2, 3, 4 and 19 stand for 1, 2, 4 and 8 bytes of signed value, low
  // byte first. 128 is one past the signed byte, so it takes type 3 and the bytes 0x80, 0.
  const Case cases[] = {
      {0, Bytes({2, 0})},
      {-128, Bytes({2, 0x80})},
      {127, Bytes({2, 0x7F})},
      {128, Bytes({3, 0x80, 0})},
      {-32768, Bytes({3, 0x00, 0x80})},
      {32768, Bytes({4, 0x00, 0x80, 0, 0})},
      {-2147483648LL, Bytes({4, 0, 0, 0, 0x80})},
      {2147483648LL, Bytes({19, 0, 0, 0, 0x80, 0, 0, 0, 0})},
  };
  for (const Case& c : cases) {
    TWLPropertyWriter w;
    w.WriteInteger(c.v);
    EXPECT_EQ(w.Out, c.want) << c.v;
    TWLPropertyReader r(w.Out);
    int64_t back = 0;
    ASSERT_TRUE(r.ReadInteger(back));
    EXPECT_EQ(back, c.v);
    EXPECT_TRUE(r.AtEnd());
  }
}

TEST(PropertyStream, StyleTableShapeRoundTrips) {
  // A collection of two entries with nested names, as style tables are written.
  TWLPropertyWriter w;
  w.WriteCollectionBegin();
  w.WriteListBegin();
  w.PropertyString("StyleName", "Heading");
  // Prefixes stack up and are joined with dots, giving "Border.VisibleBorders.Left" below. Each
  // push needs its pop, or "Alignment" would be written with a prefix as well.
  w.PushPrefix("Border");
  w.Property("Width", 3);
  w.PushPrefix("VisibleBorders");
  w.PropertyBool("Left", false);
  w.PopPrefix();
  w.PopPrefix();
  w.PropertyIdent("Alignment", "wlaCenter");
  w.PropertySet("Style", {"fsBold", "fsItalic"});
  w.WriteName("Name");
  w.WriteWideString(u"\u00e9\u4e2d");
  w.PropertyBinary("Data", std::string("\0\1\2", 3));
  w.WriteListEnd();
  w.WriteListBegin();
  // 300 characters don't fit a length of one byte, so this value needs the long string form.
  w.PropertyString("Long", std::string(300, 'a'));
  w.WriteListEnd();
  // Closes the collection itself; the list end before it closed the second item.
  w.WriteListEnd();

  EXPECT_EQ(w.Out[0], 14);
  TWLPropertyReader r(w.Out);
  ASSERT_TRUE(r.ReadCollectionBegin());
  ASSERT_TRUE(r.ReadCollectionItemBegin());
  std::string name, s;
  ASSERT_TRUE(r.ReadName(name));
  EXPECT_EQ(name, "StyleName");
  ASSERT_TRUE(r.ReadString(s));
  EXPECT_EQ(s, "Heading");
  ASSERT_TRUE(r.ReadName(name));
  EXPECT_EQ(name, "Border.Width");
  int32_t i;
  ASSERT_TRUE(r.ReadInt32(i));
  EXPECT_EQ(i, 3);
  ASSERT_TRUE(r.ReadName(name));
  EXPECT_EQ(name, "Border.VisibleBorders.Left");
  // Starts as true, so that a read which leaves the variable alone is noticed.
  bool b = true;
  ASSERT_TRUE(r.ReadBoolean(b));
  EXPECT_FALSE(b);
  ASSERT_TRUE(r.ReadName(name));
  ASSERT_TRUE(r.ReadIdent(s));
  EXPECT_EQ(s, "wlaCenter");
  ASSERT_TRUE(r.ReadName(name));
  std::vector<std::string> set;
  ASSERT_TRUE(r.ReadSet(set));
  EXPECT_EQ(set, (std::vector<std::string>{"fsBold", "fsItalic"}));
  ASSERT_TRUE(r.ReadName(name));
  std::u16string ws;
  ASSERT_TRUE(r.ReadWideString(ws));
  EXPECT_EQ(ws, u"\u00e9\u4e2d");
  ASSERT_TRUE(r.SkipProperty());  // Data
  // No ReadListEnd follows, yet the next item must begin right after this, so the end marker has
  // to be consumed by then.
  ASSERT_TRUE(r.EndOfList());
  ASSERT_TRUE(r.ReadCollectionItemBegin());
  ASSERT_TRUE(r.ReadName(name));
  ASSERT_TRUE(r.ReadString(s));
  EXPECT_EQ(s.size(), 300u);
  ASSERT_TRUE(r.ReadListEnd());
  ASSERT_TRUE(r.ReadListEnd());
  EXPECT_TRUE(r.AtEnd());
  EXPECT_FALSE(r.Failed());

  // The generic reader sees the same structure.
  TWLPropertyReader g(w.Out);
  TWLPropValue v;
  ASSERT_TRUE(g.ReadValue(v));
  ASSERT_EQ(v.CollectionItems.size(), 2u);
  // The nested names are stored flat: Border.Width and Border.VisibleBorders.Left count as two of
  // the seven properties, and Data is the last, at index 6.
  EXPECT_EQ(v.CollectionItems[0].size(), 7u);
  // The length is given because the data starts with a zero byte, at which a plain literal would
  // end.
  EXPECT_EQ(v.CollectionItems[0][6].Value.Str, std::string("\0\1\2", 3));
}

TEST(PropertyStream, ComponentHeaderAndFloats) {
  TWLPropertyWriter w;
  w.WriteSignature();
  w.WriteComponentHeader("TWLTableSW", "");
  w.WriteName("X");
  w.WriteDouble(2.5);
  // The first end closes the property list, the second the empty list of child components.
  w.WriteListEnd();
  w.WriteListEnd();
  TWLPropertyReader r(w.Out);
  std::string cls, name, prop;
  ASSERT_TRUE(r.ReadSignature());
  ASSERT_TRUE(r.ReadComponentHeader(cls, name));
  EXPECT_EQ(cls, "TWLTableSW");
  ASSERT_TRUE(r.ReadName(prop));
  double d = 0;
  ASSERT_TRUE(r.ReadFloat(d));
  EXPECT_EQ(d, 2.5);
  EXPECT_TRUE(r.EndOfList());
  EXPECT_TRUE(r.EndOfList());

  // An 80-bit extended 1.0 and a filer-flag prefix with a child position.
  std::string ext = Bytes({5, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F});
  TWLPropertyReader e(ext);
  // The mantissa comes first, low byte first, with its explicit top bit in 0x80. The exponent
  // 0x3FFF equals the bias, so the value is 1.0 * 2^0.
  ASSERT_TRUE(e.ReadFloat(d));
  EXPECT_EQ(d, 1.0);
  std::string flagged = Bytes({0xF2, 2, 5, 3, 'T', 'A', 'B', 1, 'n'});
  TWLPropertyReader f(flagged);
  // 0xF2 is the flag byte, and 2, 5 is the child position as a one-byte integer. The class and the
  // name follow, each after its length.
  ASSERT_TRUE(f.ReadComponentHeader(cls, name));
  EXPECT_EQ(cls, "TAB");
  EXPECT_EQ(name, "n");
}

TEST(PropertyStream, NamesLongerThanAByteAreRefusedByTheWriter) {
  TWLPropertyWriter w;
  // Neither part is too long alone, but 200 + 1 for the dot + 60 makes 261, over the 255 that a
  // length byte can hold.
  w.PushPrefix(std::string(200, 'a'));
  EXPECT_THROW(w.WriteName(std::string(60, 'b')), std::length_error);
  EXPECT_THROW(w.WriteIdent(std::string(256, 'c')), std::length_error);
}

TEST(PropertyStream, DamagedInputFailsCleanly) {
  // Each is cut or lies about a length; every read must fail without touching memory beyond.
  const std::string cases[] = {
      Bytes({}),
      Bytes({3, 1}),                          // int16 cut
      Bytes({6, 5, 'a'}),                     // short string cut
      Bytes({12, 0xFF, 0xFF, 0xFF, 0x7F}),    // long string of 2 GB announced
      Bytes({18, 0xFF, 0xFF, 0xFF, 0xFF}),    // wide string of 4 G units announced
      Bytes({10, 5, 0, 0, 0, 1, 2}),          // binary cut
      Bytes({11, 2, 'a', 'b'}),               // set without end
      Bytes({99}),                            // unknown type
      Bytes({1, 2, 0}),                       // list without end
      Bytes({14, 1, 1, 'A'}),                 // collection item cut after a name
  };
  for (const std::string& c : cases) {
    TWLPropertyReader r(c);
    EXPECT_FALSE(r.SkipValue()) << c.size();
    // Empty input has nothing to skip, so false is enough there and the failure flag is left open.
    EXPECT_TRUE(r.Failed() || c.empty());
  }
  // Nesting beyond the cap fails instead of recursing without bound.
  std::string deep(100000, '\x01');
  TWLPropertyReader r(deep);
  // Each byte 1 opens a list inside the one before, so this input asks for 100000 levels. The ten
  // levels below, closed by ten zero bytes, must stay within the cap.
  EXPECT_FALSE(r.SkipValue());
  std::string ok = std::string(10, '\x01') + std::string(10, '\0');
  TWLPropertyReader r2(ok);
  EXPECT_TRUE(r2.SkipValue());
  EXPECT_TRUE(r2.AtEnd());
}
