// List style tables as property streams: list entries and their levels.
#include "engine/WLFCodec.h"
#include "engine/WLFStyleStreams.h"
#include "engine/WLFStyleValues.h"
#include "engine/WLItemImageList.h"
#include "engine/WLListStyle.h"
#include "engine/WLPropertyStream.h"

using namespace wlf_style;

namespace {
// A name's position here is the enum value itself: ReadLevelProperty casts the index AsEnum finds
// straight to TWLListType. New names go at the place of their value, and the count 10 in both
// calls has to follow.
const char* const kListTypeNames[] = {"wllstBullet",     "wllstPicture",      "wllstImageList",
                                      "wllstDecimal",    "wllstLowerAlpha",   "wllstUpperAlpha",
                                      "wllstLowerRoman", "wllstUpperRoman",   "wllstImageListCounter",
                                      "wllstUnicodeBullet"};
const char* const kMarkerAlignNames[] = {"wlmaLeft", "wlmaRight", "wlmaCenter"};
// The bits AsSet builds from these names are cast directly to TWLListLevelOptions, so the order
// has to agree with the flag bits.
const char* const kLevelOptionNames[] = {"wlloContinuous", "wlloLevelReset", "wlloLegalStyleNumbering"};
// WriteLevel leaves Options out when they equal this set, and reading leaves an absent property
// alone, so a newly added level has to start with the same set.
constexpr TWLListLevelOptions kDefaultLevelOptions = wlloContinuous | wlloLevelReset;

// Picture data: the class name as a short string, then the picture's bytes.
std::string PictureData(const TWLGraphic& g) {
  std::string cls = g.ClassName();
  // The length has one byte in front of the name, so a longer name is cut to what that byte can
  // count.
  if (cls.size() > 255) cls.resize(255);
  std::string out(1, static_cast<char>(cls.size()));
  out += cls;
  out += g.SaveToBytes();
  return out;
}

// Reverses PictureData. Null stands for empty data, a name running past the end, a class
// CreateGraphic does not know, or bytes the graphic refuses.
std::unique_ptr<TWLGraphic> PictureFromData(std::string_view data) {
  // The unsigned cast keeps lengths above 127 from turning negative. A length of 7 needs at least
  // 8 bytes; with exactly 8 the graphic is given an empty body.
  if (data.empty() || static_cast<uint8_t>(data[0]) + size_t(1) > data.size()) return nullptr;
  size_t n = static_cast<uint8_t>(data[0]);
  std::unique_ptr<TWLGraphic> g = CreateGraphic(data.substr(1, n));
  if (!g || !g->LoadFromBytes(data.substr(1 + n))) return nullptr;
  return g;
}

// Four digits per unit, high digit first, so the unit 00B7 becomes "00B7" whatever the byte order
// of the machine.
std::string HexUnits(std::u16string_view s) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (char16_t c : s)
    for (int shift = 12; shift >= 0; shift -= 4) out.push_back(digits[(c >> shift) & 15]);
  return out;
}

// Takes whole groups of four digits and leaves out untouched on failure. "00B7" decodes to the
// bytes 00 and B7, which are joined high byte first.
bool UnitsFromHex(std::string_view hex, std::u16string& out) {
  if (hex.size() % 4 != 0) return false;
  std::string bytes;
  if (!WLFHexDecode(hex, bytes)) return false;
  out.clear();
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    out.push_back(static_cast<char16_t>((static_cast<uint8_t>(bytes[i]) << 8) | static_cast<uint8_t>(bytes[i + 1])));
  return true;
}

