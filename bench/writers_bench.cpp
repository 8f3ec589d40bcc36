// RTF writing and HTML export of the generated 100,000-paragraph document, in MB/s of output.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchDocument.h"
#include "engine/WLHTMLWriter.h"
#include "rtf/WLRTFWriter.h"

namespace {

// One generated document, built on first use and then shared, is written into a fresh string on
// each pass by the RTF or HTML writer, and the rate is counted from the bytes that come out.
TWLStandaloneData& Doc() {
  static std::unique_ptr<TWLStandaloneData> d = MakeDocument();
  return *d;
}

void BM_WriteRTF(benchmark::State& state) {
  TWLStandaloneData& d = Doc();
  size_t bytes = 0;
  for (auto _ : state) {
    TWLRTFWriter w;
    std::string out;
    w.Save(d, out);
    bytes += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_WriteRTF)->Unit(benchmark::kMillisecond);

void BM_ExportHTML(benchmark::State& state) {
  TWLStandaloneData& d = Doc();
  // Argument 1 selects the export with CSS and 0 the plain one; they are reported as separate
  // rows.
  bool css = state.range(0) != 0;
  size_t bytes = 0;
  for (auto _ : state) {
    TWLHTMLWriter w;
    std::string out;
    if (css) w.WriteHTMLWithCSS(d, out, "/tmp", "bench", "img", "", "", "", wlsoUTF8);
    else w.WritePlainHTML(d, out, "/tmp", "bench", "img", wlsoUTF8);
    // Output sizes are summed pass by pass, because no finished copy exists to take the size from.
    bytes += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_ExportHTML)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
