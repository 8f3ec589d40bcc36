/*
 * Hosts a viewer core in a Qt scroll area, with calls going both ways. Qt events and scroll bar
 * actions are translated into the core's codes and passed down inside Guarded; the core calls back
 * through the host methods to repaint, scroll, set the bars, run timers and show cursors or hints.
 * Two flags break loops between the directions: FInPaint stops a repaint from within a paint, and
 * FSettingBars stops the resize caused by the core's own change of the bars. The widget becomes
 * the core's host in the constructor and is detached in the destructor.
 */
#include "app/ui/WLViewerWidget.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

#include "layout/Wordloom.h"
#include "platform/qt/WLQtCanvas.h"

namespace {

// The buttons are those held down; key and wheel events leave them out.
TShiftState ShiftFromQt(Qt::KeyboardModifiers m, Qt::MouseButtons b = Qt::NoButton) {
  TShiftState s = 0;
  if (m & Qt::ShiftModifier) s |= ssShift;
  if (m & Qt::AltModifier) s |= ssAlt;
  if (m & Qt::ControlModifier) s |= ssCtrl;
  if (b & Qt::LeftButton) s |= ssLeft;
  if (b & Qt::RightButton) s |= ssRight;
  if (b & Qt::MiddleButton) s |= ssMiddle;
  return s;
}

TWLMouseEvent MouseFromQt(const QMouseEvent& e) {
  TWLMouseEvent m;
  // A move has no button of its own and so reports mbLeft. Which buttons are really held is found
  // in Shift.
  m.Button = e.button() == Qt::RightButton ? mbRight : e.button() == Qt::MiddleButton ? mbMiddle : mbLeft;
  m.Shift = ShiftFromQt(e.modifiers(), e.buttons());
  QPoint p = e.position().toPoint();
  m.X = p.x();
  m.Y = p.y();
  // Cut to 32 bits: a count of milliseconds wraps to zero after about 49.7 days, so times should
  // be compared by unsigned difference.
  m.Time = static_cast<uint32_t>(e.timestamp());
  return m;
}

// The arrow of the selection margin: the standard arrow mirrored, pointing up and right.
QCursor FlipArrowCursor() {
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  // Hard pixel edges, without half-transparent ones around the outline.
  p.setRenderHint(QPainter::Antialiasing, false);
  QPainterPath path;
  const QPointF pts[] = {{20, 1}, {20, 17}, {16, 13}, {13, 20}, {10, 19}, {13, 12}, {7, 12}};
  path.moveTo(pts[0]);
  for (const QPointF& q : pts) path.lineTo(q);
  path.closeSubpath();
  p.fillPath(path, Qt::white);
  p.setPen(Qt::black);
  p.drawPath(path);
  p.end();
  // The hot spot (20, 1) is the first point of the path, the tip of the arrow; move both together.
  return QCursor(pm, 20, 1);
}

QCursor CursorFor(TCursor c) {
  switch (c) {
    case crIBeam: return Qt::IBeamCursor;
    case crCross: return Qt::CrossCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crUpArrow: return Qt::UpArrowCursor;
    case crHourGlass:
    case crSQLWait: return Qt::WaitCursor;
    case crDrag:
    case crMultiDrag: return Qt::DragMoveCursor;
    case crNoDrop:
    case crNo: return Qt::ForbiddenCursor;
    case crHSplit: return Qt::SplitHCursor;
    case crVSplit: return Qt::SplitVCursor;
    case crAppStart: return Qt::BusyCursor;
    case crHelp: return Qt::WhatsThisCursor;
    case crHandPoint:
    case crWLJump: return Qt::PointingHandCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    case crWLFlipArrow: {
      // Built on first use and then kept, because a pixmap cannot be made before the application
      // object exists.
      static const QCursor flip = FlipArrowCursor();
      return flip;
    }
    default: return Qt::ArrowCursor;
  }
}

}  // namespace

TWLViewerWidget::TWLViewerWidget(QWidget* Parent) : TWLViewerWidget(std::make_unique<TWordloom>(), Parent) {}

