// Text and paragraph style tables as property streams.
#include "engine/WLFStyleStreams.h"

#include "engine/WLFStyleValues.h"
#include "engine/WLFontInfo.h"
#include "engine/WLParaInfo.h"
#include "engine/WLPropertyStream.h"

namespace wlf_style {

// In this array and the other enum name arrays the index is the numeric enum value: WriteEnum
// indexes by it and AsEnum casts the index back. "wlbdRightToLeft" at index 2 is read as 2, so
// reordering the names changes what stored streams mean.
const char* const kBiDiNames[] = {"wlbdUnspecified", "wlbdLeftToRight", "wlbdRightToLeft"};
const char* const kAlignNames[] = {"wlaLeft", "wlaRight", "wlaCenter", "wlaJustify"};
const char* const kLineSpacingNames[] = {"wllsPercent", "wllsSpaceBetween"};
const char* const kBorderStyleNames[] = {"wlbNone", "wlbSingle", "wlbDouble", "wlbTriple", "wlbThickInside",
                                         "wlbThickOutside"};
const char* const kTabAlignNames[] = {"wltaLeft", "wltaRight", "wltaCenter"};
// For sets the index is a bit number. fsItalic at index 1 stands for mask 2, so a style with bits
// 0 and 1 set is written as fsBold and fsItalic.
const char* const kFontStyleNames[] = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
const char* const kFontStyleExNames[] = {"wlfsOverline", "wlfsAllCaps"};
const char* const kProtectNames[] = {"wlprStyleProtect", "wlprModifyProtect", "wlprDeleteProtect",
                                     "wlprConcateProtect", "wlprWLFInsertProtect", "wlprDoNotAutoSwitch",
                                     "wlprParaStartProtect", "wlprSticking", "wlprStickToTop",
                                     "wlprStickToBottom"};
const char* const kTextOptionNames[] = {"wlteoHTMLCode", "wlteoRTFCode"};
const char* const kParaOptionNames[] = {"wlpaoNoWrap", "wlpaoReadOnly", "wlpaoStyleProtect",
                                        "wlpaoDoNotWantReturns", "wlpaoKeepLinesTogether", "wlpaoKeepWithNext"};
// The 26 entries match the count passed when ModifiedProperties is written and read; a name added
// here stays unused until both calls are raised.
const char* const kFontPropNames[] = {
    "wlfiFontName", "wlfiSize", "wlfiCharset", "wlfiUnicode", "wlfiBold", "wlfiItalic", "wlfiUnderline",
    "wlfiStrikeout", "wlfiOverline", "wlfiAllCaps", "wlfiVShift", "wlfiColor", "wlfiBackColor", "wlfiJump",
    "wlfiHoverBackColor", "wlfiHoverColor", "wlfiJumpCursor", "wlfiNextStyleNo", "wlfiProtection",
    "wlfiCharScale", "wlfiBaseStyleNo", "wlfiBiDiMode", "wlfiCharSpacing", "wlfiHTMLCode", "wlfiRTFCode",
    "wlfiCustom"};
// One list of 36 names serves two fields. Indexes 0 to 31, up to wlpiKeepLinesTogether, belong to
// ModifiedProperties1, and 32 to 35, from wlpiKeepWithNext on, to ModifiedProperties2. Inserting a
// name in the middle shifts the split and the meaning of the bits after it.
const char* const kParaPropNames[] = {
    "wlpiFirstIndent", "wlpiLeftIndent", "wlpiRightIndent", "wlpiSpaceBefore", "wlpiSpaceAfter",
    "wlpiAlignment", "wlpiNextParaNo", "wlpiDefStyleNo", "wlpiLineSpacing", "wlpiLineSpacingType",
    "wlpiBackground_Color", "wlpiBackground_BO_Left", "wlpiBackground_BO_Top", "wlpiBackground_BO_Right",
    "wlpiBackground_BO_Bottom", "wlpiBorder_Color", "wlpiBorder_Style", "wlpiBorder_Width",
    "wlpiBorder_InternalWidth", "wlpiBorder_BO_Left", "wlpiBorder_BO_Top", "wlpiBorder_BO_Right",
    "wlpiBorder_BO_Bottom", "wlpiBorder_Vis_Left", "wlpiBorder_Vis_Top", "wlpiBorder_Vis_Right",
    "wlpiBorder_Vis_Bottom", "wlpiNoWrap", "wlpiReadOnly", "wlpiStyleProtect", "wlpiDoNotWantReturns",
    "wlpiKeepLinesTogether", "wlpiKeepWithNext", "wlpiTabs", "wlpiBiDiMode", "wlpiCustom"};

// ---------------------------------------------------------------- writing helpers

void WriteEnum(TWLPropertyWriter& w, std::string_view name, int v, const char* const* names, int count) {
  // The range test keeps the index inside names; a value with no name is stored as a number
  // instead.
  if (v >= 0 && v < count) w.PropertyIdent(name, names[v]);
  else w.Property(name, v);
}

// firstBit shifts the lookup in names, not the bits. With bits = 5, count = 4 and firstBit = 32,
// bits 0 and 2 give names[32] and names[34], wlpiKeepWithNext and wlpiBiDiMode.
void WriteSet(TWLPropertyWriter& w, std::string_view name, uint64_t bits, const char* const* names, int count,
              int firstBit) {
  std::vector<std::string> members;
  // Bits at position count or above have no name and are left out. The mask is built in 64 bits
  // because i reaches 31 for ModifiedProperties1, where a shifted int could turn negative and
  // widen to extra high bits.
  for (int i = 0; i < count; ++i)
    if (bits & (uint64_t(1) << i)) members.emplace_back(names[i + firstBit]);
  w.PropertySet(name, members);
}

// Prefers the name and falls back to the number, so a custom colour is kept exactly. AsColor
// accepts both forms.
void WriteColor(TWLPropertyWriter& w, std::string_view name, TColor c) {
  std::string ident;
  if (WLColorToIdent(c, ident)) w.PropertyIdent(name, ident);
  else w.Property(name, c);
}

void WriteCursor(TWLPropertyWriter& w, std::string_view name, TCursor c) {
  std::string ident;
  if (WLCursorToIdent(c, ident)) w.PropertyIdent(name, ident);
  else w.Property(name, c);
}

void WriteCharset(TWLPropertyWriter& w, std::string_view name, int c) {
  std::string ident;
  if (WLCharsetToIdent(c, ident)) w.PropertyIdent(name, ident);
  else w.Property(name, c);
}

// Values equal to the default are omitted. Reading leaves an absent property as the new entry had
// it, so the constants compared here must agree with the defaults of a fresh style. The same holds
// for the comparisons in both style writers.
void WriteCommon(TWLPropertyWriter& w, const TCustomWLInfo& s) {
  if (s.BaseStyleNo != -1) w.Property("BaseStyleNo", s.BaseStyleNo);
  if (!s.StyleName.empty()) w.PropertyString("StyleName", s.StyleName);
  if (!s.Standard) w.PropertyBool("Standard", false);
  if (s.StyleTemplateId != -1) w.Property("StyleTemplateId", s.StyleTemplateId);
}

// ---------------------------------------------------------------- reading helpers

bool AsInt(const TWLPropValue& v, int& out) {
  // The three narrower kinds fit in an int and need no check. Any other type is refused with out
  // unchanged, which lets callers pass a style field directly.
  switch (v.Type) {
    case TWLValueType::vaInt8:
    case TWLValueType::vaInt16:
    case TWLValueType::vaInt32:
      out = static_cast<int>(v.Int);
      return true;
    case TWLValueType::vaInt64:
      // A 64-bit value is taken only if it fits: 3000000000 is refused instead of wrapping to a
      // negative number.
      if (v.Int < INT32_MIN || v.Int > INT32_MAX) return false;
      out = static_cast<int>(v.Int);
      return true;
    default:
      return false;
  }
}

// Only the two boolean kinds count; an integer 0 or 1 is refused.
bool AsBool(const TWLPropValue& v, bool& out) {
  if (v.Type == TWLValueType::vaTrue) out = true;
  else if (v.Type == TWLValueType::vaFalse) out = false;
  else return false;
  return true;
}

bool AsString(const TWLPropValue& v, std::string& out) {
  switch (v.Type) {
    case TWLValueType::vaString:
    case TWLValueType::vaLString:
    case TWLValueType::vaUTF8String:
      out = v.Str;
      return true;
    case TWLValueType::vaWString:
      out.clear();
      // Each UTF-16 unit becomes one byte. U+00E9 is kept as byte E9, units from 256 up become
      // '?', and a character stored as a surrogate pair gives two of them.
      for (char16_t c : v.WStr) out.push_back(c < 256 ? static_cast<char>(c) : '?');
      return true;
    default:
      return false;
  }
}

// Accepts the name, matched with exact case unlike colour names, or the number. With four names
// the numbers 0 to 3 pass and 4 fails; on failure out is not changed.
bool AsEnum(const TWLPropValue& v, const char* const* names, int count, int& out) {
  if (v.Type == TWLValueType::vaIdent) {
    for (int i = 0; i < count; ++i)
      if (v.Str == names[i]) {
        out = i;
        return true;
      }
    return false;
  }
  int i;
  if (!AsInt(v, i) || i < 0 || i >= count) return false;
  out = i;
  return true;
}

// Unlike the other converters this one can fill out and still return false: the known members are
// collected and an unknown one only clears the result. The callers here return before assigning in
// that case, so a set holding fsBold and an unknown name leaves the style's field as it was.
bool AsSet(const TWLPropValue& v, const char* const* names, int count, int firstBit, uint64_t& out) {
  if (v.Type != TWLValueType::vaSet) return false;
  uint64_t bits = 0;
  bool ok = true;
  for (const std::string& m : v.Set) {
    bool found = false;
    for (int i = 0; i < count; ++i)
      if (m == names[i + firstBit]) {
        // The bit is counted from firstBit, the reverse of WriteSet: wlpiTabs at index 33 with
        // firstBit 32 sets bit 1, mask 2.
        bits |= uint64_t(1) << i;
        found = true;
      }
    ok = ok && found;
  }
  out = bits;
  return ok;
}

// Any number that fits an int is accepted as a colour, negative ones included; a name must be in
// the colour table.
bool AsColor(const TWLPropValue& v, TColor& out) {
  if (v.Type == TWLValueType::vaIdent) return WLIdentToColor(v.Str, out);
  int i;
  if (!AsInt(v, i)) return false;
  out = i;
  return true;
}

bool AsCursor(const TWLPropValue& v, TCursor& out) {
  if (v.Type == TWLValueType::vaIdent) return WLIdentToCursor(v.Str, out);
  int i;
  // The range is tested before the cast, so 40000 is refused instead of being narrowed to another
  // cursor number.
  if (!AsInt(v, i) || i < INT16_MIN || i > INT16_MAX) return false;
  out = static_cast<TCursor>(i);
  return true;
}

bool AsCharset(const TWLPropValue& v, uint8_t& out) {
  int c;
  if (v.Type == TWLValueType::vaIdent) {
    if (!WLIdentToCharset(v.Str, c)) return false;
  } else if (!AsInt(v, c) || c < 0 || c > 255) {
    return false;
  }
  out = static_cast<uint8_t>(c);
  return true;
}

// Two results have to be read together. False means the name is a shared one but its value has the
// wrong type. True with handled set means the value was stored; true with handled cleared means
// the name is not shared and the caller should try its own list.
bool ReadCommon(const std::string& name, const TWLPropValue& v, TCustomWLInfo& s, bool& handled) {
  handled = true;
  int i;
  bool b;
  std::string str;
  if (name == "BaseStyleNo") {
    if (!AsInt(v, i)) return false;
    s.SetBaseStyleNo(i);
  } else if (name == "StyleName") {
    if (!AsString(v, str)) return false;
    s.SetStyleName(str);
  } else if (name == "Standard") {
    if (!AsBool(v, b)) return false;
    s.SetStandard(b);
  } else if (name == "StyleTemplateId") {
    if (!AsInt(v, i)) return false;
    s.SetStyleTemplateId(i);
  } else {
    handled = false;
  }
  return true;
}

// The return value and unknown report different things. False means the stream's structure did not
// match and reading stopped, with the entries added so far still in the table. unknown means that
// some property was not fully applied while reading went on; it is only ever set here, so the
// caller must initialise it.
bool ReadTable(std::string_view data, bool& unknown, const std::function<void()>& newEntry,
               const std::function<bool(const std::string&, const TWLPropValue&)>& property) {
  TWLPropertyReader r(data);
  if (!r.NextIs(TWLValueType::vaCollection)) return false;
  if (!r.ReadCollectionBegin()) return false;
  // A null marker ends the list of items here, and another ends the properties of each item in the
  // inner loop. Each loop is therefore followed by its own ReadListEnd.
  while (!r.NextIs(TWLValueType::vaNull)) {
    if (!r.ReadCollectionItemBegin()) return false;
    // Must come before the properties are read, because the property callbacks write through the
    // pointer that this call sets.
    newEntry();
    while (!r.NextIs(TWLValueType::vaNull)) {
      std::string name;
      TWLPropValue v;
      // The value is read in full before the name is judged, so an unrecognised property leaves
      // the reader at the next name and the rest of the style can still be loaded.
      if (!r.ReadName(name) || !r.ReadValue(v)) return false;
      // A known name with a value of another type counts as unknown too.
      if (!property(name, v)) unknown = true;
    }
    if (!r.ReadListEnd()) return false;
  }
  return r.ReadListEnd();
}

}  // namespace wlf_style

