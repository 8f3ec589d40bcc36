// Line formatting: a full format of a generated 100,000-paragraph document (mixed styles, lists,
// tabs, justified paragraphs), and the partial reformat of one edited paragraph, on the T96
// surface and (with Qt) on the Qt surface. The reformat is measured at several document sizes:
// past the edited paragraph it only shifts the draw items that follow.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "LayoutBenchDocument.h"
#include "engine/WLItemKinds.h"
#include "engine/WLListStyle.h"
#include "engine/WLStyle.h"
#include "layout/WLLayoutDump.h"
#include "platform/fixed/WLFixedCanvas.h"

#ifdef INKMERE_HAVE_QT
#include <QGuiApplication>

#include "platform/qt/WLQtCanvas.h"
#endif

namespace {

void BuildDocument(TWLLayoutDumpData& d, int paragraphs) {
  TRandom r(12345);
  AddParagraphs(d, r, paragraphs);
}

constexpr int kClientWidth = 640;

void FullFormat(benchmark::State& state, TWLCanvas& canvas) {
  const int paragraphs = static_cast<int>(state.range(0));
  auto style = MakeStyles();
  TWLLayoutDumpData doc(style, &canvas);
  BuildDocument(doc, paragraphs);
  for (auto _ : state) {
    doc.Format(kClientWidth);
    benchmark::DoNotOptimize(doc.DocumentHeight);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * paragraphs);
  state.counters["paragraphs/s"] = benchmark::Counter(double(state.iterations()) * paragraphs, benchmark::Counter::kIsRate);
  state.counters["draw_items"] = doc.DrawItemList.Count();
}

// One paragraph of one text item, wrapped into thousands of lines: each line measures only
// around its own text, not the rest of the paragraph.
void LongParagraph(benchmark::State& state, TWLCanvas& canvas, bool exact) {
  auto style = MakeStyles();
  TWLLayoutDumpData doc(style, &canvas);
  if (exact) doc.DocumentFlags |= dfExactMeasuring;
  TRandom r(7);
  const std::string text = Words(r, static_cast<int>(state.range(0)));
  doc.AppendText(text, 0, 0);
  for (auto _ : state) {
    doc.Format(kClientWidth);
    benchmark::DoNotOptimize(doc.DocumentHeight);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
  state.counters["lines"] = doc.DrawItemList.Count();
}

void BM_FormatLongParagraphT96(benchmark::State& state) {
  TWLFixedCanvas canvas;
  LongParagraph(state, canvas, false);
}
BENCHMARK(BM_FormatLongParagraphT96)->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_FormatLongParagraphExactT96(benchmark::State& state) {
  TWLFixedCanvas canvas;
  LongParagraph(state, canvas, true);
}
BENCHMARK(BM_FormatLongParagraphExactT96)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

// One paragraph in the middle is edited (its text alternates between two lengths) and laid out
// again with the draw items that follow shifted.
void ReformatOne(benchmark::State& state, TWLCanvas& canvas, bool last = false) {
  const int paragraphs = static_cast<int>(state.range(0));
  auto style = MakeStyles();
  TWLLayoutDumpData doc(style, &canvas);
  BuildDocument(doc, paragraphs);
  if (last) doc.AppendText("the last paragraph", 0, 0);
  doc.Format(kClientWidth);
  int item = last ? doc.ItemCount() - 1 : doc.ItemCount() / 2;
  while (item < doc.ItemCount() && doc.GetItem(item)->StyleNo < 0) ++item;
  const std::string shortText = "a short edited paragraph";
  const std::string longText = shortText + std::string(" that grows over several lines of text") +
                               " and pushes everything below it further down the document";
  bool grow = true;
  for (auto _ : state) {
    int first, last;
    doc.GetParagraphDrawRange(item, item, first, last);
    doc.SetItemTextRaw(item, grow ? longText : shortText);
    grow = !grow;
    doc.ReformatDrawItems(first, last, false, 0);
    benchmark::DoNotOptimize(doc.DocumentHeight);
  }
  state.counters["draw_items"] = doc.DrawItemList.Count();
}

void BM_FormatDocumentT96(benchmark::State& state) {
  TWLFixedCanvas canvas;
  FullFormat(state, canvas);
}
BENCHMARK(BM_FormatDocumentT96)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ReformatParagraphT96(benchmark::State& state) {
  TWLFixedCanvas canvas;
  ReformatOne(state, canvas);
}
BENCHMARK(BM_ReformatParagraphT96)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The same edit of the last paragraph: nothing follows, so nothing is shifted.
void BM_ReformatLastParagraphT96(benchmark::State& state) {
  TWLFixedCanvas canvas;
  ReformatOne(state, canvas, true);
}
BENCHMARK(BM_ReformatLastParagraphT96)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

#ifdef INKMERE_HAVE_QT
void BM_FormatDocumentQt(benchmark::State& state) {
  TWLQtCanvas canvas;
  FullFormat(state, canvas);
}
BENCHMARK(BM_FormatDocumentQt)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ReformatParagraphQt(benchmark::State& state) {
  TWLQtCanvas canvas;
  ReformatOne(state, canvas);
}
BENCHMARK(BM_ReformatParagraphQt)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_FormatLongParagraphQt(benchmark::State& state) {
  TWLQtCanvas canvas;
  LongParagraph(state, canvas, false);
}
BENCHMARK(BM_FormatLongParagraphQt)->Arg(20000)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef INKMERE_HAVE_QT
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
#endif
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
