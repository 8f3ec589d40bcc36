// The committed corpora: valid WLF and text samples (tests/data/wlf) that must load and round trip,
// and damaged files (tests/data/damaged) that must fail or load cleanly, never crash or hang.
// The DISABLED_ test regenerates both from the fixture document:
//   engine_tests --gtest_also_run_disabled_tests --gtest_filter=WLFCorpus.DISABLED_Generate
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "WLFTestFixtures.h"
#include "platform/tests/OutcomeTable.h"
#include "engine/WLFBlocks.h"
#include "engine/WLFCodec.h"
#include "engine/WLFFiles.h"

namespace fs = std::filesystem;

namespace {
const fs::path kData = INKMERE_TEST_DATA;

// Binary mode keeps CR LF and NUL bytes as they are in the file. A file that cannot be opened
// gives an empty string, not an error.
std::string ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

void WriteAll(const fs::path& p, const std::string& bytes) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Directory order is unspecified, so the paths are sorted to give the same sequence on each run. A
// missing directory gives an empty list; the callers check the number of files so that a test
// cannot pass on nothing.
std::vector<fs::path> FilesIn(const fs::path& dir) {
  std::vector<fs::path> out;
  if (!fs::exists(dir)) return out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file()) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

// Shifting by value gives little-endian bytes on any host: 100 becomes 64 00 00 00. These are the
// length prefixes of binary blocks.
std::string Le32(uint32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return s;
}

// The last line gets its CR LF too, which matters where Le32 is appended next: a block is accepted
// only right after CR LF.
std::string Lines(std::initializer_list<std::string> lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

// The valid samples, by file name.
std::map<std::string, std::string> Samples() {
  // Done here because the generating test calls Samples without registering the classes itself.
  RegisterTestClasses();
  std::map<std::string, std::string> out;
  for (bool binary : {false, true}) {
    TWLStandaloneData d;
    HookHost(d);
    d.WLFOptions = wlMainWindowWLFOptions | wlfoSaveDocProperties | wlfoLoadDocProperties;
    // The text pass clears the binary flag; the binary pass takes the main window options as they
    // are.
    if (!binary) d.WLFOptions &= ~wlfoSaveBinary;
    BuildEverything(d);
    TWLLayoutInfo layout;
    layout.LeftMargin = 20;
    layout.MaxTextWidth = 500;
    TWLBackgroundInfo back;
    back.Style = 1;
    back.Color = 0xF0FBFF;
    back.Image = SmallBitmap();
    std::string whole, part;
    d.WriteWLF(whole, 0, nullptr, &layout, &back);
    // Ends as the index of the last list marker, or 0 if there is none. The range below runs on to
    // the item after it, so the selection takes the marker in while starting and ending inside
    // items.
    int marker = 0;
    for (int i = 0; i < d.ItemCount(); ++i)
      if (d.GetItem(i)->StyleNo == wlkListMarker) marker = i;
    TWLItemRange r{2, 1, marker + 1, 3};
    d.WriteWLF(part, 2, &r, &layout, nullptr);
    out[binary ? "everything_binary.wlf" : "everything_text.wlf"] = whole;
    out[binary ? "selection_binary.wlf" : "selection_text.wlf"] = part;
  }
  // There is no -8 line, and the headers have one field fewer: "0 2 0 0 tag" is style 0, two
  // lines, paragraph 0, read mode 0 and the tag, without item flags.
  out["old_version_1_0.wlf"] = Lines({"0 2 0 0 tag", "first", "second", "-1 0 0 0 0 0 1 1", "1 1 -1 0 0", "last"});
  out["version_1_2.wlf"] = Lines({"-8 1 2", "0 1 0 0 0 \"word\"", "x", "-2 1 0 0 0 0 1", "cp", "3 1 0 2 0 0", "y"});
  out["ansi.txt"] = "first line\r\nsecond\tline\r\n\fpage two\nlast";
  // FF FE marks little-endian UTF-16. The text ends one line with CR LF and the next with U+2029.
  out["unicode.txt"] = "\xFF\xFE" + U16(u"\u043f\u0440\u0438\u0432\u0435\u0442\r\nsecond\u2029third");
  return out;
}

// The same stream in both storage forms. Read mode 2 puts it after the lines as a raw block with a
// four-byte length; read mode 0 makes it a line of hexadecimal. The line count is 2 either way, so
// the block counts as a line.
std::string StyleBlock(const std::string& stream, bool binary) {
  if (binary) return Lines({"-9 2 0 0 2 0 1", "WLStyle1"}) + Le32(static_cast<uint32_t>(stream.size())) + stream;
  return Lines({"-9 2 0 0 0 0 1", "WLStyle1", WLFHexEncode(stream)});
}

// Damaged files, by name: truncations of every sample, and hand-made records whose lengths,
// counts, hexadecimal and nesting are wrong.
std::map<std::string, std::string> Damaged(const std::map<std::string, std::string>& samples) {
  std::map<std::string, std::string> out;
  for (const auto& [name, bytes] : samples) {
    std::string stem = fs::path(name).stem().string();
    // Gives 23 cuts per sample, leaving out the empty and the complete file: 240 bytes would be
    // cut at 10, 20 and so on up to 230. The offset is part of the name, so a sample that changes
    // its size gets differently named cuts.
    const size_t steps = 24;
    for (size_t k = 1; k < steps; ++k) {
      size_t at = bytes.size() * k / steps;
      out["cut_" + stem + "_" + std::to_string(at)] = bytes.substr(0, at);
    }
  }
  const std::string v = "-8 1 3\r\n";
  const std::string huge = "2147483647";
  out["empty"] = "";
  out["version_only"] = v;
  out["nul_run"] = v + std::string(4096, '\0');
  // These four records announce 2147483647 lines and supply one or two. A reader has to stop at
  // the end of the data and must not reserve memory or loop by the announced count.
  out["line_count_max_text"] = v + Lines({"0 " + huge + " 0 0 0 0", "a", "b"});
  out["line_count_max_docprops"] = v + Lines({"-9 " + huge + " 0 0 0 0 5", "p"});
  out["line_count_max_marker"] = v + Lines({"-11 " + huge + " 0 0 0 0 0 0 1 0", "hint=x"});
  out["line_count_max_picture"] = v + Lines({"-3 " + huge + " 0 0 0 0 0", "p", "TBitmap"});
  out["numbers_too_large"] = v + Lines({"99999999999 1 0 0 0 0", "a"});
  out["double_space"] = v + Lines({"0  1 0 0 0 0", "a"});
  out["unquoted_end"] = v + Lines({"0 1 0 0 0 \"open", "a"});
  // 410 has an odd number of digits; the next three have valid digits first and then a character
  // that is no digit, so decoding fails partway.
  out["hex_odd_unicode"] = v + Lines({"0 1 0 8 3 0", "410"});
  out["hex_bad_digit"] = v + Lines({"0 1 0 0 4 0", "4G"});
  out["hex_bad_picture"] = v + Lines({"-3 3 0 0 0 0 0", "p", "TBitmap", "42ZZ"});
  out["hex_bad_style"] = v + Lines({"-9 2 0 0 0 0 1", "WLStyle1", "0E01XX"});
  std::string block0 = v + Lines({"-3 3 0 0 2 0 0", "p", "TBitmap"}) + Le32(0);
  out["block_length_zero"] = block0;
  // 0xFFFFFFFF is -1 when taken as signed, while 0x7FFFFFFF in the next file stays positive, so a
  // test for negative lengths alone would let the second one through.
  out["block_length_max"] = v + Lines({"-3 3 0 0 2 0 0", "p", "TBitmap"}) + Le32(0xFFFFFFFFu) + "BM";
  out["block_length_2g"] = v + Lines({"-9 2 0 0 2 0 1", "WLStyle1"}) + Le32(0x7FFFFFFFu) + "\x0E";
  // Written out without Lines because the line before the block has to end in LF alone.
  out["block_after_lf_only"] = v + "-3 3 0 0 2 0 0\r\np\r\nTBitmap\n" + Le32(2) + "BM";
  out["block_cut_length"] = v + Lines({"-3 3 0 0 2 0 0", "p", "TBitmap"}) + "\x05\x00";
  // Five bytes are two UTF-16 units and half of a third, with no line ending.
  out["raw_unicode_unterminated"] = v + Lines({"0 1 0 8 0 0"}) + std::string("A\0B\0C", 5);
  out["raw_unicode_after_lf"] = v + "0 1 0 8 0 0\n" + std::string("A\0\x29\x20", 4);
  out["raw_unicode_many_empty"] = v + Lines({"0 " + huge + " 0 8 0 0"}) + std::string(64, '\0');
  // 500 checkpoints in a row with no item after them to take them.
  out["checkpoints_only"] = [&] {
    std::string s = v;
    for (int i = 0; i < 500; ++i) s += Lines({"-2 1 0 0 0 0 1 0", "cp" + std::to_string(i)});
    return s;
  }();
  out["unknown_kind"] = v + Lines({"-999 0 0 0 0 0"});
  out["unknown_block_binary"] = v + Lines({"-9 1 0 0 2 0 77"}) + Le32(3) + "abc";
  // An ordinary item follows the unknown block, so the pinned item count shows whether the reader
  // skipped exactly the block's two lines.
  out["unknown_block_text"] = v + Lines({"-9 2 0 0 0 0 77", "a", "b", "0 1 0 0 0 0", "after"});
  // The size field says 20 while 24 bytes follow it; the next file claims 2147483647 with 25, and
  // layout_short has two bytes, less than one field.
  out["layout_size_20"] = v + Lines({"-9 2 0 0 0 0 3", "", WLFHexEncode(Le32(0) + Le32(20) + std::string(24, '\1'))});
  out["layout_size_max"] = v + Lines({"-9 2 0 0 0 0 3", "", WLFHexEncode(Le32(0) + Le32(0x7FFFFFFF) + std::string(25, '\1'))});
  out["layout_short"] = v + Lines({"-9 2 0 0 0 0 3", "", "0000"});
  out["numbering_count_max"] = v + Lines({"-9 2 0 0 0 0 6", "", WLFHexEncode(Le32(0) + Le32(0x7FFFFFFF) + std::string(17, '\0'))});
  // As a signed count this is -1, which an upper limit alone would not catch.
  out["numbering_count_negative"] = v + Lines({"-9 2 0 0 0 0 6", "", WLFHexEncode(Le32(0) + Le32(0xFFFFFFFFu))});
  // Five lines are announced and one follows; the next file announces a block of 100 bytes and
  // ends there.
  out["background_bad_lines"] = v + Lines({"-7 5 0 0 0 0 1 0", "a"});
  out["background_cut"] = v + Lines({"-7 2 0 0 2 0 1 0", "TBitmap"}) + Le32(100);
  out["marker_level_huge"] = v + Lines({"-11 0 0 0 0 0 0 2147483647 -2147483648 1"});
  out["bullet_index_negative"] = v + Lines({"-6 1 0 0 0 0 7 -5", "b"});
  out["break_tail_huge"] = v + Lines({"-1 0 0 0 0 0 -1 99999 -7"});
  out["control_no_class_line"] = v + Lines({"-5 1 0 0 0 0 0", "c"});
  for (bool binary : {false, true}) {
    std::string sfx = binary ? "_binary" : "_text";
    // Lists nested far beyond the cap, inside a style entry.
    std::string deep = "\x0E\x01\x05Probe" + std::string(5000, '\x01') + std::string(5000, '\0');
    out["style_deep_nesting" + sfx] = v + StyleBlock(deep, binary);
    // The string claims 0xFFFFFFF0 bytes and three follow. Adding such a length to a 32-bit
    // position would wrap round, so it has to be compared with the bytes left.
    std::string longStr = std::string("\x0E\x01\x09StyleName\x0C") + Le32(0xFFFFFFF0u) + "abc";
    out["style_long_string" + sfx] = v + StyleBlock(longStr, binary);
    // The literal is split after \x08 because a hex escape takes in every hex digit that follows,
    // and the F of FontName is one. The same goes for fsBold below.
    std::string wide = std::string("\x0E\x01\x08" "FontName\x12") + Le32(0x7FFFFFFFu) + "a\0";
    out["style_wide_string" + sfx] = v + StyleBlock(wide, binary);
    std::string set = std::string("\x0E\x01\x05Style\x0B\x06" "fsBold");
    out["style_set_unended" + sfx] = v + StyleBlock(set, binary);
    std::string tabs = std::string("\x0E\x01\x04Tabs\x0E\x01\x08Position\x02");
    out["style_tabs_cut" + sfx] = v + StyleBlock(tabs, binary);
    std::string noMarker = std::string("\x01\x00\x00", 3);
    out["style_no_collection" + sfx] = v + StyleBlock(noMarker, binary);
    std::string emptyTable = std::string("\x0E\x00", 2);
    // The item after the empty table refers to style 3, which that table does not have.
    out["style_empty_table" + sfx] = v + StyleBlock(emptyTable, binary) + Lines({"3 1 0 0 0 0", "x"});
  }
  out["text_odd_unicode.txt"] = "\xFF\xFE" + U16(u"abc") + "x";
  // D800 is a high surrogate with no low one after it, and DC00 a low one with no high one before
  // it.
  out["text_lone_surrogates.txt"] = "\xFF\xFE" + U16(std::u16string(u"a") + char16_t(0xD800) + u"b" + char16_t(0xDC00));
  out["text_only_cr.txt"] = std::string(3000, '\r');
  out["text_long_line.txt"] = std::string(20000, 'w');
  out["text_tabs_and_feeds.txt"] = std::string(2000, '\t') + std::string(500, '\f');
  out["text_bad_dbcs.txt"] = std::string("\x81\x0A\x82\x81\xFF\x9F", 6);
  return out;
}

// Every reading path over one file. Returns the outcome of the whole-document loads, strict
// and lenient: "ok" or "fail", the format, the warnings and the number of items.
std::string ExerciseFile(const std::string& bytes) {
  std::string outcome;
  // Bit 0 of variant chooses lenient options, and bit 1 inserts into a document that already has
  // items. Variants 0 and 1 alone add to the outcome, in the order strict, lenient.
  for (int variant = 0; variant < 4; ++variant) {
    TWLStandaloneData d;
    HookHost(d);
    // Text style 2 is the one handed to ImportText below, so that import runs with this charset.
    d.Style->TextStyles[2].Charset = 128;
    d.WLFOptions = wlMainWindowWLFOptions | wlfoLoadDocProperties;
    if (variant & 1)
      d.WLFOptions |= wlfoConvUnknownStylesToZero | wlfoConvLargeImageIdxToZero | wlfoIgnoreUnknownPicFmt |
                      wlfoIgnoreUnknownCtrls;
    TWLLayoutInfo layout;
    TWLBackgroundInfo back;
    if (variant & 2) {
      d.AppendText("before", 0, 0);
      d.AppendText("after", 1, 0);
      // Reads in between the two items. The result is ignored because a damaged file may fail;
      // what has to hold either way is that index still points into the document or just past its
      // end.
      int index = 1;
      d.ReadWLF(bytes, index, &layout, &back, false);
      EXPECT_GE(index, 1);
      EXPECT_LE(index, d.ItemCount());
    } else {
      TWLLoadResult r = LoadDocumentFromBytes(d, bytes, &layout, &back);
      // Indexed by the value of r.Format, so the order has to follow the enumerators.
      static const char* const kFormats[] = {"wlf", "text", "unicode"};
      char warnings[8];
      std::snprintf(warnings, sizeof warnings, "%02X", static_cast<unsigned>(r.Warnings));
      if (!outcome.empty()) outcome += ' ';
      // A clean strict load of a WLF file with three items gives "strict=ok/wlf/00/3". Changing
      // this layout changes what has to be pinned for each file.
      outcome += std::string(variant & 1 ? "lenient=" : "strict=") + (r.Ok ? "ok/" : "fail/") +
                 kFormats[static_cast<int>(r.Format)] + "/" + warnings + "/" + std::to_string(d.ItemCount()) +
                 (r.OddByteReplaced ? "/odd" : "");
    }
    // Holds after a failed read as well: whatever was kept must still begin with a paragraph
    // start.
    if (d.ItemCount() > 0) {
      EXPECT_TRUE(d.GetItem(0)->StartsParagraph());
    }
    // The document must stay usable after a failed read, so it is written, added to and exported.
    // Both imports get the raw bytes whatever their format, up to 4096 of them to bound the work.
    std::string again;
    EXPECT_TRUE(d.WriteWLF(again, 0, nullptr, &layout, &back));
    d.ImportText(bytes.substr(0, 4096), 2, 0, variant & 1);
    d.ImportTextUnicode(bytes.substr(0, 4096), 1, 0, variant & 1);
    std::string text;
    EXPECT_TRUE(d.ExportText(text, nullptr, 0, variant & 1, true));
  }
  return outcome;
}
}  // namespace

TEST(WLFCorpus, DISABLED_Generate) {
  std::map<std::string, std::string> samples = Samples();
  fs::create_directories(kData / "wlf");
  fs::create_directories(kData / "damaged");
  for (const auto& [name, bytes] : samples) WriteAll(kData / "wlf" / name, bytes);
  // Cut from the samples of this same run, so the two directories match. Files are overwritten by
  // name and none is deleted.
  for (const auto& [name, bytes] : Damaged(samples)) WriteAll(kData / "damaged" / name, bytes);
}

TEST(WLFCorpus, SamplesLoadAndRoundTrip) {
  RegisterTestClasses();
  std::vector<fs::path> files = FilesIn(kData / "wlf");
  // The number of files Samples makes.
  ASSERT_GE(files.size(), 8u);
  for (const fs::path& p : files) {
    SCOPED_TRACE(p.filename().string());
    std::string bytes = ReadAll(p);
    TWLStandaloneData d;
    HookHost(d);
    d.WLFOptions = wlMainWindowWLFOptions | wlfoSaveDocProperties | wlfoLoadDocProperties;
    TWLLayoutInfo layout;
    TWLBackgroundInfo back;
    TWLLoadResult r = LoadDocumentFromBytes(d, bytes, &layout, &back);
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(r.Warnings, 0);
    // A plain text file is done once it has loaded without warnings; the rest compares WLF with
    // WLF.
    if (r.Format != TWLDocumentFormat::WLF) continue;
    for (bool binary : {false, true}) {
      // The same document is written in both forms, so neither form depends on how the sample was
      // stored.
      d.WLFOptions = static_cast<TWLFOptions>(binary ? d.WLFOptions | wlfoSaveBinary : d.WLFOptions & ~wlfoSaveBinary);
      std::string out;
      ASSERT_TRUE(d.WriteWLF(out, 0, nullptr, &layout, &back));
      TWLStandaloneData e;
      HookHost(e);
      e.WLFOptions = d.WLFOptions;
      TWLLayoutInfo layout2;
      TWLBackgroundInfo back2;
      int index = 0;
      ASSERT_TRUE(e.ReadWLF(out, index, &layout2, &back2, true));
      ExpectSameStyles(*d.Style, *e.Style);
      ExpectSameItems(d, e);
    }
  }
  // The committed samples are what the writer makes today.
  for (const auto& [name, bytes] : Samples())
    if (name.find("everything") != std::string::npos) {
      // Compared byte for byte, so a deliberate change to the writer's output means generating the
      // samples again. The selection files are not compared this way.
      EXPECT_EQ(ReadAll(kData / "wlf" / name), bytes) << name;
    }
}

// Each damaged file fails or loads, strictly and leniently, with the warnings and items pinned
// in damaged_outcomes.txt.
TEST(WLFCorpus, DamagedFilesFailOrLoadCleanly) {
  RegisterTestClasses();
  std::vector<fs::path> files = FilesIn(kData / "damaged");
  // The cuts alone come to 8 samples times 23, or 184 files.
  ASSERT_GE(files.size(), 100u);
  std::map<std::string, std::string> outcomes;
  for (const fs::path& p : files) {
    SCOPED_TRACE(p.filename().string());
    outcomes[p.filename().string()] = ExerciseFile(ReadAll(p));
  }
  ExpectPinnedOutcomes(kData / "damaged_outcomes.txt", outcomes);
}

namespace {
// Read, write, read: the second document equals the first in everything WLF stores, in both
// variants, whatever the first read made of the file (a failed read keeps what it read).
void ExpectStableRoundTrip(const std::string& bytes, int variant) {
  TWLStandaloneData d;
  HookHost(d);
  d.WLFOptions = wlMainWindowWLFOptions | wlfoSaveDocProperties | wlfoLoadDocProperties;
  // Bit 0 of variant chooses lenient options, bit 1 turns off string tags.
  if (variant & 1)
    d.WLFOptions |= wlfoConvUnknownStylesToZero | wlfoConvLargeImageIdxToZero | wlfoIgnoreUnknownPicFmt |
                    wlfoIgnoreUnknownCtrls;
  if (variant & 2) d.Options &= ~wloTagsArePChars;
  TWLLayoutInfo layout;
  TWLBackgroundInfo back;
  int index = 0;
  // The result is ignored on purpose: the comparison starts from whatever the document holds now.
  d.ReadWLF(bytes, index, &layout, &back, true);
  // Taken once, before writing, so the text and the binary form are both measured against the same
  // document.
  const std::string first = WLFDocumentDigest(d) + WLFBlocksDigest(layout, back);
  for (bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    d.WLFOptions = static_cast<TWLFOptions>(binary ? d.WLFOptions | wlfoSaveBinary : d.WLFOptions & ~wlfoSaveBinary);
    std::string out;
    ASSERT_TRUE(d.WriteWLF(out, 0, nullptr, &layout, &back));
    TWLStandaloneData e;
    HookHost(e);
    // Has to be copied before reading, because wloTagsArePChars decides how tags are read; with a
    // different setting the digests could differ without a fault in the file.
    e.Options = d.Options;
    e.WLFOptions = d.WLFOptions;
    TWLLayoutInfo layout2;
    TWLBackgroundInfo back2;
    int at = 0;
    ASSERT_TRUE(e.ReadWLF(out, at, &layout2, &back2, true)) << out;
    EXPECT_EQ(first, WLFDocumentDigest(e) + WLFBlocksDigest(layout2, back2)) << out;
  }
}
}  // namespace

TEST(WLFCorpus, EveryFileReadWriteReadIsUnchanged) {
  RegisterTestClasses();
  std::vector<fs::path> files = FilesIn(kData / "wlf");
  for (const fs::path& p : FilesIn(kData / "damaged")) files.push_back(p);
  // This directory may be absent, as FilesIn then returns nothing.
  for (const fs::path& p : FilesIn(kData / "roundtrip")) files.push_back(p);
  ASSERT_GE(files.size(), 100u);
  for (const fs::path& p : files)
    for (int variant = 0; variant < 4; ++variant) {
      SCOPED_TRACE(p.filename().string() + " variant " + std::to_string(variant));
      // Text files go through here too, read straight as WLF without format detection; the round
      // trip has to hold for whatever that leaves.
      ExpectStableRoundTrip(ReadAll(p), variant);
    }
}
