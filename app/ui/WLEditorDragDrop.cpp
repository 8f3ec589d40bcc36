// Drag and drop of the editor widget: Qt's drag events become the core's drop-target calls, and
// the core's drag source runs QDrag.
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

#include "app/ui/WLEditorWidget.h"
#include "editing/WLEdit.h"
#include "platform/qt/WLQtClipboard.h"

namespace {

// Keyboard modifiers only; held mouse buttons are not passed to the core here.
TShiftState DropShift(Qt::KeyboardModifiers m) {
  TShiftState s = 0;
  if (m & Qt::ShiftModifier) s |= ssShift;
  if (m & Qt::ControlModifier) s |= ssCtrl;
  if (m & Qt::AltModifier) s |= ssAlt;
  return s;
}

// Both sides are sets of flags, but with different bit values, so each action is translated
// separately.
TWLOleDropEffects EffectsFromQt(Qt::DropActions A) {
  TWLOleDropEffects e = 0;
  if (A & Qt::CopyAction) e |= WLEffectBit(wldeCopy);
  if (A & Qt::MoveAction) e |= WLEffectBit(wldeMove);
  if (A & Qt::LinkAction) e |= WLEffectBit(wldeLink);
  return e;
}

Qt::DropAction ActionFor(TWLOleDropEffect E) {
  switch (E) {
    case wldeCopy: return Qt::CopyAction;
    case wldeMove: return Qt::MoveAction;
    case wldeLink: return Qt::LinkAction;
    default: return Qt::IgnoreAction;
  }
}

// Accepts the event with the core's effect (or ignores it).
template <class E>
void Answer(E* Event, TWLOleDropEffect Effect) {
  // wldeNone is also what the callers hold when the core call threw inside Guarded, so a failed
  // drop is refused.
  if (Effect == wldeNone) {
    Event->ignore();
    return;
  }
  Event->setDropAction(ActionFor(Effect));
  Event->accept();
}

}  // namespace

// AllowedEffects is a set of WLEffectBit flags, while the result is one plain effect value, not a
// bit.
int TWLEditorWidget::DoDragDrop(const TWLDataObject& Data, int AllowedEffects) {
  auto* drag = new QDrag(this);
  // The drag object takes ownership of the mime data.
  drag->setMimeData(WLToQMimeData(Data));
  Qt::DropActions actions;
  if (AllowedEffects & WLEffectBit(wldeCopy)) actions |= Qt::CopyAction;
  if (AllowedEffects & WLEffectBit(wldeMove)) actions |= Qt::MoveAction;
  if (AllowedEffects & WLEffectBit(wldeLink)) actions |= Qt::LinkAction;
  // exec returns when the drag has ended. Copy is the action proposed by default, and a cancelled
  // drag gives IgnoreAction, hence wldeNone.
  const Qt::DropAction done = drag->exec(actions, Qt::CopyAction);
  switch (done) {
    case Qt::CopyAction: return wldeCopy;
    case Qt::MoveAction: return wldeMove;
    case Qt::LinkAction: return wldeLink;
    default: return wldeNone;
  }
}

void TWLEditorWidget::dragEnterEvent(QDragEnterEvent* Event) {
  TWLOleDropEffect effect = wldeNone;
  const QPoint p = Event->position().toPoint();
  Guarded([&] {
    effect = Editor().OleDragEnter(WLFromQMimeData(Event->mimeData()), DropShift(Event->modifiers()), p.x(), p.y(),
                                   EffectsFromQt(Event->possibleActions()));
  });
  // Entering is accepted whenever the data may be dropped somewhere, so that moves follow.
  if (effect == wldeNone && Editor().GetStyle() && !Editor().GetReadOnly()) {
    Event->acceptProposedAction();
    return;
  }
  Answer(Event, effect);
}

// The data is not passed again: the core gets it on entering and once more with the drop.
void TWLEditorWidget::dragMoveEvent(QDragMoveEvent* Event) {
  TWLOleDropEffect effect = wldeNone;
  const QPoint p = Event->position().toPoint();
  Guarded([&] {
    effect = Editor().OleDragOver(DropShift(Event->modifiers()), p.x(), p.y(), EffectsFromQt(Event->possibleActions()));
  });
  Answer(Event, effect);
}

void TWLEditorWidget::dragLeaveEvent(QDragLeaveEvent* Event) {
  Guarded([&] { Editor().OleDragLeave(); });
  Event->accept();
}

// The answer carries the effect the core really performed, which the drag source reads as the
// result of its drag.
void TWLEditorWidget::dropEvent(QDropEvent* Event) {
  TWLOleDropEffect effect = wldeNone;
  const QPoint p = Event->position().toPoint();
  Guarded([&] {
    effect = Editor().OleDrop(WLFromQMimeData(Event->mimeData()), DropShift(Event->modifiers()), p.x(), p.y(),
                              EffectsFromQt(Event->possibleActions()));
  });
  Answer(Event, effect);
}
