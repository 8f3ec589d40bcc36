// Plain text converted to WLF in parts reads back as the document a whole import and a whole
// write give, whatever the part size and wherever the parts meet.
#include <gtest/gtest.h>

#include <string>

#include "engine/CWLDataRoot.h"
#include "engine/WLFFiles.h"
#include "engine/WLStyle.h"
#include "platform/CodePage.h"
#include "platform/WLBase.h"

namespace {

std::string WholeConversion(std::string_view text, TWLSaveFormat format) {
  TWLStandaloneData d;
  d.WLFOptions = wlMainWindowWLFOptions;
  EXPECT_TRUE(LoadDocumentFromBytes(d, text).Ok);
  std::string out;
  EXPECT_TRUE(SaveDocumentToBytes(d, format, out));
  return out;
}

// The document the bytes read back as, written whole (a canonical form).
std::string ReadBack(const std::string& wlf) {
  TWLStandaloneData d;
  d.WLFOptions = wlMainWindowWLFOptions;
  EXPECT_TRUE(LoadWLFFromBytes(d, wlf).Ok);
  std::string out;
  EXPECT_TRUE(SaveDocumentToBytes(d, TWLSaveFormat::TextWLF, out));
  return out + "items " + std::to_string(d.ItemCount());
}

std::string Utf16(std::u16string_view s, bool bigEndian = false) {
  std::string b = bigEndian ? std::string("\xFE\xFF", 2) : std::string("\xFF\xFE", 2);
  for (char16_t c : s) {
    b += static_cast<char>(bigEndian ? c >> 8 : c & 0xFF);
    b += static_cast<char>(bigEndian ? c & 0xFF : c >> 8);
  }
  return b;
}

TEST(TextToWLF, PartsReadBackAsTheWholeConversion) {
  // Every line ending, form feeds at a paragraph start and inside a line, tabs, empty lines,
  // and a last line with and without its ending.
  const std::string mixed = "first line\r\nsecond\n\rthird\rfourth\n\n\tindented\ttwice\r\n\fpage\r\nmid\fline\r\n"
                            "\r\n\r\nlast";
  const std::string cases[] = {mixed, mixed + "\r\n", "", "\r\n", "one", std::string(3000, 'x') + "\n" + mixed,
                               Utf16(u"uni\x2028" u"code\x2029" u"para\vvt\r\nend\r\n"),
                               Utf16(u"odd") + "x",                          // half a character at the end
                               Utf16(u"big\r\n\n\rend\n\r", true) + "y",      // big-endian, half a character
                               "\xEF\xBB\xBFutf-8 w\xC3\xA9rld\r\n\xE2\x82\xAC\n", // UTF-8 with its mark
                               "caf\xE9 cr\xE8me\r\nna\xEFve\n",             // not UTF-8: Windows-1252
                               "a\n\rb\n\n\rc\r\n\rd\n\r\n\re\n\xC3\xA9\n"};   // pairs and near-pairs
  for (const std::string& text : cases)
    for (TWLSaveFormat format : {TWLSaveFormat::BinaryWLF, TWLSaveFormat::TextWLF})
      for (size_t part : {1u, 2u, 3u, 7u, 4096u})
        // Text decoded in slices of every size, meeting at every line end.
        for (size_t slice : {size_t(1), size_t(2), size_t(5), size_t(1) << 20}) {
          TWLStandaloneData d;
          d.WLFOptions = wlMainWindowWLFOptions;
          std::string out = "kept";
          TWLLoadResult result;
          ASSERT_TRUE(ConvertTextToWLF(d, text, format, out, 0, 0, part, &result, slice));
          TWLStandaloneData w;
          const TWLLoadResult wholeResult = LoadDocumentFromBytes(w, text);
          EXPECT_EQ(result.Encoding, wholeResult.Encoding);
          EXPECT_EQ(result.Format, wholeResult.Format);
          EXPECT_EQ(result.OddByteReplaced, wholeResult.OddByteReplaced);
          ASSERT_EQ(out.substr(0, 4), "kept");
          out.erase(0, 4);
          const std::string whole = WholeConversion(text, format);
          EXPECT_EQ(ReadBack(out), ReadBack(whole)) << "part " << part << " slice " << slice << " text " << text.size();
          // Parts larger than the document write the very same bytes.
          if (part == 4096u) {
            EXPECT_EQ(out, whole);
          }
          EXPECT_EQ(d.ItemCount(), 0);
        }
}

// Opening a text decodes it a megabyte at a time: the document is the one its whole decoding
// gives, also where a slice would end between the two halves of a line feed + carriage return.
TEST(TextLoad, SlicedDecodingGivesTheWholeDecodingsDocument) {
  const size_t kSlice = size_t(1) << 20;
  for (int encoding = 0; encoding < 4; ++encoding)  // Windows-1252, UTF-8 with mark, UTF-16 LE, BE
    for (int shift : {-1, 0, 1}) {
      // The line feed of "\n\r" lands where the first slice may end (units for UTF-16).
      const size_t at = (encoding >= 2 ? kSlice / 2 : kSlice) - 1 + shift;
      std::string content;
      while (content.size() + 90 < at) content += std::string(80, 'x') + "\r\n";
      content += std::string(at - content.size(), 'y') + "\n\rnext\n\nlast " + std::string(kSlice / 2, 'z') +
                 "\r\n\r\nend";
      ASSERT_EQ(content[at], '\n');
      std::u16string units(content.begin(), content.end());
      std::string bytes;
      if (encoding == 0) {
        bytes = content + "caf\xE9";
        units += u"caf\u00E9";
      } else if (encoding == 1) {
        bytes = "\xEF\xBB\xBF" + content + "\xE2\x82\xAC";
        units += u"\u20AC";
      } else {
        bytes = Utf16(units, encoding == 3);
      }
      TWLStandaloneData d, ref;
      const TWLLoadResult r = LoadDocumentFromBytes(d, bytes);
      ASSERT_TRUE(r.Ok);
      const TWLTextEncoding expected[] = {TWLTextEncoding::Windows1252, TWLTextEncoding::Utf8,
                                          TWLTextEncoding::Utf16LE, TWLTextEncoding::Utf16BE};
      EXPECT_EQ(r.Encoding, expected[encoding]);
      ASSERT_TRUE(ref.ImportTextUnicode(Utf16(units), 0, 0, false));
      std::string got, want;
      ASSERT_TRUE(SaveDocumentToBytes(d, TWLSaveFormat::TextWLF, got));
      ASSERT_TRUE(SaveDocumentToBytes(ref, TWLSaveFormat::TextWLF, want));
      EXPECT_EQ(d.ItemCount(), ref.ItemCount()) << "encoding " << encoding << " shift " << shift;
      EXPECT_TRUE(got == want) << "encoding " << encoding << " shift " << shift;
    }
}

TEST(TextToWLF, OnlyToWLF) {
  TWLStandaloneData d;
  std::string out = "before";
  EXPECT_FALSE(ConvertTextToWLF(d, "text", TWLSaveFormat::AnsiText, out));
  EXPECT_FALSE(ConvertTextToWLF(d, "text", TWLSaveFormat::UnicodeText, out));
  // WLF is no plain text: the caller loads and saves it.
  std::string wlf;
  ASSERT_TRUE(SaveDocumentToBytes(d, TWLSaveFormat::TextWLF, wlf));
  EXPECT_FALSE(ConvertTextToWLF(d, wlf, TWLSaveFormat::BinaryWLF, out));
  EXPECT_EQ(out, "before");
}

}  // namespace
