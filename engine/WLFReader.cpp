// Reading WLF record by record into a document at an index. Items are collected first and put
// into the document in one step, so pasting into a long document costs one move of its tail.
#include <optional>

#include "engine/CWLData.h"
#include "engine/WLFBlocks.h"
#include "engine/WLFCodec.h"
#include "engine/WLFStyleStreams.h"
#include "engine/WLItem.h"
#include "engine/WLItemImageList.h"
#include "engine/WLItemKinds.h"
#include "engine/WLItemRegistry.h"
#include "engine/WLListNumbering.h"
#include "engine/WLListNumberingState.h"
#include "engine/WLStyle.h"
#include "platform/CodePage.h"
#include "platform/WLGraphicClasses.h"

namespace {
// Property streams of style tables start with the collection marker.
constexpr char kCollectionMarker = 14;

// Carries no data: it just unwinds from any depth of record reading to Run, which turns it into a
// false result.
struct TFail {};

// Lets trailing CR, LF and zero bytes count as the end of the input, where parsing them as a
// header would fail the load. An empty rest gives true.
bool OnlyLineEndsLeft(std::string_view rest) {
  for (char c : rest)
    if (c != '\r' && c != '\n' && c != '\0') return false;
  return true;
}
}  // namespace

// Serves one load. Run reads the records, Place settles each item's paragraph against its
// neighbour and collects it, and Commit moves the collection into the document and finishes
// checkpoints, controls and numbering. Style tables fill the index maps used by the records after
// them, so the order of records in the input matters.
class TWLFReaderImpl {
public:
  TWLFReaderImpl(TCustomWLData& d, std::string_view data, int index, TWLLayoutInfo* layout,
                 TWLBackgroundInfo* background, bool replace)
      : D(d), Data(data), R(data), InsertAt(index), Layout(layout), Background(background), Replace(replace) {
    Options = d.GetWLFOptions();
    StringTags = d.TagsArePChars();
    Sheet = d.GetStyleSheet();
  }

  // False on a format error; the items read so far are put into the document either way.
  bool Run(int& index) {
    bool ok = true;
    // Failure ends the reading but not the load: exceptions from reading become a false result,
    // and the code below still commits what was collected.
    try {
      ReadRecords();
    } catch (const TFail&) {
      ok = false;
    } catch (const std::exception&) {
      ok = false;
    }
    // Only a successful read keeps a checkpoint that found no item.
    if (ok) Trailing = std::move(Pending);
    Pending.reset();
    Commit();
    // The caller's index ends just behind the new items: 3 items read at 5 give 8. An empty item
    // added by Commit is counted too.
    index = InsertAt + Committed;
    D.SetWLFWarnings(Warnings);
    return ok;
  }

private:
  // The checkpoint left over after a successful read, handed from Run to Commit.
  std::unique_ptr<TWLCPInfo> Trailing;

  // ------------------------------------------------------------ lines
  [[noreturn]] static void Fail() { throw TFail{}; }

  // Running out of lines ends the load here, so callers need no test of their own.
  std::string_view Line() {
    std::string_view l;
    if (!R.ReadLine(l)) Fail();
    return l;
  }

  // A data line: a binary block (ReadMode 2) or a hexadecimal line.
  std::string Bytes(int readMode) {
    // Every mode other than 2 is taken as one hexadecimal line, so callers must have ruled out
    // modes with another layout.
    if (readMode == 2) {
      std::string_view b;
      if (!R.ReadBlock(b)) Fail();
      return std::string(b);
    }
    std::string out;
    if (!WLFHexDecode(Line(), out)) Fail();
    return out;
  }

  // ------------------------------------------------------------ records
  void ReadRecords() {
    // Each pass reads one header, and the method it picks has to consume exactly the lines that
    // header announces, wanted or not. Otherwise the next pass would parse the middle of a record
    // as a header.
    while (!R.AtEnd()) {
      if (OnlyLineEndsLeft(Data.substr(R.Position()))) break;
      std::string_view line = Line();
      TWLFHeader h;
      if (!WLFParseHeader(line, Version, StringTags, h)) Fail();
      // A style given by name belongs to a text record, so it is settled before the switch looks
      // at the number.
      if (h.StyleByName) {
        ReadText(h);
        continue;
      }
      switch (h.StyleNo) {
        case wlkVersion:
          // Takes effect for the headers after this one and for the choice of raw Unicode lines in
          // ReadText.
          Version = TWLFVersion{h.VersionMajor, h.VersionMinor};
          break;
        case wlkBackground: ReadBackground(h); break;
        case wlkDataBlock: ReadDataBlock(h); break;
        case wlkCheckpoint: ReadCheckpoint(h); break;
        default:
          if (h.StyleNo >= 0) ReadText(h);
          else ReadNonText(h);
          break;
      }
    }
  }