// Writes just what differs from the defaults tested here. Reading does not set missing properties,
// so changing a default on one side changes the meaning of stored levels.
void WriteLevel(TWLPropertyWriter& w, const TWLListLevel& l, bool byTag) {
  w.WriteListBegin();
  if (l.ListType != wllstBullet) WriteEnum(w, "ListType", l.ListType, kListTypeNames, 10);
  if (l.StartFrom != 1) w.Property("StartFrom", l.StartFrom);
  // The level holds its image list weakly. If the list is already gone, neither ImageList nor
  // ILTag is written.
  std::shared_ptr<TWLImageList> il = l.ImageList.lock();
  // A list without a usable name has no other way to be found again than its tag.
  const bool writeTag = il && (byTag || il->Name.empty() || il->Name.size() > 255);
  if (il && !writeTag) w.PropertyIdent("ImageList", il->Name);
  if (l.ImageIndex != 0) w.Property("ImageIndex", l.ImageIndex);
  if (l.LeftIndent != 0) w.Property("LeftIndent", l.LeftIndent);
  if (l.FirstIndent != 10) w.Property("FirstIndent", l.FirstIndent);
  if (l.MarkerIndent != 0) w.Property("MarkerIndent", l.MarkerIndent);
  if (l.MarkerAlignment != wlmaLeft) WriteEnum(w, "MarkerAlignment", l.MarkerAlignment, kMarkerAlignNames, 3);
  if (l.Picture) w.PropertyBinary("Picture.Data", PictureData(*l.Picture));
  const TWLMarkerFont& f = l.Font;
  if (f.Charset != kWLDefaultCharset) WriteCharset(w, "Font.Charset", f.Charset);
  if (f.Color != clWindowText) WriteColor(w, "Font.Color", f.Color);
  // The test is on the size but the height is stored; reading goes back through SetHeight.
  if (f.Size != 8) w.Property("Font.Height", f.GetHeight());
  if (f.Name != "Arial") w.PropertyString("Font.Name", f.Name);
  if (f.Style) WriteSet(w, "Font.Style", f.Style, kFontStyleNames, 4, 0);
  if (l.Options != kDefaultLevelOptions) WriteSet(w, "Options", l.Options, kLevelOptionNames, 3, 0);
  if (writeTag) w.Property("ILTag", il->Tag);
  if (!l.FormatStringW.empty()) w.PropertyString("FormatStringWCode", HexUnits(l.FormatStringW));
  if (l.FormatString != "\xB7") w.PropertyString("FormatStringCode", WLFHexEncode(l.FormatString));
  w.WriteListEnd();
}

// Sets one property of a level. False means an unknown name or a value of the wrong kind; the
// caller notes it and goes on with the level's other properties.
bool ReadLevelProperty(TWLListLevel& l, std::string_view n, const TWLPropValue& v, const TWLImageListByTag& byTag,
                       const TWLImageListByName& byName) {
  int i;
  uint64_t bits;
  std::string s;
  if (n == "ListType") {
    if (!AsEnum(v, kListTypeNames, 10, i)) return false;
    l.ListType = static_cast<TWLListType>(i);
    return true;
  }
  if (n == "StartFrom") return AsInt(v, l.StartFrom);
  if (n == "ImageList") {
    // A reference to a named list: an identifier (or a string).
    if (v.Type == TWLValueType::vaIdent) s = v.Str;
    else if (!AsString(v, s)) return false;
    // The old reference goes first, so a name the host cannot resolve leaves the level without a
    // list, and that is not an error. The lookup may be an empty function, hence the test before
    // calling it.
    l.ImageList.reset();
    if (byName)
      if (std::shared_ptr<TWLImageList> il = byName(s)) l.ImageList = il;
    return true;
  }
  if (n == "ImageIndex") return AsInt(v, l.ImageIndex);
  if (n == "LeftIndent") return AsInt(v, l.LeftIndent);
  if (n == "FirstIndent") return AsInt(v, l.FirstIndent);
  if (n == "MarkerIndent") return AsInt(v, l.MarkerIndent);
  if (n == "MarkerAlignment") {
    if (!AsEnum(v, kMarkerAlignNames, 3, i)) return false;
    l.MarkerAlignment = static_cast<TWLMarkerAlignment>(i);
    return true;
  }
  if (n == "Picture.Data") {
    if (v.Type != TWLValueType::vaBinary) return false;
    // The result replaces the level's picture even when it is null, so bad data leaves no picture
    // and reports false.
    l.Picture = PictureFromData(v.Str);
    return l.Picture != nullptr;
  }
  if (n == "Font.Charset") return AsCharset(v, l.Font.Charset);
  if (n == "Font.Color") return AsColor(v, l.Font.Color);
  if (n == "Font.Height") {
    if (!AsInt(v, i)) return false;
    l.Font.SetHeight(i);
    return true;
  }
  if (n == "Font.Name") return AsString(v, l.Font.Name);
  if (n == "Font.Style") {
    if (!AsSet(v, kFontStyleNames, 4, 0, bits)) return false;
    l.Font.Style = static_cast<TFontStyles>(bits);
    return true;
  }
  if (n == "Options") {
    if (!AsSet(v, kLevelOptionNames, 3, 0, bits)) return false;
    l.Options = static_cast<TWLListLevelOptions>(bits);
    return true;
  }
  // Unlike a bullet item, a level does not keep a tag the host has no list for: the reference
  // simply stays empty.
  if (n == "ILTag") {
    if (!AsInt(v, i)) return false;
    l.ImageList.reset();
    if (byTag)
      if (std::shared_ptr<TWLImageList> il = byTag(i)) l.ImageList = il;
    return true;
  }
  if (n == "FormatStringWCode") return AsString(v, s) && UnitsFromHex(s, l.FormatStringW);
  if (n == "FormatStringCode") return AsString(v, s) && WLFHexDecode(s, l.FormatString);
  return false;
}
}  // namespace

