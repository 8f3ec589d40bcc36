// The table body in WLF: a property stream of the wrapper TWLTableSW whose property T is the
// table (its published properties as "T.Name"), the binary "T.BackgroundImg", the cell list
// "T.C" (row and column counts, then per cell its spans and a component TD whose property C is
// the cell) and "T.RowVAlign". Reading checks every count against the bytes left.
#include <algorithm>
#include <cstring>

#include "engine/CWLData.h"
#include "engine/WLFStyleValues.h"
#include "engine/WLItem.h"
#include "engine/WLPropertyStream.h"
#include "platform/WLGraphic.h"
#include "tables/WLTable.h"

using namespace wlf_style;

namespace {

// Position in each of these lists is the value: the reader casts the index of the matched name to
// the enum, so the order has to follow the enumerators. The names themselves are what the stream
// stores, so a renamed entry no longer matches streams already written.
const char* const kOptionNames[kWLTableOptionCount] = {
    "wltoEditing",        "wltoRowSizing",          "wltoColSizing",        "wltoRowSelect",
    "wltoColSelect",      "wltoNoCellSelect",       "wltoRTFSaveCellPixelBestWidth", "wltoRTFAllowAutofit",
    "wltoHideGridLines",  "wltoOverlappingCorners", "wltoCellBelowBorders", "wltoIgnoreContentWidth",
    "wltoIgnoreContentHeight"};
const char* const kPrintOptionNames[kWLTablePrintOptionCount] = {"wltoHalftoneBorders", "wltoRowsSplit",
                                                                 "wltoWhiteBackground"};
const char* const kBorderStyleNames[kWLTableBorderStyleCount] = {"wltbRaised", "wltbLowered", "wltbColor",
                                                                 "wltbRaisedColor", "wltbLoweredColor"};
const char* const kVAlignNames[kWLCellVAlignCount] = {"wlcTop", "wlcMiddle", "wlcBottom", "wlcVDefault"};
const char* const kBackStyleNames[kWLItemBackgroundStyleCount] = {"wlbsColor", "wlbsStretched", "wlbsCentered",
                                                                  "wlbsTiled"};

constexpr char kWrapperClass[] = "TWLTableSW";
constexpr char kCellClass[] = "TD";
constexpr char kWrongEnd[] = "Wrong end of cells list";
// Grids are capped before they are allocated: slots covered by spans cost no bytes in the
// stream, so the cap grows with the stream but never beyond an absolute limit.
constexpr int64_t kMaxSlots = int64_t(1) << 22;
// With 100 bytes left in the stream, the two limits together allow 4096 + 100 * 64 = 10496 slots.
// A grid of 1000 by 1000 needs at least 15561 bytes behind its counts.
constexpr int64_t kFreeSlots = 4096;
constexpr int64_t kSlotsPerByte = 64;
constexpr int kMaxTableNesting = 32;
// Number of ReadBody calls now in progress. A cell's document can hold a table of its own, whose
// body is read while the outer one is still being read.
int gReadDepth = 0;

// Writes nothing when all sides are visible, otherwise all four flags, the true ones included,
// under names such as "T.VisibleBorders.Left".
void WriteVisibleBorders(TWLPropertyWriter& w, const TWLBooleanRect& b) {
  if (AllSidesVisible(b)) return;
  w.PushPrefix("VisibleBorders");
  w.PropertyBool("Left", b.Left);
  w.PropertyBool("Top", b.Top);
  w.PropertyBool("Right", b.Right);
  w.PropertyBool("Bottom", b.Bottom);
  w.PopPrefix();
}

// Returns false for an unknown side name and leaves the rectangle alone. Callers ignore the
// result, so such a property is skipped and does not fail the read.
bool ReadVisibleBorder(std::string_view side, const TWLPropValue& v, TWLBooleanRect& b) {
  bool* p = side == "Left" ? &b.Left : side == "Top" ? &b.Top : side == "Right" ? &b.Right
          : side == "Bottom" ? &b.Bottom : nullptr;
  return p && AsBool(v, *p);
}

// The picture as the binary property holds it: class name (one length byte), then its data.
std::string PictureBytes(const TWLGraphic& g) {
  std::string cls = g.ClassName();
  // The length has to fit the single byte in front of the name. A name of 7 letters gives the byte
  // 7, the letters at offsets 1 to 7 and the picture's data from offset 8.
  if (cls.size() > 255) cls.resize(255);
  std::string out(1, static_cast<char>(cls.size()));
  out += cls;
  out += g.SaveToBytes();
  return out;
}

// The reverse of PictureBytes. Empty or cut data, a class that cannot be created and a failed load
// all give nullptr, so a bad picture costs only the picture and the table still loads.
std::unique_ptr<TWLGraphic> PictureFromBytes(std::string_view b) {
  if (b.empty()) return nullptr;
  // Going through uint8_t keeps lengths above 127 positive where char is signed; 200 would
  // otherwise turn into a huge size_t.
  size_t n = static_cast<uint8_t>(b[0]);
  if (n + 1 > b.size()) return nullptr;
  std::unique_ptr<TWLGraphic> g = CreateGraphic(b.substr(1, n));
  if (!g || !g->LoadFromBytes(b.substr(1 + n))) return nullptr;
  return g;
}

// Matches only if something follows the prefix: "T.Color" with "T." gives "Color", while "T."
// alone is refused. The rest is a view into the name, so it is valid only as long as the string
// behind the name.
bool Prefixed(std::string_view name, std::string_view prefix, std::string_view& rest) {
  if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return false;
  rest = name.substr(prefix.size());
  return true;
}

// Writes the body for the rows listed in Written, which the caller fills with ascending row
// indices before Run. An empty list gives a table without rows.
class TBodyWriter {
public:
  TBodyWriter(const TWLTableItemInfo& t, TCustomWLData* doc) : T(t), Doc(doc) {}

