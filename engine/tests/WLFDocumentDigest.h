// Everything WLF stores about a document, one line per item and per block, so that "read, write,
// read gives the same document" is one string comparison. Shared by the tests and the fuzz
// harnesses; it uses no test framework.
#pragma once

#include <string>
#include <typeinfo>

#include "engine/CWLData.h"
#include "engine/WLFBlocks.h"
#include "engine/WLFCodec.h"
#include "engine/WLFStyleStreams.h"
#include "engine/WLItem.h"
#include "engine/WLItemKinds.h"
#include "engine/WLPropertyStream.h"
#include "engine/WLStyle.h"
#include "platform/WLGraphic.h"

namespace wlfdigest {
// Appends " name=value" in decimal. Booleans come out as 0 or 1, since they convert to the integer
// parameter.
inline void Field(std::string& out, const char* name, long long v) {
  out += ' ';
  out += name;
  out += '=';
  out += std::to_string(v);
}

// Hexadecimal keeps line breaks, spaces and NULs in a value from breaking the one-line layout:
// text "A " gives " text=x4120", an empty one " text=x".
inline void Bytes(std::string& out, const char* name, std::string_view b) {
  out += ' ';
  out += name;
  out += "=x";
  WLFHexEncodeTo(b, out);
}

// A missing checkpoint adds nothing, while one with an empty name still adds " cp=x", so the two
// stay distinct.
inline void Checkpoint(std::string& out, const TWLCPInfo* cp) {
  if (!cp) return;
  Bytes(out, "cp", cp->Name);
  Bytes(out, "cptag", cp->Tag);
  Field(out, "raise", cp->RaiseEvent);
  Field(out, "persistent", cp->Persistent);
}
}  // namespace wlfdigest

// The index has to name an existing item. Fields of the common base come first, then the extra
// properties that are set, then those of the concrete class.
inline std::string WLFItemDigest(const TCustomWLData& d, int i) {
  using namespace wlfdigest;
  TCustomWLItemInfo* it = d.GetItem(i);
  // The spelling of this name depends on the compiler, so digests are for comparing within one
  // build, not for storing.
  std::string out = typeid(*it).name();
  Field(out, "style", it->StyleNo);
  Field(out, "para", it->ParaNo);
  // The low four flag bits alone are compared; a difference in higher bits goes unnoticed.
  Field(out, "flags", it->ItemFlags & 0x0F);
  Bytes(out, "text", d.GetItemTextRaw(i));
  Bytes(out, "tag", it->Tag);
  Bytes(out, "hint", it->Hint);
  Checkpoint(out, it->Checkpoint.get());
  // Properties are numbered from 1, and an unset one leaves no trace, so unset differs from set to
  // 0. New properties are covered once wleipLast moves with them.
  for (int p = 1; p <= wleipLast; ++p) {
    int v = 0;
    if (it->GetExtraIntProperty(TWLExtraItemProperty(p), v)) Field(out, ("p" + std::to_string(p)).c_str(), v);
  }
  for (int p = 1; p <= wleispLast; ++p) {
    std::string v;
    if (it->GetExtraStrProperty(TWLExtraItemStrProperty(p), v)) Bytes(out, ("s" + std::to_string(p)).c_str(), v);
  }
  // These casts are separate tests, not a chain of else branches: an item that derives from
  // several of the classes adds the fields of each.
  if (auto* r = dynamic_cast<TWLRectItemInfo*>(it)) Field(out, "valign", r->VAlign);
  if (auto* g = dynamic_cast<TWLGraphicItemInfo*>(it)) {
    // An item without an image gives an empty class and empty bytes.
    Bytes(out, "class", g->Image ? g->Image->ClassName() : std::string());
    Bytes(out, "image", g->Image ? g->Image->SaveToBytes() : std::string());
  }
  if (auto* b = dynamic_cast<TWLBulletItemInfo*>(it)) {
    Field(out, "index", b->ImageIndex);
    Field(out, "list", b->GetImageListTag());
  }
  if (auto* h = dynamic_cast<TWLHotspotItemInfo*>(it)) Field(out, "hot", h->HotImageIndex);
  if (auto* b = dynamic_cast<TWLBreakItemInfo*>(it)) {
    Field(out, "width", b->Width);
    Field(out, "brstyle", b->Style);
    Field(out, "color", b->Color);
  }
  if (auto* c = dynamic_cast<TWLControlItemInfo*>(it)) {
    Bytes(out, "control", c->Control ? c->Control->ClassName() + ":" + c->Control->SaveToBytes() : std::string());
    Field(out, "resizable", c->Resizable);
  }
  if (auto* t = dynamic_cast<TWLTabItemInfo*>(it)) Field(out, "tabstyle", t->TextStyleNo);
  if (auto* m = dynamic_cast<TWLMarkerItemInfo*>(it)) {
    Field(out, "listno", m->ListIndex);
    Field(out, "level", m->Level);
    Field(out, "from", m->StartFrom);
    Field(out, "reset", m->Reset);
    Field(out, "linked", m->TextStyleNo);
  }
  return out;
}

// The items, the trailing checkpoint and the document properties.
inline std::string WLFItemsDigest(const TCustomWLData& d) {
  using namespace wlfdigest;
  std::string out;
  for (int i = 0; i < d.ItemCount(); ++i) out += WLFItemDigest(d, i) + "\n";
  out += "checkpoints";
  // The count also exposes checkpoints that were lost or doubled, which the pending one alone
  // would not.
  Field(out, "count", d.CheckpointCount());
  Checkpoint(out, d.GetPendingCheckpoint());
  out += "\n";
  for (const std::string& p : d.DocProperties) {
    out += "property";
    Bytes(out, "", p);
    out += "\n";
  }
  return out;
}

// The above and the style tables.
inline std::string WLFDocumentDigest(const TCustomWLData& d) {
  using namespace wlfdigest;
  std::string out = WLFItemsDigest(d);
  // The cast is just for the call; the sheet is read through a const pointer. Without a sheet the
  // styles line is left out.
  if (const TWLStyle* s = const_cast<TCustomWLData&>(d).GetStyleSheet()) {
    // The three tables go into one stream in a fixed order, through the writer that WLF itself
    // uses. A style property this writer skips is therefore missing here as well, and its loss
    // would not show.
    TWLPropertyWriter w;
    WLFWriteTextStyles(s->TextStyles, w);
    WLFWriteParaStyles(s->ParaStyles, w);
    WLFWriteListStyles(s->ListStyles, w);
    out += "styles";
    Bytes(out, "", w.Out);
    out += "\n";
  }
  return out;
}

inline std::string WLFBlocksDigest(const TWLLayoutInfo& l, const TWLBackgroundInfo& b) {
  using namespace wlfdigest;
  std::string out = "layout";
  // These fields have no names, so position alone tells them apart: margins of 20 and 0 begin "
  // =20 =0". The order must not depend on the values.
  for (int v : {l.LeftMargin, l.RightMargin, l.TopMargin, l.BottomMargin, l.MinTextWidth, l.MaxTextWidth,
                int(l.BiDiMode), l.StartsMidParagraph, l.EndsMidParagraph, l.StartMarkerList, l.StartMarkerLevel})
    Field(out, "", v);
  out += "\nbackground";
  Field(out, "style", b.Style);
  Field(out, "color", b.Color);
  // Class and bytes are joined by a colon; with no image the value is empty.
  Bytes(out, "image", b.Image ? b.Image->ClassName() + ":" + b.Image->SaveToBytes() : std::string());
  return out + "\n";
}
