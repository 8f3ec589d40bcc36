/*
 * Measures how fast CodePageToUnicode decodes one mebibyte as code page 1252, the input cycling
 * through byte values 32 to 231.
 */
#include <benchmark/benchmark.h>

#include "platform/CodePage.h"

static void BM_CodePageDecode1252(benchmark::State& state) {
  std::string bytes(1 << 20, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(32 + i % 200);
  for (auto _ : state) benchmark::DoNotOptimize(CodePageToUnicode(1252, bytes));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_CodePageDecode1252);

BENCHMARK_MAIN();