  void ReadCheckpoint(const TWLFHeader& h) {
    if (h.LineCount < 1) Fail();
    int v[2] = {0, 0};
    TWLFFieldScanner f(h.Tail);
    // Missing numbers keep their zero: a tail holding just 1 gives RaiseEvent true and Persistent
    // false.
    for (int& x : v)
      if (!f.AtEnd() && !f.Number(x)) Fail();
    auto cp = std::make_unique<TWLCPInfo>();
    cp->Tag = h.Tag;
    cp->RaiseEvent = v[0] != 0;
    cp->Persistent = v[1] != 0;
    cp->Name = WLFDecodeStringLine(Line());
    // Further lines are read and dropped to bring the reader to the next header.
    for (int i = 1; i < h.LineCount; ++i) Line();
    // Waits for the next item that Place handles. A second checkpoint before that item replaces
    // this one.
    Pending = std::move(cp);
  }

  // The record has either no lines or two, a picture class and its data. A picture that cannot be
  // made or loaded costs a warning, not the load.
  void ReadBackground(const TWLFHeader& h) {
    int v[2] = {0, clNone};
    TWLFFieldScanner f(h.Tail);
    for (int& x : v)
      if (!f.AtEnd() && !f.Number(x)) Fail();
    std::unique_ptr<TWLGraphic> image;
    if (h.LineCount == 2) {
      std::string cls = WLFDecodeStringLine(Line());
      std::string data = Bytes(h.ReadMode);
      image = CreateGraphic(cls);
      if (!image) Warnings |= wlwUnknownPictureClass;
      else if (!image->LoadFromBytes(data)) {
        Warnings |= wlwBadPictureData;
        image.reset();
      }
    } else if (h.LineCount != 0) {
      Fail();
    }
    // The options are tested after the record has been read in full, as its lines must be consumed
    // in either case. Without a usable picture the host's image becomes null.
    if ((Options & wlfoLoadBack) && Background) {
      Background->Style = v[0];
      Background->Color = v[1];
      Background->Image = std::move(image);
    }
  }

  // ------------------------------------------------------------ data blocks
  void ReadDataBlock(const TWLFHeader& h) {
    TWLFFieldScanner f(h.Tail);
    int type = 0;
    if (!f.Number(type)) Fail();
    switch (type) {
      case wlfbTextStyles:
      case wlfbParaStyles:
      case wlfbListStyles: {
        if (h.LineCount != 2) Fail();
        Line();  // the style sheet's name
        std::string stream = Bytes(h.ReadMode);
        // Checked before parsing, so data that is not a property collection ends the load without
        // touching the style sheet.
        if (stream.empty() || stream[0] != kCollectionMarker) Fail();
        ReadStyleTable(type, stream);
        break;
      }
      case wlfbLayout: {
        if (h.LineCount != 2) Fail();
        Line();
        std::string bytes = Bytes(h.ReadMode);
        if ((Options & wlfoLoadLayout) && Layout) {
          WLFReadLayoutBytes(bytes, *Layout);
          // The list index comes from the file's numbering, so it goes through the map left by an
          // earlier list style table. Negative values are kept as they are.
          if (Layout->StartMarkerList >= 0) Layout->StartMarkerList = MapOrSelf(ListMap, Layout->StartMarkerList);
        }
        break;
      }
      case wlfbDocProperties:
        // Here the line count is the number of properties, one to a line. They are appended to
        // those the document already has.
        for (int i = 0; i < h.LineCount; ++i) {
          std::string_view l = Line();
          if (Options & wlfoLoadDocProperties) D.GetRootData()->DocProperties.push_back(WLFDecodeDocProperty(l));
        }
        break;
      case wlfbListNumbering: {
        if (h.LineCount != 2) Fail();
        Line();
        std::string bytes = Bytes(h.ReadMode);
        std::vector<TWLMarkerState> states;
        if (!WLFReadMarkerStatesBytes(bytes, states)) Fail();
        if (Options & wlfoLoadLayout) {
          // The states name lists by the file's indexes, so they are translated before Renumber
          // uses them as the numbering to continue from.
          for (TWLMarkerState& s : states) s.ListIndex = MapOrSelf(ListMap, s.ListIndex);
          D.LoadedMarkerStates = std::move(states);
        }
        break;
      }
      default:
        // A block of a later version: its lines can be skipped only when they are text lines.
        if (h.ReadMode == 2) Fail();
        for (int i = 0; i < h.LineCount; ++i) Line();
        break;
    }
  }

