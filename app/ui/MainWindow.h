// The program's main window: a viewer of one document with a menu and a status bar.
#pragma once

#include <QMainWindow>

#include <filesystem>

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

private:
  void ChooseAndOpen();
  void UpdateTitle();

  TWLViewerWidget* FViewer;
  std::filesystem::path FFileName;
};
