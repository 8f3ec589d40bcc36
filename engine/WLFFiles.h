// Whole-document loading and saving to bytes in the formats the engine reads and writes itself:
// WLF (binary and text) and plain text (8-bit, UTF-16LE). Files are read and written by the caller.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/CWLDataTypes.h"

class TCustomWLData;

enum class TWLUnicodeDetection { Unicode, Ansi, Empty, Unreadable, OddSize };

// The rules of Unicode text detection on a file's bytes: empty; FF FE or FE FF first (whatever
// the size: a file that starts with a UTF-16 mark is UTF-16); odd size; else Unicode when any of
// the next up to 500 bytes is zero, else ANSI.
TWLUnicodeDetection DetectUnicodeBytes(std::string_view Bytes);

// How plain text on this platform is encoded. The system code page here is UTF-8: after the
// UTF-16 rules above, UTF-8 with or without its mark, and Windows-1252 for 8-bit files that are
// not valid UTF-8.
enum class TWLTextEncoding { Utf16LE, Utf16BE, Utf8, Windows1252 };
TWLTextEncoding DetectTextEncoding(std::string_view Bytes);

// True when the bytes begin with a WLF version record.
bool IsWLFBytes(std::string_view Bytes);

enum class TWLDocumentFormat { WLF, AnsiText, UnicodeText };

// AnsiText is text in the system code page: UTF-8, or Windows-1252 when it is not valid UTF-8.
struct TWLLoadResult {
  bool Ok = false;
  TWLDocumentFormat Format = TWLDocumentFormat::AnsiText;
  TWLFWarnings Warnings = 0;
  TWLTextEncoding Encoding = TWLTextEncoding::Utf8;  // text only
  bool OddByteReplaced = false;  // UTF-16 text of odd length: its last byte became U+FFFD
};

// Clears Doc and reads the bytes as WLF whatever they start with (the oldest files have no
// version record; the caller knows the format from elsewhere, e.g. the file's extension).
TWLLoadResult LoadWLFFromBytes(TCustomWLData& Doc, std::string_view Bytes, TWLLayoutInfo* Layout = nullptr,
                               TWLBackgroundInfo* Background = nullptr);

// Clears Doc and loads the bytes: WLF when they start with a version record (styles replaced,
// layout and background filled when given), otherwise text as DetectTextEncoding decides, in text
// style StyleNo and paragraph style ParaNo. Never throws.
TWLLoadResult LoadDocumentFromBytes(TCustomWLData& Doc, std::string_view Bytes, TWLLayoutInfo* Layout = nullptr,
                                    TWLBackgroundInfo* Background = nullptr, int StyleNo = 0, int ParaNo = 0);

enum class TWLSaveFormat {
  BinaryWLF,
  TextWLF,
  AnsiText,     // 8-bit text, each item in its style's code page (exact bytes for code-page users)
  UnicodeText,  // UTF-16LE with a byte-order mark
  SystemText,   // text in the system code page: UTF-8 without a mark
};

// Appends the whole document to Out. False (Out unchanged) when it cannot be written.
bool SaveDocumentToBytes(TCustomWLData& Doc, TWLSaveFormat Format, std::string& Out,
                         const TWLLayoutInfo* Layout = nullptr, const TWLBackgroundInfo* Background = nullptr);

// The records of items First..Last (whole paragraphs) as WriteWLF writes them in a whole
// document, without what comes before (version, styles, layout) or after (the pending
// checkpoint). False (Out unchanged) on failure.
bool WriteWLFItemRecords(TCustomWLData& Doc, std::string& Out, int First, int Last);

// Plain text appended to an emptied document as ImportTextUnicode appends it, in pieces that
// end right after a line's end (the last may end anywhere), then Finish. Whenever a line ends
// with at least PartItems items in the document, Part is called and takes out all items but
// the last (which the next line's item follows as in a whole import).
class TWLTextPartsImport {
public:
  TWLTextPartsImport(TCustomWLData& Doc, int StyleNo, int ParaNo, size_t PartItems, std::function<void()> Part);
  ~TWLTextPartsImport();
  TWLTextPartsImport(const TWLTextPartsImport&) = delete;
  TWLTextPartsImport& operator=(const TWLTextPartsImport&) = delete;
  void Feed(std::u16string_view Units);
  void Finish();

private:
  struct TImpl;
  std::unique_ptr<TImpl> F;
};

// Plain text (not WLF) straight to WLF (BinaryWLF or TextWLF) in bounded memory: the text is
// decoded and imported a slice at a time and written PartItems items at a time, so neither the
// whole text's units nor the whole document are ever held. Reading the result gives the
// document LoadDocumentFromBytes and SaveDocumentToBytes would give (text records may be
// grouped differently where parts meet). Doc gives the style sheet and options and is left
// empty. Result (when given) tells the encoding and a replaced half character. 8-bit text is
// decoded SliceBytes at a time (at least; slices end where lines end). False (Out unchanged) on
// failure.
bool ConvertTextToWLF(TCustomWLData& Doc, std::string_view Bytes, TWLSaveFormat Format, std::string& Out,
                      int StyleNo = 0, int ParaNo = 0, size_t PartItems = 4096, TWLLoadResult* Result = nullptr,
                      size_t SliceBytes = size_t(1) << 20);
