/*
 * Turns the events of an RTF reader into items of a document: text, tabs, pictures, links, and
 * header and footer text. Connect hooks the handlers up, the parse then drives them, and Finish
 * must follow to close what is still open and renumber the list markers. Each handler settles its
 * break position, lets BeginItem decide whether a paragraph or line starts, and adds its item to
 * the document Doc() names. That is the innermost open table's current cell, or else the document
 * of the top context; a supported header or footer pushes a context of its own.
 */
#include "rtf/WLRTFImport.h"

#include <algorithm>
#include <cctype>

#include "engine/CWLData.h"
#include "engine/CWLDataRoot.h"
#include "engine/WLItemKinds.h"
#include "engine/WLListNumbering.h"
#include "engine/WLStyle.h"
#include "tables/WLTable.h"
#include "platform/CodePage.h"
#include "platform/WLGraphic.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// One argument of a field instruction: quoted (doubled backslashes stand for one), or a word.
std::string NextArgument(std::string_view& s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  // For `"C:\\a" \o` this returns C:\a and leaves ` \o` in s. A quote that is never closed takes
  // the rest of the text, and nothing but spaces gives an empty argument.
  std::string arg;
  if (!s.empty() && s.front() == '"') {
    s.remove_prefix(1);
    while (!s.empty() && s.front() != '"') {
      arg.push_back(s.front());
      if (s.front() == '\\' && s.size() > 1 && s[1] == '\\') s.remove_prefix(1);
      s.remove_prefix(1);
    }
    if (!s.empty()) s.remove_prefix(1);
  } else {
    while (!s.empty() && !IsSpace(s.front())) {
      arg.push_back(s.front());
      if (s.front() == '\\' && s.size() > 1 && s[1] == '\\') s.remove_prefix(1);
      s.remove_prefix(1);
    }
  }
  return arg;
}

}  // namespace

// HYPERLINK "target" [\l "bookmark"] [\o "hint"] [other switches]. The bookmark alone (what every
// generated table of contents writes) is the target "#bookmark".
bool ParseRTFHyperlink(std::string_view instruction, int codePage, const std::filesystem::path& basePath,
                       TWLRTFHyperlink& link) {
  while (!instruction.empty() && IsSpace(instruction.front())) instruction.remove_prefix(1);
  static constexpr std::string_view kWord = "HYPERLINK";
  if (instruction.size() < kWord.size()) return false;
  for (size_t i = 0; i < kWord.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(instruction[i])) != kWord[i]) return false;
  instruction.remove_prefix(kWord.size());
  // The keyword must end here: HYPERLINKS is refused, while HYPERLINK"x" and HYPERLINK\l are
  // accepted without a space between.
  if (!instruction.empty() && !IsSpace(instruction.front()) && instruction.front() != '"' && instruction.front() != '\\')
    return false;
  std::string target, bookmark, hint;
  bool haveTarget = false;
  while (true) {
    while (!instruction.empty() && IsSpace(instruction.front())) instruction.remove_prefix(1);
    if (instruction.empty()) break;
    // Switches are told apart before plain arguments are read, or a leading \l would be taken for
    // the target. Each pass of the loop consumes at least one character, so it ends.
    if (instruction.front() == '\\' && instruction.size() > 1 && std::isalpha(static_cast<unsigned char>(instruction[1]))) {
      char sw = static_cast<char>(std::tolower(static_cast<unsigned char>(instruction[1])));
      instruction.remove_prefix(2);
      if (sw == 'l') bookmark = NextArgument(instruction);
      else if (sw == 'o') hint = NextArgument(instruction);
      else if (sw == 't') NextArgument(instruction);  // the target frame
      continue;                                        // \m, \n, \h take no argument
    }
    std::string arg = NextArgument(instruction);
    // Only the first plain argument is the target; later ones are read and dropped.
    if (!haveTarget) {
      target = std::move(arg);
      haveTarget = true;
    }
  }
  // Target a.htm with bookmark s becomes a.htm#s.
  if (!bookmark.empty()) target += "#" + bookmark;
  // Parsing works on raw bytes, so the conversion to UTF-8 waits until the parts are complete.
  auto decode = [codePage](const std::string& s) { return Utf16ToUtf8(CodePageToUnicode(codePage, s)); };
  link.Target = decode(target);
  link.Hint = decode(hint);
  bool relative = !link.Target.empty() && link.Target[0] != '#' && link.Target[0] != '/' && link.Target[0] != '\\' &&
                  link.Target.find(':') == std::string::npos;
  if (relative && !basePath.empty()) {
    std::string base = basePath.string();
    if (base.back() != '/' && base.back() != '\\') base.push_back('/');
    link.Target = base + link.Target;
  }
  return true;
}