void WLFWriteListStyles(const TWLListInfos& styles, TWLPropertyWriter& w, bool byTag) {
  w.WriteCollectionBegin();
  for (int i = 0; i < styles.Count(); ++i) {
    const TWLListInfo& s = styles[i];
    w.WriteListBegin();
    WriteCommon(w, s);
    // Levels form a collection nested inside the style's own property list, so this branch needs
    // its own closing WriteListEnd before further properties of the style follow.
    if (s.Levels.Count() > 0) {
      w.WriteName("Levels");
      w.WriteCollectionBegin();
      for (int k = 0; k < s.Levels.Count(); ++k) WriteLevel(w, s.Levels[k], byTag);
      w.WriteListEnd();
    }
    if (s.OneLevelPreview) w.PropertyBool("OneLevelPreview", true);
    w.Property("LstID", s.GetListID());
    w.WriteListEnd();
  }
  w.WriteListEnd();
}

bool WLFReadListStyles(std::string_view data, TWLListInfos& styles, bool& unknown, const TWLImageListByTag& byTag,
                       const TWLImageListByName& byName) {
  styles.Clear();
  // Points at the style being filled. The first callback sets it, and the second one dereferences
  // it, so a style has to be opened before its properties arrive.
  TWLListInfo* cur = nullptr;
  return ReadTable(
      data, unknown, [&] { cur = &styles.Add(); },
      [&](const std::string& name, const TWLPropValue& v) {
        bool handled;
        // ReadCommon has two answers: false for a bad value, and handled for a name it knows.
        // Names it does not handle are tried below.
        if (!ReadCommon(name, v, *cur, handled)) return false;
        if (handled) return true;
        if (name == "OneLevelPreview") return AsBool(v, cur->OneLevelPreview);
        if (name == "LstID") {
          int id;
          if (!AsInt(v, id)) return false;
          cur->SetListID(id);
          return true;
        }
        if (name == "Levels") {
          if (v.Type != TWLValueType::vaCollection) return false;
          // A repeated Levels property replaces the earlier levels instead of adding to them.
          cur->Levels.Clear();
          bool ok = true;
          for (const auto& item : v.CollectionItems) {
            TWLListLevel& level = cur->Levels.Add();
            // The call stands before "&& ok" so that later properties are still read after one has
            // failed.
            for (const auto& [pn, pv] : item) ok = ReadLevelProperty(level, pn, pv, byTag, byName) && ok;
          }
          return ok;
        }
        return false;
      });
}
