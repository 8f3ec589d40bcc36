// TWLRTFReaderProperties: the RTF import settings of a viewer or editor, and the import itself:
// an RTF reader's events turned into items, styles, list markers and tables of a document.
//
// Imports append to the end of the target document. A document that already has items is
// continued: the first run, unless it starts a paragraph of its own, joins the last existing
// paragraph. Inserting at a caret with undo is the editor's part: ReadFragment gives the items in
// a scratch document that shares the target's style sheet (the styles the import adds land in the
// shared sheet), which the editor moves in at the caret through its own change steps.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "rtf/WLRTFTableModel.h"
#include "rtf/WLRTFTypes.h"

class TCustomWLData;

enum TWLReaderUnicode : uint8_t { wlruMixed, wlruNoUnicode, wlruOnlyUnicode };
enum TWLReaderStyleMode : uint8_t { wlrsUseSpecified, wlrsUseClosest, wlrsAddIfNeeded };
enum TWLRTFHighlight : uint8_t { rtfhlIgnore, rtfhlFixedColors, rtfhlColorTable };

// A HYPERLINK field as the document's hook sees it: the target (decoded, with "#name" for
// bookmarks, relative targets under the base path), the hint of its \o switch, and the text of
// the run (UTF-8; empty for pictures).
struct TWLRTFHyperlink {
  std::string Target;
  std::string Hint;
  std::string Text;
};
// Sets the item's tag (the default is the target) and may choose another text style.
using TWLRTFReadHyperlinkEvent = std::function<void(const TWLRTFHyperlink& Link, int& StyleNo, std::string& Tag)>;
// The application's filter of text styles for wlrsUseClosest: false excludes the style.
using TWLRTFTextStyleFilterEvent = std::function<bool(int StyleNo)>;
// The document that takes a header or footer; nullptr: not supported (the group is skipped).
using TWLRTFHeaderFooterDocumentEvent = std::function<TCustomWLData*(TWLRTFHeaderFooterType Type)>;
// An embedded object offered to the application; true when it inserted something for it (its
// result text is then skipped).
using TWLRTFImportObjectEvent = std::function<bool(TCustomWLData& Target, const TWLRTFObject& Object)>;

// What an import found beside the items.
struct TWLRTFImportInfo {
  int ItemsBefore = 0;            // items the target had before
  int Result = 0;                 // the reader's error code
  TWLRTFDocProperties Page;       // paper and margins of the document (twips)
  // The RTF's first content continues the paragraph it is inserted into (it does not begin with
  // a paragraph break or a table).
  bool FirstParagraphContinues = false;
};

class TWLStandaloneData;

// RTF read for insertion at a position of a document (paste, drop, insert file): the items, in a
// document of their own that shares Target's style sheet (styles the import adds go there) and
// options, for the editor to insert with undo. The fragment refers to the sheet without owning it.
struct TWLRTFFragment {
  TWLRTFFragment();
  ~TWLRTFFragment();
  TWLRTFFragment(TWLRTFFragment&&) noexcept;
  TWLRTFFragment& operator=(TWLRTFFragment&&) noexcept;
  std::unique_ptr<TWLStandaloneData> Items;
  TWLRTFImportInfo Info;
  int Result = 0;
};

class TWLRTFReaderProperties {
public:
  TWLRTFReaderProperties() = default;
  TWLRTFReaderProperties(const TWLRTFReaderProperties&) = delete;
  TWLRTFReaderProperties& operator=(const TWLRTFReaderProperties&) = delete;

  // Persistent settings.
  TWLReaderUnicode UnicodeMode = wlruNoUnicode;
  TWLReaderStyleMode TextStyleMode = wlrsUseClosest;
  TWLReaderStyleMode ParaStyleMode = wlrsUseClosest;
  bool IgnorePictures = false;
  bool IgnoreTables = false;
  bool UseHypertextStyles = false;
  bool SkipHiddenText = true;
  bool AutoHideTableGridLines = false;
  bool LineBreaksAsParagraphs = false;
  bool StoreImagesFileNames = false;
  bool ExtractMetafileBitmaps = true;
  TWLRTFHighlight ConvertHighlight = rtfhlColorTable;
  // Raise EWordloomError "Value must not be negative" for a negative value.
  int GetTextStyleNo() const { return FTextStyleNo; }
  void SetTextStyleNo(int Value);
  int GetParaStyleNo() const { return FParaStyleNo; }
  void SetParaStyleNo(int Value);

  // Copies the persistent settings above (not the run-time hooks below).
  void Assign(const TWLRTFReaderProperties& Source);

  // Run-time settings of an import.
  int PixelsPerInch = 0;               // the program-wide resolution; 0 = the screen's (96)
  std::filesystem::path BasePath;      // folder that relative link targets and linked pictures are under
  TWLRTFReadHyperlinkEvent OnReadHyperlink;
  TWLRTFTextStyleFilterEvent OnFilterTextStyle;
  TWLRTFHeaderFooterDocumentEvent OnHeaderFooterDocument;
  TWLRTFImportObjectEvent OnImportObject;
  // Makes the table items in place of InsertRTFTableItem; returning false inserts the table's
  // cells as paragraphs.
  TWLRTFTableInserter OnInsertTable;

  // Each returns the reader's error code (TWLRTFErrorCode); 9 for an exception outside the
  // reader. Items inserted before a failure stay.
  int ReadFromBytes(TCustomWLData& Target, std::string_view Rtf, TWLRTFImportInfo* Info = nullptr);
  int ReadFromStream(TCustomWLData& Target, std::istream& Stream, TWLRTFImportInfo* Info = nullptr);
  // An empty BasePath becomes the file's folder for this import.
  int ReadFromFile(TCustomWLData& Target, const std::filesystem::path& File, TWLRTFImportInfo* Info = nullptr);
  // For inserting at item ItemNo, character Offset of Target (Offset as the editor counts it; the
  // position is checked, not used by the import itself: the fragment is the same wherever it
  // goes). Result is rtf_ec_Exception with no items for a position outside Target.
  TWLRTFFragment ReadFragment(TCustomWLData& Target, int ItemNo, int Offset, std::string_view Rtf);

private:
  int FTextStyleNo = 0;
  int FParaStyleNo = 0;
};

// Results after which everything readable was read: a "}" too many (1), groups too deep (2), an
// unfinished file (3), a bad hexadecimal digit (4), a picture that could not be read (10).
bool RTFDamageIsRecoverable(int Result);
// A sentence for the user about a reader result (empty for 0).
std::string DescribeRTFResult(int Result);
