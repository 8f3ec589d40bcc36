// The program's main window: one editor with a menu bar (File, Edit, Format) and a status bar.
// It keeps the record of the document's file (name, format, whether it has a file of its own),
// keeps the caption in step with it ("NAME - Inkmere", marked while modified), asks to save
// before the document is closed or replaced, and opens and saves files.
#pragma once

#include <QMainWindow>
#include <QMessageBox>

#include <filesystem>
#include <functional>

#include "app/cli/DocumentFiles.h"

class QAction;
class TWLEditorWidget;
class TCustomWordloomEdit;

// The formats a document record names (the save filter values).
// In the order of the Save As filters.
enum class TDocFileFormat { WLF, RTF, AnsiText, UnicodeText };

class TInkmereMainWindow : public QMainWindow {
  Q_OBJECT
public:
  explicit TInkmereMainWindow(QWidget* Parent = nullptr);
  ~TInkmereMainWindow() override;

  // The default file name of a new document.
  static constexpr const char* kDefaultFileName = "Untitled.wlf";

  // ---- file commands (the parts after the dialogs; tests call them directly)
  // Replaces the document by an empty one (after asking to save a modified one).
  bool NewDocument();
  // Opens a file into the editor (after asking to save); a failure is shown and leaves an empty
  // unnamed document.
  bool OpenFile(const std::filesystem::path& Path);
  // Save: the file's own format when the document has a file, else Save As.
  bool Save();
  // Save As with the dialog; SaveTo writes the document in a format and names it after the file.
  bool SaveAs();
  bool SaveTo(const std::filesystem::path& Path, TDocFileFormat Format, bool SkipWarning);
  // True when the document may be closed: not modified, or saved or discarded after asking.
  bool CanCloseDocument();

  TWLEditorWidget& Viewer() { return *FEditor; }
  TCustomWordloomEdit& Editor();
  const std::filesystem::path& FileName() const { return FFileName; }
  // The opened file's header and footer (RTF), kept for printing; nullptr when it had none.
  const TWLStandaloneData* Header() const { return FInfo.Header.get(); }
  const TWLStandaloneData* Footer() const { return FInfo.Footer.get(); }
  TDocFileFormat FileFormat() const { return FFormat; }
  bool Named() const { return FNamed; }
  // The caption for the current state.
  QString Caption() const;

  // ---- what the window asks and shows (message boxes and file dialogs unless replaced by tests)
  std::function<void(const QString& Message)> ShowError;
  // "Save changes to %s?": Yes, No or Cancel.
  std::function<QMessageBox::StandardButton(const QString& Question)> AskSaveChanges;
  // "%s may contain features ...": true to save in the format.
  std::function<bool(const QString& Question)> AskLostFormat;
  // Dialogs: an empty path when cancelled; the format comes from the chosen filter.
  std::function<std::filesystem::path(TDocFileFormat& Format)> ChooseOpenFile;
  std::function<std::filesystem::path(TDocFileFormat& Format)> ChooseSaveFile;

  // The open and save filters, Qt's form of the WLF, RTF and text filters.
  static QString OpenFilter();
  static QString SaveFilter();

protected:
  void closeEvent(QCloseEvent* Event) override;

private:
  void BuildMenus();
  void UpdateTitle();
  void UpdateEditActions();
  void ApplyFontStyle(int Style);
  void ApplyAlignment(int Alignment);
  void ResetDocument();
  // OpenFile after the question: loads the file without asking again.
  bool LoadFile(const std::filesystem::path& Path);

  TWLEditorWidget* FEditor;
  std::filesystem::path FFileName;
  TDocFileFormat FFormat = TDocFileFormat::WLF;
  bool FNamed = false;
  // Layout and background of the opened file, saved again with it.
  TDocumentFileInfo FInfo;
  QAction* FUndo = nullptr;
  QAction* FRedo = nullptr;
};
