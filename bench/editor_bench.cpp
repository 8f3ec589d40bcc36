// One keystroke in the editor widget, offscreen: the Qt key event in, the typing with its
// reformat of the changed paragraph, and the repaint of what changed out (the posted paint of
// the dirty region). The document has 1,000 to 100,000 paragraphs and the caret sits in the
// middle: the cost must stay flat.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "app/ui/WLEditorWidget.h"
#include "editing/WLEWLData.h"
#include "editing/WLEdit.h"
#include "engine/WLStyle.h"

namespace {

QApplication& Qt() {
  static int argc = 1;
  static char name[] = "editor_bench";
  static char* argv[] = {name, nullptr};
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication app(argc, argv);
  return app;
}

// An editor widget showing a document of Paragraphs paragraphs, the caret in the middle one.
struct TBenchEditor {
  std::unique_ptr<TWLEditorWidget> W;
  explicit TBenchEditor(int Paragraphs) {
    Qt();
    W = std::make_unique<TWLEditorWidget>();
    W->resize(800, 600);
    TCustomWordloomEdit& e = W->Editor();
    auto sheet = std::make_shared<TWLStyle>();
    sheet->TextStyles[0].Unicode = true;
    e.SetStyle(sheet);
    TWordloomWLData& d = e.GetData();
    for (int i = 0; i < Paragraphs; ++i)
      d.AppendTextW(u"Paragraph " + std::u16string(1, char16_t(u'0' + i % 10)) +
                        u" has a few words of text and a longer tail that wraps onto a second line in this "
                        u"window width, as most paragraphs do.",
                    0, 0);
    W->show();
    W->activateWindow();
    W->setFocus();
    e.Format();
    e.SetCaretItemPos(Paragraphs / 2, 10);
    QApplication::processEvents();
  }
  void Key(int K, const QString& Text) {
    QKeyEvent down(QEvent::KeyPress, K, Qt::NoModifier, Text);
    QApplication::sendEvent(W.get(), &down);
  }
  // The posted paint of the dirty region, as the event loop would run it next.
  void Repaint() { QApplication::processEvents(); }
};

// The widgets go before the application does (main empties this).
std::map<int, std::unique_ptr<TBenchEditor>>& Editors() {
  static std::map<int, std::unique_ptr<TBenchEditor>> editors;
  return editors;
}

TBenchEditor& Editor(int Paragraphs) {
  auto& e = Editors()[Paragraphs];
  if (!e) e = std::make_unique<TBenchEditor>(Paragraphs);
  // Only the active window has the focus, and only a focused editor shows its caret.
  e->W->activateWindow();
  e->W->setFocus();
  QApplication::processEvents();
  return *e;
}

// A typed character (timed); the Backspace that takes it out again is not.
void BM_EditorTypeKey(benchmark::State& State) {
  TBenchEditor& e = Editor(int(State.range(0)));
  for (auto _ : State) {
    e.Key(Qt::Key_A, "a");
    e.Repaint();
    State.PauseTiming();
    e.Key(Qt::Key_Backspace, "\b");
    e.Repaint();
    State.ResumeTiming();
  }
  State.SetItemsProcessed(State.iterations());
  State.counters["caret_item"] = e.W->Editor().CaretItemNo();
  State.counters["caret_shown"] = e.W->Editor().CaretShown();
}
BENCHMARK(BM_EditorTypeKey)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A caret move (Right timed, Left back untimed).
void BM_EditorCaretKey(benchmark::State& State) {
  TBenchEditor& e = Editor(int(State.range(0)));
  for (auto _ : State) {
    e.Key(Qt::Key_Right, QString());
    e.Repaint();
    State.PauseTiming();
    e.Key(Qt::Key_Left, QString());
    e.Repaint();
    State.ResumeTiming();
  }
  State.SetItemsProcessed(State.iterations());
  State.counters["caret_shown"] = e.W->Editor().CaretShown();
}
BENCHMARK(BM_EditorCaretKey)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Enter and its undo: a new paragraph in the middle (Enter timed, Ctrl+Z untimed).
void BM_EditorEnterKey(benchmark::State& State) {
  TBenchEditor& e = Editor(int(State.range(0)));
  for (auto _ : State) {
    e.Key(Qt::Key_Return, "\r");
    e.Repaint();
    State.PauseTiming();
    e.Key(Qt::Key_Backspace, "\b");
    e.Repaint();
    State.ResumeTiming();
  }
  State.SetItemsProcessed(State.iterations());
  State.counters["caret_shown"] = e.W->Editor().CaretShown();
}
BENCHMARK(BM_EditorEnterKey)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  Editors().clear();
  benchmark::Shutdown();
  return 0;
}
