// TWLViewerWidget: the Qt scroll area a viewer (or editor) core lives in. It turns Qt's paint,
// key, mouse, wheel, focus and resize events into calls on the core, and serves the core as its
// host: scroll bars, invalidation, cursors, timers, beep, tooltips, deferred calls. Every call
// from Qt into the core passes one barrier that catches exceptions, beeps and carries on.
#pragma once

#include <QAbstractScrollArea>

#include <functional>
#include <map>
#include <memory>

#include "layout/WLViewerHost.h"

class QTimer;
class TCustomWordloom;
class TWLQtCanvas;

class TWLViewerWidget : public QAbstractScrollArea, public IWLViewerHost {
  Q_OBJECT
public:
  // A plain viewer.
  explicit TWLViewerWidget(QWidget* Parent = nullptr);
  // Shows Core, a viewer or editor core.
  explicit TWLViewerWidget(std::unique_ptr<TCustomWordloom> Core, QWidget* Parent = nullptr);
  ~TWLViewerWidget() override;

  TCustomWordloom& Core() { return *FCore; }
  // Shows the core's BorderStyle, UseXPThemes and Ctl3D as the frame.
  void ApplyBorderStyle();

  // Runs Call inside the exception barrier: an exception beeps and is dropped.
  void Guarded(const std::function<void()>& Call);
  // Exceptions caught by the barrier so far (tests).
  int CaughtExceptions() const { return FCaught; }

  // ---- IWLViewerHost
  TWLCanvas* GetCanvas() override;
  void Invalidate() override;
  void InvalidateRect(const TRect& Rect) override;
  void Update() override;
  void ScrollContents(int dx, int dy) override;
  void ScrollRect(const TRect& Rect, int dx, int dy) override;
  void SetScrollBar(TWLScrollBarKind Kind, const TWLScrollBarInfo& Info) override;
  int ScrollBarThickness(TWLScrollBarKind Kind) const override;
  void SetVScrollBarOnLeft(bool OnLeft) override;
  void SetCursor(TCursor Cursor) override;
  void StartTimer(int Id, int IntervalMs) override;
  void StopTimer(int Id) override;
  void Beep() override;
  void ShowHint(const std::string& Text, TPoint ClientPos) override;
  void HideHint() override;
  void Defer(std::function<void()> Call) override;
  void SetFocus() override;
  bool Focused() const override;
  TPoint ClientToScreen(TPoint P) const override;
  int WheelScrollLines() const override;

  // Qt key code and modifiers as a Windows virtual key (0 when there is none).
  static int VirtualKeyFromQt(int QtKey);

protected:
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;
  void focusInEvent(QFocusEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;
  bool viewportEvent(QEvent* Event) override;
  bool focusNextPrevChild(bool Next) override;
  // The core scrolls the contents itself.
  void scrollContentsBy(int, int) override {}

private:
  void SyncWindowSize();
  void ScrollAction(bool Vertical, int Action);

  std::unique_ptr<TCustomWordloom> FCore;
  std::unique_ptr<TWLQtCanvas> FMeasure;
  std::map<int, std::unique_ptr<QTimer>> FTimers;
  int FCaught = 0;
  bool FInPaint = false;
  bool FSettingBars = false;
};
