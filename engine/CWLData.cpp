// The document container: the item list, paragraph structure, building from the end, access.
#include "engine/CWLData.h"

#include <iterator>

#include "engine/WLItem.h"
#include "engine/WLItemKinds.h"
#include "engine/WLStyle.h"
#include "platform/CodePage.h"

namespace {
// Keeps a document as a flat list of entries, each pairing stored bytes with an item object whose
// flags mark where paragraphs and lines begin. The Append and Add calls build an item and pass it
// to AddItem, which settles its paragraph flags before AppendPrepared stores it and raises the
// hooks. Code that removes or inserts entries also keeps the checkpoint chain and its count in
// step with the list. Documents nest: the base versions of the style sheet, options and reader
// callbacks ask the parent, and ComparePositions orders places in different sub-documents by their
// paths from the root.
const char kIndexError[] = "Item index is out of bounds";
const char kKindError[] = "Can't get or set this kind of information for this item";
const char kTagsMismatch[] = "Can't assign Wordloom to Wordloom - tags types mismatch";
const char kCompareError[] = "Error when comparing positions in the document";

// Casts an item to the kind an accessor needs and throws when it is another kind. Accessors call
// it before they write results or change the item, so a wrong kind leaves everything as it was.
template <class T>
T* KindOf(TCustomWLItemInfo* item) {
  T* t = dynamic_cast<T*>(item);
  if (!t) throw EWordloomError(kKindError);
  return t;
}
}  // namespace

// These members are defined where WLItem.h is included, because destroying the unique_ptr needs
// the complete item type.
TWLItemEntry::TWLItemEntry() = default;
TWLItemEntry::TWLItemEntry(std::string text, std::unique_ptr<TCustomWLItemInfo> item)
    : Text(std::move(text)), Item(std::move(item)) {}
TWLItemEntry& TWLItemEntry::operator=(TWLItemEntry&&) noexcept = default;
TWLItemEntry::~TWLItemEntry() = default;

TCustomWLData::TCustomWLData() : FItems(&FOwnItems) {}

// Items die here without the wliaDestroying notification that Clear raises. A list borrowed
// through ShareItems is left to its owner.
TCustomWLData::~TCustomWLData() {
  // Clear is virtual; the base's own part runs here.
  if (FItems == &FOwnItems) FOwnItems.clear();
  FPendingCheckpoint.reset();
}

// Takes over the list Other currently uses, so sharing from a document that itself borrows leads
// to the same list. Null goes back to the own list. The lender must outlive the borrowing, as just
// a pointer is kept.
void TCustomWLData::ShareItems(TCustomWLData* Other) { FItems = Other ? Other->FItems : &FOwnItems; }

// Accepts 0 to ItemCount() - 1. The insert methods do their own check, because for them
// ItemCount() is valid too and means the end.
void TCustomWLData::CheckIndex(int ItemNo) const {
  if (ItemNo < 0 || ItemNo >= ItemCount()) throw EWordloomError(kIndexError);
}

// The document keeps ownership. The item lives on the heap, so the pointer stays good when the
// list grows and entries move, until the item itself is removed.
TCustomWLItemInfo* TCustomWLData::GetItem(int ItemNo) const {
  CheckIndex(ItemNo);
  return (*FItems)[static_cast<size_t>(ItemNo)].Item.get();
}

int TCustomWLData::GetItemStyle(int ItemNo) const { return GetItem(ItemNo)->StyleNo; }

// The reference points into the list entry, so unlike the item pointer it must not be kept across
// insertions or removals.
const std::string& TCustomWLData::GetItemTextRaw(int ItemNo) const {
  CheckIndex(ItemNo);
  return (*FItems)[static_cast<size_t>(ItemNo)].Text;
}

// Stores the bytes without conversion: for a Unicode item they must already be UTF-16 bytes,
// otherwise text in the style's code page.
void TCustomWLData::SetItemTextRaw(int ItemNo, std::string Text) {
  CheckIndex(ItemNo);
  (*FItems)[static_cast<size_t>(ItemNo)].Text = std::move(Text);
}

// ---------------------------------------------------------------- styles and code pages

TWLStyle* TCustomWLData::GetStyleSheet() const {
  TCustomWLData* p = GetParentData();
  return p ? p->GetStyleSheet() : nullptr;
}

// StyleNo indexes the sheet directly and must be a valid text style; callers turn a negative one
// into 0 first. A style with the default charset uses the sheet's DefCodePage, where 0 stands for
// the system code page.
int TCustomWLData::GetStyleCodePage(int StyleNo) const {
  TWLStyle* s = GetStyleSheet();
  if (!s) return GetSystemCodePage();
  int charset = s->TextStyles[StyleNo].Charset;
  if (charset == kWLDefaultCharset) return s->DefCodePage ? s->DefCodePage : GetSystemCodePage();
  return CharsetToCodePage(charset);
}

bool TCustomWLData::IsUnicodeStyle(int StyleNo) const {
  TWLStyle* s = GetStyleSheet();
  return s && StyleNo >= 0 && s->TextStyles[StyleNo].Unicode;
}

