// Whole-document loading and saving to bytes in the formats the engine reads and writes itself:
// WLF (binary and text) and plain text (8-bit, UTF-16LE). Files are read and written by the caller.
#pragma once

#include <functional>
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

// Plain text as LoadDocumentFromBytes reads it (DetectUnicodeBytes decides 8-bit or UTF-16),
// handed over in parts: whenever a line ends with at least PartItems items in Doc, Part is
// called and takes out all items but the last (which the next line's item follows as in a
// whole import). Doc is cleared first. False when the text cannot be read.
bool ImportTextInParts(TCustomWLData& Doc, std::string_view Bytes, int StyleNo, int ParaNo, size_t PartItems,
                       const std::function<void()>& Part);

// Plain text straight to WLF (BinaryWLF or TextWLF) in bounded memory: the text is imported and
// written PartItems items at a time, so the document never holds more than one part. Reading
// the result gives the document LoadDocumentFromBytes and SaveDocumentToBytes would give (the
// records may be grouped differently where the parts meet). Doc gives the style sheet and
// options and is left empty. False (Out unchanged) on failure.
bool ConvertTextToWLF(TCustomWLData& Doc, std::string_view Bytes, TWLSaveFormat Format, std::string& Out,
                      int StyleNo = 0, int ParaNo = 0, size_t PartItems = 4096);
