// The program's main window: a viewer of one document with a menu and a status bar.
#pragma once

#include <QMainWindow>

#include <filesystem>
#include <functional>

#include "app/ui/ViewerDocument.h"

class TWLViewerWidget;
class TCustomWordloom;

class TInkmereMainWindow : public QMainWindow {
  Q_OBJECT
public:
  explicit TInkmereMainWindow(QWidget* Parent = nullptr);
  ~TInkmereMainWindow() override;

  // Shows a message box when the file cannot be read; the window stays usable.
  bool OpenFile(const std::filesystem::path& Path);
  TWLViewerWidget& Viewer() { return *FViewer; }
  const std::filesystem::path& FileName() const { return FFileName; }
  // The opened file's header and footer (RTF), kept for printing; nullptr when it had none.
  const TWLStandaloneData* Header() const { return FParts.Header.get(); }
  const TWLStandaloneData* Footer() const { return FParts.Footer.get(); }

  // How a failure is shown (a message box unless replaced, e.g. by tests).
  std::function<void(const QString& Message)> ShowError;

private:
  void ChooseAndOpen();
  void UpdateTitle();

  TWLViewerWidget* FViewer;
  std::filesystem::path FFileName;
  TOpenedDocumentParts FParts;
};
