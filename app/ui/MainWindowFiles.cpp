// The main window's file commands: New, Open, Save, Save As, and the question before a
// modified document is closed. Saves are atomic: a failure leaves the old file as it was and the
// document modified.
#include <QStatusBar>

#include "app/ui/MainWindow.h"
#include "app/ui/ViewerDocument.h"
#include "app/ui/WLEditorWidget.h"
#include "editing/WLEdit.h"
#include "layout/WLSelection.h"
#include "platform/WLFileIO.h"
#include "rtf/WLRTFWriter.h"

namespace {

const char* const kSaveChanges = "Save changes to %s?";
const char* const kLostFormat =
    "%s may contain features that are not compatible with the chosen saving format.\r"
    "Do you want to save the document in this format?";
const char* const kLoadError =
    "Error loading file.\r\rPossible reasons:\r- format of this file is not supported by this application;\r- the "
    "file is corrupted;\r- the file is opened and locked by another application.";
const char* const kSaveError =
    "Error saving file.\r\rPossible reasons:\r- out of disk space;\r- disk is write-protected;\r- removable media is "
    "not inserted;\r- the file is opened and locked by another application;\r- disk media is corrupted.";

// The texts break lines with CR; message boxes want LF.
QString Shown(QString Text) { return Text.replace('\r', '\n'); }

QString NameOnly(const std::filesystem::path& P) { return QString::fromStdString(P.filename().string()); }

TWLSaveFormat SaveFormatOf(TDocFileFormat F) {
  switch (F) {
    // Text on this system is UTF-8: the code-page form would turn every character outside the
    // styles' 8-bit code pages into "?" (read as UTF-8, written back destroyed).
    case TDocFileFormat::AnsiText: return TWLSaveFormat::SystemText;
    case TDocFileFormat::UnicodeText: return TWLSaveFormat::UnicodeText;
    default: return TWLSaveFormat::BinaryWLF;
  }
}

}  // namespace

QString TInkmereMainWindow::OpenFilter() {
  return "Wordloom Files (*.wlf);;RTF Files (*.rtf);;Text Files - Autodetect (*.txt);;Text Files (*.txt);;"
         "Text Files - Unicode (*.txt)";
}

// In the order of TDocFileFormat.
QString TInkmereMainWindow::SaveFilter() {
  return "Wordloom Files (*.wlf);;RTF Files (*.rtf);;Text Files (*.txt);;Text Files - Unicode (*.txt)";
}

void TInkmereMainWindow::ResetDocument() {
  FEditor->Guarded([&] {
    TCustomWordloomEdit& e = Editor();
    e.Clear();
    e.SetBackgroundBitmap(nullptr);
    e.SetBackgroundStyle(bsNoBitmap);
    e.SetColor(clNone);
    e.LeftMargin = e.RightMargin = e.TopMargin = e.BottomMargin = 5;
    e.MinTextWidth = e.MaxTextWidth = 0;
    e.EnsureNotEmpty();
    e.Format();
    if (e.GetData().DrawItemList.Count() > 0) e.SetCaretDrawPos(0, FirstDrawPosition(e.GetData(), 0));
    e.SetModified(false);
  });
  FFileName.clear();
  FFormat = TDocFileFormat::WLF;
  FNamed = false;
  FInfo = TDocumentFileInfo();
  UpdateTitle();
  UpdateEditActions();
  // What the status bar said of the last document (a save, a load warning) is over.
  statusBar()->showMessage("Ready");
}

bool TInkmereMainWindow::CanCloseDocument() {
  bool modified = false;
  FEditor->Guarded([&] { modified = Editor().GetModified(); });
  if (!modified) return true;
  std::filesystem::path shown = FFileName.empty() ? std::filesystem::path(kDefaultFileName) : FFileName;
  switch (AskSaveChanges(QString(kSaveChanges).replace("%s", NameOnly(shown)))) {
    case QMessageBox::Yes: return Save();
    case QMessageBox::No: return true;
    default: return false;
  }
}

