// WLF text and binary writing and reading, and plain-text import and export, on a generated
// document of 100,000 paragraphs in mixed styles. BM_Floor_SplitLines reads the same bytes and
// only splits them into lines: the ratio to it shows what the readers cost beyond that.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/CWLDataRoot.h"
#include "engine/WLStyle.h"
#include "platform/WLGraphicClasses.h"

#include "bench/BenchDocument.h"

namespace {

// One shared fixture holds the generated document together with its text WLF, binary WLF and
// plain-text forms. The write and export benchmarks serialise that document again, while the read
// and import benchmarks parse a stored form into a new document on each pass. The floor benchmarks
// run over the same stored strings, which makes their rates directly comparable. Calling Fixture()
// ahead of a timed loop keeps the building of all this out of the measurement.
struct TFixture {
  std::unique_ptr<TWLStandaloneData> Doc = MakeDocument();
  std::string Text, Binary, Plain;
  TFixture() {
    RegisterStandardGraphicClasses();
    // Both forms come from the same document and differ only in the wlfoSaveBinary bit, which is
    // masked out here and back in force for Binary.
    Doc->WLFOptions = wlMainWindowWLFOptions & ~wlfoSaveBinary;
    Doc->WriteWLF(Text, 0, nullptr, nullptr, nullptr);
    Doc->WLFOptions = wlMainWindowWLFOptions;
    Doc->WriteWLF(Binary, 0, nullptr, nullptr, nullptr);
    Doc->ExportText(Plain, nullptr, 0, false, false);
  }
};

TFixture& Fixture() {
  static TFixture f;
  return f;
}

void Write(benchmark::State& state, bool binary) {
  TFixture& f = Fixture();
  // The document is shared, so the options are set on every call; otherwise the result would
  // depend on which benchmark ran before.
  f.Doc->WLFOptions = binary ? wlMainWindowWLFOptions : (wlMainWindowWLFOptions & ~wlfoSaveBinary);
  size_t bytes = 0;
  for (auto _ : state) {
    std::string out;
    // The finished size is known from the fixture, so reserving it keeps string regrowth out of
    // the writing time.
    out.reserve(binary ? f.Binary.size() : f.Text.size());
    f.Doc->WriteWLF(out, 0, nullptr, nullptr, nullptr);
    bytes += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

void Read(benchmark::State& state, const std::string& data) {
  for (auto _ : state) {
    // A new document per pass means its construction, style sheet and destruction are part of the
    // measured time.
    TWLStandaloneData d(MakeSheet());
    int index = 0;
    // A failed read marks the benchmark as an error, so that a half-read document is not reported
    // as a fast one.
    if (!d.ReadWLF(data, index, nullptr, nullptr, true)) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(d.ItemCount());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}

void BM_WLFWriteText(benchmark::State& state) { Write(state, false); }
void BM_WLFWriteBinary(benchmark::State& state) { Write(state, true); }
// The argument is evaluated before Read starts its loop, so a first call that builds the fixture
// is not timed.
void BM_WLFReadText(benchmark::State& state) { Read(state, Fixture().Text); }
void BM_WLFReadBinary(benchmark::State& state) { Read(state, Fixture().Binary); }

void BM_TextImport(benchmark::State& state) {
  const std::string& plain = Fixture().Plain;
  for (auto _ : state) {
    TWLStandaloneData d(MakeSheet());
    d.ImportText(plain, 0, 0, false);
    benchmark::DoNotOptimize(d.ItemCount());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(plain.size()));
}

void BM_TextExport(benchmark::State& state) {
  TFixture& f = Fixture();
  size_t bytes = 0;
  for (auto _ : state) {
    std::string out;
    out.reserve(f.Plain.size());
    f.Doc->ExportText(out, nullptr, 0, false, false);
    bytes += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

// The floor: the same bytes split into lines, each line copied into its own string.
void Floor(benchmark::State& state, const std::string& data) {
  for (auto _ : state) {
    std::vector<std::string> lines;
    const char* p = data.data();
    const char* end = p + data.size();
    while (p < end) {
      // With no further newline the rest of the data forms the last line. Data of "a", newline,
      // "b", newline gives two lines and no empty third one.
      const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
      if (!nl) nl = end;
      lines.emplace_back(p, nl);
      p = nl + 1;
    }
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}

void BM_Floor_SplitLines_TextWLF(benchmark::State& state) { Floor(state, Fixture().Text); }
void BM_Floor_SplitLines_BinaryWLF(benchmark::State& state) { Floor(state, Fixture().Binary); }
void BM_Floor_SplitLines_PlainText(benchmark::State& state) { Floor(state, Fixture().Plain); }
}  // namespace

// Registration order is run order: each floor stands directly before the benchmarks on the same
// bytes, so the ratio can be read from neighbouring rows.
BENCHMARK(BM_Floor_SplitLines_TextWLF)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WLFReadText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WLFWriteText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_SplitLines_BinaryWLF)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WLFReadBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WLFWriteBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_SplitLines_PlainText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextImport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextExport)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