  bool Run(std::string& out) {
    W.WriteSignature();
    W.WriteComponentHeader(kWrapperClass, "");
    W.PushPrefix("T");
    TableProperties();
    if (const TWLGraphic* g = T.GetBackgroundImage()) W.PropertyBinary("BackgroundImg", PictureBytes(*g));
    if (!Cells()) return false;
    // Has to come after the cells: on reading, the cell list creates the rows, and alignments for
    // rows that do not exist yet are dropped.
    RowVAlign();
    W.PopPrefix();
    W.WriteListEnd();  // properties
    W.WriteListEnd();  // children
    // The caller's string is assigned only here, so a failed write leaves it unchanged.
    out = std::move(W.Out);
    return true;
  }

private:
  // Leaves out a value equal to its default. The defaults passed in must be the ones ReadBody sets
  // before reading, or an omitted value would come back as a different one.
  void Int(std::string_view name, int v, int def) {
    if (v != def) W.Property(name, v);
  }
  void Color(std::string_view name, TColor v, TColor def) {
    if (v != def) WriteColor(W, name, v);
  }

  void TableProperties() {
    if (T.Options != wlDefaultTableOptions) WriteSet(W, "Options", T.Options, kOptionNames, kWLTableOptionCount, 0);
    if (T.PrintOptions != wlDefaultTablePrintOptions)
      WriteSet(W, "PrintOptions", T.PrintOptions, kPrintOptionNames, kWLTablePrintOptionCount, 0);
    Int("BestWidth", T.BestWidth, 0);
    Color("Color", T.Color, clWindow);
    if (T.BackgroundStyle != wlbsColor)
      WriteEnum(W, "BackgroundStyle", T.BackgroundStyle, kBackStyleNames, kWLItemBackgroundStyleCount);
    Int("HeadingRowCount", T.HeadingRowCount, 0);
    // An empty separator differs from the default and must come back as empty.
    if (T.TextRowSeparator != "\r\n") W.PropertyString("TextRowSeparator", T.TextRowSeparator);
    if (T.TextColSeparator != "\r\n") W.PropertyString("TextColSeparator", T.TextColSeparator);
    Int("BorderWidth", T.BorderWidth, 0);
    Color("BorderColor", T.BorderColor, clWindowText);
    Color("BorderLightColor", T.BorderLightColor, clBtnHighlight);
    if (T.BorderStyle != wltbRaised)
      WriteEnum(W, "BorderStyle", T.BorderStyle, kBorderStyleNames, kWLTableBorderStyleCount);
    Int("BorderVSpacing", T.BorderVSpacing, 2);
    Int("BorderHSpacing", T.BorderHSpacing, 2);
    WriteVisibleBorders(W, T.VisibleBorders);
    Int("CellBorderWidth", T.CellBorderWidth, 0);
    Color("CellBorderColor", T.CellBorderColor, clWindowText);
    Color("CellBorderLightColor", T.CellBorderLightColor, clBtnHighlight);
    Int("CellPadding", T.CellPadding, 1);
    if (T.CellBorderStyle != wltbLowered)
      WriteEnum(W, "CellBorderStyle", T.CellBorderStyle, kBorderStyleNames, kWLTableBorderStyleCount);
    Int("VRuleWidth", T.VRuleWidth, 0);
    Color("VRuleColor", T.VRuleColor, clWindowText);
    Int("HRuleWidth", T.HRuleWidth, 0);
    Color("HRuleColor", T.HRuleColor, clWindowText);
    Int("CellVSpacing", T.CellVSpacing, 2);
    Int("CellHSpacing", T.CellHSpacing, 2);
    if (T.VOutermostRule) W.PropertyBool("VOutermostRule", true);
    if (T.HOutermostRule) W.PropertyBool("HOutermostRule", true);
  }