using namespace wlf_style;

// ---------------------------------------------------------------- text styles

void WLFWriteTextStyles(const TFontInfos& styles, TWLPropertyWriter& w) {
  // Nesting is one collection holding one list per style. The WriteListEnd inside the loop closes
  // a style and the one after it closes the collection; ReadTable expects exactly this pairing.
  w.WriteCollectionBegin();
  for (int i = 0; i < styles.Count(); ++i) {
    const TFontInfo& s = styles[i];
    w.WriteListBegin();
    WriteCommon(w, s);
    if (s.Charset != kWLDefaultCharset) WriteCharset(w, "Charset", s.Charset);
    if (!s.FontName.empty()) w.PropertyString("FontName", s.FontName);
    // A size of 10 is the default and is left out, so a stream without Size means 10, not 0.
    if (s.Size != 10) w.Property("Size", s.Size);
    // The count given here must equal the one in ReadFontProperty, or members written by one side
    // are unknown to the other. An empty set is not written at all.
    if (s.Style) WriteSet(w, "Style", s.Style, kFontStyleNames, 4, 0);
    if (s.VShift != 0) w.Property("VShift", s.VShift);
    if (s.Color != clWindowText) WriteColor(w, "Color", s.Color);
    if (s.BackColor != clNone) WriteColor(w, "BackColor", s.BackColor);
    if (s.HoverBackColor != clNone) WriteColor(w, "HoverBackColor", s.HoverBackColor);
    if (s.HoverColor != clNone) WriteColor(w, "HoverColor", s.HoverColor);
    if (s.StyleEx) WriteSet(w, "StyleEx", s.StyleEx, kFontStyleExNames, 2, 0);
    if (s.Jump) w.PropertyBool("Jump", true);
    if (s.JumpCursor != crWLJump) WriteCursor(w, "JumpCursor", s.JumpCursor);
    if (s.CharScale != 100) w.Property("CharScale", s.CharScale);
    if (s.CharSpacing != 0) w.Property("CharSpacing", s.CharSpacing);
    if (s.BiDiMode != wlbdUnspecified) WriteEnum(w, "BiDiMode", s.BiDiMode, kBiDiNames, 3);
    if (s.Protection) WriteSet(w, "Protection", s.Protection, kProtectNames, 10, 0);
    if (s.Options) WriteSet(w, "Options", s.Options, kTextOptionNames, 2, 0);
    if (s.NextStyleNo != -1) w.Property("NextStyleNo", s.NextStyleNo);
    if (s.Unicode) w.PropertyBool("Unicode", true);
    if (s.ModifiedProperties) WriteSet(w, "ModifiedProperties", s.ModifiedProperties, kFontPropNames, 26, 0);
    w.WriteListEnd();
  }
  w.WriteListEnd();
}