  // Reads a table into a local copy first, so a failed parse leaves the sheet as it was. What
  // happens next depends on Replace and the read mode, and the map records how later references
  // are to be translated.
  void ReadStyleTable(int type, const std::string& stream) {
    bool unknown = false;
    bool ok;
    TFontInfos texts(nullptr);
    TParaInfos paras(nullptr);
    TWLListInfos lists(nullptr);
    TCustomWLInfos* loaded;
    if (type == wlfbTextStyles) {
      ok = WLFReadTextStyles(stream, texts, unknown);
      loaded = &texts;
    } else if (type == wlfbParaStyles) {
      ok = WLFReadParaStyles(stream, paras, unknown);
      loaded = &paras;
    } else {
      ok = WLFReadListStyles(
          stream, lists, unknown, [this](int tag) { return D.WLFImageListNeeded(tag); },
          [this](const std::string& name) { return D.WLFImageListByName(name); });
      loaded = &lists;
    }
    // Set before the failure test so that the warning is reported even when the table is refused.
    if (unknown) Warnings |= wlwUnknownStyleProperty;
    if (!ok) Fail();
    // Without a sheet the table has been checked but is not kept, and references stay the plain
    // numbers of the file.
    if (!Sheet) return;
    TCustomWLInfos& target = type == wlfbTextStyles   ? static_cast<TCustomWLInfos&>(Sheet->TextStyles)
                             : type == wlfbParaStyles ? static_cast<TCustomWLInfos&>(Sheet->ParaStyles)
                                                      : static_cast<TCustomWLInfos&>(Sheet->ListStyles);
    std::optional<std::vector<int>>& map = type == wlfbTextStyles ? TextMap : type == wlfbParaStyles ? ParaMap : ListMap;
    if (Replace) {
      // A document needs text and paragraph styles: an empty loaded table keeps the sheet's.
      if (loaded->Count() == 0 && type != wlfbListStyles) return;
      // The sheet now has the file's own numbering, so the map is cleared and indexes are used as
      // they stand.
      target.TakeFrom(*loaded);
      map.reset();
      return;
    }
    // List styles have no mode of their own and follow that of paragraph styles.
    TWLFReaderStyleMode mode = type == wlfbTextStyles ? D.GetWLFTextStylesReadMode() : D.GetWLFParaStylesReadMode();
    if (mode == wlf_sIgnore) {
      map.reset();
      return;
    }
    std::vector<int> m;
    // Paragraph styles refer to text styles by index, so merging them needs the map from the text
    // table, which therefore has to come earlier in the input.
    const std::vector<int>* textMap = type == wlfbParaStyles && TextMap ? &*TextMap : nullptr;
    TWLStyle::MergeStyleTables(target, *loaded, mode == wlf_sInsertMap ? wlsmmMap : wlsmmMerge, m, textMap);
    // Entry i holds the sheet's index for the file's style i.
    map = std::move(m);
  }

  // ------------------------------------------------------------ style references
  static int MapOrSelf(const std::optional<std::vector<int>>& map, int v) {
    // No map means the indexes already fit. With a map of {4, 7}, 1 becomes 7, while 2 lies
    // outside and becomes -1.
    if (!map) return v;
    if (v < 0 || static_cast<size_t>(v) >= map->size()) return -1;
    return (*map)[static_cast<size_t>(v)];
  }

  // A reference through its map, checked against the table; -1 when it fits nowhere.
  int Translate(const std::optional<std::vector<int>>& map, int v, int count) const {
    int t = MapOrSelf(map, v);
    // Without a sheet there is no table to check against, so just negative results are refused.
    if (t < 0 || (Sheet && t >= count)) return -1;
    return t;
  }

  // The zero given without a sheet does no harm, because Translate ignores the count in that case.
  int TextCount() const { return Sheet ? Sheet->TextStyles.Count() : 0; }
  int ParaCount() const { return Sheet ? Sheet->ParaStyles.Count() : 0; }