  // A block starts in the written grid at its own column, in the first written row of a run of
  // consecutive written rows inside it; it spans the rest of that run. With every row written
  // this is the table as it is; with a page's rows, blocks are cut at the rows left out.
  bool Cells() {
    // The count is that of the written rows, not of the table's rows. With no rows the column
    // count and the list are left out too, and the reader stops at the same point.
    const int n = static_cast<int>(Written.size());
    W.WriteName("C");
    W.WriteInteger(n);
    if (n == 0) return true;
    W.WriteInteger(T.ColCount());
    W.WriteListBegin();
    for (int i = 0; i < n; ++i) {
      const int r = Written[static_cast<size_t>(i)];
      for (int c = 0; c < T.Rows[r].Count(); ++c) {
        int xr, xc;
        // For a slot covered by a spanning cell this gives the cell and its top left position in
        // xr and xc; columns to the right of that position are skipped on the next line.
        TWLTableCellData* x = T.GetCoveringCell(r, c, xr, xc);
        if (!x || xc != c) continue;
        // The block already began in the written row directly above, and its entry there covers
        // this row as well.
        if (i > 0 && Written[static_cast<size_t>(i - 1)] == r - 1 && r - 1 >= xr) continue;
        // Example: a cell spans rows 0 to 4 and the written rows are 0, 3 and 4. At row 0 the next
        // written row is not 1, so the span stays 1. At row 3 a new piece starts and row 4 extends
        // it to 2. At row 4 the test above skips the slot.
        int span = 1;
        while (i + span < n && Written[static_cast<size_t>(i + span)] == r + span && r + span < xr + x->RowSpan) ++span;
        // A block cut into several pieces is written with its full content and properties in every
        // piece; only the row span differs. Columns are never left out, so the column span stays
        // as it is.
        if (!Cell(*x, x->ColSpan, span)) return false;
      }
    }
    W.WriteListEnd();
    return true;
  }

