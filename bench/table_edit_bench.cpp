// Table edits in an editor: inserting or deleting one row of a 1,000-row table with its
// reformat and undo records, and merging a 100 x 10 range.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchEditor.h"
#include "editing/WLEWLData.h"
#include "engine/WLStyle.h"
#include "layout/WLViewerHost.h"
#include "layout/Wordloom.h"
#include "platform/WLGraphic.h"
#include "platform/fixed/WLFixedCanvas.h"
#include "tables/WLTable.h"

namespace {

// Each benchmark builds a formatted editor whose document is a line of text, one table and another
// line, then repeats a single table edit through T. Only that edit is timed. With the timer
// paused, the table gets its starting shape back and the undo records are dropped, so later passes
// meet the same table.
struct TTableEditor : TBenchEditorBase {
  TWLTableItemInfo* T = nullptr;

  TTableEditor(int Rows, int Cols) {
    RegisterTableItemKind();
    Attach(900, 600);
    TWLEditWLData& d = Ctl.Doc();
    d.AppendText("before", 0, 0);
    auto t = std::make_unique<TWLTableItemInfo>(Rows, Cols, &d);
    for (int r = 0; r < Rows; ++r)
      for (int c = 0; c < Cols; ++c) {
        TWLTableCellData& cell = *t->GetCell(r, c);
        cell.Clear();
        cell.AppendText("cell " + std::to_string(r) + ":" + std::to_string(c), 0, 0);
      }
    // The pointer is taken before the move, which leaves t empty; after AddItem the table belongs
    // to the document.
    T = t.get();
    d.AddItem("", std::move(t));
    d.AppendText("after", 0, 0);
    Ctl.Format();
    d.SetCaretAtItem(0, 1);
  }
};

void BM_TableInsertRow(benchmark::State& state) {
  TTableEditor e(1000, 4);
  for (auto _ : state) {
    e.T->AddRowsAt(500, 1, false, 499);
    state.PauseTiming();
    // Taking out row 500 again returns the table to 1,000 rows, and ClearUndo keeps records from
    // piling up over the passes.
    e.T->RemoveRowsAt(500, 1, false);
    e.Ctl.Doc().ClearUndo();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TableInsertRow)->Unit(benchmark::kMillisecond);

void BM_TableDeleteRow(benchmark::State& state) {
  TTableEditor e(1000, 4);
  for (auto _ : state) {
    e.T->RemoveRowsAt(500, 1, false);
    state.PauseTiming();
    // Undo has to come before ClearUndo, which discards the record it needs.
    e.Ctl.Doc().Undo();
    e.Ctl.Doc().ClearUndo();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TableDeleteRow)->Unit(benchmark::kMillisecond);

void BM_TableMerge100x10(benchmark::State& state) {
  TTableEditor e(100, 10);
  for (auto _ : state) {
    e.T->MergeRange(0, 0, 100, 10, true);
    state.PauseTiming();
    e.Ctl.Doc().Undo();
    e.Ctl.Doc().ClearUndo();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TableMerge100x10)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