bool TInkmereMainWindow::NewDocument() {
  if (!CanCloseDocument()) return false;
  ResetDocument();
  return true;
}

bool TInkmereMainWindow::OpenFile(const std::filesystem::path& Path) {
  return CanCloseDocument() && LoadFile(Path);
}

bool TInkmereMainWindow::LoadFile(const std::filesystem::path& Path) {
  std::string error, warnings;
  bool ok = false;
  TDocumentFileInfo info;
  FEditor->Guarded([&] { ok = OpenFileInViewer(Editor(), Path, error, &warnings, &info); });
  if (!ok) {
    // Nothing was loaded: an empty document without the unreadable file's name.
    ResetDocument();
    ShowError(Shown(QString(kLoadError)) + "\n\n" + QString::fromStdString(Path.string()) + ": " +
              QString::fromStdString(error));
    return false;
  }
  // The layout and background travel on to the saved file.
  FInfo = std::move(info);
  FFileName = Path;
  FNamed = true;
  FFormat = FInfo.RTF                                       ? TDocFileFormat::RTF
            : FInfo.Format == TWLDocumentFormat::WLF           ? TDocFileFormat::WLF
            : FInfo.Format == TWLDocumentFormat::UnicodeText ? TDocFileFormat::UnicodeText
                                                             : TDocFileFormat::AnsiText;
  FEditor->Guarded([&] {
    TCustomWordloomEdit& e = Editor();
    e.EnsureNotEmpty();
    if (e.GetData().DrawItemList.Count() > 0) e.SetCaretDrawPos(0, FirstDrawPosition(e.GetData(), 0));
    e.SetModified(false);
  });
  UpdateTitle();
  UpdateEditActions();
  if (!warnings.empty())
    statusBar()->showMessage(QString("Opened with changes: ") + QString::fromStdString(warnings));
  else
    statusBar()->showMessage("Ready");
  FEditor->viewport()->update();
  return true;
}

bool TInkmereMainWindow::Save() {
  if (FNamed) return SaveTo(FFileName, FFormat, false);
  return SaveAs();
}

bool TInkmereMainWindow::SaveAs() {
  TDocFileFormat format = FFormat;
  std::filesystem::path p = ChooseSaveFile(format);
  if (p.empty()) return false;
  if (format != TDocFileFormat::WLF && !AskLostFormat(Shown(QString(kLostFormat).replace("%s", NameOnly(p)))))
    return false;
  return SaveTo(p, format, true);
}

bool TInkmereMainWindow::SaveTo(const std::filesystem::path& Path, TDocFileFormat Format, bool SkipWarning) {
  if (!SkipWarning && Format != TDocFileFormat::WLF &&
      !AskLostFormat(Shown(QString(kLostFormat).replace("%s", NameOnly(Path)))))
    return false;
  std::string bytes, error;
  bool ok = false;
  FEditor->Guarded([&] {
    if (Format == TDocFileFormat::RTF) {
      TWLRTFWriter writer;
      ok = writer.SaveToFile(Editor().GetData(), Path, error);
    } else {
      ok = SaveDocumentBytes(Editor().GetData(), FInfo, SaveFormatOf(Format), bytes, error) &&
           WriteFileAtomic(Path, bytes, error);
    }
  });
  FFileName = Path;
  FFormat = Format;
  if (!ok) {
    // Still modified, and unnamed so that the next Save asks for a name.
    FNamed = false;
    UpdateTitle();
    ShowError(Shown(QString(kSaveError)) + "\n\n" + QString::fromStdString(Path.string()) + ": " +
              QString::fromStdString(error.empty() ? "unknown error" : error));
    return false;
  }
  FNamed = true;
  FEditor->Guarded([&] { Editor().SetModified(false); });
  UpdateTitle();
  statusBar()->showMessage("Saved " + QString::fromStdString(Path.string()));
  return true;
}
