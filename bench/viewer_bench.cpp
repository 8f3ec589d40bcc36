// Painting one screenful of a 100,000-paragraph document at several scroll positions: the cost
// of a paint must not grow with the document (binary search to the first line, paint stops at
// the first line below the window).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/WLStyle.h"
#include "layout/Wordloom.h"
#include "platform/fixed/WLFixedCanvas.h"

#ifdef INKMERE_HAVE_QT
#include <QApplication>

#include "platform/qt/WLQtCanvas.h"
#endif

namespace {

// A 100,000-paragraph document is built once for each kind of canvas and kept in a function-local
// static, so the scroll positions share it and its formatting stays out of the timed loops. Each
// benchmark scrolls first, then paints the same window repeatedly into an off-screen canvas. The
// Qt half exists only when INKMERE_HAVE_QT is defined.
constexpr int kParagraphs = 100000;
constexpr int kWidth = 800;
constexpr int kHeight = 600;


// A viewer holding the long document, formatted once on Measure.
struct TBenchViewer {
  // Order matters: Host holds on to *Measure and Viewer is given Host, so members are destroyed in
  // the reverse order, users first.
  std::unique_ptr<TWLCanvas> Measure;
  std::unique_ptr<TWLWindowlessHost> Host;
  TWordloom Viewer;
  explicit TBenchViewer(std::unique_ptr<TWLCanvas> MeasureCanvas) : Measure(std::move(MeasureCanvas)) {
    Host = std::make_unique<TWLWindowlessHost>(*Measure, 16);
    Viewer.SetStyle(std::make_shared<TWLStyle>());
    Viewer.SetWindowSize(kWidth, kHeight);
    TWordloomWLData& d = Viewer.GetData();
    for (int i = 0; i < kParagraphs; ++i) {
      d.AppendText("Paragraph " + std::to_string(i) + " has a few words of text, ", i % 4, 0);
      d.AppendText("a link", 4, -1);
      d.AppendText(" and a longer tail of words that wraps onto a second line in this window width, as most paragraphs do.", 0, -1);
    }
    Viewer.SetHost(Host.get());  // formats the document
    Viewer.SelectAll();
  }
  void ScrollToPercent(int Percent) {
    // The product is formed in 64 bits, since a maximum above about 21 million times 100 would
    // overflow an int. A maximum of 4,000 at 25 percent scrolls to 1,000.
    Viewer.ScrollTo(int(int64_t(Viewer.VScrollMax()) * Percent / 100), false);
  }
};

TBenchViewer& FixedViewer() {
  static TBenchViewer v(std::make_unique<TWLFixedCanvas>());
  return v;
}

void BM_ViewerPaintT96(benchmark::State& State) {
  TBenchViewer& v = FixedViewer();
  v.ScrollToPercent(int(State.range(0)));
  TWLFixedCanvas screen(96, 96, TSize{kWidth, kHeight});
  for (auto _ : State) v.Viewer.PaintBuffered(screen, Rect(0, 0, v.Viewer.ClientWidth(), v.Viewer.ClientHeight()));
  State.SetItemsProcessed(State.iterations());
  State.counters["draw_items"] = v.Viewer.GetData().DrawItemList.Count();
}
BENCHMARK(BM_ViewerPaintT96)->Arg(0)->Arg(25)->Arg(50)->Arg(75)->Arg(100)->Unit(benchmark::kMicrosecond);

#ifdef INKMERE_HAVE_QT
QApplication& Qt() {
  // QApplication keeps references to argc and argv, so they must live as long as it does.
  static int argc = 1;
  static char name[] = "viewer_bench";
  static char* argv[] = {name, nullptr};
  // The platform is read when the application is constructed, so the default is set before that; a
  // value already in the environment wins.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication app(argc, argv);
  return app;
}

TBenchViewer& QtViewer() {
  // The application must exist before the Qt canvas, and being constructed first it is also
  // destroyed last.
  Qt();
  static TBenchViewer v(std::make_unique<TWLQtCanvas>());
  return v;
}

void BM_ViewerPaintQt(benchmark::State& State) {
  TBenchViewer& v = QtViewer();
  v.ScrollToPercent(int(State.range(0)));
  TWLQtImageCanvas screen(kWidth, kHeight);
  for (auto _ : State) v.Viewer.PaintBuffered(screen, Rect(0, 0, v.Viewer.ClientWidth(), v.Viewer.ClientHeight()));
  State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_ViewerPaintQt)->Arg(0)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
