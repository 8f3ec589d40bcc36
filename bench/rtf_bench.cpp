// RTF reading speed on generated documents of 1, 10 and 50 MB (formatted text, lists, tables and
// pictures), next to a floor measured on the same bytes: one pass that only finds control words
// and braces. Both report bytes per second; the reader should stay within a small factor of the
// floor and grow linearly with the size.
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "bench/BenchMemory.h"
#include "engine/CWLDataRoot.h"
#include "engine/WLFFiles.h"
#include "engine/WLStyle.h"
#include "layout/WLViewerHost.h"
#include "layout/Wordloom.h"
#include "platform/WLGraphic.h"
#include "platform/fixed/WLFixedCanvas.h"
#include "rtf/WLRTFProps.h"
#include "rtf/WLRTFReader.h"

namespace {

std::string PictureHex() {
  std::string hex = "89504e470d0a1a0a0000000d4948445200000010000000100802000000";
  for (int i = 0; i < 2048; ++i) hex += "0123456789abcdef"[(i * 7) % 16];
  return hex;
}

const std::string& Document(int megabytes) {
  static std::map<int, std::string> cache;
  std::string& doc = cache[megabytes];
  if (!doc.empty()) return doc;
  doc = R"({\rtf1\ansi\ansicpg1252\deff0\deflang1033{\fonttbl{\f0\froman\fcharset0 Times New Roman;}{\f1\fswiss\fcharset0 Arial;}{\f2\fnil\fcharset2 Symbol;}}
{\colortbl;\red0\green0\blue0;\red255\green0\blue0;\red0\green0\blue255;}
{\stylesheet{\ql\f0\fs24 Normal;}{\s1\qc\b\f1\fs32\sbasedon0\snext0 heading 1;}{\*\cs10\additive Default Paragraph Font;}}
{\*\listtable{\list\listtemplateid1{\listlevel\levelnfc23\leveljc0\levelstartat1\fi-360\li720\f2{\leveltext\'01\u-3913 ?;}{\levelnumbers;}}\listid1}}
{\*\listoverridetable{\listoverride\listid1\listoverridecount0\ls1}}
\paperw12240\paperh15840\margl1440\margr1440
)";
  const std::string picture = "{\\*\\shppict{\\pict\\pngblip\\picw16\\pich16\\picwgoal240\\pichgoal240 " + PictureHex() + "}}";
  size_t target = static_cast<size_t>(megabytes) * 1000 * 1000;
  for (int block = 0; doc.size() < target; ++block) {
    doc += "{\\pard\\plain\\s1\\qc\\b\\f1\\fs32 Heading number " + std::to_string(block) + "\\par}\n";
    for (int p = 0; p < 6; ++p) {
      doc += "\\pard\\plain\\qj\\li360\\ri360\\sb120\\sa120\\sl276\\slmult1\\f0\\fs22 "
             "The quick brown fox jumps over the lazy dog, {\\b bold words}, {\\i italic words} and "
             "{\\ul\\cf2 red underlined} text with accents \\'e9\\'e8\\'ea and \\u8364? signs. "
             "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt "
             "ut labore et dolore magna aliqua.\\tab Ut enim ad minim veniam.\\par\n";
    }
    for (int i = 0; i < 3; ++i)
      doc += "{\\listtext\\f2\\'b7\\tab}\\pard\\plain\\ls1\\ilvl0\\fi-360\\li720\\f0\\fs22 List item with "
             "{\\b some} formatting\\par\n";
    doc += "\\trowd\\trgaph108\\trleft-108\\clbrdrt\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\cellx3000"
           "\\clbrdrt\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\cellx6000\\clcbpat3\\cellx9000\n";
    for (int r = 0; r < 3; ++r)
      doc += "\\pard\\plain\\intbl\\f0\\fs20 Cell one\\cell {\\b Cell} two\\cell Cell three\\cell\\row\n";
    if (block % 4 == 0) doc += "\\pard\\plain " + picture + "\\par\n";
  }
  doc += "}";
  return doc;
}

struct TCounts {
  size_t Text = 0, Events = 0;
};

void BM_RtfRead(benchmark::State& state) {
  RegisterStandardGraphicClasses();  // pictures are made as in the program
  const std::string& doc = Document(static_cast<int>(state.range(0)));
  TWLRTFReader reader;
  TCounts counts;
  reader.OnNewText = [&](TWLRTFReader&, const std::string& t, TWLRTFPosition) { counts.Text += t.size(); };
  reader.OnNewUnicodeText = [&](TWLRTFReader&, const std::u16string& t, TWLRTFPosition) { counts.Text += t.size(); };
  reader.OnNewPicture = [&](TWLRTFReader&, TWLRTFPicture& p, std::unique_ptr<TWLGraphic>&, TWLRTFPosition,
                            const std::string&, bool& inserted) {
    counts.Events += p.Data.size() > 0;
    inserted = true;
  };
  reader.OnTable = [&](TWLRTFReader&, TWLRTFTableEventKind) { ++counts.Events; };
  reader.OnUpdateMarker = [&](TWLRTFReader&) { ++counts.Events; };
  for (auto _ : state) {
    int code = reader.ParseBytes(doc);
    if (code != 0) state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(counts);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
  state.counters["MB"] = static_cast<double>(doc.size()) / 1e6;
}

// The floor: find every control word (with its parameter) and every brace, and nothing else.
void BM_RtfScanFloor(benchmark::State& state) {
  const std::string& doc = Document(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    size_t words = 0, groups = 0;
    const char* p = doc.data();
    const char* end = p + doc.size();
    while (p < end) {
      char c = *p++;
      if (c == '{' || c == '}') {
        ++groups;
      } else if (c == '\\' && p < end) {
        ++words;
        if ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z')) {
          while (p < end && ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z'))) ++p;
          if (p < end && *p == '-') ++p;
          while (p < end && *p >= '0' && *p <= '9') ++p;
          if (p < end && *p == ' ') ++p;
        } else {
          ++p;
        }
      }
    }
    benchmark::DoNotOptimize(words);
    benchmark::DoNotOptimize(groups);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
}

// The main window's settings: one Unicode text style to start from, styles added as needed.
std::shared_ptr<TWLStyle> ProgramLikeSheet() {
  auto sheet = std::make_shared<TWLStyle>();
  sheet->TextStyles.Clear();
  sheet->TextStyles.Add().Unicode = true;
  sheet->ParaStyles.Clear();
  sheet->ParaStyles.Add();
  sheet->ListStyles.Clear();
  return sheet;
}

void ProgramLikeSettings(TWLRTFReaderProperties& p) {
  p.UnicodeMode = wlruMixed;
  p.TextStyleMode = wlrsAddIfNeeded;
  p.ParaStyleMode = wlrsAddIfNeeded;
}

// RTF into document items (styles, markers, table cells), as opening a file does before layout.
void BM_RtfImport(benchmark::State& state) {
  RegisterStandardGraphicClasses();
  const std::string& doc = Document(static_cast<int>(state.range(0)));
  size_t items = 0;
  for (auto _ : state) {
    TWLStandaloneData d(ProgramLikeSheet());
    TWLRTFReaderProperties p;
    ProgramLikeSettings(p);
    if (p.ReadFromBytes(d, doc) != 0) state.SkipWithError("import failed");
    items = static_cast<size_t>(d.ItemCount());
    state.PauseTiming();
    d.Clear();  // freeing the items is not part of opening
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
  state.counters["items"] = static_cast<double>(items);
}

// Opening a file into the viewer: import, then format the whole document for an 800-pixel window
// on the fixed surface.
void BM_RtfOpenFormatted(benchmark::State& state) {
  RegisterStandardGraphicClasses();
  const std::string& doc = Document(static_cast<int>(state.range(0)));
  TWLFixedCanvas measure;
  TWLWindowlessHost host(measure, 16);
  for (auto _ : state) {
    TWordloom viewer;
    viewer.SetStyle(ProgramLikeSheet());
    viewer.SetWindowSize(800, 600);
    TWLRTFReaderProperties p;
    ProgramLikeSettings(p);
    if (p.ReadFromBytes(viewer.GetData(), doc) != 0) state.SkipWithError("import failed");
    viewer.SetHost(&host);  // formats the document
    benchmark::DoNotOptimize(viewer.GetData().DocumentHeight);
    state.PauseTiming();
    viewer.SetHost(nullptr);
    viewer.Clear();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
}

// Memory of an opened document against the RTF's size: the heap the items hold once imported
// (heap_x) and the rise of the peak resident size while importing (peak_x).
void BM_RtfImportMemory(benchmark::State& state) {
  RegisterStandardGraphicClasses();
  const std::string& doc = Document(static_cast<int>(state.range(0)));
  double heap = 0, peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    malloc_trim(0);
    const double heapBefore = HeapBytesInUse();
    ResetPeakResident();
    const double rssBefore = ResidentKB("VmRSS:");
    state.ResumeTiming();
    TWLStandaloneData d(ProgramLikeSheet());
    TWLRTFReaderProperties p;
    ProgramLikeSettings(p);
    if (p.ReadFromBytes(d, doc) != 0) state.SkipWithError("import failed");
    state.PauseTiming();
    heap = HeapBytesInUse() - heapBefore;
    peak = (ResidentKB("VmHWM:") - rssBefore) * 1024.0;
    d.Clear();
    state.ResumeTiming();
  }
  state.counters["heap_x"] = heap / static_cast<double>(doc.size());
  state.counters["peak_x"] = peak / static_cast<double>(doc.size());
}

// RTF to plain text, as --convert-to txt:unicode does it (without the file writing).
void BM_RtfToText(benchmark::State& state) {
  RegisterStandardGraphicClasses();
  const std::string& doc = Document(static_cast<int>(state.range(0)));
  size_t bytes = 0;
  for (auto _ : state) {
    TWLStandaloneData d(ProgramLikeSheet());
    TWLRTFReaderProperties p;
    ProgramLikeSettings(p);
    if (p.ReadFromBytes(d, doc) != 0) state.SkipWithError("import failed");
    std::string text;
    d.ExportText(text, nullptr, 80, true, true);
    bytes = text.size();
    state.PauseTiming();
    d.Clear();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
  state.counters["text_MB"] = static_cast<double>(bytes) / 1e6;
}

// RTF to UTF-8 text, as --convert-to txt does it (without the file reading and writing).
void BM_RtfToUtf8Text(benchmark::State& state) {
  RegisterStandardGraphicClasses();
  const std::string& doc = Document(static_cast<int>(state.range(0)));
  size_t bytes = 0;
  for (auto _ : state) {
    TWLStandaloneData d(ProgramLikeSheet());
    TWLRTFReaderProperties p;
    ProgramLikeSettings(p);
    if (p.ReadFromBytes(d, doc) != 0) state.SkipWithError("import failed");
    std::string text;
    if (!SaveDocumentToBytes(d, TWLSaveFormat::SystemText, text)) state.SkipWithError("export failed");
    bytes = text.size();
    state.PauseTiming();
    d.Clear();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
  state.counters["text_MB"] = static_cast<double>(bytes) / 1e6;
}

}  // namespace

BENCHMARK(BM_RtfImport)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RtfImportMemory)->Arg(10)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RtfOpenFormatted)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RtfToText)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RtfToUtf8Text)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RtfScanFloor)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RtfRead)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