// A style sheet is required, as every style choice goes through it; without one the constructor
// throws. The item and list style counts are taken before anything is added, so that they mark
// where the import begins.
TWLRTFImport::TWLRTFImport(TWLRTFReaderProperties& P, TCustomWLData& T) : Props(P), Target(T) {
  Sheet = T.GetStyleSheet();
  if (!Sheet) throw EWordloomError("The document has no style sheet");
  // Zero or a negative resolution means 96, and the upper limit bounds the pixel sizes.
  PPI = P.PixelsPerInch > 0 ? std::min(P.PixelsPerInch, 100000) : 96;
  ItemsBefore = T.ItemCount();
  FLevelMap.fill(-1);
  FListStylesBefore = Sheet->ListStyles.Count();
  auto root = std::make_unique<TContext>();
  root->Doc = &T;
  FContexts.push_back(std::move(root));
}

TWLRTFImport::~TWLRTFImport() = default;

// The product is formed in 64 bits, so a large length cannot overflow before the result is
// clamped. At 72 ppi, 10 twips (0.5) gives 0 and 30 twips (1.5) gives 2; at 96 ppi, 720 twips
// gives 48.
int TWLRTFImport::Px(int Twips) const {
  return SaturateToInt32(DivRoundHalfEven(static_cast<int64_t>(Twips) * PPI, 1440));
}

// The answer changes whenever a table, cell or header starts or ends, so don't keep the reference
// across such events. With a table open, CurrentCell must be a valid index into Scratch.
TCustomWLData& TWLRTFImport::Doc() {
  TContext& c = Ctx();
  if (c.Tables.empty()) return *c.Doc;
  TTableInfo& t = *c.Tables.back();
  return *t.Scratch[t.CurrentCell];
}

// The handlers capture this object and it keeps a pointer to the reader, so both must stay alive
// for as long as events can arrive.
void TWLRTFImport::Connect(TWLRTFReader& R) {
  Reader = &R;
  R.PixelsPerInch = PPI;
  R.TabsAsSeparateRuns = true;
  R.OnNewText = [this](TWLRTFReader&, const std::string& t, TWLRTFPosition p) { OnText8(t, p); };
  if (Props.UnicodeMode != wlruNoUnicode)
    R.OnNewUnicodeText = [this](TWLRTFReader&, const std::u16string& t, TWLRTFPosition p) { OnText16(t, p); };
  R.OnNewPicture = [this](TWLRTFReader&, TWLRTFPicture& p, std::unique_ptr<TWLGraphic>& g, TWLRTFPosition pos,
                          const std::string& file, bool& inserted) { OnPicture(p, g, pos, file, inserted); };
  R.OnNewObject = [this](TWLRTFReader&, TWLRTFObject& o, TWLRTFPosition, bool& inserted) {
    // Without a handler the object is reported as not inserted.
    inserted = Props.OnImportObject && Props.OnImportObject(Doc(), o);
  };
  // Only noted here: the break waits in its context until an item that starts a paragraph takes
  // it.
  R.OnRequiredPageBreak = [this](TWLRTFReader&) { Ctx().PendingPageBreak = true; };
  R.OnHeaderFooter = [this](TWLRTFReader&, TWLRTFHeaderFooterType t, bool starting, bool& supported) {
    OnHeaderFooter(t, starting, supported);
  };
  if (!Props.IgnoreTables) R.OnTable = [this](TWLRTFReader&, TWLRTFTableEventKind k) { OnTable(k); };
  // Connected in the same mode in which BeginItem inserts markers; in other modes this event is
  // not needed.
  if (Props.ParaStyleMode == wlrsAddIfNeeded) R.OnUpdateMarker = [this](TWLRTFReader&) { CompleteMarker(); };
}