// Returns -1 for items with a negative style number, which are not text. An item carrying
// wlkDefaultStyle is resolved through the sheet, or to 0 when there is none.
int TCustomWLData::GetActualTextStyle(int ItemNo) const {
  TCustomWLItemInfo* item = GetItem(ItemNo);
  if (item->StyleNo < 0) return -1;
  if (item->StyleNo != wlkDefaultStyle) return item->StyleNo;
  TWLStyle* s = GetStyleSheet();
  return s ? item->ResolvedStyleNo(*s) : 0;
}

// The item's own Unicode flag, not its style's, tells how the bytes are stored. An 8-bit item
// returns them unchanged; a Unicode one is converted to the code page of its style, with style 0
// standing in for non-text items.
std::string TCustomWLData::GetItemText(int ItemNo) const {
  TCustomWLItemInfo* item = GetItem(ItemNo);
  const std::string& t = (*FItems)[static_cast<size_t>(ItemNo)].Text;
  if (!item->GetUnicode()) return t;
  int style = GetActualTextStyle(ItemNo);
  return UnicodeToCodePage(GetStyleCodePage(style < 0 ? 0 : style), BytesToUtf16(t));
}

std::u16string TCustomWLData::GetItemTextUnicode(int ItemNo) const {
  TCustomWLItemInfo* item = GetItem(ItemNo);
  const std::string& t = (*FItems)[static_cast<size_t>(ItemNo)].Text;
  if (item->GetUnicode()) return BytesToUtf16(t);
  int style = GetActualTextStyle(ItemNo);
  return CodePageToUnicode(GetStyleCodePage(style < 0 ? 0 : style), t);
}

// Text is taken to be in the code page of the item's style. The item keeps its Unicode flag, so
// the text is converted to fit the storage and not the other way round.
void TCustomWLData::SetItemText(int ItemNo, std::string_view Text) {
  TCustomWLItemInfo* item = GetItem(ItemNo);
  std::string& t = (*FItems)[static_cast<size_t>(ItemNo)].Text;
  if (!item->GetUnicode()) {
    t.assign(Text);
    return;
  }
  int style = GetActualTextStyle(ItemNo);
  t = Utf16ToBytes(CodePageToUnicode(GetStyleCodePage(style < 0 ? 0 : style), Text));
}

// The counterpart for UTF-16 input: stored directly in a Unicode item, converted to the style's
// code page in an 8-bit one.
void TCustomWLData::SetItemTextUnicode(int ItemNo, std::u16string_view Text) {
  TCustomWLItemInfo* item = GetItem(ItemNo);
  std::string& t = (*FItems)[static_cast<size_t>(ItemNo)].Text;
  if (item->GetUnicode()) {
    t = Utf16ToBytes(Text);
    return;
  }
  int style = GetActualTextStyle(ItemNo);
  t = UnicodeToCodePage(GetStyleCodePage(style < 0 ? 0 : style), Text);
}

// ---------------------------------------------------------------- paragraphs

bool TCustomWLData::StartsParagraph(int ItemNo) const { return GetItem(ItemNo)->StartsParagraph(); }
bool TCustomWLData::StartsLine(int ItemNo) const { return GetItem(ItemNo)->StartsLine(); }

bool TCustomWLData::GetItemPageBreak(int ItemNo) const {
  TCustomWLItemInfo* item = GetItem(ItemNo);
  // A list marker starts its paragraph, so the flag for the whole paragraph sits on the marker.
  // Asking the text right after it reads the marker's flag; SetItemPageBreak redirects in the same
  // way, so the two agree.
  if (ItemNo > 0 && item->GetContinuesPara() && GetItem(ItemNo - 1)->StyleNo == wlkListMarker)
    return GetItem(ItemNo - 1)->GetPageBreakBefore();
  return item->GetPageBreakBefore();
}

void TCustomWLData::SetItemPageBreak(int ItemNo, bool Value) {
  TCustomWLItemInfo* item = GetItem(ItemNo);
  if (ItemNo > 0 && item->GetContinuesPara() && GetItem(ItemNo - 1)->StyleNo == wlkListMarker)
    item = GetItem(ItemNo - 1);
  item->SetPageBreakBefore(Value);
}

const std::string& TCustomWLData::GetItemTag(int ItemNo) const { return GetItem(ItemNo)->Tag; }
void TCustomWLData::SetItemTag(int ItemNo, std::string Tag) { GetItem(ItemNo)->Tag = std::move(Tag); }

// Walks back to the item that starts the paragraph and stops at item 0 in any case.
int TCustomWLData::ParagraphFirstItem(int ItemNo) const {
  CheckIndex(ItemNo);
  while (ItemNo > 0 && !(*FItems)[static_cast<size_t>(ItemNo)].Item->StartsParagraph()) --ItemNo;
  return ItemNo;
}

// Stops at a line break as well as at a paragraph start. With item 0 starting a paragraph, item 1
// after a line break and item 2 continuing it, item 2 gives 1 here but 0 from ParagraphFirstItem.
int TCustomWLData::LineSectionFirstItem(int ItemNo) const {
  CheckIndex(ItemNo);
  while (ItemNo > 0 && (*FItems)[static_cast<size_t>(ItemNo)].Item->GetContinuesPara()) --ItemNo;
  return ItemNo;
}

