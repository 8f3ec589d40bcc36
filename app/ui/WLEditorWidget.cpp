/*
 * Connects keyboard, focus and input-method events to an editor core. Tab is claimed in event()
 * before Qt can use it to move the focus, and keyPressEvent offers a key first as a key code and
 * then as text. Input-method events deliver committed and preliminary text, while inputMethodQuery
 * reports the caret, font and state back. Core calls run inside Guarded, so results are preset to
 * a value that also suits a call that threw.
 */
#include "app/ui/WLEditorWidget.h"

#include <QFont>
#include <QGuiApplication>
#include <QInputMethod>
#include <QLocale>
#include <QInputMethodEvent>
#include <QKeyEvent>

#include "editing/WLEdit.h"
#include "engine/WLStyle.h"

namespace {

// Qt may report Shift+Tab as a key of its own, Backtab. The core knows VK_TAB with Shift, so the
// flag is added even if the modifier is missing.
TShiftState KeyShift(const QKeyEvent& e) {
  TShiftState s = 0;
  Qt::KeyboardModifiers m = e.modifiers();
  if (m & Qt::ShiftModifier) s |= ssShift;
  if (m & Qt::AltModifier) s |= ssAlt;
  if (m & Qt::ControlModifier) s |= ssCtrl;
  if (e.key() == Qt::Key_Backtab) s |= ssShift;
  return s;
}

// The 8-bit character set of a keyboard language (0: the default, Western).
uint8_t CharsetForLocale(const QLocale& L) {
  switch (L.language()) {
    case QLocale::Russian:
    case QLocale::Ukrainian:
    case QLocale::Belarusian:
    case QLocale::Bulgarian:
    case QLocale::Serbian:
    case QLocale::Macedonian: return 204;
    case QLocale::Greek: return 161;
    case QLocale::Turkish: return 162;
    case QLocale::Vietnamese: return 163;
    case QLocale::Hebrew: return 177;
    case QLocale::Arabic:
    case QLocale::Persian: return 178;
    case QLocale::Lithuanian:
    case QLocale::Latvian:
    case QLocale::Estonian: return 186;
    case QLocale::Thai: return 222;
    case QLocale::Polish:
    case QLocale::Czech:
    case QLocale::Slovak:
    case QLocale::Hungarian:
    case QLocale::Romanian:
    case QLocale::Croatian:
    case QLocale::Slovenian: return 238;
    case QLocale::Japanese: return 128;
    case QLocale::Korean: return 129;
    case QLocale::Chinese:
      // Chinese has two character sets, and the script decides: Traditional Han gives 136,
      // anything else 134.
      return L.script() == QLocale::TraditionalHanScript ? 136 : 134;
    default: return 0;
  }
}

}  // namespace

TWLEditorWidget::TWLEditorWidget(QWidget* Parent) : TWLViewerWidget(std::make_unique<TWordloomEdit>(), Parent) {
  setAttribute(Qt::WA_InputMethodEnabled);
  viewport()->setCursor(Qt::IBeamCursor);
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  if (QInputMethod* im = QGuiApplication::inputMethod())
    connect(im, &QInputMethod::localeChanged, this, [this, im] {
      // A change of keyboard language is passed on only while this widget has the focus; otherwise
      // the typing is meant for another one.
      if (hasFocus()) Guarded([&] { Editor().InputLanguageChanged(CharsetForLocale(im->locale())); });
    });
}

TWLEditorWidget::~TWLEditorWidget() = default;

// The cast holds because the constructor always hands a TWordloomEdit to the base class.
TCustomWordloomEdit& TWLEditorWidget::Editor() { return static_cast<TCustomWordloomEdit&>(Core()); }

QRect TWLEditorWidget::ToWidget(const TRect& R) const {
  // The viewport lies inside the frame, so its origin is added: with a frame of 2 pixels, a caret
  // at x 10 is at 12 in the widget.
  QPoint o = viewport()->geometry().topLeft();
  return QRect(R.Left + o.x(), R.Top + o.y(), R.Width(), R.Height());
}

// Tab reaches the editor when it wants it (wloWantTabs, or Ctrl+Tab); otherwise it moves the
// focus as in any other widget.
bool TWLEditorWidget::event(QEvent* Event) {
  if (Event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(Event);
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
      bool wants = false;
      Guarded([&] { wants = Editor().WantsEditorKey(VK_TAB, KeyShift(*k)); });
      if (wants) {
        // Called directly, since the base event() would first try to move the focus with a plain
        // Tab.
        keyPressEvent(k);
        return true;
      }
    }
  }
  return TWLViewerWidget::event(Event);
}

