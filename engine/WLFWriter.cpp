// Writing WLF: version, background, style tables, document properties, numbering state, layout,
// then the items record by record, consecutive text items grouped.
#include <algorithm>

#include "engine/CWLData.h"
#include "engine/WLFFiles.h"
#include "engine/WLFBlocks.h"
#include "engine/WLFCodec.h"
#include "engine/WLFStyleStreams.h"
#include "engine/WLItem.h"
#include "engine/WLItemKinds.h"
#include "engine/WLListNumbering.h"
#include "engine/WLListNumberingState.h"
#include "engine/WLPropertyStream.h"
#include "engine/WLStyle.h"

namespace {
// The name of the style sheet component written before each style table (informational).
const char kStyleSheetName[] = "WLStyle1";

// Checks a UTF-16 little-endian string for units that may not go out as raw text. The byte pair
// 0x29 0x20 is U+2029, the paragraph separator, and a pair of zeros is U+0000. An odd number of
// bytes is not whole UTF-16 and also counts as a hit, so such text ends up in hexadecimal.
bool HasUnitsThatEndRawLines(std::string_view utf16) {
  if (utf16.size() % 2 != 0) return true;
  // Steps by whole units, so a 0x29 0x20 that straddles two neighbouring characters is not taken
  // for a separator.
  for (size_t i = 0; i + 1 < utf16.size(); i += 2) {
    uint8_t lo = static_cast<uint8_t>(utf16[i]), hi = static_cast<uint8_t>(utf16[i + 1]);
    if ((lo == 0x29 && hi == 0x20) || (lo == 0 && hi == 0)) return true;
  }
  return false;
}
}  // namespace

// Serves one write and is then dropped. Run or RunItems fixes First and Last, and the later steps
// read them together with StartsMid, EndsMid and the options cached in the constructor. Each
// record is a header that announces how many lines follow, so a method must know its lines before
// it calls Header.
class TWLFWriterImpl {
public:
  TWLFWriterImpl(TCustomWLData& d, std::string& out, int scope, const TWLItemRange* range)
      : D(d), L(out), Scope(scope), Range(range) {
    Options = d.GetWLFOptions();
    Binary = (Options & wlfoSaveBinary) != 0;
    StringTags = d.TagsArePChars();
    Sheet = d.GetStyleSheet();
    // A document nested in another one has a parent. For it, Run leaves out paragraph and list
    // styles, document properties and layout; text styles are still written when the option is
    // set.
    TopLevel = d.GetParentData() == nullptr;
  }

  void Run(const TWLLayoutInfo* layout, const TWLBackgroundInfo* background) {
    // Must come first: the numbering state, the layout and the items all depend on the range and
    // the StartsMid and EndsMid flags set here.
    ComputeRange();
    L.Line("-8 1 3");
    if ((Options & wlfoSaveBack) && Scope != 1 && background) WriteBackground(*background);
    if (Sheet) {
      if (Options & wlfoSaveTextStyles) WriteStyleBlock(wlfbTextStyles);
      if (TopLevel && (Options & wlfoSaveParaStyles)) {
        WriteStyleBlock(wlfbParaStyles);
        WriteStyleBlock(wlfbListStyles);
      }
    }
    if ((Options & wlfoSaveDocProperties) && Scope == 0 && TopLevel && !D.DocProperties.empty()) WriteDocProperties();
    if (Scope == 2) WriteNumberingState();
    if ((Options & wlfoSaveLayout) && TopLevel && Scope != 1 && layout) WriteLayout(*layout);
    WriteItems();
    // The pending checkpoint belongs to no item, so it follows the last record. A selection (Scope
    // 2) leaves it out.
    if (Scope != 2)
      if (TWLCPInfo* cp = D.GetPendingCheckpoint()) WriteCheckpoint(*cp);
  }


  // The records of items First..Last alone (a document written in parts, see
  // WriteWLFItemRecords).
  void RunItems(int first, int last) {
    // Clamps the request to existing items; an empty or reversed range writes nothing.
    // ComputeRange is not called, so StartsMid stays false and the first item continues a
    // paragraph only if its own flag says so.
    First = std::max(0, first);
    Last = std::min(D.ItemCount() - 1, last);
    WriteItems();
  }

private:
  // ------------------------------------------------------------ header helpers
  void Header(const std::string& styleField, int lineCount, const std::string& paraField, int flags, int readMode,
              std::string_view tag, std::string_view tail) {
    // Field order is style, line count, paragraph, flags, read mode, tag, then the optional tail.
    // A style block in binary mode thus starts "-9 2 0 0 2", followed by the tag and the block
    // type. An empty tail adds no trailing space.
    std::string h = styleField;
    h.push_back(' ');
    WLFAppendInt(lineCount, h);
    h.push_back(' ');
    h += paraField;
    h.push_back(' ');
    // Only the low four flag bits go to the stream; WriteItems masks with the same value when it
    // compares items for grouping.
    WLFAppendInt(flags & 0x0F, h);
    h.push_back(' ');
    WLFAppendInt(readMode, h);
    h.push_back(' ');
    WLFAppendTag(tag, StringTags, h);
    if (!tail.empty()) {
      h.push_back(' ');
      h += tail;
    }
    L.Line(h);
  }