// Looks one item ahead, so the result is inclusive: the item before the next paragraph start, or
// the last item of the document.
int TCustomWLData::ParagraphLastItem(int ItemNo) const {
  CheckIndex(ItemNo);
  int n = ItemCount();
  while (ItemNo + 1 < n && !(*FItems)[static_cast<size_t>(ItemNo + 1)].Item->StartsParagraph()) ++ItemNo;
  return ItemNo;
}

// ---------------------------------------------------------------- kind data

TWLGraphic* TCustomWLData::GetPictureInfo(int ItemNo, std::string& Name, TWLVAlign& VAlign, std::string& Tag) const {
  // The name of a picture, control, bullet or hotspot is the text of its list entry. The returned
  // picture still belongs to the item.
  auto* p = KindOf<TWLGraphicItemInfo>(GetItem(ItemNo));
  Name = GetItemTextRaw(ItemNo);
  VAlign = p->VAlign;
  Tag = p->Tag;
  return p->Image.get();
}

void TCustomWLData::SetPictureInfo(int ItemNo, const std::string& Name, std::unique_ptr<TWLGraphic> Picture,
                                   TWLVAlign VAlign, const std::string& Tag) {
  auto* p = KindOf<TWLGraphicItemInfo>(GetItem(ItemNo));
  // A null Picture keeps the present image, so the name, alignment and tag can be changed alone.
  if (Picture) p->SetImage(std::move(Picture));
  p->VAlign = VAlign;
  p->Tag = Tag;
  SetItemTextRaw(ItemNo, Name);
}

TWLControl* TCustomWLData::GetControlInfo(int ItemNo, std::string& Name, TWLVAlign& VAlign, std::string& Tag) const {
  auto* c = KindOf<TWLControlItemInfo>(GetItem(ItemNo));
  Name = GetItemTextRaw(ItemNo);
  VAlign = c->VAlign;
  Tag = c->Tag;
  return c->Control.get();
}

void TCustomWLData::GetBulletInfo(int ItemNo, std::string& Name, int& ImageIndex,
                                  std::shared_ptr<TWLImageList>& ImageList, std::string& Tag) const {
  auto* b = KindOf<TWLBulletItemInfo>(GetItem(ItemNo));
  Name = GetItemTextRaw(ItemNo);
  ImageIndex = b->ImageIndex;
  // The item holds the image list weakly, so this yields null once its last owner has let it go.
  ImageList = b->ImageList.lock();
  Tag = b->Tag;
}

void TCustomWLData::SetBulletInfo(int ItemNo, const std::string& Name, int ImageIndex,
                                  std::shared_ptr<TWLImageList> ImageList, const std::string& Tag) {
  auto* b = KindOf<TWLBulletItemInfo>(GetItem(ItemNo));
  b->ImageIndex = ImageIndex;
  // Storing the list does not keep it alive; the caller or another owner has to.
  b->ImageList = ImageList;
  b->Tag = Tag;
  SetItemTextRaw(ItemNo, Name);
}

void TCustomWLData::GetHotspotInfo(int ItemNo, std::string& Name, int& ImageIndex, int& HotImageIndex,
                                   std::shared_ptr<TWLImageList>& ImageList, std::string& Tag) const {
  auto* h = KindOf<TWLHotspotItemInfo>(GetItem(ItemNo));
  Name = GetItemTextRaw(ItemNo);
  ImageIndex = h->ImageIndex;
  HotImageIndex = h->HotImageIndex;
  ImageList = h->ImageList.lock();
  Tag = h->Tag;
}

void TCustomWLData::SetHotspotInfo(int ItemNo, const std::string& Name, int ImageIndex, int HotImageIndex,
                                   std::shared_ptr<TWLImageList> ImageList, const std::string& Tag) {
  auto* h = KindOf<TWLHotspotItemInfo>(GetItem(ItemNo));
  h->ImageIndex = ImageIndex;
  h->HotImageIndex = HotImageIndex;
  h->ImageList = ImageList;
  h->Tag = Tag;
  SetItemTextRaw(ItemNo, Name);
}

void TCustomWLData::GetBreakInfo(int ItemNo, int& Width, int& Style, TColor& Color, std::string& Tag) const {
  auto* b = KindOf<TWLBreakItemInfo>(GetItem(ItemNo));
  Width = b->Width;
  Style = b->Style;
  Color = b->Color;
  Tag = b->Tag;
}

void TCustomWLData::SetBreakInfo(int ItemNo, int Width, int Style, TColor Color, const std::string& Tag) {
  auto* b = KindOf<TWLBreakItemInfo>(GetItem(ItemNo));
  // Width and style are kept in one byte each, so they must lie in 0 to 255 to be read back
  // unchanged.
  b->Width = static_cast<uint8_t>(Width);
  b->Style = static_cast<uint8_t>(Style);
  b->Color = Color;
  b->Tag = Tag;
}