TWLViewerWidget::TWLViewerWidget(std::unique_ptr<TCustomWordloom> Core, QWidget* Parent)
    : QAbstractScrollArea(Parent),
      FCore(Core ? std::move(Core) : std::make_unique<TWordloom>()),
      FMeasure(std::make_unique<TWLQtCanvas>()) {
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, Qt sends moves only while a button is held, and the core could not change
  // the cursor on hovering.
  viewport()->setMouseTracking(true);
  // Qt does not clear the background first, so the core's painting has to cover the whole exposed
  // area.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // actionTriggered comes before the bar takes its new value, which lets ScrollAction correct the
  // position.
  connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
          [this](int action) { ScrollAction(true, action); });
  connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this,
          [this](int action) { ScrollAction(false, action); });
  // The release reports the final thumb position, which matters when the core does not scroll
  // during the drag.
  connect(verticalScrollBar(), &QAbstractSlider::sliderReleased, this, [this] {
    Guarded([this] { FCore->VScrollMessage(wlscThumbPosition, verticalScrollBar()->sliderPosition()); });
  });
  connect(horizontalScrollBar(), &QAbstractSlider::sliderReleased, this, [this] {
    Guarded([this] { FCore->HScrollMessage(wlscThumbPosition, horizontalScrollBar()->sliderPosition()); });
  });
  ApplyBorderStyle();
  Guarded([this] {
    FCore->SetHost(this);
    SyncWindowSize();
  });
}

// A single border: the style's edit-field frame with UseXPThemes, else a sunken client edge
// (three-dimensional controls) or a plain one-pixel line.
void TWLViewerWidget::ApplyBorderStyle() {
  // The first match wins: no border, then the themed frame, then the 3D edge, then the plain line.
  if (FCore->BorderStyle == bsNone) {
    setFrameStyle(QFrame::NoFrame);
  } else if (FCore->UseXPThemes) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  } else if (FCore->Ctl3D) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
  } else {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
  }
  // A different frame width changes the contents rectangle, so the core needs the new size.
  Guarded([this] { SyncWindowSize(); });
}

TWLViewerWidget::~TWLViewerWidget() {
  // Ticks are stopped and the host is cleared while the core still exists, so it cannot call back
  // into a widget half destroyed.
  for (auto& t : FTimers) t.second->stop();
  Guarded([this] { FCore->SetHost(nullptr); });
}

// The exception barrier: Qt event handlers must not let exceptions out, so one thrown by the core
// is counted and answered with a beep. The rest of Call is skipped and nothing is reported to the
// caller, who must preset any result the call would have set.
void TWLViewerWidget::Guarded(const std::function<void()>& Call) {
  try {
    Call();
  } catch (...) {
    ++FCaught;
    QApplication::beep();
  }
}

// ---------------------------------------------------------------- host

TWLCanvas* TWLViewerWidget::GetCanvas() { return FMeasure.get(); }

void TWLViewerWidget::Invalidate() { viewport()->update(); }

void TWLViewerWidget::InvalidateRect(const TRect& R) {
  if (!R.IsEmpty()) viewport()->update(QRect(R.Left, R.Top, R.Width(), R.Height()));
}

void TWLViewerWidget::Update() {
  // repaint() paints at once, and from within paintEvent it would recurse.
  if (!FInPaint && viewport()->isVisible()) viewport()->repaint();
}

// Qt moves the pixels already on screen and asks for a repaint of the uncovered strip alone.
void TWLViewerWidget::ScrollContents(int dx, int dy) { viewport()->scroll(dx, dy); }

void TWLViewerWidget::ScrollRect(const TRect& R, int dx, int dy) {
  if (!R.IsEmpty()) viewport()->scroll(dx, dy, QRect(R.Left, R.Top, R.Width(), R.Height()));
}

void TWLViewerWidget::SetScrollBar(TWLScrollBarKind Kind, const TWLScrollBarInfo& Info) {
  QScrollBar* bar = Kind == wlsbVertical ? verticalScrollBar() : horizontalScrollBar();
  // Showing or hiding a bar resizes the viewport, and resizeEvent would report a new size to the
  // core in the middle of its own update.
  FSettingBars = true;
  {
    // Setting the range and value must not come back as a scroll made by the user.
    QSignalBlocker block(bar);
    // The largest position is the range less one page: a range of 1000 with a page of 300 ends at
    // 700. Content shorter than a page gives 0.
    bar->setRange(0, std::max(Info.Range - Info.Page, 0));
    bar->setPageStep(std::max(Info.Page, 1));
    // One vertical unit is one line step; horizontally a line step is GetScrollStep units.
    bar->setSingleStep(Kind == wlsbVertical ? 1 : std::max(FCore->GetScrollStep(), 1));
    bar->setValue(Info.Position);
    bar->setEnabled(Info.Enabled);
    bar->setTracking(true);
  }
  Qt::ScrollBarPolicy policy = Info.Visible ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
  // Set only on a change, as a new policy makes the scroll area lay itself out again.
  if (Kind == wlsbVertical && verticalScrollBarPolicy() != policy) setVerticalScrollBarPolicy(policy);
  if (Kind == wlsbHorizontal && horizontalScrollBarPolicy() != policy) setHorizontalScrollBarPolicy(policy);
  FSettingBars = false;
}

int TWLViewerWidget::ScrollBarThickness(TWLScrollBarKind Kind) const {
  // The size hint is usable even while the bar is hidden.
  return Kind == wlsbVertical ? verticalScrollBar()->sizeHint().width() : horizontalScrollBar()->sizeHint().height();
}

