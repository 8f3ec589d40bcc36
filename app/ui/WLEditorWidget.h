// TWLEditorWidget: the Qt scroll area of an editor core. Beyond the viewer widget it passes key
// releases, Tab (when the editor wants it) and input-method composition to the core, and
// answers the input method's questions (the cursor rectangle puts candidate windows at the
// caret). Every call into the core passes the viewer widget's exception barrier.
#pragma once

#include "app/ui/WLViewerWidget.h"

class TCustomWordloomEdit;

class TWLEditorWidget : public TWLViewerWidget {
  Q_OBJECT
public:
  explicit TWLEditorWidget(QWidget* Parent = nullptr);
  ~TWLEditorWidget() override;

  TCustomWordloomEdit& Editor();
  QVariant inputMethodQuery(Qt::InputMethodQuery Query) const override;
  // The drag loop of a selection dragged out of the editor (WLEditorDragDrop.cpp).
  int DoDragDrop(const TWLDataObject& Data, int AllowedEffects) override;

protected:
  bool event(QEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void keyReleaseEvent(QKeyEvent* Event) override;
  void inputMethodEvent(QInputMethodEvent* Event) override;
  bool focusNextPrevChild(bool Next) override;
  void dragEnterEvent(QDragEnterEvent* Event) override;
  void dragMoveEvent(QDragMoveEvent* Event) override;
  void dragLeaveEvent(QDragLeaveEvent* Event) override;
  void dropEvent(QDropEvent* Event) override;

private:
  // Client (viewport) rectangle as widget coordinates.
  QRect ToWidget(const TRect& R) const;
};