  // The spans go in front of the component, not into it, so the reader can check them against the
  // grid before it creates the cell.
  bool Cell(TWLTableCellData& cell, int colSpan, int rowSpan) {
    W.WriteInteger(colSpan);
    W.WriteInteger(rowSpan);
    // The nested component writes its names without the table's prefix.
    TWLPropertyWriter sub;
    sub.WriteComponentHeader(kCellClass, "");
    sub.PushPrefix("C");
    if (cell.Color != clNone) WriteColor(sub, "Color", cell.Color);
    if (cell.BorderColor != clNone) WriteColor(sub, "BorderColor", cell.BorderColor);
    if (cell.BorderLightColor != clNone) WriteColor(sub, "BorderLightColor", cell.BorderLightColor);
    if (cell.BestWidth != 0) sub.Property("BestWidth", cell.BestWidth);
    if (cell.BestHeight != 0) sub.Property("BestHeight", cell.BestHeight);
    WriteVisibleBorders(sub, cell.VisibleBorders);
    if (cell.VAlign != wlcVDefault) WriteEnum(sub, "VAlign", cell.VAlign, kVAlignNames, kWLCellVAlignCount);
    if (cell.GetBackgroundStyle() != wlbsColor)
      WriteEnum(sub, "BackgroundStyle", cell.GetBackgroundStyle(), kBackStyleNames, kWLItemBackgroundStyleCount);
    if (!cell.BackgroundImageFileName.empty()) sub.PropertyString("BackgroundImageFileName", cell.BackgroundImageFileName);
    if (!IsPlainEmptyCell(cell)) {
      std::string data;
      if (!cell.WriteWLF(data, 1, nullptr, nullptr, nullptr)) return false;
      sub.PropertyBinary("Data", data);
    }
    if (const TWLGraphic* g = cell.GetBackgroundImage()) sub.PropertyBinary("BackgroundImg", PictureBytes(*g));
    sub.PopPrefix();
    sub.WriteListEnd();
    sub.WriteListEnd();
    // The component was built in a buffer of its own, without a signature, so its bytes can be
    // appended to the list as they are.
    W.Out += sub.Out;
    return true;
  }

  // Omitted data reads back as exactly this: one empty text item of styles 0 with nothing on it.
  static bool IsPlainEmptyCell(const TWLTableCellData& cell) {
    // A pending checkpoint or anything set on the item would be lost if the data were left out, so
    // the cell then counts as not plain. GetItem(0) is reached only once IsEmptyCell has held.
    if (!cell.IsEmptyCell() || cell.GetPendingCheckpoint()) return false;
    const TCustomWLItemInfo* item = cell.GetItem(0);
    return !item->Checkpoint && item->Tag.empty() && item->Hint.empty() && item->ItemFlags == 0;
  }

  // All or nothing: if one written row is not aligned to the top, every written row gets a number,
  // since the reader assigns the numbers by position. They follow the order of Written, so number
  // i belongs to row i of the table that is read back.
  void RowVAlign() {
    bool any = false;
    for (int r : Written) any = any || T.Rows[r].VAlign != wlcTop;
    if (!any) return;
    W.WriteName("RowVAlign");
    W.WriteListBegin();
    for (int r : Written) W.WriteInteger(T.Rows[r].VAlign);
    W.WriteListEnd();
  }

public:
  // The rows written, in order (original indices).
  std::vector<int> Written;

private:

  const TWLTableItemInfo& T;
  TCustomWLData* Doc;
  TWLPropertyWriter W;
};

// Fills the table in place while it parses, so after a failure the table is partly filled and
// ReadBody has to empty its rows. It relies on the defaults being set beforehand, because absent
// properties are not touched.
class TBodyReader {
public:
  TBodyReader(TWLTableItemInfo& t, std::string_view data) : T(t), Rd(data) {}