void TWLViewerWidget::SetVScrollBarOnLeft(bool OnLeft) {
  // In a right-to-left layout the scroll area puts its vertical bar on the left.
  setLayoutDirection(OnLeft ? Qt::RightToLeft : Qt::LeftToRight);
}

void TWLViewerWidget::SetCursor(TCursor Cursor) { viewport()->setCursor(CursorFor(Cursor)); }

void TWLViewerWidget::StartTimer(int Id, int IntervalMs) {
  // One timer for each Id, made on first use and reused. Starting a running timer restarts it with
  // the new interval.
  auto& t = FTimers[Id];
  if (!t) {
    t = std::make_unique<QTimer>(this);
    connect(t.get(), &QTimer::timeout, this, [this, Id] { Guarded([this, Id] { FCore->TimerTick(Id); }); });
  }
  t->start(IntervalMs);
}

void TWLViewerWidget::StopTimer(int Id) {
  auto it = FTimers.find(Id);
  // The stopped timer stays in the map for the next start; an unknown Id is ignored.
  if (it != FTimers.end()) it->second->stop();
}

void TWLViewerWidget::Beep() { QApplication::beep(); }

void TWLViewerWidget::ShowHint(const std::string& Text, TPoint P) {
  QToolTip::showText(viewport()->mapToGlobal(QPoint(P.X, P.Y)), QString::fromUtf8(Text.data(), int(Text.size())),
                     viewport());
}

void TWLViewerWidget::HideHint() { QToolTip::hideText(); }

void TWLViewerWidget::Defer(std::function<void()> Call) {
  // The call runs later from the event loop, when the widget may be gone; the guarded pointer is
  // then null and the call is dropped.
  QPointer<TWLViewerWidget> self(this);
  QMetaObject::invokeMethod(
      this,
      [self, Call = std::move(Call)] {
        if (self) self->Guarded(Call);
      },
      Qt::QueuedConnection);
}

void TWLViewerWidget::SetFocus() { setFocus(Qt::MouseFocusReason); }

bool TWLViewerWidget::Focused() const { return hasFocus(); }

TPoint TWLViewerWidget::ClientToScreen(TPoint P) const {
  QPoint g = viewport()->mapToGlobal(QPoint(P.X, P.Y));
  return TPoint{g.x(), g.y()};
}

int TWLViewerWidget::WheelScrollLines() const { return QApplication::wheelScrollLines(); }

// ---------------------------------------------------------------- events

void TWLViewerWidget::SyncWindowSize() {
  // The area inside the frame, including the space of visible scroll bars, which the viewport's
  // own size would leave out.
  QSize s = contentsRect().size();
  FCore->SetWindowSize(s.width(), s.height());
}

void TWLViewerWidget::ScrollAction(bool Vertical, int Action) {
  Guarded([&] {
    QScrollBar* bar = Vertical ? verticalScrollBar() : horizontalScrollBar();
    TWLScrollCode code;
    switch (Action) {
      // Both directions share these codes, so on the horizontal bar "down" means right and "up"
      // means left.
      case QAbstractSlider::SliderSingleStepAdd: code = wlscLineDown; break;
      case QAbstractSlider::SliderSingleStepSub: code = wlscLineUp; break;
      case QAbstractSlider::SliderPageStepAdd: code = wlscPageDown; break;
      case QAbstractSlider::SliderPageStepSub: code = wlscPageUp; break;
      case QAbstractSlider::SliderToMinimum: code = wlscTop; break;
      case QAbstractSlider::SliderToMaximum: code = wlscBottom; break;
      case QAbstractSlider::SliderMove: code = wlscThumbTrack; break;
      // Leaves the lambda, so an action without a code scrolls nothing.
      default: return;
    }
    // Qt has already moved sliderPosition to where the action leads, and copies it to the value
    // after this handler. Setting it again below makes the bar follow the core, for example when
    // the core stopped earlier.
    int pos = bar->sliderPosition();
    if (Vertical)
      FCore->VScrollMessage(code, pos);
    else
      FCore->HScrollMessage(code, pos);
    // The bar shows where the core is (while dragging without tracking, where the thumb is).
    if (code != wlscThumbTrack || FCore->Tracking)
      bar->setSliderPosition(Vertical ? FCore->VPosition() : FCore->HPosition());
  });
}

void TWLViewerWidget::paintEvent(QPaintEvent* Event) {
  FInPaint = true;
  Guarded([&] {
    QPainter painter(viewport());
    TWLQtCanvas canvas(&painter, TSize{viewport()->width(), viewport()->height()});
    QRect r = Event->rect();
    // Only the exposed rectangle is painted, in viewport coordinates.
    FCore->PaintBuffered(canvas, Bounds(r.x(), r.y(), r.width(), r.height()));
  });
  // Reached even if painting threw, since Guarded swallows the exception; otherwise Update would
  // stay blocked.
  FInPaint = false;
}