namespace {

// Markers in table cells number on from the markers before their table (the table item knows
// how); nested tables follow.
void RenumberTables(TCustomWLData& d, int from) {
  TWLItemList& items = d.Items();
  // The start index counts only at this level. Documents inside a table are walked from 0, since
  // the whole table is new.
  for (size_t i = static_cast<size_t>(std::max(from, 0)); i < items.size(); ++i) {
    TCustomWLItemInfo* item = items[i].Item.get();
    if (item->StyleNo != wlkTable) continue;
    if (auto* table = dynamic_cast<TWLTableItemInfo*>(item)) table->RenumberCellMarkers();
    for (int k = 0; k < item->GetSubDocumentCount(); ++k)
      if (TCustomWLData* sub = item->GetSubDocument(k)) RenumberTables(*sub, 0);
  }
}

// Counters and texts of the markers of a document (all of them: those before the import count
// on into it), then of those in the tables the import made.
void RenumberDocument(TCustomWLData& d, const TWLStyle& sheet, int from = 0) {
  // All markers are gathered whatever the start index is, which limits only the tables below.
  std::vector<TWLMarkerItemInfo*> markers;
  for (TWLItemEntry& e : d.Items())
    if (e.Item->StyleNo == wlkListMarker)
      if (auto* m = dynamic_cast<TWLMarkerItemInfo*>(e.Item.get())) markers.push_back(m);
  if (!markers.empty()) RenumberAllMarkers(sheet, markers);
  RenumberTables(d, from);
}

}  // namespace

void TWLRTFImport::Finish() {
  // The reader closes every table it opened; a header left open by a damaged file is closed here.
  while (FContexts.size() > 1) {
    while (!Ctx().Tables.empty()) TableEnd();
    FContexts.pop_back();
  }
  while (!Ctx().Tables.empty()) TableEnd();
  // Comes after the tables are closed, when Doc() is the target again, and before the numbering
  // that needs the finished markers.
  CompleteMarker();
  RenumberDocument(Target, *Sheet, ItemsBefore);
}

// ---- text runs ---------------------------------------------------------------------------------

namespace {

// Relies on the order of the enum's values: a greater one must mean a stronger break.
TWLRTFPosition Stronger(TWLRTFPosition a, TWLRTFPosition b) { return a > b ? a : b; }

}  // namespace

// A hidden run at a new paragraph followed by a visible run that continues it gives the visible
// run the new paragraph. The carried position is cleared once used, or the next run would break
// again.
void TWLRTFImport::OnText8(const std::string& Text, TWLRTFPosition Position) {
  Position = Stronger(Position, FCarried);
  if (Props.SkipHiddenText && Reader->CharProps().Hidden) {
    FCarried = Position;  // the break before hidden text still breaks the visible text
    return;
  }
  FCarried = rtf_ts_ContinuePara;
  AddRun(Text, false, Position);
}

void TWLRTFImport::OnText16(const std::u16string& Text, TWLRTFPosition Position) {
  Position = Stronger(Position, FCarried);
  if (Props.SkipHiddenText && Reader->CharProps().Hidden) {
    FCarried = Position;
    return;
  }
  FCarried = rtf_ts_ContinuePara;
  // From here the run is UTF-16 in a byte string, so AddRun can serve both kinds of text; the flag
  // tells it which one it has.
  AddRun(Utf16ToBytes(Text), true, Position);
}

// Parses an instruction once and reuses the result for each following run of the same field, also
// when it is no hyperlink. The reference is to a shared member that the next call may change.
const TWLRTFImport::TLink& TWLRTFImport::CurrentLink() {
  std::string_view ins = Reader->FieldInstruction();
  if (ins.empty()) {
    FLink.Active = false;
    // The remembered text must go too: otherwise the same instruction met again after plain text
    // would look unchanged and stay inactive.
    FLinkInstruction.clear();
  } else if (ins != FLinkInstruction) {
    FLinkInstruction.assign(ins);
    FLink.Link = TWLRTFHyperlink();
    FLink.Active = ParseRTFHyperlink(ins, Reader->CodePage(), Props.BasePath, FLink.Link);
  }
  return FLink;
}