  bool Run(std::string* error) {
    Error = error;
    std::string cls, name;
    if (!Rd.ReadSignature() || !Rd.ReadComponentHeader(cls, name) || cls != kWrapperClass) return Fail();
    while (!Rd.EndOfList()) {
      std::string prop;
      if (!Rd.ReadName(prop)) return Fail();
      std::string_view rest;
      if (!Prefixed(prop, "T.", rest)) {
        // Names outside the table's prefix are stepped over with their value, which keeps the
        // reader at the start of the next name.
        if (!Rd.SkipValue()) return Fail();
        continue;
      }
      if (rest == "C") {
        if (!Cells()) return false;
      } else if (rest == "RowVAlign") {
        if (!RowVAlign()) return Fail();
      } else if (rest == "BackgroundImg") {
        std::string b;
        if (!Rd.ReadBinary(b)) return Fail();
        T.SetBackgroundImage(PictureFromBytes(b));
      } else {
        TWLPropValue v;
        if (!Rd.ReadValue(v)) return Fail();
        TableProperty(rest, v);  // values of the wrong type or unknown names are skipped
      }
    }
    if (!Rd.EndOfList()) return Fail();  // the wrapper has no children
    // Counts and spans are checked during reading; this last test covers the finished table as a
    // whole, and its failure rejects the stream like any other error.
    return T.CheckInvariants() || Fail();
  }

private:
  bool Fail(const char* message = "Invalid table data") {
    // The first message stays: an outer Fail does not replace the more exact one set deeper down.
    // The result is always false, so callers can return it directly or put it after "||".
    if (Error && Error->empty()) *Error = message;
    return false;
  }

  // The index goes through a local variable, so an unknown name or a value of the wrong type
  // leaves the field at its previous value.
  static void Enum(const TWLPropValue& v, const char* const* names, int count, auto& field) {
    int x;
    if (AsEnum(v, names, count, x)) field = static_cast<std::remove_reference_t<decltype(field)>>(x);
  }
  static void Int(const TWLPropValue& v, int& field) {
    int x;
    if (AsInt(v, x)) field = x;
  }

  void TableProperty(std::string_view n, const TWLPropValue& v) {
    uint64_t bits;
    std::string_view side;
    if (n == "Options") {
      if (AsSet(v, kOptionNames, kWLTableOptionCount, 0, bits)) T.Options = static_cast<TWLTableOptions>(bits);
    } else if (n == "PrintOptions") {
      if (AsSet(v, kPrintOptionNames, kWLTablePrintOptionCount, 0, bits))
        T.PrintOptions = static_cast<TWLTablePrintOptions>(bits);
    } else if (n == "BestWidth") Int(v, T.BestWidth);
    else if (n == "Color") AsColor(v, T.Color);
    else if (n == "BackgroundStyle") Enum(v, kBackStyleNames, kWLItemBackgroundStyleCount, T.BackgroundStyle);
    else if (n == "HeadingRowCount") Int(v, T.HeadingRowCount);
    else if (n == "TextRowSeparator") AsString(v, T.TextRowSeparator);
    else if (n == "TextColSeparator") AsString(v, T.TextColSeparator);
    else if (n == "BorderWidth") Int(v, T.BorderWidth);
    else if (n == "BorderColor") AsColor(v, T.BorderColor);
    else if (n == "BorderLightColor") AsColor(v, T.BorderLightColor);
    else if (n == "BorderStyle") Enum(v, kBorderStyleNames, kWLTableBorderStyleCount, T.BorderStyle);
    else if (n == "BorderVSpacing") Int(v, T.BorderVSpacing);
    else if (n == "BorderHSpacing") Int(v, T.BorderHSpacing);
    else if (Prefixed(n, "VisibleBorders.", side)) ReadVisibleBorder(side, v, T.VisibleBorders);
    else if (n == "CellBorderWidth") Int(v, T.CellBorderWidth);
    else if (n == "CellBorderColor") AsColor(v, T.CellBorderColor);
    else if (n == "CellBorderLightColor") AsColor(v, T.CellBorderLightColor);
    else if (n == "CellPadding") Int(v, T.CellPadding);
    else if (n == "CellBorderStyle") Enum(v, kBorderStyleNames, kWLTableBorderStyleCount, T.CellBorderStyle);
    else if (n == "VRuleWidth") Int(v, T.VRuleWidth);
    else if (n == "VRuleColor") AsColor(v, T.VRuleColor);
    else if (n == "HRuleWidth") Int(v, T.HRuleWidth);
    else if (n == "HRuleColor") AsColor(v, T.HRuleColor);
    else if (n == "CellVSpacing") Int(v, T.CellVSpacing);
    else if (n == "CellHSpacing") Int(v, T.CellHSpacing);
    else if (n == "VOutermostRule") AsBool(v, T.VOutermostRule);
    else if (n == "HOutermostRule") AsBool(v, T.HOutermostRule);
  }