void TWLViewerWidget::resizeEvent(QResizeEvent*) {
  if (FSettingBars) return;  // the core changed the bars itself and knows the client size
  Guarded([this] { SyncWindowSize(); });
}

// Gives 0 for a key without a code; callers then skip KeyDown and can still use the key's text.
int TWLViewerWidget::VirtualKeyFromQt(int K) {
  // Letters and digits have their ASCII codes, and the function keys run on from 0x70, so F5 gives
  // 0x74.
  if (K >= Qt::Key_A && K <= Qt::Key_Z) return 'A' + (K - Qt::Key_A);
  if (K >= Qt::Key_0 && K <= Qt::Key_9) return '0' + (K - Qt::Key_0);
  if (K >= Qt::Key_F1 && K <= Qt::Key_F24) return 0x70 + (K - Qt::Key_F1);
  switch (K) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Menu: return VK_APPS;
    default: return 0;
  }
}

void TWLViewerWidget::keyPressEvent(QKeyEvent* Event) {
  bool used = false;
  Guarded([&] {
    TShiftState shift = ShiftFromQt(Event->modifiers());
    if (Event->key() == Qt::Key_Backtab) shift |= ssShift;
    int vk = VirtualKeyFromQt(Event->key());
    if (vk) used = FCore->KeyDown(vk, shift);
    // Text is offered only if the key itself was not used, and not with Ctrl or Alt held.
    if (!used && !Event->text().isEmpty() && !(shift & (ssCtrl | ssAlt)))
      used = FCore->KeyPress(Event->text().toStdU16String());
  });
  if (used)
    Event->accept();
  else
    QAbstractScrollArea::keyPressEvent(Event);
}

void TWLViewerWidget::mousePressEvent(QMouseEvent* Event) {
  Guarded([&] { FCore->MouseDown(MouseFromQt(*Event)); });
}

void TWLViewerWidget::mouseMoveEvent(QMouseEvent* Event) {
  Guarded([&] { FCore->MouseMove(MouseFromQt(*Event)); });
}

void TWLViewerWidget::mouseReleaseEvent(QMouseEvent* Event) {
  Guarded([&] { FCore->MouseUp(MouseFromQt(*Event)); });
}

void TWLViewerWidget::mouseDoubleClickEvent(QMouseEvent* Event) {
  Guarded([&] { FCore->DblClick(MouseFromQt(*Event)); });
}

void TWLViewerWidget::wheelEvent(QWheelEvent* Event) {
  bool used = false;
  Guarded([&] { used = FCore->MouseWheel(Event->angleDelta().y(), ShiftFromQt(Event->modifiers())); });
  // An ignored wheel event goes on to the parent, so an enclosing scroll area can move instead.
  if (used)
    Event->accept();
  else
    Event->ignore();
}

void TWLViewerWidget::focusInEvent(QFocusEvent* Event) {
  QAbstractScrollArea::focusInEvent(Event);
  Guarded([&] {
    Qt::FocusReason r = Event->reason();
    // The first flag says that Tab brought the focus, the second that it came backwards. A mouse
    // click gives false for both.
    FCore->DoEnter(r == Qt::TabFocusReason || r == Qt::BacktabFocusReason, r == Qt::BacktabFocusReason);
  });
}

void TWLViewerWidget::focusOutEvent(QFocusEvent* Event) {
  QAbstractScrollArea::focusOutEvent(Event);
  Guarded([&] { FCore->DoExit(); });
}

bool TWLViewerWidget::viewportEvent(QEvent* Event) {
  // The mouse leaves the viewport, a child widget, so the event is caught here and still passed
  // on.
  if (Event->type() == QEvent::Leave) Guarded([this] { FCore->MouseLeave(); });
  return QAbstractScrollArea::viewportEvent(Event);
}

// Tab moves through the document's hyperlinks before it leaves the control.
bool TWLViewerWidget::focusNextPrevChild(bool Next) {
  bool used = false;
  // Without the focus, the request is not about moving inside this document.
  if (hasFocus())
    Guarded([&] {
      TShiftState shift = Next ? 0 : ssShift;
      // Shift+Tab arrives with Next false and becomes VK_TAB with ssShift. Once the core no longer
      // wants the key, used stays false and the base class moves the focus on.
      if (FCore->WantsKey(VK_TAB, shift)) used = FCore->KeyDown(VK_TAB, shift);
    });
  return used || QAbstractScrollArea::focusNextPrevChild(Next);
}