namespace {
// Returns false for an unknown name as well as for a value of the wrong type; ReadTable turns both
// into the unknown flag and continues.
bool ReadFontProperty(TFontInfo& s, const std::string& name, const TWLPropValue& v) {
  bool handled;
  // Shared names are tried first. After a true result with handled cleared, the comparisons below
  // decide.
  if (!ReadCommon(name, v, s, handled)) return false;
  if (handled) return true;
  int i;
  uint64_t bits;
  bool b;
  if (name == "Charset") return AsCharset(v, s.Charset);
  if (name == "FontName") return AsString(v, s.FontName);
  if (name == "Size") return AsInt(v, s.Size);
  if (name == "Style") {
    // Reading into the local first means a set with an unknown member does not overwrite the field
    // with a partial one.
    if (!AsSet(v, kFontStyleNames, 4, 0, bits)) return false;
    s.Style = static_cast<TFontStyles>(bits);
    return true;
  }
  if (name == "VShift") return AsInt(v, s.VShift);
  if (name == "Color") return AsColor(v, s.Color);
  if (name == "BackColor") return AsColor(v, s.BackColor);
  if (name == "HoverBackColor") return AsColor(v, s.HoverBackColor);
  if (name == "HoverColor") return AsColor(v, s.HoverColor);
  if (name == "StyleEx") {
    if (!AsSet(v, kFontStyleExNames, 2, 0, bits)) return false;
    s.StyleEx = static_cast<TWLFontStyles>(bits);
    return true;
  }
  if (name == "Jump") return AsBool(v, s.Jump);
  if (name == "JumpCursor") return AsCursor(v, s.JumpCursor);
  if (name == "CharScale") return AsInt(v, s.CharScale);
  if (name == "CharSpacing") return AsInt(v, s.CharSpacing);
  if (name == "BiDiMode") {
    if (!AsEnum(v, kBiDiNames, 3, i)) return false;
    s.BiDiMode = static_cast<TWLBiDiMode>(i);
    return true;
  }
  if (name == "Protection") {
    if (!AsSet(v, kProtectNames, 10, 0, bits)) return false;
    s.Protection = static_cast<TWLProtectOptions>(bits);
    return true;
  }
  if (name == "Options") {
    if (!AsSet(v, kTextOptionNames, 2, 0, bits)) return false;
    s.Options = static_cast<TWLTextOptions>(bits);
    return true;
  }
  if (name == "NextStyleNo") return AsInt(v, s.NextStyleNo);
  if (name == "Unicode") return AsBool(v, s.Unicode);
  if (name == "ModifiedProperties") {
    if (!AsSet(v, kFontPropNames, 26, 0, bits)) return false;
    s.ModifiedProperties = static_cast<TWLFontInfoProperties>(bits);
    return true;
  }
  if (name == "SingleSymbols") {
    // An older property: symbols that behave as one unit.
    if (!AsBool(v, b)) return false;
    // The bits are added, so a Protection value read earlier is kept, whereas one that follows
    // replaces them. A false value changes nothing. WLFWriteTextStyles has no such property and
    // stores the result under Protection.
    if (b) s.Protection |= wlprStyleProtect | wlprDoNotAutoSwitch;
    return true;
  }
  return false;
}
}  // namespace