  static std::string Int(int v) {
    std::string s;
    WLFAppendInt(v, s);
    return s;
  }

  void DataLine(std::string_view bytes) {
    // Callers must announce the same choice in the header: read mode 2 for a binary block, 0 for a
    // hexadecimal line.
    if (Binary) L.Block(bytes);
    else L.HexLine(bytes);
  }

  // ------------------------------------------------------------ blocks
  void WriteBackground(const TWLBackgroundInfo& b) {
    std::string tail = Int(b.Style) + " " + Int(b.Color);
    // Without an image, or with style 0, the record has zero lines and carries just the style and
    // colour in its tail.
    if (!b.Image || b.Style == 0) {
      Header("-7", 0, "-1", 0, 0, {}, tail);
      return;
    }
    Header("-7", 2, "0", 0, Binary ? 2 : 0, {}, tail);
    L.Line(WLFEncodeStringLine(b.Image->ClassName()));
    DataLine(b.Image->SaveToBytes());
  }

  void WriteStyleBlock(int type) {
    TWLPropertyWriter w;
    if (type == wlfbTextStyles) WLFWriteTextStyles(Sheet->TextStyles, w);
    else if (type == wlfbParaStyles) WLFWriteParaStyles(Sheet->ParaStyles, w);
    else WLFWriteListStyles(Sheet->ListStyles, w, D.WLFImageListsByTag());
    // The two lines are the component name and the property stream. The block type in the tail
    // tells the three tables apart, as they share the style field -9.
    Header("-9", 2, "0", 0, Binary ? 2 : 0, {}, Int(type));
    L.Line(kStyleSheetName);
    DataLine(w.Out);
  }

  void WriteDocProperties() {
    // One line per property, so the count in the header is the size of the list.
    Header("-9", static_cast<int>(D.DocProperties.size()), "0", 0, 0, {}, Int(wlfbDocProperties));
    for (const std::string& p : D.DocProperties) L.Line(WLFEncodeDocProperty(p));
  }

  void WriteNumberingState() {
    // Runs only for a selection with items in it. Markers are split into those before the
    // selection and those inside it, because the state to save is what the earlier ones have
    // counted up to for the lists in use.
    if (!Range || First > Last) return;
    std::vector<TWLMarkerItemInfo*> all, before, selected;
    for (int i = 0; i < D.ItemCount(); ++i)
      if (auto* m = dynamic_cast<TWLMarkerItemInfo*>(D.GetItem(i))) {
        all.push_back(m);
        if (i < First) before.push_back(m);
        else if (i <= Last) selected.push_back(m);
      }
    if (all.empty()) return;
    // Counters are derived data; the saved state must be the current one.
    if (Sheet) RenumberAllMarkers(*Sheet, all);
    // A selection that starts inside a list paragraph continues the numbering of its marker.
    int p = D.ParagraphFirstItem(First);
    // This marker lies before First and so is already in the first list; adding it to the selected
    // ones makes its list count as used by the selection.
    if (p < First)
      if (auto* m = dynamic_cast<TWLMarkerItemInfo*>(D.GetItem(p))) selected.push_back(m);
    std::vector<TWLMarkerState> states = CollectMarkerStates(before, selected);
    if (states.empty()) return;
    Header("-9", 2, "0", 0, Binary ? 2 : 0, {}, Int(wlfbListNumbering));
    L.Line("");
    DataLine(WLFMarkerStatesBytes(states));
  }

  // Takes the layout by value, so the selection fields set below do not reach the caller's
  // structure.
  void WriteLayout(TWLLayoutInfo layout) {
    if (Scope == 2 && Range) {
      layout.StartsMidParagraph = StartsMid ? 1 : 0;
      layout.EndsMidParagraph = EndsMid ? 1 : 0;
      // A marker list of -1 means that the selection does not start inside a list paragraph; it is
      // replaced only if the paragraph's first item is a marker.
      layout.StartMarkerList = -1;
      layout.StartMarkerLevel = 0;
      if (StartsMid) {
        int p = D.ParagraphFirstItem(First);
        if (auto* m = dynamic_cast<TWLMarkerItemInfo*>(D.GetItem(p))) {
          layout.StartMarkerList = m->ListIndex;
          layout.StartMarkerLevel = m->Level;
        }
      }
    }
    Header("-9", 2, "0", 0, Binary ? 2 : 0, {}, Int(wlfbLayout));
    L.Line("");
    DataLine(WLFLayoutBytes(layout));
  }