void TWLRTFImport::AddRun(std::string_view Bytes, bool FromUnicode, TWLRTFPosition Position) {
  const TLink& link = CurrentLink();
  // In mixed mode only runs that arrived as Unicode ask for a Unicode style; 8-bit runs keep an
  // 8-bit one.
  bool unicodeItem = Props.UnicodeMode == wlruOnlyUnicode || (Props.UnicodeMode == wlruMixed && FromUnicode);
  int style = TextStyleFor(unicodeItem, link.Active);
  TLink itemLink;
  if (link.Active) {
    itemLink.Active = true;
    itemLink.Link = link.Link;
    std::string tag = link.Link.Target;
    if (Props.OnReadHyperlink) {
      itemLink.Link.Text =
          FromUnicode ? Utf16ToUtf8(BytesToUtf16(Bytes))
                      : Utf16ToUtf8(CodePageToUnicode(Reader->TextCodePage(), Bytes));
      Props.OnReadHyperlink(itemLink.Link, style, tag);
      // The handler may change the style number, so one outside the sheet falls back to style 0
      // before it is used.
      if (style < 0 || style >= Sheet->TextStyles.Count()) style = 0;
    }
    itemLink.Link.Target = std::move(tag);  // what the item keeps: its tag
  }
  TCustomWLData& d = Doc();
  // Storage follows the style finally chosen, not the kind asked for, since the two can differ.
  bool unicodeStyle = d.IsUnicodeStyle(style);
  // The run in the chosen style's storage: UTF-16 for a Unicode style, else its code page.
  std::string text;
  int textCP = Reader->TextCodePage();
  if (unicodeStyle) {
    text = FromUnicode ? std::string(Bytes) : Utf16ToBytes(CodePageToUnicode(textCP, Bytes));
  } else {
    int cp = d.GetStyleCodePage(style);
    if (FromUnicode) text = UnicodeToCodePage(cp, BytesToUtf16(Bytes));
    else if (cp == textCP || cp == CP_SYMBOL || textCP == CP_SYMBOL) text.assign(Bytes);
    else text = UnicodeToCodePage(cp, CodePageToUnicode(textCP, Bytes));
  }
  // Tabs become tab items.
  size_t unit = unicodeStyle ? 2 : 1;
  // In UTF-16 the low byte comes first, so U+0109 (bytes 09 01) is no tab. The loop steps by whole
  // units, which keeps i + 1 inside the text.
  auto isTab = [&](size_t i) { return text[i] == '\t' && (unit == 1 || text[i + 1] == 0); };
  if (text.find('\t') == std::string::npos) {
    TBegin b = BeginItem(Position);
    if (!text.empty() || b.Started) AppendTextItem(std::move(text), unicodeStyle, style, b.Para, b.LineBreak, itemLink);
    return;
  }
  bool first = true;
  size_t start = 0;
  // "a\tb" gives text a, a tab, then text b. The pass at the end of the text handles the last
  // piece, and only the first piece carries the run's position.
  for (size_t i = 0;; i += unit) {
    bool end = i >= text.size();
    if (!end && !isTab(i)) continue;
    TBegin b = BeginItem(first ? Position : rtf_ts_ContinuePara);
    first = false;
    // An empty run still makes the paragraph or line it starts.
    if (i > start || (end && b.Started)) {
      AppendTextItem(text.substr(start, i - start), unicodeStyle, style, b.Para, b.LineBreak, itemLink);
      // The text has used up the paragraph or line start, so the tab after it must continue
      // instead of starting another.
      b = TBegin();
    }
    if (end) break;
    AppendTab(style, b.Para, b.LineBreak);
    start = i + unit;
  }
}

// Only the first content of the main text counts, outside tables and headers; later calls change
// nothing.
void TWLRTFImport::SeeFirst(bool Continues) {
  if (FFirstSeen || FContexts.size() != 1 || !Ctx().Tables.empty()) return;
  FFirstSeen = true;
  FirstParagraphContinues = Continues;
}