bool WLFReadTextStyles(std::string_view data, TFontInfos& styles, bool& unknown) {
  // The old styles are dropped before the data is checked, so a failed read does not bring them
  // back.
  styles.Clear();
  // Points to the style being filled. It is set again with each Add, so no pointer from before the
  // table grew is used, and it is null only until the first item, before any property arrives.
  TFontInfo* cur = nullptr;
  return ReadTable(
      data, unknown, [&] { cur = &styles.Add(); },
      [&](const std::string& name, const TWLPropValue& v) { return ReadFontProperty(*cur, name, v); });
}

// ---------------------------------------------------------------- paragraph styles

namespace {
// Shared by border and background. The prefix already in force is kept in front, giving names such
// as "Border.BorderOffsets.Left" and "Background.BorderOffsets.Left"; the pop restores it for the
// caller.
void WriteOffsets(TWLPropertyWriter& w, const TWLRect& r) {
  w.PushPrefix("BorderOffsets");
  if (r.Left) w.Property("Left", r.Left);
  if (r.Right) w.Property("Right", r.Right);
  if (r.Top) w.Property("Top", r.Top);
  if (r.Bottom) w.Property("Bottom", r.Bottom);
  w.PopPrefix();
}

// rest is what remains once the caller has cut off the prefix up to "BorderOffsets."; a side that
// is not one of the four counts as unknown.
bool ReadOffset(std::string_view rest, const TWLPropValue& v, TWLRect& r) {
  if (rest == "Left") return AsInt(v, r.Left);
  if (rest == "Right") return AsInt(v, r.Right);
  if (rest == "Top") return AsInt(v, r.Top);
  if (rest == "Bottom") return AsInt(v, r.Bottom);
  return false;
}

// Nested properties arrive as one dotted name, and the function peels off a prefix at a time to
// find the field, mirroring the prefixes pushed by WLFWriteParaStyles.
bool ReadParaProperty(TParaInfo& s, const std::string& name, const TWLPropValue& v) {
  bool handled;
  if (!ReadCommon(name, v, s, handled)) return false;
  if (handled) return true;
  int i;
  uint64_t bits;
  // A view allows the prefixes to be cut without copying; it stays valid because name outlives the
  // call.
  std::string_view n(name);
  if (n == "FirstIndent") return AsInt(v, s.FirstIndent);
  if (n == "LeftIndent") return AsInt(v, s.LeftIndent);
  if (n == "RightIndent") return AsInt(v, s.RightIndent);
  if (n == "SpaceBefore") return AsInt(v, s.SpaceBefore);
  if (n == "SpaceAfter") return AsInt(v, s.SpaceAfter);
  if (n == "Alignment") {
    if (!AsEnum(v, kAlignNames, 4, i)) return false;
    s.Alignment = static_cast<TWLAlignment>(i);
    return true;
  }
  if (n.starts_with("Border.")) {
    // The offsets are the prefix lengths, dot included. For "Border.VisibleBorders.Left", cutting
    // 7 characters leaves "VisibleBorders.Left" and cutting 15 more leaves "Left". A renamed
    // prefix needs its number changed too.
    std::string_view r = n.substr(7);
    TWLBorder& b = s.Border;
    if (r == "Width") return AsInt(v, b.Width);
    if (r == "InternalWidth") return AsInt(v, b.InternalWidth);
    if (r == "Color") return AsColor(v, b.Color);
    if (r == "Style") {
      if (!AsEnum(v, kBorderStyleNames, 6, i)) return false;
      b.Style = static_cast<TWLBorderStyle>(i);
      return true;
    }
    if (r.starts_with("VisibleBorders.")) {
      r = r.substr(15);
      if (r == "Left") return AsBool(v, b.VisibleBorders.Left);
      if (r == "Right") return AsBool(v, b.VisibleBorders.Right);
      if (r == "Top") return AsBool(v, b.VisibleBorders.Top);
      if (r == "Bottom") return AsBool(v, b.VisibleBorders.Bottom);
      return false;
    }
    if (r.starts_with("BorderOffsets.")) return ReadOffset(r.substr(14), v, b.BorderOffsets);
    return false;
  }
  if (n.starts_with("Background.")) {
    // "Background." is 11 characters long; what follows is either Color or an offset name that
    // ReadOffset resolves.
    std::string_view r = n.substr(11);
    if (r == "Color") return AsColor(v, s.Background.Color);
    if (r.starts_with("BorderOffsets.")) return ReadOffset(r.substr(14), v, s.Background.BorderOffsets);
    return false;
  }
  if (n == "LineSpacing") return AsInt(v, s.LineSpacing);
  if (n == "LineSpacingType") {
    if (!AsEnum(v, kLineSpacingNames, 2, i)) return false;
    s.LineSpacingType = static_cast<TWLLineSpacingType>(i);
    return true;
  }
  if (n == "Options") {
    if (!AsSet(v, kParaOptionNames, 6, 0, bits)) return false;
    s.Options = static_cast<TWLParaOptions>(bits);
    return true;
  }
  if (n == "BiDiMode") {
    if (!AsEnum(v, kBiDiNames, 3, i)) return false;
    s.BiDiMode = static_cast<TWLBiDiMode>(i);
    return true;
  }
  if (n == "Tabs") {
    if (v.Type != TWLValueType::vaCollection) return false;
    // Makes a repeated Tabs property replace the earlier stops instead of adding to them.
    s.Tabs.Clear();
    bool ok = true;
    for (const auto& item : v.CollectionItems) {
      // A fresh tab for each item, so an omitted Align or Leader falls back to the default and
      // does not carry over from the previous stop.
      TWLTabInfo tab;
      for (const auto& [pn, pv] : item) {  // name, value
        if (pn == "Align") {
          int a;
          if (AsEnum(pv, kTabAlignNames, 3, a)) tab.Align = static_cast<TWLTabAlign>(a);
          else ok = false;
        } else if (pn == "Position") {
          // The conversion stands left of && so that it runs even after an earlier failure; the
          // other way round, one bad field would stop the later ones from being stored.
          ok = AsInt(pv, tab.Position) && ok;
        } else if (pn == "Leader") {
          ok = AsString(pv, tab.Leader) && ok;
        } else {
          ok = false;
        }
      }
      // The stop is added even if one of its fields failed. Here false means "partly read", unlike
      // the sets, where a failure leaves the field unchanged.
      s.Tabs.Add(tab);
    }
    return ok;
  }
  if (n == "NextParaNo") return AsInt(v, s.NextParaNo);
  if (n == "DefStyleNo") return AsInt(v, s.DefStyleNo);
  if (n == "ModifiedProperties1") {
    // Covers the first 32 names only; a name belonging to the second field is treated as unknown
    // here.
    if (!AsSet(v, kParaPropNames, 32, 0, bits)) return false;
    s.ModifiedProperties1 = static_cast<uint32_t>(bits);
    return true;
  }
  if (n == "ModifiedProperties2") {
    // Names 32 to 35 map to bits 0 to 3, so wlpiKeepWithNext is stored as mask 1 and wlpiCustom as
    // mask 8.
    if (!AsSet(v, kParaPropNames, 4, 32, bits)) return false;
    s.ModifiedProperties2 = static_cast<uint32_t>(bits);
    return true;
  }
  return false;
}
}  // namespace