  bool Cells() {
    int32_t rows = 0, cols = 0;
    if (!Rd.ReadInt32(rows) || rows < 0) return Fail();
    // Matches the writer, which puts neither a column count nor a list after a row count of 0.
    if (rows == 0) {
      T.Rows.Reset(0, 0);
      return true;
    }
    if (!Rd.ReadInt32(cols) || cols < 0) return Fail();
    // Computed in 64 bits: 65536 rows by 65536 columns would overflow an int before the limits
    // could be tested.
    const int64_t slots = int64_t(rows) * cols;
    // The row count has its own limit because a column count of 0 makes the product 0 for any
    // number of rows, and every row is still allocated.
    if (slots > kMaxSlots || slots > kFreeSlots + int64_t(Rd.Remaining()) * kSlotsPerByte || rows > kMaxSlots)
      return Fail();
    if (!Rd.ReadListBegin()) return Fail();
    // Rows of empty slots; a cell is made when its entry is read, so covered slots cost nothing.
    T.Rows.Items.clear();
    T.Rows.Items.reserve(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
      auto row = std::make_unique<TWLTableRow>(&T.Rows);
      // The new slots are null pointers. Those under a spanning cell stay null, and
      // GetCoveringCell finds the cell for them.
      row->Cells.resize(static_cast<size_t>(cols));
      T.Rows.Items.push_back(std::move(row));
    }
    // One flag per slot, row by row: slot (2, 1) of a grid with 4 columns is flag 9. Entries carry
    // no position, so the flags decide which slot the next entry belongs to.
    std::vector<char> covered(static_cast<size_t>(slots), 0);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        if (covered[static_cast<size_t>(r) * cols + c]) continue;
        // The list ended although uncovered slots remain, which means there are fewer cells than
        // the grid needs.
        if (Rd.NextIs(TWLValueType::vaNull)) return Fail(kWrongEnd);
        int32_t colSpan, rowSpan;
        if (!Rd.ReadInt32(colSpan) || !Rd.ReadInt32(rowSpan)) return Fail();
        // Compared by subtraction because c + colSpan could overflow for a large stored value. In
        // column 3 of 4 only a span of 1 passes.
        if (colSpan < 1 || rowSpan < 1 || colSpan > cols - c || rowSpan > rows - r) return Fail();
        for (int rr = r; rr < r + rowSpan; ++rr)
          for (int cc = c; cc < c + colSpan; ++cc) {
            // The upper slots of a block can be free and a lower one taken: if a cell at (0, 1)
            // spans two rows, a cell at (1, 0) with column span 2 runs into slot (1, 1).
            char& k = covered[static_cast<size_t>(rr) * cols + cc];
            if (k) return Fail();  // overlapping blocks
            k = 1;
          }
        TWLTableRow& row = T.Rows[r];
        row.Cells[static_cast<size_t>(c)] = std::make_unique<TWLTableCellData>(&row);
        TWLTableCellData& cell = *row[c];
        cell.ColSpan = colSpan;
        cell.RowSpan = rowSpan;
        if (!Cell(cell)) return false;
      }
    // Every slot is covered by now, so anything but the end of the list is a surplus entry.
    if (!Rd.NextIs(TWLValueType::vaNull)) return Fail(kWrongEnd);
    return Rd.ReadListEnd() || Fail();
  }

