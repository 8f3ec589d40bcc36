// Editing at the caret in the middle of long documents: typing a character, Enter, Backspace
// and making a word bold, each with its reformat, at 1,000 / 10,000 / 100,000 paragraphs (the
// cost must stay flat); and inserting 10 MB of text in one InsertText against plain-text import
// of the same bytes.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "BenchEditor.h"
#include "editing/WLEWLData.h"
#include "editing/WLEWLDataFormat.h"
#include "engine/CWLDataRoot.h"
#include "engine/WLStyle.h"
#include "layout/WLSelection.h"
#include "layout/WLViewerHost.h"
#include "layout/Wordloom.h"
#include "platform/fixed/WLFixedCanvas.h"

namespace {

struct TBenchEditor {
  TWLFixedCanvas Measure;
  TWLWindowlessHost Host{Measure, 16};
  TBenchEditControl Control;
  int Middle = 0;
  explicit TBenchEditor(int Paragraphs) {
    Control.SetStyle(std::make_shared<TWLStyle>());
    Control.SetWindowSize(800, 600);
    TWLEditWLData& d = Control.Doc();
    for (int i = 0; i < Paragraphs; ++i) {
      d.AppendText("Paragraph " + std::to_string(i) + " has a few words of text, ", i % 4, 0);
      d.AppendText("and a longer tail of words that wraps onto a second line in this window width.", 0, -1);
    }
    Control.SetHost(&Host);
    Middle = (Paragraphs / 2) * 2 + 1;  // the tail item of the middle paragraph
    d.SetUndoLimit(16);
  }
  TWLEditWLData& D() { return Control.Doc(); }
  void CaretInMiddle(int Offset) { D().SetCaretAtItem(Middle, Offset); }
};

// One editor per benchmark and size, so that no benchmark measures what another left behind.
TBenchEditor& Editor(const benchmark::State& State, const char* Name) {
  static std::map<std::pair<std::string, int>, std::unique_ptr<TBenchEditor>> editors;
  auto& e = editors[{Name, int(State.range(0))}];
  if (!e) e = std::make_unique<TBenchEditor>(int(State.range(0)));
  return *e;
}

// Runs of 50 characters; between runs (not timed) the run is selected and deleted, so the
// paragraph keeps its size.
void BM_TypeChar(benchmark::State& State) {
  TBenchEditor& e = Editor(State, "type");
  e.CaretInMiddle(10);
  int typed = 0;
  for (auto _ : State) {
    e.D().TypeCharA('x');
    if (++typed == 50) {
      State.PauseTiming();
      SetItemSelectionRaw(e.D(), e.Middle, 10, e.Middle, 60);
      e.D().CaretFromSelection();
      e.D().DeleteSelection();
      e.CaretInMiddle(10);
      typed = 0;
      State.ResumeTiming();
    }
  }
  State.SetItemsProcessed(State.iterations());
}

// Enter in the middle of a word, then Backspace joining the halves again: the document stays.
void BM_EnterBackspace(benchmark::State& State) {
  TBenchEditor& e = Editor(State, "enter");
  e.CaretInMiddle(10);
  for (auto _ : State) {
    e.D().NewParagraph(false);
    e.D().DeleteBackward(false);
  }
  State.SetItemsProcessed(State.iterations() * 2);
}

// A character typed and taken back with Backspace.
void BM_TypeBackspace(benchmark::State& State) {
  TBenchEditor& e = Editor(State, "backspace");
  e.CaretInMiddle(10);
  for (auto _ : State) {
    e.D().TypeCharA('x');
    e.D().DeleteBackward(false);
  }
  State.SetItemsProcessed(State.iterations() * 2);
}

// Bold on, then off, on the word "longer" of the middle paragraph.
void BM_BoldWord(benchmark::State& State) {
  TBenchEditor& e = Editor(State, "bold");
  bool on = true;
  for (auto _ : State) {
    const int item = e.Middle, from = on ? 13 : 1, to = on ? 19 : 7;
    const int target = on ? item : item + 1;
    SetItemSelectionRaw(e.D(), target, from, target, to);
    e.D().CaretFromSelection();
    ApplyTextFormat(e.D(), TWLTextFormat::Bold(on));
    on = !on;
  }
  State.SetItemsProcessed(State.iterations());
}

BENCHMARK(BM_TypeChar)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnterBackspace)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypeBackspace)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoldWord)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Megabytes of lines of text.
const std::string& Megabytes(int MB) {
  static std::map<int, std::string> texts;
  std::string& t = texts[MB];
  for (int i = 0; t.size() < size_t(MB) * 1024 * 1024; ++i)
    t += "Line " + std::to_string(i) + " of plain text with some words in it, and a tab\there.\r\n";
  return t;
}

void BM_InsertText(benchmark::State& State) {
  const std::string& text = Megabytes(int(State.range(0)));
  for (auto _ : State) {
    TWLFixedCanvas measure;
    TWLWindowlessHost host{measure, 16};
    TBenchEditControl c;
    c.SetStyle(std::make_shared<TWLStyle>());
    c.SetWindowSize(800, 600);
    c.SetHost(&host);
    c.Doc().InsertText(text);
    benchmark::DoNotOptimize(c.Doc().ItemCount());
  }
  State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(text.size()));
}

// The floor: plain-text import of the same bytes, then formatting it.
void BM_ImportText(benchmark::State& State) {
  const std::string& text = Megabytes(int(State.range(0)));
  for (auto _ : State) {
    TWLFixedCanvas measure;
    TWLWindowlessHost host{measure, 16};
    TBenchEditControl c;
    c.SetStyle(std::make_shared<TWLStyle>());
    c.SetWindowSize(800, 600);
    c.Doc().ImportText(text, 0, 0, false);
    c.SetHost(&host);
    benchmark::DoNotOptimize(c.Doc().ItemCount());
  }
  State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(text.size()));
}

// 1 MB pasted in the middle of the 100,000-paragraph document, then undone (untimed).
void BM_InsertTextMiddle(benchmark::State& State) {
  TBenchEditor& e = Editor(State, "insert");
  const std::string& text = Megabytes(1);
  for (auto _ : State) {
    e.CaretInMiddle(10);
    e.D().InsertText(text);
    State.PauseTiming();
    e.D().Undo();
    State.ResumeTiming();
  }
  State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(text.size()));
}

BENCHMARK(BM_InsertText)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_InsertTextMiddle)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportText)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
