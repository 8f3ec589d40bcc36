// RTF writing and HTML export of the generated 100,000-paragraph document, in MB/s of output.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchDocument.h"
#include "rtf/WLRTFWriter.h"

namespace {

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

}  // namespace

BENCHMARK_MAIN();