// Goes past the viewer's version, which steps through hyperlinks with Tab.
bool TWLEditorWidget::focusNextPrevChild(bool Next) { return QAbstractScrollArea::focusNextPrevChild(Next); }

void TWLEditorWidget::keyPressEvent(QKeyEvent* Event) {
  bool used = false;
  Guarded([&] {
    TShiftState shift = KeyShift(*Event);
    TCustomWordloomEdit& e = Editor();
    int vk = VirtualKeyFromQt(Event->key());
    // A Tab the editor does not want stays with the focus chain (even when there is nowhere to go).
    if (vk == VK_TAB && !e.WantsEditorKey(VK_TAB, shift)) return;
    // A key consumed here must not be typed as well, so the text below is tried only when used is
    // still false.
    if (vk) used = e.KeyDown(vk, shift);
    QString text = Event->text();
    if (Event->key() == Qt::Key_Backtab && text.isEmpty()) text = "\t";
    // Ctrl+letter gives control characters, which are not typed; Ctrl+Alt (AltGr) may type.
    bool ctrlOnly = (shift & ssCtrl) && !(shift & ssAlt);
    // Ctrl+C has Ctrl without Alt and types nothing; AltGr arrives as Ctrl+Alt and may type its
    // character.
    if (!used && !text.isEmpty() && !ctrlOnly) used = e.KeyPress(text.toStdU16String());
  });
  // An unused key goes to QAbstractScrollArea, not to the viewer's handler, which would offer it
  // to the core a second time.
  if (used)
    Event->accept();
  else
    QAbstractScrollArea::keyPressEvent(Event);
}

void TWLEditorWidget::keyReleaseEvent(QKeyEvent* Event) {
  Guarded([&] {
    int vk = VirtualKeyFromQt(Event->key());
    if (vk) Editor().KeyUp(vk, KeyShift(*Event));
  });
  QAbstractScrollArea::keyReleaseEvent(Event);
}

void TWLEditorWidget::inputMethodEvent(QInputMethodEvent* Event) {
  Guarded([&] {
    TCustomWordloomEdit& e = Editor();
    // The committed text goes in before the new preedit text is set, as one event can carry both.
    if (!Event->commitString().isEmpty()) e.CommitComposition(Event->commitString().toStdU16String());
    // Without a Cursor attribute the caret stands at the end of the preedit text.
    int cursor = Event->preeditString().size();
    for (const QInputMethodEvent::Attribute& a : Event->attributes())
      if (a.type == QInputMethodEvent::Cursor) cursor = a.start;
    e.SetPreedit(Event->preeditString().toStdU16String(), cursor);
  });
  Event->accept();
}

QVariant TWLEditorWidget::inputMethodQuery(Qt::InputMethodQuery Query) const {
  // Guarded and Editor are not const, though the query changes nothing here.
  auto* self = const_cast<TWLEditorWidget*>(this);
  QVariant result;
  self->Guarded([&] {
    TCustomWordloomEdit& e = self->Editor();
    switch (Query) {
      case Qt::ImEnabled: result = !e.GetReadOnly(); break;
      case Qt::ImCursorRectangle:
      case Qt::ImAnchorRectangle: result = ToWidget(e.CaretRect()); break;
      case Qt::ImInputItemClipRectangle: result = ToWidget(e.CompositionRect()); break;
      case Qt::ImFont: {
        QFont f = font();
        if (TWLStyle* s = e.GetStyle()) {
          int item = e.CaretItemNo();
          // With no caret item the font of text style 0 is reported.
          int st = item >= 0 ? e.GetData().GetActualTextStyle(item) : 0;
          if (st >= 0 && st < s->TextStyles.Count()) {
            f.setFamily(QString::fromStdString(s->TextStyles[st].FontName));
            // Qt rejects point sizes of zero or less.
            f.setPointSize(std::max(1, s->TextStyles[st].Size));
          }
        }
        result = f;
        break;
      }
      case Qt::ImHints: result = int(Qt::ImhMultiLine); break;
      default: result = QAbstractScrollArea::inputMethodQuery(Query); break;
    }
  });
  return result;
}