  void WriteCheckpoint(const TWLCPInfo& cp) {
    Header("-2", 1, "0", 0, 0, cp.Tag, Int(cp.RaiseEvent ? 1 : 0) + " " + Int(cp.Persistent ? 1 : 0));
    L.Line(WLFEncodeStringLine(cp.Name));
  }

  // ------------------------------------------------------------ range
  void ComputeRange() {
    // The default is the whole document, also for Scope 2 without a Range. In an empty document
    // Last is -1 and the item loop does not run.
    First = 0;
    Last = D.ItemCount() - 1;
    if (Scope != 2 || !Range) return;
    First = std::max(0, Range->StartItemNo);
    Last = std::min(D.ItemCount() - 1, Range->EndItemNo);
    if (First > Last) return;
    // Non-text end items outside the selected side are left out.
    if (!D.GetItem(First)->IsText() && Range->StartOffs >= 1 && First < Last) ++First;
    if (!D.GetItem(Last)->IsText() && Range->EndOffs <= 0 && Last > First) --Last;
    TCustomWLItemInfo* f = D.GetItem(First);
    // Text offsets count from 1, so a start above 1 cuts off leading characters. The comparison
    // with StartItemNo matters because First may have moved on to the next item, to which
    // StartOffs does not apply.
    StartsMid = !f->StartsParagraph() || (f->IsText() && First == Range->StartItemNo && Range->StartOffs > 1);
    TCustomWLItemInfo* l = D.GetItem(Last);
    bool lastIsParaEnd = Last + 1 >= D.ItemCount() || D.GetItem(Last + 1)->StartsParagraph();
    // EndOffs is the position after the last selected character: for a text of 5 characters, 6
    // takes it whole and 5 leaves out the last one.
    bool cutEnd = l->IsText() && Last == Range->EndItemNo &&
                  Range->EndOffs - 1 < TextLength(Last);
    EndsMid = !lastIsParaEnd || cutEnd;
  }

  int TextLength(int itemNo) const {
    // Raw text is counted in bytes, with two bytes per unit for Unicode items; offsets are in
    // units, so a surrogate pair counts as 2.
    const std::string& t = D.GetItemTextRaw(itemNo);
    return static_cast<int>(D.GetItem(itemNo)->GetUnicode() ? t.size() / 2 : t.size());
  }

  // The selected part of a text item's string.
  std::string_view TextOf(int i) const {
    std::string_view t = D.GetItemTextRaw(i);
    if (Scope != 2 || !Range) return t;
    size_t unit = D.GetItem(i)->GetUnicode() ? 2 : 1;
    int len = static_cast<int>(t.size() / unit);
    int from = 0, to = len;
    // Turns 1-based offsets into a half-open range. With "hello", StartOffs 3 and EndOffs 5 give
    // from 2 and to 4, hence "ll". Clamping keeps stray offsets inside the string, and a reversed
    // pair gives an empty view.
    if (i == Range->StartItemNo) from = std::clamp(Range->StartOffs - 1, 0, len);
    if (i == Range->EndItemNo) to = std::clamp(Range->EndOffs - 1, 0, len);
    if (to < from) to = from;
    return t.substr(static_cast<size_t>(from) * unit, static_cast<size_t>(to - from) * unit);
  }

  // ------------------------------------------------------------ items
  struct TTextGroup {
    int StyleNo;
    int ParaNo;  // -1 when continuing
    int Flags;
    int ReadMode;
    const std::string* Tag;
    const std::string* Hint;
  };

  std::string StyleField(int styleNo) const {
    // Names are used just for real, valid indexes. Negative numbers and the default style have no
    // entry to take a name from and stay numeric.
    if ((Options & wlfoUseStyleNames) && Sheet && styleNo >= 0 && styleNo != wlkDefaultStyle &&
        Sheet->TextStyles.IsValidIndex(styleNo)) {
      std::string s;
      WLFAppendQuoted(Sheet->TextStyles[styleNo].StyleName, s);
      return s;
    }
    return Int(styleNo);
  }

