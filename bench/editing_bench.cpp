// The editing engine: one change step with its reformat and undo record in the middle of long
// documents (the time should not grow with the document), typing records that extend (undo
// memory stays one record per run), and undoing a group that removed 10,000 items.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchEditor.h"
#include "editing/WLEWLData.h"
#include "engine/WLItemKinds.h"
#include "engine/WLStyle.h"
#include "layout/WLViewerHost.h"
#include "layout/Wordloom.h"
#include "platform/fixed/WLFixedCanvas.h"

namespace {

struct TBenchEditor : TBenchEditorBase {
  explicit TBenchEditor(int Paragraphs) {
    Attach(640, 480);
    TWLEditWLData& d = Ctl.Doc();
    static const char* const kWords[] = {"the", "editor", "changes", "one", "paragraph", "and", "lays", "out",
                                         "only", "what", "it", "touched"};
    uint32_t r = 1;
    for (int p = 0; p < Paragraphs; ++p) {
      std::string t;
      for (int w = 0; w < 12; ++w) {
        r = r * 1103515245u + 12345u;
        if (w) t += ' ';
        t += kWords[(r >> 16) % 12];
      }
      d.AppendText(t, static_cast<int>(p % 3), static_cast<int>(p % 2));
    }
    Ctl.Format();
    d.SetCaretAtItem(Paragraphs / 2, 1);
  }
  TWLEditWLData& D() { return Ctl.Doc(); }
};

// Insert a word into the middle paragraph, or take it out again: gate, group, step, reformat,
// caret, notification.
void BM_StepInMiddle(benchmark::State& state) {
  TBenchEditor e(static_cast<int>(state.range(0)));
  TWLEditWLData& d = e.D();
  const int item = d.ItemCount() / 2;
  bool insert = true;
  for (auto _ : state) {
    d.PrepareChange();
    d.StartUndoGroup(ukInsert);
    d.StartReformat(item, item);
    if (insert) d.StepInsertSubstring(item, 1, "word ");
    else d.StepDeleteSubstring(item, 1, 5);
    d.FinishReformat();
    d.SetCaretAtItem(item, 1);
    d.UndoStack.EndGroup();
    d.UndoTarget = 0;
    d.Change(true);
    insert = !insert;
    // Keep the undo list from growing without end.
    if (d.UndoStack.Count() > 1000) d.UndoStack.Clear();
  }
  state.counters["paragraphs"] = double(d.ItemCount());
}
BENCHMARK(BM_StepInMiddle)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The same with a step that changes the item count (a paragraph removed, then put back).
void BM_ItemStepInMiddle(benchmark::State& state) {
  TBenchEditor e(static_cast<int>(state.range(0)));
  TWLEditWLData& d = e.D();
  const int item = d.ItemCount() / 2;
  for (auto _ : state) {
    d.PrepareChange();
    d.StartUndoGroup(ukDelete);
    d.StartReformat(item - 1, item);
    d.StepDeleteItem(item);
    d.FinishReformat();
    d.SetCaretAtItem(item - 1, 1);
    d.UndoStack.EndGroup();
    d.UndoTarget = 0;
    d.Change(true);
    d.Undo();
    if (d.RedoStack.Count() > 1000) d.RedoStack.Clear();
  }
  state.counters["paragraphs"] = double(d.ItemCount());
}
BENCHMARK(BM_ItemStepInMiddle)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// 100,000 characters typed one by one into one item: the undo list holds one group with one
// record however long the run.
void BM_TypingRecords(benchmark::State& state) {
  const int chars = static_cast<int>(state.range(0));
  size_t groups = 0, records = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TBenchEditor e(10);
    TWLEditWLData& d = e.D();
    d.Clear();
    d.AppendText("", 0, 0);
    state.ResumeTiming();
    for (int i = 0; i < chars; ++i) {
      d.RecordTypedChar(0, i + 1);
      d.InsertTextRaw(0, i + 1, "x");
    }
    groups = size_t(d.UndoStack.Count());
    records = groups ? size_t(d.UndoStack[0].Count()) : 0;
    state.PauseTiming();
    d.Clear();
    state.ResumeTiming();
  }
  state.counters["undo_groups"] = double(groups);
  state.counters["undo_records"] = double(records);
  state.counters["undo_bytes_per_char"] = double(sizeof(TWLUndoTypingInfo) + sizeof(TWLUndoInfos)) / chars;
  state.SetItemsProcessed(int64_t(state.iterations()) * chars);
}
BENCHMARK(BM_TypingRecords)->Arg(100000)->Unit(benchmark::kMillisecond);

// Undoing a group that removed 10,000 items (and redoing it, untimed, for the next round).
void BM_UndoRemoved10000(benchmark::State& state) {
  TBenchEditor e(static_cast<int>(state.range(0)));
  TWLEditWLData& d = e.D();
  const int first = d.ItemCount() / 2 - 5000;
  d.PrepareChange();
  d.StartUndoGroup(ukDelete);
  d.StartReformat(first, first + 9999);
  d.StepDeleteItems(first, first + 9999);
  d.FinishReformat();
  d.SetCaretAtItem(first, 1);
  d.UndoStack.EndGroup();
  d.UndoTarget = 0;
  d.Change(true);
  for (auto _ : state) {
    d.Undo();
    state.PauseTiming();
    d.Redo();
    state.ResumeTiming();
  }
  state.counters["items_after_removal"] = double(d.ItemCount());
}
BENCHMARK(BM_UndoRemoved10000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
