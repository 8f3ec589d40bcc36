// libFuzzer harness for the RTF reader: every event handler is connected, so that text delivery,
// pictures, objects, fields, tables, markers and headers are all reached. Inputs are kept below
// kMaxLen bytes (unless -max_len is given): the corpus seeds reach 270 KB, at which mutation
// runs at some 100 inputs a second and finds little.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/WLGraphic.h"
#include "rtf/WLRTFDump.h"
#include "rtf/WLRTFReader.h"

namespace {

constexpr const char* kMaxLen = "-max_len=16384";

class TNullBuf : public std::streambuf {
protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

}  // namespace

// Adds kMaxLen to the command line when no -max_len is there (libFuzzer reads its flags after this).
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  for (int i = 1; i < *argc; ++i)
    if (std::strncmp((*argv)[i], "-max_len=", 9) == 0) return 0;
  static std::vector<char*> args;
  args.assign(*argv, *argv + *argc);
  args.insert(args.begin() + 1, const_cast<char*>(kMaxLen));
  args.push_back(nullptr);
  *argc += 1;
  *argv = args.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Pictures are loaded by the real picture classes, as in the program.
  static const bool registered = (RegisterStandardGraphicClasses(), true);
  (void)registered;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  {
    TWLRTFReader r;
    size_t total = 0;
    r.OnNewText = [&](TWLRTFReader& s, const std::string& t, TWLRTFPosition) {
      total += t.size() + static_cast<size_t>(s.TextCodePage() & 1) + s.FieldInstruction().size();
      (void)s.RowProps();
    };
    r.OnNewUnicodeText = [&](TWLRTFReader&, const std::u16string& t, TWLRTFPosition) { total += t.size(); };
    r.OnNewPicture = [&](TWLRTFReader&, TWLRTFPicture& p, std::unique_ptr<TWLGraphic>&, TWLRTFPosition,
                         const std::string&, bool& inserted) {
      total += p.GraphicData.size();
      inserted = (size & 1) != 0;
    };
    r.OnNewObject = [&](TWLRTFReader&, TWLRTFObject& o, TWLRTFPosition, bool& inserted) {
      total += o.Data.size();
      inserted = (size & 2) != 0;
    };
    r.OnUpdateMarker = [&](TWLRTFReader& s) { total += s.ParaProps().Marker ? 1 : 0; };
    r.OnTable = [&](TWLRTFReader& s, TWLRTFTableEventKind) { total += s.RowProps().Cells.size(); };
    r.OnHeaderFooter = [&](TWLRTFReader&, TWLRTFHeaderFooterType, bool, bool& supported) { supported = (size & 4) != 0; };
    r.TabsAsSeparateRuns = (size & 8) != 0;
    r.ParseBytes(bytes);
  }
  // The dump walks every table the reader keeps.
  TNullBuf buf;
  std::ostream sink(&buf);
  DumpRTFBytes(bytes, TWLRTFDumpMode::Events, sink);
  return 0;
}
