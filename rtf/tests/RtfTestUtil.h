// Records what the RTF reader reports, as short strings the tests compare.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/WLBase.h"
#include "platform/WLGraphic.h"
#include "rtf/WLRTFReader.h"

struct TRun {
  std::string Text;  // UTF-8 for Unicode runs, raw bytes for 8-bit runs
  bool Unicode = false;
  TWLRTFPosition Position = rtf_ts_ContinuePara;
  TWLRTFCharProperties Char;
  TWLRTFParaProperties Para;
  int TableLevel = 0;
  int CodePage = 0;
  std::string Field;
};

struct TRecorder {
  explicit TRecorder(TWLRTFReader& r, bool unicode = true) {
    r.OnNewText = [this](TWLRTFReader& s, const std::string& t, TWLRTFPosition p) { Add(s, t, false, p); };
    if (unicode)
      r.OnNewUnicodeText = [this](TWLRTFReader& s, const std::u16string& t, TWLRTFPosition p) {
        Add(s, Utf16ToUtf8(t), true, p);
      };
    r.OnTable = [this](TWLRTFReader& s, TWLRTFTableEventKind k) {
      static const char* const kNames[] = {"<table>", "</table>", "<row>", "<cell>"};
      Events.push_back(std::string(kNames[k]) + std::to_string(s.TableNestingLevel()));
      if (k == wlf_tbl_RowEnd) Rows.push_back(s.RowProps());
    };
    r.OnRequiredPageBreak = [this](TWLRTFReader&) { Events.push_back("<page>"); };
  }
  void Add(TWLRTFReader& s, const std::string& t, bool unicode, TWLRTFPosition p) {
    TRun run{t, unicode, p, s.CharProps(), s.ParaProps(), s.TableNestingLevel(), s.TextCodePage(),
             std::string(s.FieldInstruction())};
    Runs.push_back(run);
    static const char* const kPos[] = {"", "/", "|"};  // continue, new line, new paragraph
    Events.push_back(std::string(kPos[p]) + t);
  }
  // The runs' texts joined with their positions, e.g. "a|b" for "a" then "b" in a new paragraph.
  std::string Joined() const {
    std::string out;
    for (const std::string& e : Events) out += e + " ";
    if (!out.empty()) out.pop_back();
    return out;
  }
  std::vector<TRun> Runs;
  std::vector<std::string> Events;
  std::vector<TWLRTFRowProperties> Rows;
};

struct TPictureRecord {
  TWLRTFPicture Picture;
  std::string FileName;
  TWLRTFPosition Position;
  bool HadGraphic = false;
};

// Takes every picture (Inserted = true) and keeps a copy of its record.
inline void RecordPictures(TWLRTFReader& r, std::vector<TPictureRecord>& out, bool insert = true) {
  r.OnNewPicture = [&out, insert](TWLRTFReader&, TWLRTFPicture& p, std::unique_ptr<TWLGraphic>& g, TWLRTFPosition pos,
                                  const std::string& file, bool& inserted) {
    out.push_back({p, file, pos, g != nullptr});
    inserted = insert;
  };
}