  // An out-of-range index becomes 0 with the option, else the load fails.
  int Replaced(int t) {
    if (t >= 0) return t;
    // The warning is set before the option is tested, so the caller sees the reason for a failed
    // load as well.
    Warnings |= wlwStyleIndexReplaced;
    if (!(Options & wlfoConvUnknownStylesToZero)) Fail();
    return 0;
  }

  // A name takes the first style that matches, and an unknown name quietly becomes style 0,
  // without the warning an unknown index gives.
  int ResolveTextStyle(const TWLFHeader& h) {
    if (h.StyleByName) {
      if (Sheet)
        for (int i = 0; i < Sheet->TextStyles.Count(); ++i)
          if (Sheet->TextStyles[i].StyleName == h.StyleName) return i;
      return 0;
    }
    // This value is a mark and not a table index, so it must bypass the map and the range check.
    if (h.StyleNo == wlkDefaultStyle) return wlkDefaultStyle;
    return Replaced(Translate(TextMap, h.StyleNo, TextCount()));
  }

  // -1 stays -1 (continue the paragraph).
  int ResolveParaNo(const TWLFHeader& h) {
    if (h.ParaByName) {
      if (Sheet)
        for (int i = 0; i < Sheet->ParaStyles.Count(); ++i)
          if (Sheet->ParaStyles[i].StyleName == h.ParaName) return i;
      return 0;
    }
    // Sent through Translate, -1 would count as a bad index and be replaced by 0, which would
    // break the paragraph here.
    if (h.ParaNo == -1) return -1;
    return Replaced(Translate(ParaMap, h.ParaNo, ParaCount()));
  }

  // ------------------------------------------------------------ text records
  void ReadText(const TWLFHeader& h) {
    // Each line of the record becomes an item of its own, sharing style, flags, tag and hint. The
    // text is converted where the file's encoding and the style's differ.
    bool rawUnicode = false, hexUnicode = false, hex8 = false;
    switch (h.ReadMode) {
      // Before version 1.2 the Unicode flag does not change how a mode 0 line is read: it is taken
      // as an 8-bit line.
      case 0: rawUnicode = Version.AtLeast(1, 2) && (h.ItemFlags & wlifUnicode); break;
      case 3: hexUnicode = true; break;
      case 4: hex8 = true; break;
      default: Fail();
    }
    std::string hint;
    TWLFFieldScanner tail(h.Tail);
    // The tail is either empty or a single quoted hint with nothing behind it.
    if (!tail.AtEnd() && (!tail.Quoted(hint) || !tail.AtEnd())) Fail();
    int styleNo = ResolveTextStyle(h);
    int paraNo = ResolveParaNo(h);
    int actual = styleNo;
    if (styleNo == wlkDefaultStyle) {
      // The default style is looked up through the paragraph style. A record that continues a
      // paragraph has no number of its own and borrows that of the item before it, or 0 at the
      // document's start.
      int p = paraNo >= 0 ? paraNo : (PrevItem() ? PrevItem()->ParaNo : 0);
      actual = Sheet ? std::max(0, Sheet->ParaStyles[p].DefStyleNo) : 0;
    }
    bool styleUnicode = D.IsUnicodeStyle(actual);
    // Insert protection counts when pasting, not when the file's styles replace the sheet's.
    bool skip = !Replace && Sheet && (Sheet->TextStyles[actual].Protection & wlprWLFInsertProtect);
    int codePage = -1;  // looked up when a line needs converting
    for (int k = 0; k < h.LineCount; ++k) {
      std::string text;
      bool isUnicode = rawUnicode || hexUnicode;
      if (rawUnicode) {
        std::string_view u;
        if (!R.ReadUnicodeLine(u)) Fail();
        text.assign(u);
      } else if (hexUnicode || hex8) {
        if (!WLFHexDecode(Line(), text)) Fail();
        // Half a UTF-16 unit is dropped, as at the end of a raw Unicode line.
        if (hexUnicode && text.size() % 2 != 0) text.pop_back();
      } else {
        text.assign(Line());
      }
      // Stands after the line has been read, so skipped text still moves the reader forward.
      if (skip) continue;
      if (isUnicode != styleUnicode) {
        if (codePage < 0) codePage = D.GetStyleCodePage(actual);
        if (isUnicode) {
          text = UnicodeToCodePage(codePage, BytesToUtf16(text));
          Warnings |= wlwTextFromUnicode;
        } else {
          text = Utf16ToBytes(CodePageToUnicode(codePage, text));
          Warnings |= wlwTextToUnicode;
        }
      }
      std::unique_ptr<TCustomWLItemInfo> item = CreateItemOfType(styleNo, &D, nullptr);
      if (!item) Fail();
      item->StyleNo = styleNo;
      // The flag follows the style and not the file, since the text has by now been brought to the
      // style's encoding.
      item->ItemFlags = static_cast<TWLItemFlags>(h.ItemFlags & ~wlifUnicode);
      if (styleUnicode) item->ItemFlags |= wlifUnicode;
      item->Tag = h.Tag;
      item->Hint = hint;
      // Three lines with paragraph number 2 give three paragraphs, unless the line break flag is
      // set; with -1 they continue one after another.
      Place(std::move(text), std::move(item), paraNo);
    }
  }

