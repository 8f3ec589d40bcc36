// Plain text converted to WLF in parts reads back as the document a whole import and a whole
// write give, whatever the part size and wherever the parts meet.
#include <gtest/gtest.h>

#include <string>

#include "engine/CWLDataRoot.h"
#include "engine/WLFFiles.h"
#include "engine/WLStyle.h"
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

std::string Utf16(std::u16string_view s) {
  std::string b("\xFF\xFE", 2);
  for (char16_t c : s) {
    b += static_cast<char>(c & 0xFF);
    b += static_cast<char>(c >> 8);
  }
  return b;
}

TEST(TextToWLF, PartsReadBackAsTheWholeConversion) {
  // Every line ending, form feeds at a paragraph start and inside a line, tabs, empty lines,
  // and a last line with and without its ending.
  const std::string mixed = "first line\r\nsecond\n\rthird\rfourth\n\n\tindented\ttwice\r\n\fpage\r\nmid\fline\r\n"
                            "\r\n\r\nlast";
  const std::string cases[] = {mixed, mixed + "\r\n", "", "\r\n", "one", std::string(3000, 'x') + "\n" + mixed,
                               Utf16(u"uni\x2028" u"code\x2029" u"para\vvt\r\nend\r\n")};
  for (const std::string& text : cases)
    for (TWLSaveFormat format : {TWLSaveFormat::BinaryWLF, TWLSaveFormat::TextWLF})
      for (size_t part : {1u, 2u, 3u, 7u, 4096u}) {
        TWLStandaloneData d;
        d.WLFOptions = wlMainWindowWLFOptions;
        std::string out = "kept";
        ASSERT_TRUE(ConvertTextToWLF(d, text, format, out, 0, 0, part));
        ASSERT_EQ(out.substr(0, 4), "kept");
        out.erase(0, 4);
        const std::string whole = WholeConversion(text, format);
        EXPECT_EQ(ReadBack(out), ReadBack(whole)) << "part " << part << " text " << text.size();
        // Parts larger than the document write the very same bytes.
        if (part == 4096u) {
          EXPECT_EQ(out, whole);
        }
        EXPECT_EQ(d.ItemCount(), 0);
      }
}

TEST(TextToWLF, OnlyToWLF) {
  TWLStandaloneData d;
  std::string out = "before";
  EXPECT_FALSE(ConvertTextToWLF(d, "text", TWLSaveFormat::AnsiText, out));
  EXPECT_FALSE(ConvertTextToWLF(d, "text", TWLSaveFormat::UnicodeText, out));
  EXPECT_EQ(out, "before");
}

}  // namespace
