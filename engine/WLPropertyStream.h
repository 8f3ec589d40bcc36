// The binary property-stream format: typed named values, lists, collections and components.
// Style tables, control bodies and table bodies inside WLF use it. The reader checks every
// length against the bytes left and caps nesting; it reports failure, it never throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class TWLValueType : uint8_t {
  vaNull = 0,        // end of a list, a collection, a property list or a set
  vaList = 1,
  vaInt8 = 2,
  vaInt16 = 3,
  vaInt32 = 4,
  vaExtended = 5,    // 80-bit float
  vaString = 6,      // one length byte
  vaIdent = 7,
  vaFalse = 8,
  vaTrue = 9,
  vaBinary = 10,     // 32-bit length
  vaSet = 11,
  vaLString = 12,    // 32-bit length
  vaNil = 13,
  vaCollection = 14,
  vaSingle = 15,
  vaCurrency = 16,   // int64 scaled by 10000
  vaDate = 17,       // double
  vaWString = 18,    // 32-bit unit count, UTF-16LE
  vaInt64 = 19,
  vaUTF8String = 20, // 32-bit length
  vaDouble = 21,
};
constexpr int kWLValueTypeLast = 21;

// Streams of components start with this signature.
constexpr std::string_view kWLComponentSignature = "TPF0";

class TWLPropertyWriter {
public:
  // Names longer than 255 bytes (with the prefix) cannot be encoded: the writer throws
  // std::length_error, which the callers' save operations turn into a failed save.
  void WriteName(std::string_view name);
  // A prefix such as "Border." is put before every name until it is popped; nests.
  void PushPrefix(std::string_view objectName);
  void PopPrefix();

  void WriteValueType(TWLValueType t) { Out.push_back(static_cast<char>(t)); }
  void WriteInteger(int64_t value);  // the smallest of int8, int16, int32, int64
  void WriteBoolean(bool value) { WriteValueType(value ? TWLValueType::vaTrue : TWLValueType::vaFalse); }
  void WriteString(std::string_view value);      // vaString when it fits one length byte, else vaLString
  void WriteWideString(std::u16string_view value);
  void WriteUTF8String(std::string_view value);
  void WriteIdent(std::string_view ident);
  void WriteSet(const std::vector<std::string>& members);
  void WriteBinary(std::string_view bytes);
  void WriteDouble(double value);
  void WriteNil() { WriteValueType(TWLValueType::vaNil); }
  void WriteListBegin() { WriteValueType(TWLValueType::vaList); }
  void WriteListEnd() { WriteValueType(TWLValueType::vaNull); }
  void WriteCollectionBegin() { WriteValueType(TWLValueType::vaCollection); }
  // Collection items are WriteListBegin ... WriteListEnd; the collection ends with WriteListEnd.
  void WriteSignature() { Out.append(kWLComponentSignature); }
  // Class and instance name of a component; its properties follow, then WriteListEnd, then its
  // children, then WriteListEnd.
  void WriteComponentHeader(std::string_view className, std::string_view name);

  // Name and value in one call.
  void Property(std::string_view name, int64_t value) { WriteName(name); WriteInteger(value); }
  void PropertyBool(std::string_view name, bool value) { WriteName(name); WriteBoolean(value); }
  void PropertyString(std::string_view name, std::string_view value) { WriteName(name); WriteString(value); }
  void PropertyIdent(std::string_view name, std::string_view value) { WriteName(name); WriteIdent(value); }
  void PropertySet(std::string_view name, const std::vector<std::string>& m) { WriteName(name); WriteSet(m); }
  void PropertyBinary(std::string_view name, std::string_view b) { WriteName(name); WriteBinary(b); }

  std::string Out;

private:
  void WriteShortString(std::string_view s);
  void WriteU32(uint32_t v);
  std::vector<size_t> PrefixLengths;
  std::string Prefix;
};

struct TWLPropField;

// A decoded value of any type, for skipping, generic readers and tests.
struct TWLPropValue {
  TWLValueType Type = TWLValueType::vaNull;
  int64_t Int = 0;                  // integers, booleans (0/1)
  double Float = 0;                 // float types
  std::string Str;                  // strings, identifiers, binary, UTF-8
  std::u16string WStr;              // wide strings
  std::vector<std::string> Set;     // set members
  // Lists: each element a value; collections: each item a list of (name, value) pairs.
  std::vector<TWLPropValue> Items;
  std::vector<std::vector<TWLPropField>> CollectionItems;
};

// One property of a collection item.
struct TWLPropField {
  std::string Name;
  TWLPropValue Value;
};

class TWLPropertyReader {
public:
  static constexpr int kDefaultMaxDepth = 64;
  explicit TWLPropertyReader(std::string_view data, int maxDepth = kDefaultMaxDepth)
      : Data(data), MaxDepth(maxDepth) {}

  size_t Position() const { return Pos; }
  size_t Remaining() const { return Data.size() - Pos; }
  bool AtEnd() const { return Pos >= Data.size(); }
  // Sticky: once a read failed, every further read fails.
  bool Failed() const { return Fail; }
  int Depth() const { return CurDepth; }

  // The next value type without consuming it; false at the end or on an unknown type.
  bool PeekValueType(TWLValueType& t) const;
  bool NextIs(TWLValueType t) const;
  // Consumes vaNull when it comes next; used to find the end of lists and property lists.
  bool EndOfList();

  bool ReadSignature();
  bool ReadComponentHeader(std::string& className, std::string& name);
  bool ReadName(std::string& name);

  bool ReadInteger(int64_t& value);         // any integer type
  bool ReadInt32(int32_t& value);           // fails when out of int32 range
  bool ReadBoolean(bool& value);
  bool ReadString(std::string& value);      // vaString, vaLString, vaUTF8String (bytes as stored)
  bool ReadWideString(std::u16string& value);  // vaWString; 8-bit strings widen byte by byte
  bool ReadIdent(std::string& value);       // vaIdent; vaFalse, vaTrue, vaNil, vaNull as words
  bool ReadSet(std::vector<std::string>& members);
  bool ReadBinary(std::string& bytes);
  bool ReadFloat(double& value);            // any float type, or an integer
  bool ReadListBegin();
  bool ReadCollectionBegin();
  // Ends a list, a collection or a collection item (vaNull).
  bool ReadListEnd();
  // Collection items may carry an order index before their vaList; it is read and dropped.
  bool ReadCollectionItemBegin();

  // Reads any value (with nesting bounded by the depth cap).
  bool ReadValue(TWLPropValue& value);
  bool SkipValue();
  // A name and its value.
  bool SkipProperty();

private:
  bool SetFail() { Fail = true; return false; }
  bool Take(size_t n, std::string_view& out);
  bool ReadByte(uint8_t& b);
  bool ReadU16(uint16_t& v);
  bool ReadU32(uint32_t& v);
  bool ReadU64(uint64_t& v);
  bool ReadShortString(std::string& s);
  bool ReadValueType(TWLValueType& t);
  bool ReadValueBody(TWLValueType t, TWLPropValue* value);
  bool ReadIntegerBody(TWLValueType t, int64_t& value);
  bool ReadFloatBody(TWLValueType t, double& value);
  bool Enter();
  void Leave() { --CurDepth; }

  std::string_view Data;
  size_t Pos = 0;
  int MaxDepth;
  int CurDepth = 0;
  bool Fail = false;
};

// 80-bit extended float to double (for reading old streams).
double WLExtendedToDouble(const unsigned char bytes[10]);