int TCustomWLData::GetTabInfo(int ItemNo) const { return KindOf<TWLTabItemInfo>(GetItem(ItemNo))->TextStyleNo; }

void TCustomWLData::SetTabInfo(int ItemNo, int TextStyleNo) {
  KindOf<TWLTabItemInfo>(GetItem(ItemNo))->TextStyleNo = TextStyleNo;
}

bool TCustomWLData::SetItemExtraIntProperty(int ItemNo, TWLExtraItemProperty Prop, int Value) {
  return GetItem(ItemNo)->SetExtraIntProperty(Prop, Value);
}
bool TCustomWLData::GetItemExtraIntProperty(int ItemNo, TWLExtraItemProperty Prop, int& Value) const {
  return GetItem(ItemNo)->GetExtraIntProperty(Prop, Value);
}
bool TCustomWLData::SetItemExtraStrProperty(int ItemNo, TWLExtraItemStrProperty Prop, const std::string& Value) {
  return GetItem(ItemNo)->SetExtraStrProperty(Prop, Value);
}
bool TCustomWLData::GetItemExtraStrProperty(int ItemNo, TWLExtraItemStrProperty Prop, std::string& Value) const {
  return GetItem(ItemNo)->GetExtraStrProperty(Prop, Value);
}

// ---------------------------------------------------------------- building from the end

int TCustomWLData::AppendPrepared(std::string Text, std::unique_ptr<TCustomWLItemInfo> Item) {
  bool fromPending = false;
  // A pending checkpoint goes to the next appended item that has none of its own. An item that
  // brings one leaves the pending one waiting for a later item.
  if (FPendingCheckpoint && !Item->Checkpoint) {
    Item->Checkpoint = std::move(FPendingCheckpoint);
    fromPending = true;
  }
  // Item is moved into the list below, so the hooks and the checkpoint test use this plain
  // pointer.
  TCustomWLItemInfo* raw = Item.get();
  int index = ItemCount();
  // The hook gets the text by reference before it is stored, so a change made there ends up in the
  // document. At this point index is one past the last item and cannot be looked up yet.
  ItemAction(wliaInserting, raw, Text, index);
  raw->Inserting(this, Text);
  FItems->emplace_back(std::move(Text), std::move(Item));
  if (raw->Checkpoint) {
    // The pending checkpoint is already counted; one the item brings along is not.
    if (!fromPending) ++FCheckpointCount;
    // Linking goes by index, so it has to follow the insertion.
    LinkCheckpoint(index);
  }
  raw->Inserted(this, index);
  // Passes the stored string, since Text has been moved from.
  ItemAction(wliaInserted, raw, (*FItems)[static_cast<size_t>(index)].Text, index);
  return index;
}

// Adds the item with its paragraph number and flags as they are; the caller answers for a valid
// paragraph structure, including the text a marker needs after it.
int TCustomWLData::AddItemAsIs(std::string Text, std::unique_ptr<TCustomWLItemInfo> Item) {
  if (!Item) throw EWordloomError(kKindError);
  return AppendPrepared(std::move(Text), std::move(Item));
}

// Settles how an item joins the document. ParaNo -1 continues the last paragraph where that is
// possible; otherwise the item begins a line or a paragraph of its own. For example, -1 after a
// text item takes over that item's ParaNo, while -1 in an empty document starts a paragraph with
// style 0.
int TCustomWLData::AddItem(std::string Text, std::unique_ptr<TCustomWLItemInfo> Item) {
  if (!Item) throw EWordloomError(kKindError);
  int n = ItemCount();
  TCustomWLItemInfo* last = n ? (*FItems)[static_cast<size_t>(n - 1)].Item.get() : nullptr;
  bool fullLine = Item->QueryFlag(wliqFullLine);
  // Full-line items and list markers always start their paragraph.
  if (Item->ParaNo == -1 && last && !last->QueryFlag(wliqFullLine) && !fullLine && Item->StyleNo != wlkListMarker) {
    Item->SetContinuesPara(true);
    Item->ParaNo = last->ParaNo;
    return AppendPrepared(std::move(Text), std::move(Item));
  }
  if (last && last->StyleNo == wlkListMarker) {
    // A marker never ends its paragraph.
    auto empty = std::make_unique<TWLTextItemInfo>();
    empty->StyleNo = 0;
    empty->ParaNo = last->ParaNo;
    empty->SetContinuesPara(true);
    // The flag has to match style 0, because it decides how bytes stored later in this item are
    // read.
    if (IsUnicodeStyle(0)) empty->SetUnicode(true);
    AppendPrepared(std::string(), std::move(empty));
    // The filler is now the last item, and the line break decision below must look at it instead
    // of the marker.
    last = (*FItems).back().Item.get();
  }
  // With AddParagraphs off, an item that would start a paragraph starts a line in the current one.
  // Without a previous item, or next to a full-line item on either side, it becomes a paragraph
  // after all.
  bool lineBreak = (Item->GetLineBreak() || !AddParagraphs) && last && !last->QueryFlag(wliqFullLine) && !fullLine;
  // The caller may pass an item that still has this flag from another place; kept, it would glue
  // the item to the one before.
  Item->ItemFlags &= static_cast<TWLItemFlags>(~wlifContinuesPara);
  if (lineBreak) {
    Item->SetLineBreak(true);
    // Every item of a paragraph carries the paragraph's style.
    Item->ParaNo = last->ParaNo;
  } else {
    Item->ItemFlags &= static_cast<TWLItemFlags>(~wlifLineBreak);
    // A -1 that found no paragraph to join must not be stored, as paragraph numbers index the
    // sheet's paragraph styles.
    if (Item->ParaNo < 0) Item->ParaNo = 0;
  }
  return AppendPrepared(std::move(Text), std::move(Item));
}