void WLFWriteParaStyles(const TParaInfos& styles, TWLPropertyWriter& w) {
  // Uses the same collection and list nesting as the text styles, since both are read back by
  // ReadTable.
  w.WriteCollectionBegin();
  for (int i = 0; i < styles.Count(); ++i) {
    const TParaInfo& s = styles[i];
    w.WriteListBegin();
    WriteCommon(w, s);
    if (s.FirstIndent) w.Property("FirstIndent", s.FirstIndent);
    if (s.LeftIndent) w.Property("LeftIndent", s.LeftIndent);
    if (s.RightIndent) w.Property("RightIndent", s.RightIndent);
    if (s.SpaceBefore) w.Property("SpaceBefore", s.SpaceBefore);
    if (s.SpaceAfter) w.Property("SpaceAfter", s.SpaceAfter);
    if (s.Alignment != wlaLeft) WriteEnum(w, "Alignment", s.Alignment, kAlignNames, 4);
    const TWLBorder& b = s.Border;
    // Each push needs its pop, as the prefix applies to whatever is written in between. A missing
    // pop would put "Border." in front of later names such as LineSpacing, and the reader would
    // not recognise them.
    w.PushPrefix("Border");
    if (b.Width != 1) w.Property("Width", b.Width);
    if (b.InternalWidth != 1) w.Property("InternalWidth", b.InternalWidth);
    if (b.Color != clWindowText) WriteColor(w, "Color", b.Color);
    if (b.Style != wlbNone) WriteEnum(w, "Style", b.Style, kBorderStyleNames, 6);
    w.PushPrefix("VisibleBorders");
    // Visible is the default for a side, so only hidden sides are written.
    if (!b.VisibleBorders.Left) w.PropertyBool("Left", false);
    if (!b.VisibleBorders.Right) w.PropertyBool("Right", false);
    if (!b.VisibleBorders.Top) w.PropertyBool("Top", false);
    if (!b.VisibleBorders.Bottom) w.PropertyBool("Bottom", false);
    // Leaves "Border" in force, which the offsets written next rely on.
    w.PopPrefix();
    WriteOffsets(w, b.BorderOffsets);
    w.PopPrefix();
    w.PushPrefix("Background");
    if (s.Background.Color != clNone) WriteColor(w, "Color", s.Background.Color);
    WriteOffsets(w, s.Background.BorderOffsets);
    w.PopPrefix();
    if (s.LineSpacing != 100) w.Property("LineSpacing", s.LineSpacing);
    if (s.LineSpacingType != wllsPercent) WriteEnum(w, "LineSpacingType", s.LineSpacingType, kLineSpacingNames, 2);
    if (s.Options) WriteSet(w, "Options", s.Options, kParaOptionNames, 6, 0);
    if (s.BiDiMode != wlbdUnspecified) WriteEnum(w, "BiDiMode", s.BiDiMode, kBiDiNames, 3);
    if (s.Tabs.Count() > 0) {
      // The prefixes are all popped by now, so this name and those inside the tab items are plain,
      // as the reader compares them. The name is written by hand because the value is a nested
      // collection, not a single property.
      w.WriteName("Tabs");
      w.WriteCollectionBegin();
      for (const TWLTabInfo& t : s.Tabs.All()) {
        w.WriteListBegin();
        if (t.Align != wltaLeft) WriteEnum(w, "Align", t.Align, kTabAlignNames, 3);
        // Written even when 0, whereas left alignment and an empty leader are omitted.
        w.Property("Position", t.Position);
        if (!t.Leader.empty()) w.PropertyString("Leader", t.Leader);
        w.WriteListEnd();
      }
      // Closes the Tabs collection; the list of the style itself stays open for the properties
      // below.
      w.WriteListEnd();
    }
    if (s.NextParaNo != -1) w.Property("NextParaNo", s.NextParaNo);
    if (s.DefStyleNo != -1) w.Property("DefStyleNo", s.DefStyleNo);
    // The last two arguments divide the 36 names between the fields, 32 from index 0 and 4 from
    // index 32, and must match those in ReadParaProperty.
    if (s.ModifiedProperties1) WriteSet(w, "ModifiedProperties1", s.ModifiedProperties1, kParaPropNames, 32, 0);
    if (s.ModifiedProperties2) WriteSet(w, "ModifiedProperties2", s.ModifiedProperties2, kParaPropNames, 4, 32);
    w.WriteListEnd();
  }
  w.WriteListEnd();
}

bool WLFReadParaStyles(std::string_view data, TParaInfos& styles, bool& unknown) {
  // Clears first, so on failure the table holds just the styles read up to that point, the last
  // possibly incomplete.
  styles.Clear();
  TParaInfo* cur = nullptr;
  return ReadTable(
      data, unknown, [&] { cur = &styles.Add(); },
      [&](const std::string& name, const TWLPropValue& v) { return ReadParaProperty(*cur, name, v); });
}
