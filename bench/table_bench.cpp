// Table layout on the T96 surface: one table of N rows x 10 columns with text in every cell, and
// N small tables between paragraphs of a long document; both should grow linearly with N
// (cells per second stays flat).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/CWLDataRoot.h"
#include "engine/WLStyle.h"
#include "layout/WLLayoutDump.h"
#include "platform/fixed/WLFixedCanvas.h"
#include "platform/WLGraphic.h"
#include "tables/WLTable.h"

namespace {

std::string CellWords(int r, int c) {
  static const char* const kWords[] = {"cell", "text", "of", "a", "table", "row", "column", "wide"};
  std::string t;
  for (int k = 0; k < 1 + (r + c) % 4; ++k) {
    if (k) t += ' ';
    t += kWords[(r * 7 + c * 3 + k) % 8];
  }
  return t;
}

void FillTable(TWLTableItemInfo& t) {
  for (int r = 0; r < t.RowCount(); ++r)
    for (int c = 0; c < t.ColCount(); ++c) {
      TWLTableCellData& cell = *t.GetCell(r, c);
      cell.Clear();
      cell.AppendText(CellWords(r, c), 0, 0);
    }
}

void BM_LayoutTableRowsByTen(benchmark::State& state) {
  TWLFixedCanvas canvas;
  auto style = std::make_shared<TWLStyle>();
  TWLLayoutDumpData doc(style, &canvas);
  const int rows = static_cast<int>(state.range(0));
  auto t = std::make_unique<TWLTableItemInfo>(rows, 10, &doc);
  FillTable(*t);
  doc.AddItem("", std::move(t));
  for (auto _ : state) {
    doc.Format(900);  // deep: every cell is laid out again
    benchmark::DoNotOptimize(doc.DocumentHeight);
  }
  state.SetItemsProcessed(state.iterations() * rows * 10);
  state.counters["cells"] = rows * 10;
}
BENCHMARK(BM_LayoutTableRowsByTen)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_LayoutManySmallTables(benchmark::State& state) {
  TWLFixedCanvas canvas;
  auto style = std::make_shared<TWLStyle>();
  TWLLayoutDumpData doc(style, &canvas);
  const int tables = static_cast<int>(state.range(0));
  for (int k = 0; k < tables; ++k) {
    doc.AppendText("A paragraph between the tables, long enough to wrap once or twice at the width given.", 0, 0);
    auto t = std::make_unique<TWLTableItemInfo>(2, 3, &doc);
    FillTable(*t);
    doc.AddItem("", std::move(t));
  }
  for (auto _ : state) {
    doc.Format(700);
    benchmark::DoNotOptimize(doc.DocumentHeight);
  }
  state.SetItemsProcessed(state.iterations() * tables);
}
BENCHMARK(BM_LayoutManySmallTables)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// One cell of an N x 10 table edited: that cell is formatted again, the heights computed again,
// and the document moves what follows the table.
void BM_RelayoutOneCell(benchmark::State& state) {
  TWLFixedCanvas canvas;
  auto style = std::make_shared<TWLStyle>();
  TWLLayoutDumpData doc(style, &canvas);
  const int rows = static_cast<int>(state.range(0));
  auto t = std::make_unique<TWLTableItemInfo>(rows, 10, &doc);
  TWLTableItemInfo* table = t.get();
  FillTable(*t);
  doc.AddItem("", std::move(t));
  doc.AppendText("after", 0, 0);
  doc.Format(900);
  int k = 0;
  for (auto _ : state) {
    TWLTableCellData& cell = *table->GetCell(rows / 2, 3);
    // Alternately a word more and a word less, so that the cell keeps its size.
    if (k++ % 2 == 0) cell.AppendText(" word", 0, -1);
    else cell.DeleteItems(cell.ItemCount() - 1, 1);
    if (!table->RelayoutCell(rows / 2, 3, &canvas)) state.SkipWithError("full layout needed");
    doc.ReformatDrawItems(0, 0, false, 0);
    benchmark::DoNotOptimize(doc.DocumentHeight);
  }
}
BENCHMARK(BM_RelayoutOneCell)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// WLF of a N x 10 table with the main window's options (cells carry their text style table, as
// nested documents do), written and read back.
void BM_TableWLFRoundTrip(benchmark::State& state) {
  auto style = std::make_shared<TWLStyle>();
  TWLStandaloneData doc(style);
  doc.WLFOptions = wlMainWindowWLFOptions;
  if (state.range(1) == 0) doc.WLFOptions &= static_cast<TWLFOptions>(~wlfoSaveBinary);
  const int rows = static_cast<int>(state.range(0));
  auto t = std::make_unique<TWLTableItemInfo>(rows, 10, &doc);
  FillTable(*t);
  doc.AddItem("", std::move(t));
  std::string wlf;
  doc.WriteWLF(wlf, 0, nullptr, nullptr, nullptr);
  for (auto _ : state) {
    std::string out;
    doc.WriteWLF(out, 0, nullptr, nullptr, nullptr);
    TWLStandaloneData back(style);
    back.WLFOptions = doc.WLFOptions;
    int index = 0;
    back.ReadWLF(out, index, nullptr, nullptr, true);
    benchmark::DoNotOptimize(back.ItemCount());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(wlf.size()) * 2);
  state.counters["bytes"] = static_cast<double>(wlf.size());
}
BENCHMARK(BM_TableWLFRoundTrip)->Args({1000, 1})->Args({1000, 0})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  RegisterStandardGraphicClasses();
  RegisterTableItemKind();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