// Tells which paragraph style an appended text will fall under before its item exists, so that the
// paragraph's default text style can be looked up: the last item's for a negative number, 0 in an
// empty document.
int TCustomWLData::ParaNoForAppend(int ParaNo) const {
  if (ParaNo >= 0) return ParaNo;
  int n = ItemCount();
  if (n > 0) return (*FItems)[static_cast<size_t>(n - 1)].Item->ParaNo;
  return 0;
}

// Text must already be in the storage form of the style: UTF-16 bytes for a Unicode style, code
// page text otherwise. AppendTextA and AppendTextW convert to that form first.
void TCustomWLData::AppendText(std::string_view Text, int StyleNo, int ParaNo, const std::string& Tag) {
  auto item = std::make_unique<TWLTextItemInfo>();
  item->StyleNo = StyleNo < 0 ? wlkDefaultStyle : StyleNo;
  item->ParaNo = ParaNo;
  item->Tag = Tag;
  int style = item->StyleNo;
  // The resolved number serves just to choose the Unicode flag. The item keeps wlkDefaultStyle, so
  // its style is still resolved through the paragraph later.
  if (style == wlkDefaultStyle) {
    TWLStyle* s = GetStyleSheet();
    style = 0;
    if (s) {
      int d = s->ParaStyles[ParaNoForAppend(ParaNo)].DefStyleNo;
      style = d < 0 ? 0 : d;
    }
  }
  if (IsUnicodeStyle(style)) item->SetUnicode(true);
  AddItem(std::string(Text), std::move(item));
}

void TCustomWLData::AppendTextA(std::string_view Text, int StyleNo, int ParaNo, const std::string& Tag) {
  int style = StyleNo < 0 ? 0 : StyleNo;
  if (StyleNo < 0) {
    if (TWLStyle* s = GetStyleSheet()) {
      int d = s->ParaStyles[ParaNoForAppend(ParaNo)].DefStyleNo;
      style = d < 0 ? 0 : d;
    }
  }
  // StyleNo is passed on unresolved, so a negative one still becomes wlkDefaultStyle in the item;
  // AppendText then finds the same style and sets the matching flag.
  if (IsUnicodeStyle(style)) AppendText(Utf16ToBytes(CodePageToUnicode(GetStyleCodePage(style), Text)), StyleNo, ParaNo, Tag);
  else AppendText(Text, StyleNo, ParaNo, Tag);
}

// Takes UTF-16 text and converts it when the target style is an 8-bit one. The style is resolved
// first, as it decides the form in which the bytes are stored.
void TCustomWLData::AppendTextW(std::u16string_view Text, int StyleNo, int ParaNo, const std::string& Tag) {
  int style = StyleNo < 0 ? 0 : StyleNo;
  if (StyleNo < 0) {
    if (TWLStyle* s = GetStyleSheet()) {
      int d = s->ParaStyles[ParaNoForAppend(ParaNo)].DefStyleNo;
      style = d < 0 ? 0 : d;
    }
  }
  if (IsUnicodeStyle(style)) AppendText(Utf16ToBytes(Text), StyleNo, ParaNo, Tag);
  else AppendText(UnicodeToCodePage(GetStyleCodePage(style), Text), StyleNo, ParaNo, Tag);
}

void TCustomWLData::AddBreak(int Width, int Style, TColor Color) {
  auto item = std::make_unique<TWLBreakItemInfo>(static_cast<uint8_t>(Width), static_cast<uint8_t>(Style), Color);
  // Not -1, so the break is never appended as a continuation of the last paragraph.
  item->ParaNo = 0;
  AddItem(std::string(), std::move(item));
}

void TCustomWLData::AddPicture(const std::string& Name, std::unique_ptr<TWLGraphic> Picture, int ParaNo,
                               TWLVAlign VAlign) {
  auto item = std::make_unique<TWLGraphicItemInfo>(std::move(Picture), VAlign);
  item->ParaNo = ParaNo;
  AddItem(Name, std::move(item));
}

void TCustomWLData::AddHotPicture(const std::string& Name, std::unique_ptr<TWLGraphic> Picture, int ParaNo,
                                  TWLVAlign VAlign) {
  auto item = std::make_unique<TWLHotGraphicItemInfo>(std::move(Picture), VAlign);
  item->ParaNo = ParaNo;
  AddItem(Name, std::move(item));
}