TWLRTFImport::TBegin TWLRTFImport::BeginItem(TWLRTFPosition Position) {
  // Must be asked before an item takes the pending page break, which itself makes the first
  // paragraph a new one.
  SeeFirst(Position == rtf_ts_ContinuePara && !Ctx().PendingPageBreak);
  TCustomWLData& d = Doc();
  TBegin b;
  bool newPara = Position == rtf_ts_NewPara || (Position == rtf_ts_NewLine && Props.LineBreaksAsParagraphs);
  b.LineBreak = Position == rtf_ts_NewLine && !Props.LineBreaksAsParagraphs;
  int n = d.ItemCount();
  // The first item of a document and the one after a full-line item must start a paragraph, even
  // if the reader says the text continues.
  if (n == 0 || d.GetItem(n - 1)->QueryFlag(wliqFullLine)) newPara = true;
  // A page break takes its own paragraph: the flag means nothing inside one.
  if (Ctx().PendingPageBreak) newPara = true;
  // A paragraph start outranks a line break, so the two are never both set.
  if (newPara) b.LineBreak = false;
  b.Started = newPara || b.LineBreak;
  if (!newPara) return b;
  b.Para = ParaStyleFor();
  // After a marker the item continues the marker's paragraph.
  if (Props.ParaStyleMode == wlrsAddIfNeeded && InsertMarker(b.Para)) b.Para = -1;
  return b;
}

// Called for each item just added. An item that only continues a paragraph leaves the break
// pending for a later one.
void TWLRTFImport::FinishNewItem(int ItemNo) {
  TContext& c = Ctx();
  TCustomWLData& d = Doc();
  if (c.PendingPageBreak && d.GetItem(ItemNo)->StartsParagraph()) {
    d.GetItem(ItemNo)->ItemFlags |= wlifPageBreakBefore;
    c.PendingPageBreak = false;
  }
}

void TWLRTFImport::AppendTextItem(std::string Text, bool Unicode, int StyleNo, int ParaNo, bool LineBreak,
                                  const TLink& Link) {
  TCustomWLData& d = Doc();
  const std::string& tag = Link.Active ? Link.Link.Target : std::string();
  const std::string& hint = Link.Active ? Link.Link.Hint : std::string();
  int n = d.ItemCount();
  // Only text that starts nothing may join the item before it, or its paragraph or line break
  // would be lost.
  if (ParaNo < 0 && !LineBreak && n > 0) {
    TWLItemEntry& last = d.Items().back();
    TCustomWLItemInfo& li = *last.Item;
    // Consecutive text in one style is one item.
    // (A style number of 0 or more is a text item's.)
    if (li.StyleNo == StyleNo && li.GetUnicode() == Unicode && li.Tag == tag && li.Hint == hint && !li.Checkpoint) {
      last.Text += Text;
      return;
    }
  }
  auto item = std::make_unique<TWLTextItemInfo>();
  item->StyleNo = StyleNo;
  // A line break arrives with paragraph -1, which would mean plain continuation; it gets 0 and the
  // line break mark instead.
  item->ParaNo = LineBreak ? 0 : ParaNo;
  if (LineBreak) item->SetLineBreak(true);
  if (Unicode) item->SetUnicode(true);
  item->Tag = tag;
  item->Hint = hint;
  FinishNewItem(d.AddItem(std::move(Text), std::move(item)));
}

void TWLRTFImport::AppendTab(int StyleNo, int ParaNo, bool LineBreak) {
  TCustomWLData& d = Doc();
  if (Sheet->SpacesInTab > 0) {
    bool unicode = d.IsUnicodeStyle(StyleNo);
    std::string spaces;
    // The explicit length keeps the zero high byte of a UTF-16 space. With 4 spaces per tab, a
    // Unicode style gets 8 bytes.
    for (int i = 0; i < Sheet->SpacesInTab; ++i) spaces += unicode ? std::string(" \0", 2) : std::string(" ");
    AppendTextItem(std::move(spaces), unicode, StyleNo, ParaNo, LineBreak, TLink());
    return;
  }
  auto item = std::make_unique<TWLTabItemInfo>(StyleNo);
  item->ParaNo = LineBreak ? 0 : ParaNo;
  if (LineBreak) item->SetLineBreak(true);
  FinishNewItem(d.AddItem(std::string(), std::move(item)));
}

// ---- pictures ----------------------------------------------------------------------------------

