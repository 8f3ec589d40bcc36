// One keystroke's layout: the partial reformat after typing a character, deleting a word or
// splitting a paragraph, at the start, the middle and the end of documents of 1,000 to 100,000
// paragraphs, on the T96 surface and (with Qt) the Qt surface. The edit itself (item text and
// item list) is done outside the timed region; only the layout is timed. The paragraph count is
// every benchmark's last argument. BM_FormatDocument* report the memory of the formatted form.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "BenchMemory.h"
#include "LayoutBenchDocument.h"
#include "engine/WLItem.h"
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

const char kEdited[] = "an edited paragraph of plain words that wraps over two lines of the page when it is laid "
                       "out at this width and then goes on a little";

enum TPosition { posStart, posMiddle, posEnd };

// The document with one plain paragraph (kEdited) at the position asked, after a short fixed
// one; returns its item.
int BuildDocument(TWLLayoutDumpData& d, int paragraphs, TPosition pos) {
  TRandom r(12345);
  const int before = pos == posStart ? 0 : pos == posMiddle ? paragraphs / 2 : paragraphs - 2;
  AddParagraphs(d, r, before);
  // The paragraph before is laid out again with it: the same one at every size.
  d.AppendText("the paragraph before the edited one", 0, 0);
  const int item = d.ItemCount();
  d.AppendText(kEdited, 0, 0);
  AddParagraphs(d, r, paragraphs - 2 - before);
  return item;
}

constexpr int kClientWidth = 640;

enum TEdit { edTyped, edWordDeleted, edSplit };

// Each iteration edits (untimed) and reformats (timed); the edits alternate with their inverse,
// so the document stays the same size.
void Reformat(benchmark::State& state, TWLCanvas& canvas, TEdit edit, TPosition pos) {
  const int paragraphs = static_cast<int>(state.range(0));
  auto style = MakeStyles();
  TWLLayoutDumpData doc(style, &canvas);
  const int item = BuildDocument(doc, paragraphs, pos);
  doc.Format(kClientWidth);
  const std::string original = kEdited;
  const size_t cut = original.find(" of plain");
  bool forth = true;
  for (auto _ : state) {
    state.PauseTiming();
    int first, last, delta = 0;
    doc.GetParagraphDrawRange(item, forth || edit != edSplit ? item : item + 1, first, last);
    switch (edit) {
      case edTyped: doc.SetItemTextRaw(item, forth ? "x" + original : original); break;
      case edWordDeleted: doc.SetItemTextRaw(item, forth ? original.substr(0, cut) + original.substr(cut + 3) : original); break;
      case edSplit:
        if (forth) {
          doc.SetItemTextRaw(item, original.substr(0, cut));
          auto second = std::make_unique<TWLTextItemInfo>();
          second->StyleNo = 0;
          second->ParaNo = 0;
          doc.InsertItemAsIs(item + 1, original.substr(cut + 1), std::move(second));
          delta = 1;
        } else {
          doc.DeleteItems(item + 1, 1);
          doc.SetItemTextRaw(item, original);
          delta = -1;
        }
        break;
    }
    forth = !forth;
    state.ResumeTiming();
    doc.ReformatDrawItems(first, last, false, delta);
    benchmark::DoNotOptimize(doc.DocumentHeight);
  }
  state.counters["draw_items"] = doc.DrawItemList.Count();
}

size_t TextBytes(const TCustomWLData& d) {
  size_t n = 0;
  for (int i = 0; i < d.ItemCount(); ++i)
    if (d.GetItem(i)->StyleNo >= 0) n += d.GetItemTextRaw(i).size() / (d.GetItem(i)->GetUnicode() ? 2 : 1);
  return n;
}

// A full format; the counters give the heap the formatted form takes per draw item, and the
// heap of the whole formatted document (items, text and draw items) per character of text.
void FullFormat(benchmark::State& state, TWLCanvas& canvas) {
  const int paragraphs = static_cast<int>(state.range(0));
  auto style = MakeStyles();
  const double heap0 = HeapBytesInUse();
  auto doc = std::make_unique<TWLLayoutDumpData>(style, &canvas);
  BuildDocument(*doc, paragraphs, posMiddle);
  const double heap1 = HeapBytesInUse();
  doc->Format(kClientWidth);
  const double heap2 = HeapBytesInUse();
  const double chars = static_cast<double>(TextBytes(*doc));
  const double drawItems = doc->DrawItemList.Count();
  for (auto _ : state) {
    doc->Format(kClientWidth);
    benchmark::DoNotOptimize(doc->DocumentHeight);
  }
  state.counters["paragraphs/s"] = benchmark::Counter(double(state.iterations()) * paragraphs, benchmark::Counter::kIsRate);
  state.counters["draw_items"] = drawItems;
  state.counters["bytes/draw_item"] = (heap2 - heap1) / drawItems;
  state.counters["heap_bytes/char"] = (heap2 - heap0) / chars;
}

const char* const kEditNames[] = {"Typed", "WordDeleted", "Split"};
const char* const kPosNames[] = {"Start", "Middle", "End"};

template <class TCanvasClass>
void RegisterSurface(const std::string& surface) {
  for (int e = 0; e < 3; ++e)
    for (int p = 0; p < 3; ++p) {
      const std::string name = std::string("BM_Reformat") + kEditNames[e] + kPosNames[p] + surface;
      benchmark::RegisterBenchmark(name.c_str(), [e, p](benchmark::State& st) {
        TCanvasClass canvas;
        Reformat(st, canvas, static_cast<TEdit>(e), static_cast<TPosition>(p));
      })->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
    }
  benchmark::RegisterBenchmark((std::string("BM_FormatDocument") + surface).c_str(), [](benchmark::State& st) {
    TCanvasClass canvas;
    FullFormat(st, canvas);
  })->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
}

}  // namespace

int main(int argc, char** argv) {
#ifdef INKMERE_HAVE_QT
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
#endif
  RegisterSurface<TWLFixedCanvas>("T96");
#ifdef INKMERE_HAVE_QT
  RegisterSurface<TWLQtCanvas>("Qt");
#endif
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