void TCustomWLData::AddBullet(const std::string& Name, int ImageIndex, std::shared_ptr<TWLImageList> ImageList,
                              int ParaNo) {
  auto item = std::make_unique<TWLBulletItemInfo>(ImageIndex, ImageList, wlvaBaseline);
  item->ParaNo = ParaNo;
  AddItem(Name, std::move(item));
}

void TCustomWLData::AddHotspot(const std::string& Name, int ImageIndex, int HotImageIndex,
                               std::shared_ptr<TWLImageList> ImageList, int ParaNo) {
  auto item = std::make_unique<TWLHotspotItemInfo>(ImageIndex, HotImageIndex, ImageList, wlvaBaseline);
  item->ParaNo = ParaNo;
  AddItem(Name, std::move(item));
}

void TCustomWLData::AddControl(const std::string& Name, std::unique_ptr<TWLControl> Control, int ParaNo,
                               TWLVAlign VAlign) {
  auto item = std::make_unique<TWLControlItemInfo>(std::move(Control), VAlign);
  item->ParaNo = ParaNo;
  AddItem(Name, std::move(item));
}

void TCustomWLData::AddTab(int TextStyleNo, int ParaNo) {
  auto item = std::make_unique<TWLTabItemInfo>(TextStyleNo);
  item->ParaNo = ParaNo;
  AddItem(std::string(), std::move(item));
}

// Moves the items of Other to the end of this document and leaves Other empty. The item objects
// change hands and are not copied. Appending a document to itself does nothing.
void TCustomWLData::AppendDocument(TCustomWLData& Other) {
  if (&Other == this) return;
  // Checked first, so that a refused append moves nothing.
  if (TagsArePChars() != Other.TagsArePChars()) throw EWordloomError(kTagsMismatch);
  TWLItemList moved;
  moved.swap(*Other.FItems);
  for (TWLItemEntry& e : moved)
    if (e.Item->Checkpoint) {
      // These links point to neighbours in Other's chain. They are cut before AppendPrepared links
      // each checkpoint into the chain of this document and counts it.
      e.Item->Checkpoint->Prev = e.Item->Checkpoint->Next = nullptr;
      e.Item->Checkpoint->ItemInfo = nullptr;
    }
  // Taken out before Clear, which would destroy it.
  std::unique_ptr<TWLCPInfo> otherPending = std::move(Other.FPendingCheckpoint);
  Other.FFirstCheckpoint = Other.FLastCheckpoint = nullptr;
  Other.FCheckpointCount = 0;
  Other.Clear();
  for (TWLItemEntry& e : moved) {
    // Asks AddItem to continue the paragraph and take its number from the item before. Other's
    // first item normally lacks the flag and keeps its own ParaNo, so it does not merge into the
    // last paragraph here.
    if (e.Item->GetContinuesPara()) e.Item->ParaNo = -1;
    AddItem(std::move(e.Text), std::move(e.Item));
  }
  // A checkpoint still pending here wins, and Other's is then dropped.
  if (otherPending && !FPendingCheckpoint) SetPendingCheckpoint(std::move(otherPending));
}

// ---------------------------------------------------------------- housekeeping

void TCustomWLData::Clear() {
  // A borrowed list keeps its items; this document then resets just its own checkpoints and
  // properties.
  if (FItems == &FOwnItems) {
    for (size_t i = 0; i < FOwnItems.size(); ++i) {
      TWLItemEntry& e = FOwnItems[i];
      if (!e.Item) continue;
      // Raised while the entry is still in the list, so the handler can use both the index and the
      // item.
      ItemAction(wliaDestroying, e.Item.get(), e.Text, static_cast<int>(i));
      if (e.Item->Checkpoint) e.Item->Checkpoint->Prev = e.Item->Checkpoint->Next = nullptr;
    }
    FOwnItems.clear();
  }
  FFirstCheckpoint = FLastCheckpoint = nullptr;
  FPendingCheckpoint.reset();
  FCheckpointCount = 0;
  DocProperties.clear();
}

// A count of zero or less is accepted with any First. Otherwise the range must fit entirely: with
// five items, First 2 and Count 3 pass, Count 4 throws before anything changes.
void TCustomWLData::DeleteItems(int First, int Count) {
  if (Count <= 0) return;
  if (First < 0 || First + Count > ItemCount()) throw EWordloomError(kIndexError);
  // Notifies and unlinks the whole range before erasing it, so the index given to each handler is
  // still right.
  for (int i = First; i < First + Count; ++i) {
    TWLItemEntry& e = (*FItems)[static_cast<size_t>(i)];
    TCustomWLItemInfo* item = e.Item.get();
    ItemAction(wliaDestroying, item, e.Text, i);
    if (item->Checkpoint) {
      UnlinkCheckpoint(item->Checkpoint.get());
      --FCheckpointCount;
    }
  }
  FItems->erase(FItems->begin() + First, FItems->begin() + First + Count);
}