  // ------------------------------------------------------------ other items
  void ReadNonText(const TWLFHeader& h) {
    std::unique_ptr<TCustomWLItemInfo> item = CreateItemOfType(h.StyleNo, &D, Sheet);
    // Without a registered type there is no telling how the lines are laid out, so the record
    // cannot be skipped.
    if (!item) Fail();
    item->StyleNo = h.StyleNo;
    item->ItemFlags = static_cast<TWLItemFlags>(h.ItemFlags & ~wlifUnicode);
    item->Tag = h.Tag;
    if (!item->ParseHeaderTail(h.Tail, &D)) Fail();
    int paraNo = ResolveParaNo(h);

    std::string name;
    bool drop = false;
    // The item's kind decides how its lines are read: markers have properties alone, record bodies
    // read themselves, and pictures and controls end with data unless the mode is 1.
    auto* pic = dynamic_cast<TWLGraphicItemInfo*>(item.get());
    auto* ctl = dynamic_cast<TWLControlItemInfo*>(item.get());
    auto* body = dynamic_cast<TWLFRecordBody*>(item.get());

    if (item->StyleNo == wlkListMarker) {
      for (int k = 0; k < h.LineCount; ++k) PropertyLine(*item, Line());
    } else if (body) {
      for (int k = 0; k < h.LineCount; ++k) {
        if (k == 0) {
          name = WLFDecodeStringLine(Line());
          continue;
        }
        // Asked before each read, because a data line may be a binary block, which Line could not
        // read.
        bool isData = body->WLFNextLineIsData();
        std::string line = isData ? Bytes(h.ReadMode) : std::string(Line());
        bool handled = false;
        // The decoded text is a temporary that ends with this statement, so the item has to copy
        // whatever it keeps of it.
        const bool read = body->ReadWLFBodyLine(
            &D, isData ? std::string_view(line) : std::string_view(WLFDecodeStringLine(line)), isData, handled);
        Warnings |= body->WLFBodyWarnings();
        if (!read) Fail();
        if (!handled) {
          // A data line nobody took cannot be passed on as a property, unlike a text line.
          if (isData) Fail();
          PropertyLine(*item, line);
        }
      }
    } else if ((pic || ctl) && h.ReadMode != 1) {
      if (h.LineCount < 3) Fail();
      name = WLFDecodeStringLine(Line());
      std::string cls = WLFDecodeStringLine(Line());
      for (int k = 2; k < h.LineCount - 1; ++k) PropertyLine(*item, Line());
      std::string data = Bytes(h.ReadMode);
      if (pic) drop = !LoadPicture(*pic, cls, data);
      else drop = !LoadControl(*ctl, cls, data);
    } else {
      for (int k = 0; k < h.LineCount; ++k) {
        if (k == 0) name = WLFDecodeStringLine(Line());
        else PropertyLine(*item, Line());
      }
      if (pic || ctl) {
        if (h.ReadMode != 1) Fail();
        if (pic) {
          // In mode 1 the record holds no data and the host supplies the picture. It is asked by
          // name first, but an answer for the image file name takes precedence.
          std::unique_ptr<TWLGraphic> g = D.WLFPictureNeeded(name, item->Tag);
          if (!pic->ImageFileName.empty())
            if (std::unique_ptr<TWLGraphic> byFile = D.WLFPictureNeeded(pic->ImageFileName, item->Tag)) g = std::move(byFile);
          if (g) pic->SetImage(std::move(g));
          drop = !pic->Image;
        } else {
          ctl->Control = D.WLFControlNeeded(name, item->Tag);
          drop = !ctl->Control;
        }
      }
    }
    if (auto* b = dynamic_cast<TWLBulletItemInfo*>(item.get())) ResolveImageList(*b);
    // The lines are already consumed, so leaving an item out here does not disturb the records
    // after it.
    if (drop) return;

    // Tabs and markers measure with a text style; one that fits nowhere drops the item.
    int linked = item->GetLinkedTextStyle();
    if (linked >= 0) {
      int t = Translate(TextMap, linked, TextCount());
      if (t < 0) {
        Warnings |= wlwStyleIndexReplaced;
        // Without the option just this item is lost, while a bad style index in a text record
        // fails the whole load.
        if (!(Options & wlfoConvUnknownStylesToZero)) return;
        t = 0;
      }
      item->SetLinkedTextStyle(t);
    }
    if (auto* m = dynamic_cast<TWLMarkerItemInfo*>(item.get())) {
      int listCount = Sheet ? Sheet->ListStyles.Count() : 0;
      int l = MapOrSelf(ListMap, m->ListIndex);
      if (m->ListIndex >= 0 && (l < 0 || (Sheet && l >= listCount))) {
        Warnings |= wlwStyleIndexReplaced;
        // A marker whose list is not found moves to list 0, or to -1 when the sheet has no lists.
        // No option is asked here.
        l = listCount > 0 ? 0 : -1;
      }
      m->ListIndex = m->ListIndex < 0 ? m->ListIndex : l;
      m->Level = ClampMarkerLevel(m->Level);
      ReadMarkers = true;
    }
    // Noted before Place adds the item, so the current size is the position it is about to get.
    if (ctl && ctl->Control) NewControls.push_back(static_cast<int>(NewItems.size()));
    Place(std::move(name), std::move(item), paraNo);
  }

