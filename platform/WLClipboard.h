// Clipboard and drag data: a data object of named formats, and the one place where those formats
// meet the MIME types of the desktop. The memory clipboard (platform/fixed) and the Qt clipboard
// (platform/qt) both go through WLDataObjectToMime / WLDataObjectFromMime.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

enum TWLClipFormat : uint8_t {
  wlcfWLF,          // "Wordloom Format": 32-bit little-endian count, then that many WLF bytes
  wlcfRTF,          // "Rich Text Format"
  wlcfText,         // 8-bit text in the system code page (UTF-8 here)
  wlcfUnicodeText,  // UTF-16LE with a two-byte zero terminator
  wlcfHTML,         // "HTML Format" (plain HTML bytes on this platform)
  wlcfBitmap,       // a PNG picture
  wlcfURL,          // "UniformResourceLocator": the address, 8-bit
  wlcfFiles,        // dropped files: UTF-8 paths, one per line
  wlcfFileGroupDescriptor,
  wlcfCount
};

// The registered name of a format ("Wordloom Format", "Rich Text Format", ...).
const char* WLClipFormatName(TWLClipFormat Format);

constexpr const char* kWLMimeWLF = "application/x-wordloom-wlf";
constexpr const char* kWLMimeRTF = "text/rtf";
constexpr const char* kWLMimeRTFAlt = "application/rtf";
constexpr const char* kWLMimeText = "text/plain;charset=utf-8";
constexpr const char* kWLMimeTextPlain = "text/plain";
constexpr const char* kWLMimeHTML = "text/html";
constexpr const char* kWLMimePNG = "image/png";
constexpr const char* kWLMimeURIList = "text/uri-list";

// A set of formats with their bytes, as Copy fills it and Paste reads it.
class TWLDataObject {
public:
  void SetData(TWLClipFormat Format, std::string Bytes) { FData[Format] = std::move(Bytes); }
  bool HasFormat(TWLClipFormat Format) const { return FData.count(Format) != 0; }
  // nullptr when absent.
  const std::string* GetData(TWLClipFormat Format) const;
  bool Empty() const { return FData.empty(); }
  void Clear() { FData.clear(); }
  const std::map<TWLClipFormat, std::string>& Formats() const { return FData; }

private:
  std::map<TWLClipFormat, std::string> FData;
};

// Native block: count + WLF bytes.
std::string WLMakeNativeBlock(std::string_view Wlf);
// The WLF bytes of a native block. A block shorter than 4 bytes is empty (true, nothing); a
// count larger than the bytes after it is a damaged block (false). Bytes past the count are
// ignored.
bool WLReadNativeBlock(std::string_view Block, std::string_view& Wlf);
// Unicode clipboard text up to its first zero character, never past the payload (an odd
// trailing byte is dropped).
std::u16string WLReadUnicodeText(std::string_view Payload);
// 8-bit clipboard text up to its first zero byte, never past the payload.
std::string_view WLReadText(std::string_view Payload);

// The text of an HTML block: tags dropped, entities decoded, line ends at paragraphs and breaks.
std::string WLHtmlToText(std::string_view Html);

// The MIME entries offered for a data object, in the order of its formats; the first MIME
// type of a format is the one written. Text and Unicode text both become UTF-8 text/plain.
std::vector<std::pair<std::string, std::string>> WLDataObjectToMime(const TWLDataObject& Data);
// The data object that MIME entries stand for (text/plain gives both text formats; HTML
// alone also gives text; a file: list gives files; other URIs give the first as URL).
TWLDataObject WLDataObjectFromMime(const std::vector<std::pair<std::string, std::string>>& Mime);

// The clipboard of the desktop. Set replaces everything on it.
class IWLClipboard {
public:
  virtual ~IWLClipboard() = default;
  virtual void SetDataObject(const TWLDataObject& Data) = 0;
  virtual TWLDataObject GetDataObject() const = 0;
  virtual bool HasFormat(TWLClipFormat Format) const { return GetDataObject().HasFormat(Format); }
};

// A clipboard in memory that keeps what the desktop would: the MIME entries (tests put other
// programs' entries into Mime directly).
class TWLMimeClipboard : public IWLClipboard {
public:
  void SetDataObject(const TWLDataObject& Data) override;
  TWLDataObject GetDataObject() const override;
  std::vector<std::pair<std::string, std::string>> Mime;
};

// The clipboard the editors use; until one is set, a process-wide memory clipboard.
IWLClipboard& WLClipboard();
void WLSetClipboard(IWLClipboard* Clipboard);
