// Plain text to WLF: a text file of 20 MB or 100 MB imported whole and written as WLF (the
// document held whole), and converted part by part as the command line's convert does it. The ratio of the two sizes' times shows linearity; the counters give the peak heap of
// the whole conversion (all allocations, tracked by this program's operator new) against the
// size of the text.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/CWLDataRoot.h"
#include "engine/WLFFiles.h"
#include "engine/WLStyle.h"

namespace {
std::atomic<size_t> g_live{0}, g_peak{0};

void Track(void* p) {
  if (!p) return;
  const size_t now = g_live.fetch_add(malloc_usable_size(p)) + malloc_usable_size(p);
  size_t peak = g_peak.load();
  while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
  }
}
}  // namespace

void* operator new(size_t n) {
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  Track(p);
  return p;
}
// Not inlined: GCC would otherwise take the free() for a mismatch with the standard new.
__attribute__((noinline)) void operator delete(void* p) noexcept {
  if (p) g_live.fetch_sub(malloc_usable_size(p));
  std::free(p);
}
void operator delete(void* p, size_t) noexcept { operator delete(p); }

namespace {

// Lines of words, a blank line now and then: text as a converter meets it.
std::string MakeText(size_t bytes) {
  static const char* const kWords[] = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta",
                                       "iota", "kappa", "lambda", "mu"};
  std::string t;
  t.reserve(bytes + 128);
  uint32_t seed = 7;
  while (t.size() < bytes) {
    seed = seed * 1103515245u + 12345u;
    const int words = 3 + static_cast<int>((seed >> 16) % 14);
    for (int w = 0; w < words; ++w) {
      seed = seed * 1103515245u + 12345u;
      if (w) t += ' ';
      t += kWords[(seed >> 16) % 12];
    }
    t += (seed & 0x700) == 0 ? "\r\n\r\n" : "\r\n";
  }
  return t;
}

void BM_TextToWLF(benchmark::State& state) {
  const std::string text = MakeText(static_cast<size_t>(state.range(0)) << 20);
  size_t peak = 0, out = 0;
  for (auto _ : state) {
    const size_t before = g_live.load();
    g_peak.store(before);
    {
      // As the command line's convert does it: detect, import, write binary WLF.
      TWLStandaloneData d(std::make_shared<TWLStyle>());
      d.WLFOptions = wlMainWindowWLFOptions;
      if (!LoadDocumentFromBytes(d, text).Ok) state.SkipWithError("import failed");
      std::string wlf;
      if (!SaveDocumentToBytes(d, TWLSaveFormat::BinaryWLF, wlf)) state.SkipWithError("write failed");
      out = wlf.size();
      benchmark::DoNotOptimize(wlf.data());
    }
    peak = std::max(peak, g_peak.load() - before);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
  state.counters["peak_heap_MB"] = double(peak) / (1 << 20);
  state.counters["peak_heap/text"] = double(peak) / double(text.size());
  state.counters["wlf_MB"] = double(out) / (1 << 20);
}
BENCHMARK(BM_TextToWLF)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(2);

// The same conversion part by part (ConvertTextToWLF, what the command line now does): the
// document never holds more than a part.
void BM_TextToWLFInParts(benchmark::State& state) {
  const std::string text = MakeText(static_cast<size_t>(state.range(0)) << 20);
  size_t peak = 0, out = 0;
  for (auto _ : state) {
    const size_t before = g_live.load();
    g_peak.store(before);
    {
      TWLStandaloneData d(std::make_shared<TWLStyle>());
      d.WLFOptions = wlMainWindowWLFOptions;
      std::string wlf;
      if (!ConvertTextToWLF(d, text, TWLSaveFormat::BinaryWLF, wlf)) state.SkipWithError("conversion failed");
      out = wlf.size();
      benchmark::DoNotOptimize(wlf.data());
    }
    peak = std::max(peak, g_peak.load() - before);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
  state.counters["peak_heap_MB"] = double(peak) / (1 << 20);
  state.counters["peak_heap/text"] = double(peak) / double(text.size());
  state.counters["wlf_MB"] = double(out) / (1 << 20);
}
BENCHMARK(BM_TextToWLFInParts)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(2);

// Opening a text file in the window: detect, decode and import the whole document (held whole),
// and saving it back as text; the counters give each step's peak heap against the text's size.
void BM_TextOpen(benchmark::State& state) {
  const std::string text = MakeText(static_cast<size_t>(state.range(0)) << 20);
  size_t peak = 0;
  for (auto _ : state) {
    const size_t before = g_live.load();
    g_peak.store(before);
    {
      TWLStandaloneData d(std::make_shared<TWLStyle>());
      if (!LoadDocumentFromBytes(d, text).Ok) state.SkipWithError("import failed");
      benchmark::DoNotOptimize(d.ItemCount());
    }
    peak = std::max(peak, g_peak.load() - before);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
  state.counters["peak_heap_MB"] = double(peak) / (1 << 20);
  state.counters["peak_heap/text"] = double(peak) / double(text.size());
}
BENCHMARK(BM_TextOpen)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_TextSave(benchmark::State& state) {
  const std::string text = MakeText(static_cast<size_t>(state.range(0)) << 20);
  TWLStandaloneData d(std::make_shared<TWLStyle>());
  LoadDocumentFromBytes(d, text);
  size_t peak = 0;
  for (auto _ : state) {
    const size_t before = g_live.load();
    g_peak.store(before);
    {
      std::string out;
      if (!SaveDocumentToBytes(d, TWLSaveFormat::AnsiText, out)) state.SkipWithError("save failed");
      benchmark::DoNotOptimize(out.data());
    }
    peak = std::max(peak, g_peak.load() - before);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
  state.counters["peak_heap_MB"] = double(peak) / (1 << 20);
  state.counters["peak_heap/text"] = double(peak) / double(text.size());
}
BENCHMARK(BM_TextSave)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(2);

// Writing alone.
void BM_WLFWrite(benchmark::State& state) {
  const std::string text = MakeText(static_cast<size_t>(state.range(0)) << 20);
  TWLStandaloneData d(std::make_shared<TWLStyle>());
  d.WLFOptions = wlMainWindowWLFOptions;
  LoadDocumentFromBytes(d, text);
  for (auto _ : state) {
    std::string wlf;
    SaveDocumentToBytes(d, TWLSaveFormat::BinaryWLF, wlf);
    benchmark::DoNotOptimize(wlf.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_WLFWrite)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

// The command line converts one file per process: its input and output (megabytes each) are
// pages it has never touched. Left to itself, the allocator raises its mapping threshold to the
// largest block freed (up to 32 MB), so from the second iteration on a 20 MB conversion gets its
// output from pages an earlier iteration already touched, while a 100 MB one always maps fresh
// pages: the two sizes would measure different things. A fixed threshold above the decoding
// slices (2 MB) gives every iteration the fresh process's memory. INKMERE_BENCH_DYNAMIC_MMAP=1
// keeps the allocator's default.
int main(int argc, char** argv) {
  if (!std::getenv("INKMERE_BENCH_DYNAMIC_MMAP")) {
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    mallopt(M_TRIM_THRESHOLD, 32 << 20);  // fixed too then: smaller blocks stay as they would
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