  // A property the item does not know is offered to the document, split at the first "=". A line
  // without "=" is passed as a name with an empty value.
  void PropertyLine(TCustomWLItemInfo& item, std::string_view line) {
    bool unknown = false;
    item.ReadPropertyLine(line, unknown);
    if (unknown) {
      size_t eq = line.find('=');
      std::string n(line.substr(0, eq)), v(eq == std::string_view::npos ? std::string_view() : line.substr(eq + 1));
      D.WLFCustomProperty(&item, n, WLFDecodeStringLine(v));
    }
  }

  // False tells the caller to drop the item. An unknown class fails the load unless the option
  // allows it, while bad data is replaced by the sheet's invalid picture if there is one.
  bool LoadPicture(TWLGraphicItemInfo& pic, const std::string& cls, const std::string& data) {
    std::unique_ptr<TWLGraphic> g = CreateGraphic(cls);
    if (!g) {
      Warnings |= wlwUnknownPictureClass;
      if (!(Options & wlfoIgnoreUnknownPicFmt)) Fail();
      return false;
    }
    if (!g->LoadFromBytes(data)) {
      Warnings |= wlwBadPictureData;
      g.reset();
      if (Sheet)
        if (TWLGraphic* invalid = Sheet->GetInvalidPicture()) g = invalid->Clone();
      if (!g) return false;
    }
    if (auto* mf = dynamic_cast<TMetafile*>(g.get()))
      if (!mf->Enhanced() && mf->GetInch() == 0) mf->SetInch(1440);
    pic.SetImage(std::move(g));
    return true;
  }

  bool LoadControl(TWLControlItemInfo& ctl, const std::string& cls, const std::string& data) {
    std::unique_ptr<TWLControl> c = CreateControlOfClass(cls);
    if (!c) {
      Warnings |= wlwUnknownControlClass;
      if (!(Options & wlfoIgnoreUnknownCtrls)) Fail();
      return false;
    }
    // Unlike picture data, control data that does not load ends the reading.
    if (!c->LoadFromBytes(data)) Fail();
    // If the item already holds a control, its name is carried over to the new one before that
    // control is released.
    c->Name = ctl.Control ? ctl.Control->Name : c->Name;
    ctl.Control = std::move(c);
    return true;
  }

  // Bullets keep their tag when the host has no list for it, so that saving writes it back.
  void ResolveImageList(TWLBulletItemInfo& b) {
    std::shared_ptr<TWLImageList> list = D.WLFImageListNeeded(b.ImageListTag);
    if (!list) return;
    b.ImageList = list;
    // Accepts indexes from 0 to Count() - 1. Others become 0 with a warning, or end the load
    // without the option.
    auto fix = [&](int& index) {
      if (index >= 0 && index < list->Count()) return;
      Warnings |= wlwImageIndexReplaced;
      if (!(Options & wlfoConvLargeImageIdxToZero)) Fail();
      index = 0;
    };
    fix(b.ImageIndex);
    if (auto* hs = dynamic_cast<TWLHotspotItemInfo*>(&b)) fix(hs->HotImageIndex);
  }