void TWLRTFImport::OnPicture(TWLRTFPicture& Picture, std::unique_ptr<TWLGraphic>& Graphic, TWLRTFPosition Position,
                             const std::string& FileName, bool& Inserted) {
  // Set first, so that each early return below reports the picture as not inserted.
  Inserted = false;
  if (Props.IgnorePictures) return;
  Position = Stronger(Position, FCarried);
  if (Props.SkipHiddenText && Reader->CharProps().Hidden) {
    FCarried = Position;
    return;
  }
  if (!Graphic) {
    // A shape picture that cannot be shown leaves its plain alternative to be read.
    if (Picture.ShapePicture) return;
    // The sheet keeps its own picture, and the item takes over a clone.
    if (TWLGraphic* bad = Sheet->GetInvalidPicture()) Graphic = bad->Clone();
    if (!Graphic) return;
  }
  // Cleared only once the picture is certain to be added, so a break carried from earlier survives
  // the returns above.
  FCarried = rtf_ts_ContinuePara;
  int w = Picture.PixelWidth > 0 ? Picture.PixelWidth : Graphic->Width();
  int h = Picture.PixelHeight > 0 ? Picture.PixelHeight : Graphic->Height();
  // An explicit size is stored only for metafiles, scaled pictures, or sizes that differ from the
  // graphic's own. It is worked out here because the graphic is moved into the item below.
  bool sized = Graphic->ClassName() == "TMetafile" || Picture.PicScaleX != 100 || Picture.PicScaleY != 100 ||
               w != Graphic->Width() || h != Graphic->Height();
  const TLink& link = CurrentLink();
  std::unique_ptr<TWLGraphicItemInfo> item;
  if (link.Active) item = std::make_unique<TWLHotGraphicItemInfo>(std::move(Graphic), wlvaBaseline);
  else item = std::make_unique<TWLGraphicItemInfo>(std::move(Graphic), wlvaBaseline);
  if (sized) {
    // A width of 200 at 50 percent gives 100; the 64-bit product keeps large values from
    // overflowing.
    item->ImageWidth = SaturateToInt32(DivRoundHalfEven(static_cast<int64_t>(w) * Picture.PicScaleX, 100));
    item->ImageHeight = SaturateToInt32(DivRoundHalfEven(static_cast<int64_t>(h) * Picture.PicScaleY, 100));
  }
  if (Props.StoreImagesFileNames) item->ImageFileName = FileName;
  if (link.Active) {
    std::string tag = link.Link.Target;
    int style = 0;
    if (Props.OnReadHyperlink) {
      // The handler gets a copy of the link and a throwaway style number; only the tag is read
      // back.
      TWLRTFHyperlink l = link.Link;
      Props.OnReadHyperlink(l, style, tag);
    }
    item->Tag = tag;
    item->Hint = link.Link.Hint;
  }
  // Called just before the item is added, because it may insert a list marker that has to stand in
  // front of the picture.
  TBegin b = BeginItem(Position);
  item->ParaNo = b.LineBreak ? 0 : b.Para;
  if (b.LineBreak) item->SetLineBreak(true);
  FinishNewItem(Doc().AddItem(std::string(), std::move(item)));
  Inserted = true;
}

// ---- headers and footers -----------------------------------------------------------------------

void TWLRTFImport::OnHeaderFooter(TWLRTFHeaderFooterType Type, bool Starting, bool& Supported) {
  if (Starting) {
    TCustomWLData* d = Props.OnHeaderFooterDocument ? Props.OnHeaderFooterDocument(Type) : nullptr;
    if (d && d->GetStyleSheet() != Sheet) d = nullptr;  // its styles would not be ours
    Supported = d != nullptr;
    // Remembers for each start whether a context was pushed. The matching end then pops one only
    // in that case, so an unsupported header leaves the main text's context alone.
    FHeaderPushed.push_back(Supported);
    if (Supported) {
      // The pending marker is one field shared by all contexts, so it must be completed while its
      // own document is still current.
      CompleteMarker();
      auto c = std::make_unique<TContext>();
      c->Doc = d;
      FContexts.push_back(std::move(c));
    }
    return;
  }
  // An end without a start is ignored.
  if (FHeaderPushed.empty()) return;
  bool pushed = FHeaderPushed.back();
  FHeaderPushed.pop_back();
  if (!pushed || FContexts.size() < 2) return;
  while (!Ctx().Tables.empty()) TableEnd();
  CompleteMarker();
  // Taken before the pop, which destroys the context but not the document it points to. Numbering
  // then covers that document from its first item.
  TCustomWLData& d = *Ctx().Doc;
  FContexts.pop_back();
  RenumberDocument(d, *Sheet);
}