// Hands the entry to the caller without an ItemAction call. The item keeps its checkpoint object,
// unlinked and uncounted, so InsertItemAsIs can take it into a chain again.
TWLItemEntry TCustomWLData::ExtractItem(int ItemNo) {
  CheckIndex(ItemNo);
  TWLItemEntry e = std::move((*FItems)[static_cast<size_t>(ItemNo)]);
  FItems->erase(FItems->begin() + ItemNo);
  if (e.Item->Checkpoint) {
    UnlinkCheckpoint(e.Item->Checkpoint.get());
    --FCheckpointCount;
  }
  return e;
}

// The reverse of ExtractItem: no hooks and no paragraph rules, the flags stay as they are. Item
// must not be null, as its checkpoint is looked at right after the insertion.
void TCustomWLData::InsertItemAsIs(int Index, std::string Text, std::unique_ptr<TCustomWLItemInfo> Item) {
  if (Index < 0 || Index > ItemCount()) throw EWordloomError(kIndexError);
  FItems->insert(FItems->begin() + Index, TWLItemEntry(std::move(Text), std::move(Item)));
  if ((*FItems)[static_cast<size_t>(Index)].Item->Checkpoint) {
    ++FCheckpointCount;
    LinkCheckpoint(Index);
  }
}

TWLItemList TCustomWLData::ExtractItems(int First, int Count) {
  TWLItemList out;
  if (Count <= 0) return out;
  if (First < 0 || First + Count > ItemCount()) throw EWordloomError(kIndexError);
  out.reserve(static_cast<size_t>(Count));
  for (int i = First; i < First + Count; ++i) {
    TWLItemEntry& e = (*FItems)[static_cast<size_t>(i)];
    // Done before the move, which leaves the entry without its item.
    if (e.Item->Checkpoint) {
      UnlinkCheckpoint(e.Item->Checkpoint.get());
      --FCheckpointCount;
    }
    out.push_back(std::move(e));
  }
  // The emptied entries go in one step; erasing inside the loop would shift the ones still to be
  // moved.
  FItems->erase(FItems->begin() + First, FItems->begin() + First + Count);
  return out;
}

void TCustomWLData::InsertItemsAsIs(int Index, TWLItemList Entries) {
  if (Index < 0 || Index > ItemCount()) throw EWordloomError(kIndexError);
  const int n = static_cast<int>(Entries.size());
  FItems->insert(FItems->begin() + Index, std::make_move_iterator(Entries.begin()),
                 std::make_move_iterator(Entries.end()));
  // Runs after the whole block is in place, so each checkpoint is linked under its item's final
  // index.
  for (int i = Index; i < Index + n; ++i)
    if ((*FItems)[static_cast<size_t>(i)].Item->Checkpoint) {
      ++FCheckpointCount;
      LinkCheckpoint(i);
    }
}

void TCustomWLData::CollectUsedStyles(TWLUsedStyles& Used) const {
  for (const TWLItemEntry& e : *FItems) e.Item->CollectUsedStyles(Used);
}

// The items are renumbered first, then StylesRenumbered is called once for what the document
// itself keeps.
void TCustomWLData::RenumberStyles(const TWLUsedStyles& Used) {
  for (TWLItemEntry& e : *FItems) e.Item->RenumberStyles(Used);
  StylesRenumbered(Used);
}

// ---------------------------------------------------------------- positions

TCustomWLData* TCustomWLData::GetRootData() {
  TCustomWLData* d = this;
  while (TCustomWLData* p = d->GetParentData()) d = p;
  return d;
}

namespace {
// One level on the way from the root document down to a position.
struct TPathStep {
  const TCustomWLData* Doc;
  int Item;    // item index in Doc
  int SubDoc;  // index of the next document among the item's sub-documents (-1: path ends here)
};

// Builds the path from the inside out, putting each parent in front, so that element 0 is the
// root. A document that its parent's item does not list among its sub-documents has no place in
// the order and throws. The guard bounds the climb to 1000 levels.
std::vector<TPathStep> PathOf(const TCustomWLData* d, int item) {
  std::vector<TPathStep> path{{d, item, -1}};
  for (int guard = 0; guard < 1000; ++guard) {
    const TCustomWLData* p = d->GetParentData();
    if (!p) break;
    int pi = d->GetParentItemNo();
    int sub = -1;
    if (pi >= 0 && pi < p->ItemCount()) {
      TCustomWLItemInfo* owner = p->GetItem(pi);
      for (int k = 0; k < owner->GetSubDocumentCount(); ++k)
        if (owner->GetSubDocument(k) == d) sub = k;
    }
    if (sub < 0) throw EWordloomError(kCompareError);
    path.insert(path.begin(), TPathStep{p, pi, sub});
    d = p;
  }
  return path;
}
}  // namespace