  // ------------------------------------------------------------ placing
  TCustomWLItemInfo* PrevItem() const {
    // Collected items are not in the document yet, so the neighbour is the last of them, and just
    // for the first one the document item before the insertion point. Null means nothing comes
    // before.
    if (!NewItems.empty()) return NewItems.back().Item.get();
    return InsertAt > 0 && InsertAt <= D.ItemCount() ? D.GetItem(InsertAt - 1) : nullptr;
  }

  void Place(std::string text, std::unique_ptr<TCustomWLItemInfo> item, int paraNo) {
    // Set for the first item alone, to tell whether the text read began in the middle of a
    // paragraph.
    if (NewItems.empty()) D.LastReadContinuesPara = paraNo == -1 && item->StyleNo != wlkListMarker;
    TCustomWLItemInfo* prev = PrevItem();
    bool fullLine = item->QueryFlag(wliqFullLine);
    bool prevBlocks = !prev || prev->QueryFlag(wliqFullLine);
    // Continuing needs something to continue: a previous item, neither side taking a full line,
    // and not a marker, which begins its paragraph.
    if (paraNo == -1 && !prevBlocks && !fullLine && item->StyleNo != wlkListMarker) {
      item->SetContinuesPara(true);
      item->ParaNo = prev->ParaNo;
    } else {
      item->ItemFlags &= static_cast<TWLItemFlags>(~wlifContinuesPara);
      // A -1 that could not continue, for example behind a full-line item, starts a paragraph of
      // style 0.
      item->ParaNo = paraNo < 0 ? 0 : paraNo;
      if (item->GetLineBreak()) {
        // A line break stays within the previous item's paragraph and so takes its number. Where
        // nothing can be continued the flag is removed and the item is an ordinary paragraph
        // start.
        if (prevBlocks || fullLine) item->ItemFlags &= static_cast<TWLItemFlags>(~wlifLineBreak);
        else item->ParaNo = prev->ParaNo;
      }
    }
    // The checkpoint goes to the first item that has none of its own; otherwise it keeps waiting.
    if (Pending && !item->Checkpoint) item->Checkpoint = std::move(Pending);
    AddNew(std::move(text), std::move(item));
  }

  // Collects an item; it is told now that it enters the document at its final index.
  void AddNew(std::string text, std::unique_ptr<TCustomWLItemInfo> item) {
    // The items before it in the collection will stand before it in the document too: with 3
    // collected for position 10, this one gets 13.
    int index = InsertAt + static_cast<int>(NewItems.size());
    D.ItemAction(wliaInserting, item.get(), text, index);
    item->Inserting(&D, text);
    item->DrawItemNo = -1;
    NewItems.emplace_back(std::move(text), std::move(item));
  }