  bool Cell(TWLTableCellData& cell) {
    std::string cls, name;
    if (!Rd.ReadComponentHeader(cls, name) || cls != kCellClass) return Fail();
    while (!Rd.EndOfList()) {
      std::string prop;
      if (!Rd.ReadName(prop)) return Fail();
      std::string_view n;
      if (!Prefixed(prop, "C.", n)) {
        if (!Rd.SkipValue()) return Fail();
        continue;
      }
      if (n == "Data" || n == "BackgroundImg") {
        std::string b;
        if (!Rd.ReadBinary(b)) return Fail();
        if (n == "BackgroundImg") {
          cell.SetBackgroundImage(PictureFromBytes(b));
        } else {
          // The stored document replaces what the new cell holds. Without a "Data" property this
          // step does not run and the cell keeps its initial content, which is what the writer
          // counts on for plain empty cells.
          cell.Clear();
          int index = 0;
          const bool read = cell.ReadWLF(b, index, nullptr, nullptr, false);
          // Collected before the result is tested, so the warnings of a cell that fails to load
          // are reported too.
          Warnings |= cell.GetWLFWarnings();
          if (!read) return Fail();
        }
        continue;
      }
      TWLPropValue v;
      if (!Rd.ReadValue(v)) return Fail();
      std::string_view side;
      if (n == "Color") AsColor(v, cell.Color);
      else if (n == "BorderColor") AsColor(v, cell.BorderColor);
      else if (n == "BorderLightColor") AsColor(v, cell.BorderLightColor);
      else if (n == "BestWidth") Int(v, cell.BestWidth);
      else if (n == "BestHeight") Int(v, cell.BestHeight);
      else if (Prefixed(n, "VisibleBorders.", side)) ReadVisibleBorder(side, v, cell.VisibleBorders);
      else if (n == "VAlign") Enum(v, kVAlignNames, kWLCellVAlignCount, cell.VAlign);
      else if (n == "BackgroundStyle") {
        // An unknown style name gives wlbsColor here, because the setter is called in any case.
        TWLItemBackgroundStyle s = wlbsColor;
        Enum(v, kBackStyleNames, kWLItemBackgroundStyleCount, s);
        cell.SetBackgroundStyle(s);
      } else if (n == "BackgroundImageFileName") AsString(v, cell.BackgroundImageFileName);
    }
    return Rd.EndOfList() || Fail();  // a cell has no children
  }

  // Fails without a message of its own; Run adds the general one.
  bool RowVAlign() {
    if (!Rd.ReadListBegin()) return false;
    for (int r = 0; !Rd.NextIs(TWLValueType::vaNull); ++r) {
      int64_t v;
      if (!Rd.ReadInteger(v)) return false;
      // Numbers beyond the last row are read but ignored, and a number outside the enum's range
      // becomes top alignment.
      if (r < T.RowCount()) T.Rows[r].VAlign = v >= 0 && v < kWLCellVAlignCount ? TWLCellVAlign(v) : wlcTop;
    }
    return Rd.ReadListEnd();
  }

public:
  TWLFWarnings Warnings = 0;

private:
  TWLTableItemInfo& T;
  TWLPropertyReader Rd;
  std::string* Error = nullptr;
};

}  // namespace

// Writes the rows FirstRow to LastRow; a negative LastRow means up to the last row. The table is
// const, but its main document is replaced by Document during the write and put back on success,
// failure and exception alike.
bool TWLTableItemInfo::WriteBody(TCustomWLData* Document, std::string& Stream, int FirstRow, int LastRow) const {
  TCustomWLData* saved = Rows.MainDocument;
  auto* self = const_cast<TWLTableItemInfo*>(this);
  if (Document) self->Rows.MainDocument = Document;
  bool ok = false;
  try {
    TBodyWriter w(*this, Document);
    const int rows = RowCount();
    // A FirstRow past the end becomes the row count, so the range is empty and only heading rows
    // are written.
    FirstRow = std::clamp(FirstRow, 0, rows);
    LastRow = LastRow < 0 ? rows - 1 : std::min(LastRow, rows - 1);
    // A page of rows takes the heading rows above it along.
    for (int r = 0; r < std::min(HeadingRowCount, FirstRow); ++r) w.Written.push_back(r);
    // With HeadingRowCount 2, rows 5 to 7 are written as 0, 1, 5, 6, 7. Starting at row 1, the
    // heading loop adds only row 0, so no row appears twice.
    for (int r = FirstRow; r <= LastRow; ++r) w.Written.push_back(r);
    ok = w.Run(Stream);
  } catch (const std::exception&) {
    ok = false;
  }
  self->Rows.MainDocument = saved;
  return ok;
}