// Returns -1, 0 or 1 for A before, at or after B in reading order, also across nesting levels;
// positions under different roots throw. Example: A lies inside item 3 and B is on item 3 itself.
// With OffsB 0, B is before the item and the result is 1; with OffsB 1 it is -1.
int TCustomWLData::ComparePositions(const TCustomWLData* A, int ItemA, int OffsA, const TCustomWLData* B, int ItemB,
                                    int OffsB) {
  if (!A || !B) throw EWordloomError(kCompareError);
  std::vector<TPathStep> pa = PathOf(A, ItemA), pb = PathOf(B, ItemB);
  if (pa[0].Doc != pb[0].Doc) throw EWordloomError(kCompareError);
  // Needs no end condition: the step where a path ends returns, and going on requires that both
  // paths have a next step.
  for (size_t k = 0;; ++k) {
    const TPathStep &a = pa[k], &b = pb[k];
    if (a.Doc != b.Doc) throw EWordloomError(kCompareError);
    if (a.Item != b.Item) return a.Item < b.Item ? -1 : 1;
    bool aEnds = k + 1 == pa.size(), bEnds = k + 1 == pb.size();
    if (aEnds && bEnds) return OffsA == OffsB ? 0 : (OffsA < OffsB ? -1 : 1);
    // One position is inside the item, the other before (offset 0) or after it.
    if (aEnds) return OffsA <= 0 ? -1 : 1;
    if (bEnds) return OffsB <= 0 ? 1 : -1;
    if (a.SubDoc != b.SubDoc) return a.SubDoc < b.SubDoc ? -1 : 1;
  }
}

// ---------------------------------------------------------------- virtual operations

TWLOptions TCustomWLData::GetOptions() const {
  TCustomWLData* p = GetParentData();
  return p ? p->GetOptions() : wlDefaultOptions;
}
void TCustomWLData::SetOptions(TWLOptions Value) {
  // Without a parent the value is dropped here, so a document that is to keep it has to override
  // both the getter and the setter.
  if (TCustomWLData* p = GetParentData()) p->SetOptions(Value);
}
TWLFOptions TCustomWLData::GetWLFOptions() const {
  TCustomWLData* p = GetParentData();
  return p ? p->GetWLFOptions() : wlDefaultWLFOptions;
}
void TCustomWLData::SetWLFOptions(TWLFOptions Value) {
  if (TCustomWLData* p = GetParentData()) p->SetWLFOptions(Value);
}
TWLRTFOptions TCustomWLData::GetRTFOptions() const {
  TCustomWLData* p = GetParentData();
  return p ? p->GetRTFOptions() : 14;
}
void TCustomWLData::SetRTFOptions(TWLRTFOptions Value) {
  if (TCustomWLData* p = GetParentData()) p->SetRTFOptions(Value);
}
TWLFWarnings TCustomWLData::GetWLFWarnings() const {
  TCustomWLData* p = GetParentData();
  return p ? p->GetWLFWarnings() : 0;
}
void TCustomWLData::SetWLFWarnings(TWLFWarnings Value) {
  if (TCustomWLData* p = GetParentData()) p->SetWLFWarnings(Value);
}
TWLFReaderStyleMode TCustomWLData::GetWLFTextStylesReadMode() const {
  TCustomWLData* p = GetParentData();
  return p ? p->GetWLFTextStylesReadMode() : wlf_sInsertMerge;
}
TWLFReaderStyleMode TCustomWLData::GetWLFParaStylesReadMode() const {
  TCustomWLData* p = GetParentData();
  return p ? p->GetWLFParaStylesReadMode() : wlf_sInsertMerge;
}
bool TCustomWLData::GetCustomTextExport(int, bool, std::string&) const { return false; }
// An empty hook for derived documents; AppendPrepared, Clear and DeleteItems call it around their
// changes.
void TCustomWLData::ItemAction(TWLItemAction, TCustomWLItemInfo*, std::string&, int) {}
std::unique_ptr<TWLGraphic> TCustomWLData::WLFPictureNeeded(const std::string& Name, const std::string& Tag) {
  TCustomWLData* p = GetParentData();
  // The request climbs the parents until a document answers; with none left the result is null.
  return p ? p->WLFPictureNeeded(Name, Tag) : nullptr;
}
std::unique_ptr<TWLControl> TCustomWLData::WLFControlNeeded(const std::string& Name, const std::string& Tag) {
  TCustomWLData* p = GetParentData();
  return p ? p->WLFControlNeeded(Name, Tag) : nullptr;
}
std::shared_ptr<TWLImageList> TCustomWLData::WLFImageListNeeded(int ImageListTag) {
  TCustomWLData* p = GetParentData();
  return p ? p->WLFImageListNeeded(ImageListTag) : nullptr;
}
bool TCustomWLData::WLFImageListsByTag() const {
  TCustomWLData* p = GetParentData();
  return p ? p->WLFImageListsByTag() : true;
}
std::shared_ptr<TWLImageList> TCustomWLData::WLFImageListByName(const std::string& Name) {
  TCustomWLData* p = GetParentData();
  return p ? p->WLFImageListByName(Name) : nullptr;
}
void TCustomWLData::WLFCustomProperty(TCustomWLItemInfo* Item, const std::string& Name, const std::string& Value) {
  if (TCustomWLData* p = GetParentData()) p->WLFCustomProperty(Item, Name, Value);
}
void TCustomWLData::ControlAction(TWLControlAction Action, int ItemNo, TWLControl* Control) {
  // ItemNo goes up unchanged, so it still counts in the document that holds the control, not in
  // the parent.
  if (TCustomWLData* p = GetParentData()) p->ControlAction(Action, ItemNo, Control);
}