  // Puts the items read into the document and links their checkpoints.
  void Commit() {
    // A marker read last would stand alone in its paragraph if nothing continues it, so an empty
    // text item in style 0 is added behind it. That is not needed when the following document item
    // continues a paragraph.
    if (!NewItems.empty() && NewItems.back().Item->StyleNo == wlkListMarker) {
      bool atEnd = InsertAt >= D.ItemCount();
      bool beforeParaStart = !atEnd && D.GetItem(InsertAt)->StartsParagraph();
      if (atEnd || beforeParaStart) {
        auto empty = std::make_unique<TWLTextItemInfo>();
        empty->StyleNo = 0;
        empty->ParaNo = NewItems.back().Item->ParaNo;
        empty->SetContinuesPara(true);
        if (D.IsUnicodeStyle(0)) empty->SetUnicode(true);
        AddNew(std::string(), std::move(empty));
      }
    }
    TWLItemList& items = D.Items();
    // Taken after the empty item was collected and before the insertion, so the difference in size
    // gives the number of new items on both paths below.
    const int before = static_cast<int>(items.size());
    if (items.empty()) items.swap(NewItems);
    else
      items.insert(items.begin() + InsertAt, std::make_move_iterator(NewItems.begin()),
                   std::make_move_iterator(NewItems.end()));
    Committed = static_cast<int>(items.size()) - before;
    NewItems.clear();
    // Runs once the whole collection is in place, so the indexes passed on are final and the
    // neighbours can be reached.
    for (int k = 0; k < Committed; ++k) {
      int index = InsertAt + k;
      TWLItemEntry& e = items[static_cast<size_t>(index)];
      if (e.Item->Checkpoint) {
        ++D.FCheckpointCount;
        D.LinkCheckpoint(index);
      }
      e.Item->Inserted(&D, index);
      D.ItemAction(wliaInserted, e.Item.get(), e.Text, index);
    }
    for (int k : NewControls)
      if (k < Committed) {
        // The cast holds because ReadNonText notes positions of control items alone, and the added
        // empty item stands behind them.
        auto* c = static_cast<TWLControlItemInfo*>(items[static_cast<size_t>(InsertAt + k)].Item.get());
        D.ControlAction(wlcaAfterWLFLoad, InsertAt + k, c->Control.get());
      }
    // The inserted items start unformatted; on a whole load so does everything after them.
    if (Replace)
      for (size_t i = static_cast<size_t>(InsertAt + Committed); i < items.size(); ++i) items[i].Item->DrawItemNo = -1;
    // A checkpoint that found no item trails the document, or belongs to what follows.
    if (Trailing) {
      int after = InsertAt + Committed;
      if (after >= D.ItemCount()) {
        // A checkpoint already waiting at the document's end, or held by the following item, is
        // kept, and the one just read is discarded.
        if (!D.GetPendingCheckpoint()) D.SetPendingCheckpoint(std::move(Trailing));
      } else if (!D.GetItem(after)->Checkpoint) {
        D.SetItemCheckpoint(after, std::move(Trailing));
      }
      Trailing.reset();
    }
    Renumber();
  }

  // Goes over the markers of the whole document, since inserted ones can change the numbers of
  // those behind them. Nothing is done when no marker was read or there is no sheet.
  void Renumber() {
    if (!Sheet || !ReadMarkers) return;
    std::vector<TWLMarkerItemInfo*> markers;
    for (TWLItemEntry& e : D.Items())
      if (e.Item->StyleNo == wlkListMarker)
        if (auto* m = dynamic_cast<TWLMarkerItemInfo*>(e.Item.get())) markers.push_back(m);
    if (markers.empty()) return;
    TWLMarkerStateList earlier(D.LoadedMarkerStates);
    TWLEarlierMarkers e = earlier.Earlier();
    // The loaded states let the count go on from markers before this text; null is passed when
    // there are none.
    RenumberAllMarkers(*Sheet, markers, earlier.Count() ? &e : nullptr);
  }

  TCustomWLData& D;
  std::string_view Data;
  TWLFLineReader R;
  int InsertAt;
  TWLLayoutInfo* Layout;
  TWLBackgroundInfo* Background;
  bool Replace;
  TWLFOptions Options = 0;
  bool StringTags = true;
  // May be null; style tables are then dropped and table lookups skipped.
  TWLStyle* Sheet = nullptr;
  // Stands for input without a version record, until one is read.
  TWLFVersion Version{1, 0};
  // From the file's style index to the sheet's. An unset map means indexes are used unchanged,
  // which differs from an empty one, where no index fits.
  std::optional<std::vector<int>> TextMap, ParaMap, ListMap;
  TWLFWarnings Warnings = 0;
  std::unique_ptr<TWLCPInfo> Pending;
  TWLItemList NewItems;
  // Positions within NewItems, turned into document indexes by adding InsertAt.
  std::vector<int> NewControls;
  int Committed = 0;
  bool ReadMarkers = false;
};

bool TCustomWLData::ReadWLF(std::string_view Data, int& Index, TWLLayoutInfo* Layout, TWLBackgroundInfo* Background,
                            bool ReplaceStyles) {
  // What an earlier read left in the document and the layout is cleared first, so old warnings,
  // marker states or a Loaded mark cannot pass for results of this one.
  SetWLFWarnings(0);
  // An index outside the document means its end: -1 with 12 items becomes 12.
  if (Index < 0 || Index > ItemCount()) Index = ItemCount();
  if (Layout) Layout->Loaded = false;
  LastReadContinuesPara = false;
  LoadedMarkerStates.clear();
  TWLFReaderImpl r(*this, Data, Index, Layout, Background, ReplaceStyles);
  return r.Run(Index);
}