// Replaces the whole table by the stream's content. On failure the rows are emptied, while table
// properties read up to that point keep their new values.
bool TWLTableItemInfo::ReadBody(TCustomWLData* Document, std::string_view Stream, std::string* Error) {
  // Tested before anything is changed, so a table refused for its depth keeps its content and the
  // counter stays balanced.
  if (gReadDepth >= kMaxTableNesting) {
    if (Error) *Error = "Tables nested too deeply";
    return false;
  }
  ++gReadDepth;
  // Defaults first: the stream holds only what differs from them.
  Options = wlDefaultTableOptions;
  // These values must agree with the defaults in TBodyWriter::TableProperties. BorderVSpacing 2,
  // for example, is never written, so it comes back only because it is set here.
  PrintOptions = wlDefaultTablePrintOptions;
  BestWidth = 0;
  Color = clWindow;
  BackgroundStyle = wlbsColor;
  HeadingRowCount = 0;
  TextRowSeparator = TextColSeparator = "\r\n";
  BorderWidth = 0;
  BorderColor = clWindowText;
  BorderLightColor = clBtnHighlight;
  BorderStyle = wltbRaised;
  BorderVSpacing = BorderHSpacing = 2;
  VisibleBorders = {};
  CellBorderWidth = 0;
  CellBorderColor = clWindowText;
  CellBorderLightColor = clBtnHighlight;
  CellPadding = 1;
  CellBorderStyle = wltbLowered;
  VRuleWidth = HRuleWidth = 0;
  VRuleColor = HRuleColor = clWindowText;
  CellVSpacing = CellHSpacing = 2;
  VOutermostRule = HOutermostRule = false;
  FBackground.reset();
  Rows.MainDocument = Document;
  Rows.Reset(0, 0);
  bool ok = false;
  TBodyReader reader(*this, Stream);
  // Exceptions are turned into a plain failure so that the code below always runs; gReadDepth
  // would otherwise stay raised for later reads.
  try {
    ok = reader.Run(Error);
  } catch (const std::exception&) {
    ok = false;
  }
  FReadWarnings = reader.Warnings;
  --gReadDepth;
  if (!ok) Rows.Reset(0, 0);
  // The old layout, hit position and selection refer to rows that are gone. The empty column lists
  // also make SaveRTF lay the table out again before it uses cell boundaries.
  FormattingInfo = {};
  FLastHitRow = FLastHitCol = -1;
  FSelectRow = FSelectCol = -1;
  AfterLoadPending = true;
  Changed();
  return ok;
}

// The body takes two entries, the text line "1" and then the binary stream. Nothing is added to
// Lines if the stream cannot be written.
bool TWLTableItemInfo::WriteWLFBody(TCustomWLData* Document, bool /*Binary*/, TWLFBodyLines& Lines) const {
  std::string stream;
  if (!WriteBody(Document, stream)) return false;
  Lines.Text("1");
  Lines.Data(std::move(stream));
  return true;
}

// True between the marker line and the data, which tells the caller how to take the next line.
bool TWLTableItemInfo::WLFNextLineIsData() const { return FBodyMarkerSeen; }

bool TWLTableItemInfo::ReadWLFBodyLine(TCustomWLData* Document, std::string_view Line, bool IsData, bool& Handled) {
  Handled = false;
  if (!IsData) {
    // Only the first "1" is taken as the marker. Other text, or a second "1" before the data, is
    // reported as not handled, which is not an error.
    if (Line == "1" && !FBodyMarkerSeen) {
      FBodyMarkerSeen = true;
      Handled = true;
    }
    return true;
  }
  // Cleared before the body is read, so the table expects a new marker afterwards even if ReadBody
  // fails.
  FBodyMarkerSeen = false;
  Handled = true;
  return ReadBody(Document, Line);
}