  std::string ParaField(int paraNo) const {
    if ((Options & wlfoUseStyleNames) && Sheet && paraNo >= 0 && Sheet->ParaStyles.IsValidIndex(paraNo)) {
      std::string s;
      WLFAppendQuoted(Sheet->ParaStyles[paraNo].StyleName, s);
      return s;
    }
    return Int(paraNo);
  }

  // How the lines of this text are written: 0 as they are (raw UTF-16 in binary WLF),
  // 3 hexadecimal UTF-16, 4 hexadecimal 8-bit (text that cannot stand on a line).
  int TextReadMode(const TCustomWLItemInfo& item, std::string_view text) const {
    if (item.GetUnicode()) return Binary && !HasUnitsThatEndRawLines(text) ? 0 : 3;
    return WLFNeedsHex(text) ? 4 : 0;
  }

  void WriteTextLine(int readMode, bool unicode, std::string_view text) {
    if (readMode == 3 || readMode == 4) L.HexLine(text);
    else if (unicode) L.UnicodeLine(text);
    else L.Line(text);
  }

  void WriteItems() {
    int i = First;
    while (i <= Last) {
      TCustomWLItemInfo* item = D.GetItem(i);
      if (item->Checkpoint) WriteCheckpoint(*item->Checkpoint);
      // The first item of a selection that starts mid-paragraph is written as a continuation even
      // if it opens a paragraph in the document, because its beginning was cut off.
      bool continues = item->GetContinuesPara() || (i == First && StartsMid);
      int flags = item->ItemFlags & 0x0F;
      // A continuation cannot also begin a page or a line, so those two flags are cleared along
      // with setting the continue flag.
      if (continues) flags = (flags | wlifContinuesPara) & ~(wlifPageBreakBefore | wlifLineBreak);
      int paraNo = continues ? -1 : item->ParaNo;
      if (!item->IsText()) {
        WriteNonText(i, item, paraNo, flags);
        ++i;
        continue;
      }
      std::string_view text = TextOf(i);
      TTextGroup g{item->StyleNo, paraNo, flags, TextReadMode(*item, text), &item->Tag, &item->Hint};
      int j = i + 1;
      // A header with n lines stands for n paragraphs that share every header field. An item that
      // continues a paragraph is therefore written alone, and a checkpoint ends the group because
      // its record has to precede its item.
      if (!continues)
        while (j <= Last) {
          TCustomWLItemInfo* n = D.GetItem(j);
          if (!n->IsText() || n->GetContinuesPara() || n->Checkpoint || n->StyleNo != g.StyleNo ||
              n->ParaNo != g.ParaNo || (n->ItemFlags & 0x0F) != g.Flags || n->Tag != *g.Tag || n->Hint != *g.Hint ||
              TextReadMode(*n, TextOf(j)) != g.ReadMode)
            break;
          ++j;
        }
      std::string tail;
      if (!item->Hint.empty()) WLFAppendQuoted(item->Hint, tail);
      Header(StyleField(g.StyleNo), j - i, g.ParaNo == -1 ? "-1" : ParaField(g.ParaNo), g.Flags, g.ReadMode, *g.Tag,
             tail);
      for (int k = i; k < j; ++k) WriteTextLine(g.ReadMode, (g.Flags & wlifUnicode) != 0, TextOf(k));
      i = j;
    }
  }

  void WriteNonText(int i, TCustomWLItemInfo* item, int paraNo, int flags) {
    std::vector<std::string> props;
    item->GetPropertyLines(props);
    std::string tail = item->HeaderTailText(&D);
    std::string para = paraNo == -1 ? "-1" : ParaField(paraNo);
    const std::string& name = D.GetItemTextRaw(i);
    std::string style = Int(item->StyleNo);

    if (auto* body = dynamic_cast<const TWLFRecordBody*>(item)) {
      TWLFBodyLines lines;
      // The body lines are collected before anything of this record is written, since the header
      // needs their number. A body that reports failure ends the whole write with an exception.
      if (!body->WriteWLFBody(&D, Binary, lines)) throw EWordloomError("Invalid WLF format");
      bool hasData = std::any_of(lines.Lines.begin(), lines.Lines.end(), [](const auto& l) { return l.Data; });
      // The count is the name line, the property lines and the body lines. Read mode 2 is
      // announced only if at least one line is data and the output is binary.
      Header(style, static_cast<int>(1 + props.size() + lines.Lines.size()), para, flags,
             hasData && Binary ? 2 : 0, item->Tag, tail);
      L.Line(WLFEncodeStringLine(name));
      for (const std::string& p : props) L.Line(p);
      for (const auto& l : lines.Lines) {
        if (l.Data) DataLine(l.Bytes);
        else L.Line(WLFEncodeStringLine(l.Bytes));
      }
      return;
    }

    switch (item->StyleNo) {
      case wlkBreak:
      case wlkTab:
        // These kinds carry no lines, unless they have a name or properties (a hint,
        // "unremovable"): then the name line and the property lines follow, as for every other kind.
        if (props.empty() && name.empty()) {
          Header(style, 0, para, flags, 0, item->Tag, tail);
          return;
        }
        Header(style, static_cast<int>(props.size()) + 1, para, flags, 0, item->Tag, tail);
        L.Line(WLFEncodeStringLine(name));
        for (const std::string& p : props) L.Line(p);
        return;
      // Markers have no name line, so the count is that of the properties alone.
      case wlkListMarker:
        Header(style, static_cast<int>(props.size()), para, flags, 0, item->Tag, tail);
        for (const std::string& p : props) L.Line(p);
        return;
      default:
        break;
    }

    std::string className, data;
    bool withBody = false;
    if (auto* pic = dynamic_cast<TWLGraphicItemInfo*>(item)) {
      if ((Options & wlfoSavePicturesBody) && pic->Image) {
        withBody = true;
        className = pic->Image->ClassName();
        data = pic->Image->SaveToBytes();
      }
    } else if (auto* ctl = dynamic_cast<TWLControlItemInfo*>(item)) {
      if ((Options & wlfoSaveControlsBody) && ctl->Control) {
        // The control's owner is told before and after the save; both calls name the same item and
        // control, so what the first one prepares can be undone in the second.
        D.ControlAction(wlcaBeforeWLFSave, i, ctl->Control.get());
        withBody = true;
        className = ctl->Control->ClassName();
        data = ctl->Control->SaveToBytes();
        D.ControlAction(wlcaAfterWLFSave, i, ctl->Control.get());
      }
    }
    bool hasBodyKind = IsPictureStyleNo(item->StyleNo) || item->StyleNo == wlkControl;
    int readMode = 0;
    // Read mode 1 marks a picture or control written without its body, either because the option
    // is off or because there is no object to save.
    if (hasBodyKind) readMode = withBody ? (Binary ? 2 : 0) : 1;
    // With a body there are three extra lines (name, class name, data), otherwise just the name.
    // Two properties and a body make 5.
    int count = static_cast<int>(props.size()) + (withBody ? 3 : 1);
    Header(style, count, para, flags, readMode, item->Tag, tail);
    L.Line(WLFEncodeStringLine(name));
    if (withBody) L.Line(WLFEncodeStringLine(className));
    for (const std::string& p : props) L.Line(p);
    if (withBody) DataLine(data);
  }

  TCustomWLData& D;
  TWLFLineWriter L;
  int Scope;
  const TWLItemRange* Range;
  TWLFOptions Options = 0;
  bool Binary = false;
  bool StringTags = true;
  TWLStyle* Sheet = nullptr;
  bool TopLevel = true;
  int First = 0, Last = -1;
  bool StartsMid = false, EndsMid = false;
};

// Appends to Out. If an exception derived from std::exception stops the write, Out is cut back to
// its former length, so the caller keeps what was there and sees no partial document.
bool TCustomWLData::WriteWLF(std::string& Out, int Scope, const TWLItemRange* Range, const TWLLayoutInfo* Layout,
                             const TWLBackgroundInfo* Background) {
  size_t start = Out.size();
  try {
    // Room for the whole document at once: growing a string of hundreds of megabytes by doubling
    // copies it and faults in fresh pages at every step.
    if (Scope == 0) {
      // The 16 bytes per item are an allowance for headers and line ends, and the estimate need
      // not be exact: the string still grows if it falls short.
      size_t estimate = 4096;
      for (const TWLItemEntry& e : Items()) estimate += e.Text.size() + 16;
      Out.reserve(start + estimate);
    }
    TWLFWriterImpl w(*this, Out, Scope, Range);
    w.Run(Layout, Background);
    return true;
  } catch (const std::exception&) {
    Out.resize(start);
    return false;
  }
}

// Writes records only, without version line, styles or pending checkpoint, so parts can be
// appended one after another. Text groups do not reach across calls: equal items on both sides of
// a cut get two headers instead of one.
bool WriteWLFItemRecords(TCustomWLData& Doc, std::string& Out, int First, int Last) {
  size_t start = Out.size();
  try {
    TWLFWriterImpl w(Doc, Out, 0, nullptr);
    w.RunItems(First, Last);
    return true;
  } catch (const std::exception&) {
    Out.resize(start);
    return false;
  }
}
