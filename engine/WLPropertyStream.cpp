/*
 * Encodes typed, named values into a byte string and decodes them back. The writer appends to Out:
 * a value is one type byte followed by its body, numbers are stored low byte first, and a property
 * name goes in front without a type byte. The reader moves Pos forward over Data; bodies pass
 * through one bounds check, and a failed read sets a flag that makes later reads fail too, so a
 * caller may test once after several reads. Lists and collections raise a depth counter that their
 * end must lower again. Calls have to follow the stream's own order, with the end marker tested
 * before the next name or element is read.
 */
#include "engine/WLPropertyStream.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

// ---------------------------------------------------------------- writer

void TWLPropertyWriter::WriteU32(uint32_t v) {
  // Shifting instead of copying memory keeps the low byte first on any machine; 300 is written as
  // 2C 01 00 00.
  for (int i = 0; i < 4; ++i) Out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// No type byte is written here, so callers that need one put it out first. The length must fit one
// byte, hence the limit of 255.
void TWLPropertyWriter::WriteShortString(std::string_view s) {
  if (s.size() > 255) throw std::length_error("property stream: short string too long");
  Out.push_back(static_cast<char>(s.size()));
  Out.append(s);
}

// The prefix and the name form a single short string with one common length byte. With the prefix
// "Border." and the name "Width" the length byte is 12 and the text is "Border.Width". The sum is
// checked before anything is appended, so a name that is too long leaves Out unchanged.
void TWLPropertyWriter::WriteName(std::string_view name) {
  if (Prefix.empty()) {
    WriteShortString(name);
    return;
  }
  if (Prefix.size() + name.size() > 255) throw std::length_error("property stream: name too long");
  Out.push_back(static_cast<char>(Prefix.size() + name.size()));
  Out.append(Prefix);
  Out.append(name);
}

// Remembers the old prefix length rather than the text, which is enough for PopPrefix to cut back
// to it. Pushing "A" and then "B" stores 0 and 2 and gives "A.B."; one pop returns to "A.". The
// dot is added here, so objectName comes without it.
void TWLPropertyWriter::PushPrefix(std::string_view objectName) {
  PrefixLengths.push_back(Prefix.size());
  Prefix.append(objectName);
  Prefix.push_back('.');
}

void TWLPropertyWriter::PopPrefix() {
  // A pop without a matching push does nothing.
  if (PrefixLengths.empty()) return;
  Prefix.resize(PrefixLengths.back());
  PrefixLengths.pop_back();
}

// Picks the narrowest type that holds the value, so the type byte depends on the number: 127
// becomes vaInt8, 128 becomes vaInt16 with bytes 80 00. Readers must therefore accept every width,
// as ReadInteger does.
void TWLPropertyWriter::WriteInteger(int64_t v) {
  if (v >= -128 && v <= 127) {
    WriteValueType(TWLValueType::vaInt8);
    Out.push_back(static_cast<char>(static_cast<int8_t>(v)));
  } else if (v >= -32768 && v <= 32767) {
    WriteValueType(TWLValueType::vaInt16);
    uint16_t u = static_cast<uint16_t>(static_cast<int16_t>(v));
    Out.push_back(static_cast<char>(u & 0xFF));
    Out.push_back(static_cast<char>(u >> 8));
  } else if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
    WriteValueType(TWLValueType::vaInt32);
    WriteU32(static_cast<uint32_t>(static_cast<int32_t>(v)));
  } else {
    WriteValueType(TWLValueType::vaInt64);
    uint64_t u = static_cast<uint64_t>(v);
    for (int i = 0; i < 8; ++i) Out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
  }
}

// The length decides the type: 255 bytes still go out as vaString, 256 need vaLString with its
// 32-bit length. The bytes are stored as given, without conversion.
void TWLPropertyWriter::WriteString(std::string_view s) {
  if (s.size() <= 255) {
    WriteValueType(TWLValueType::vaString);
    WriteShortString(s);
  } else {
    if (s.size() > 0x7FFFFFFFu) throw std::length_error("property stream: string too long");
    WriteValueType(TWLValueType::vaLString);
    WriteU32(static_cast<uint32_t>(s.size()));
    Out.append(s);
  }
}

void TWLPropertyWriter::WriteWideString(std::u16string_view s) {
  // The count is in 16-bit units, so this limit is half that of the byte strings and keeps the
  // doubled size below 2 GB.
  if (s.size() > 0x3FFFFFFFu) throw std::length_error("property stream: string too long");
  WriteValueType(TWLValueType::vaWString);
  WriteU32(static_cast<uint32_t>(s.size()));
  for (char16_t c : s) {
    Out.push_back(static_cast<char>(c & 0xFF));
    Out.push_back(static_cast<char>(c >> 8));
  }
}

void TWLPropertyWriter::WriteUTF8String(std::string_view s) {
  if (s.size() > 0x7FFFFFFFu) throw std::length_error("property stream: string too long");
  WriteValueType(TWLValueType::vaUTF8String);
  WriteU32(static_cast<uint32_t>(s.size()));
  Out.append(s);
}

void TWLPropertyWriter::WriteIdent(std::string_view ident) {
  WriteValueType(TWLValueType::vaIdent);
  WriteShortString(ident);
}

void TWLPropertyWriter::WriteSet(const std::vector<std::string>& members) {
  WriteValueType(TWLValueType::vaSet);
  for (const std::string& m : members) {
    if (m.empty()) continue;  // an empty name would end the set
    WriteShortString(m);
  }
  // The closing zero is an empty short string, which is what ReadSet stops at. An empty set is
  // just the type byte and this zero.
  Out.push_back(0);
}

void TWLPropertyWriter::WriteBinary(std::string_view bytes) {
  if (bytes.size() > 0x7FFFFFFFu) throw std::length_error("property stream: binary too long");
  WriteValueType(TWLValueType::vaBinary);
  WriteU32(static_cast<uint32_t>(bytes.size()));
  Out.append(bytes);
}

void TWLPropertyWriter::WriteDouble(double value) {
  WriteValueType(TWLValueType::vaDouble);
  uint64_t u;
  // Copies the bit pattern into an integer so that the shifts below can fix the byte order; 1.0
  // goes out as six zero bytes, then F0 3F.
  std::memcpy(&u, &value, 8);
  for (int i = 0; i < 8; ++i) Out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

// Both names are bare short strings: no type byte, and the current prefix is not applied.
void TWLPropertyWriter::WriteComponentHeader(std::string_view className, std::string_view name) {
  WriteShortString(className);
  WriteShortString(name);
}

// ---------------------------------------------------------------- reader

bool TWLPropertyReader::Take(size_t n, std::string_view& out) {
  if (Fail || n > Remaining()) return SetFail();
  out = Data.substr(Pos, n);
  Pos += n;
  return true;
}

bool TWLPropertyReader::ReadByte(uint8_t& b) {
  std::string_view s;
  if (!Take(1, s)) return false;
  b = static_cast<uint8_t>(s[0]);
  return true;
}

bool TWLPropertyReader::ReadU16(uint16_t& v) {
  std::string_view s;
  if (!Take(2, s)) return false;
  // The casts to uint8_t come first because char may be signed; a byte such as 0x80 would
  // otherwise extend its sign into the high bits.
  v = static_cast<uint16_t>(static_cast<uint8_t>(s[0]) | (static_cast<uint8_t>(s[1]) << 8));
  return true;
}

bool TWLPropertyReader::ReadU32(uint32_t& v) {
  std::string_view s;
  if (!Take(4, s)) return false;
  v = 0;
  // Runs from the last byte to the first, since the highest byte is stored last: 2C 01 00 00 gives
  // 300.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(s[i]);
  return true;
}

bool TWLPropertyReader::ReadU64(uint64_t& v) {
  std::string_view s;
  if (!Take(8, s)) return false;
  v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(s[i]);
  return true;
}

// A one-byte length can ask for at most 255 bytes, and Take checks even those. Length 0 is valid
// and gives an empty string; callers decide whether that is an end marker or an error.
bool TWLPropertyReader::ReadShortString(std::string& s) {
  uint8_t n;
  std::string_view body;
  if (!ReadByte(n) || !Take(n, body)) return false;
  s.assign(body);
  return true;
}

// Leaves both Pos and the failure flag alone, so a false result is only an answer. Callers that
// need a value turn it into a failure themselves, as ReadValueType does.
bool TWLPropertyReader::PeekValueType(TWLValueType& t) const {
  if (Fail || AtEnd()) return false;
  uint8_t b = static_cast<uint8_t>(Data[Pos]);
  if (b > kWLValueTypeLast) return false;
  t = static_cast<TWLValueType>(b);
  return true;
}

bool TWLPropertyReader::NextIs(TWLValueType t) const {
  TWLValueType p;
  return PeekValueType(p) && p == t;
}

bool TWLPropertyReader::ReadValueType(TWLValueType& t) {
  if (!PeekValueType(t)) return SetFail();
  ++Pos;
  return true;
}

// False means only that no end marker comes next; the data may also be exhausted or the reader
// failed. A loop on this call must therefore contain a read or check that fails in those cases, or
// it would not end. The depth counter is not lowered here; ReadValueBody calls Leave itself.
bool TWLPropertyReader::EndOfList() {
  if (!NextIs(TWLValueType::vaNull)) return false;
  ++Pos;
  return true;
}

// Nested values are decoded by recursion, so this cap also bounds stack use. With the default of
// 64, the 65th open level fails.
bool TWLPropertyReader::Enter() {
  if (CurDepth >= MaxDepth) return SetFail();
  ++CurDepth;
  return true;
}

bool TWLPropertyReader::ReadSignature() {
  std::string_view s;
  if (!Take(kWLComponentSignature.size(), s)) return false;
  if (s != kWLComponentSignature) return SetFail();
  return true;
}

bool TWLPropertyReader::ReadComponentHeader(std::string& className, std::string& name) {
  if (Fail || AtEnd()) return SetFail();
  uint8_t first = static_cast<uint8_t>(Data[Pos]);
  // Flags and the class name's length byte share this position and are told apart by the high four
  // bits: 0xF0 and above is flags, anything lower is a length. For 0xF2 the bit 0x02 is set, so a
  // typed integer follows; it is read only to get past it.
  if ((first & 0xF0) == 0xF0) {
    // Filer flags; a child position follows when its bit is set.
    ++Pos;
    if (first & 0x02) {
      int64_t childPos;
      if (!ReadInteger(childPos)) return false;
    }
  }
  return ReadShortString(className) && ReadShortString(name);
}

bool TWLPropertyReader::ReadName(std::string& name) {
  if (!ReadShortString(name)) return false;
  // An empty name is the same zero byte as vaNull, the end of a property list. Callers test
  // EndOfList first, so a zero byte met here is an error.
  if (name.empty()) return SetFail();
  return true;
}

// Expects the type byte to be consumed already. Each body is cast to the signed type of its own
// width before widening, so the sign survives: the int8 byte FF becomes -1, not 255.
bool TWLPropertyReader::ReadIntegerBody(TWLValueType t, int64_t& v) {
  switch (t) {
    case TWLValueType::vaInt8: {
      uint8_t b;
      if (!ReadByte(b)) return false;
      v = static_cast<int8_t>(b);
      return true;
    }
    case TWLValueType::vaInt16: {
      uint16_t u;
      if (!ReadU16(u)) return false;
      v = static_cast<int16_t>(u);
      return true;
    }
    case TWLValueType::vaInt32: {
      uint32_t u;
      if (!ReadU32(u)) return false;
      v = static_cast<int32_t>(u);
      return true;
    }
    case TWLValueType::vaInt64: {
      uint64_t u;
      if (!ReadU64(u)) return false;
      v = static_cast<int64_t>(u);
      return true;
    }
    default:
      return SetFail();
  }
}

// Bytes 0 to 7 hold the mantissa, low byte first, with its integer bit stored explicitly; bytes 8
// and 9 hold a 15-bit exponent and the sign. For 1.0 the mantissa is 2^63 and the exponent 16383,
// so the scale is 2^-63 and the result is 1. Mantissa bits beyond a double's precision are rounded
// away.
double WLExtendedToDouble(const unsigned char b[10]) {
  uint64_t mant = 0;
  for (int i = 7; i >= 0; --i) mant = (mant << 8) | b[i];
  int exp = ((b[9] & 0x7F) << 8) | b[8];
  bool neg = (b[9] & 0x80) != 0;
  double r;
  if (exp == 0 && mant == 0) r = 0;
  else if (exp == 0x7FFF) r = mant << 1 ? std::numeric_limits<double>::quiet_NaN() : std::numeric_limits<double>::infinity();
  else r = std::ldexp(static_cast<double>(mant), exp - 16383 - 63);
  return neg ? -r : r;
}

bool TWLPropertyReader::ReadFloatBody(TWLValueType t, double& v) {
  switch (t) {
    case TWLValueType::vaExtended: {
      std::string_view s;
      if (!Take(10, s)) return false;
      v = WLExtendedToDouble(reinterpret_cast<const unsigned char*>(s.data()));
      return true;
    }
    case TWLValueType::vaSingle: {
      uint32_t u;
      if (!ReadU32(u)) return false;
      float f;
      std::memcpy(&f, &u, 4);
      v = f;
      return true;
    }
    case TWLValueType::vaDouble:
    case TWLValueType::vaDate: {
      uint64_t u;
      if (!ReadU64(u)) return false;
      std::memcpy(&v, &u, 8);
      return true;
    }
    case TWLValueType::vaCurrency: {
      uint64_t u;
      if (!ReadU64(u)) return false;
      // The cast to signed comes before the division so that negative amounts stay negative; a
      // stored 12345 gives 1.2345.
      v = static_cast<double>(static_cast<int64_t>(u)) / 10000.0;
      return true;
    }
    default:
      return SetFail();
  }
}

bool TWLPropertyReader::ReadInteger(int64_t& value) {
  TWLValueType t;
  if (!ReadValueType(t)) return false;
  return ReadIntegerBody(t, value);
}

bool TWLPropertyReader::ReadInt32(int32_t& value) {
  int64_t v;
  if (!ReadInteger(v)) return false;
  // The number has been consumed by now, but value keeps its old content when the range check
  // fails.
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return SetFail();
  value = static_cast<int32_t>(v);
  return true;
}

// The type byte is itself the value, so no body follows. Integers are not accepted as Booleans.
bool TWLPropertyReader::ReadBoolean(bool& value) {
  TWLValueType t;
  if (!ReadValueType(t)) return false;
  if (t == TWLValueType::vaTrue) value = true;
  else if (t == TWLValueType::vaFalse) value = false;
  else return SetFail();
  return true;
}

bool TWLPropertyReader::ReadString(std::string& value) {
  TWLValueType t;
  if (!ReadValueType(t)) return false;
  if (t == TWLValueType::vaString) return ReadShortString(value);
  // Both types have the same layout, a 32-bit length and then the bytes. Take compares the length
  // with the data left before assign allocates anything.
  if (t == TWLValueType::vaLString || t == TWLValueType::vaUTF8String) {
    uint32_t n;
    std::string_view body;
    if (!ReadU32(n) || !Take(n, body)) return false;
    value.assign(body);
    return true;
  }
  return SetFail();
}

bool TWLPropertyReader::ReadWideString(std::u16string& value) {
  TWLValueType t;
  // Only peeks, because ReadString below must find the type byte still in place; the wide branch
  // steps over it by hand.
  if (!PeekValueType(t)) return SetFail();
  if (t != TWLValueType::vaWString) {
    std::string narrow;
    if (!ReadString(narrow)) return false;
    value.clear();
    // Iterating as unsigned char maps byte E9 to unit 00E9; a signed char would give FFE9.
    for (unsigned char c : narrow) value.push_back(c);
    return true;
  }
  ++Pos;
  uint32_t n;
  std::string_view body;
  // The count is tested against half the bytes left before it is doubled, so the product cannot
  // overflow where size_t has 32 bits, and resize never sees a count the data cannot back. With 5
  // bytes left, n may be at most 2.
  if (!ReadU32(n) || n > Remaining() / 2 || !Take(size_t(n) * 2, body)) return SetFail();
  value.resize(n);
  for (uint32_t i = 0; i < n; ++i)
    value[i] = static_cast<char16_t>(static_cast<uint8_t>(body[2 * i]) | (static_cast<uint8_t>(body[2 * i + 1]) << 8));
  return true;
}

bool TWLPropertyReader::ReadIdent(std::string& value) {
  TWLValueType t;
  if (!ReadValueType(t)) return false;
  switch (t) {
    case TWLValueType::vaIdent: return ReadShortString(value);
    case TWLValueType::vaFalse: value = "False"; return true;
    case TWLValueType::vaTrue: value = "True"; return true;
    case TWLValueType::vaNil: value = "nil"; return true;
    // This consumes a vaNull as a word, so inside a list EndOfList has to be tried first or the
    // end marker is lost.
    case TWLValueType::vaNull: value = "Null"; return true;
    default: return SetFail();
  }
}

bool TWLPropertyReader::ReadSet(std::vector<std::string>& members) {
  TWLValueType t;
  if (!ReadValueType(t)) return false;
  if (t != TWLValueType::vaSet) return SetFail();
  // Old content is dropped only once the type is right. If a member fails to read, the ones before
  // it stay in the vector.
  members.clear();
  for (;;) {
    std::string m;
    if (!ReadShortString(m)) return false;
    if (m.empty()) return true;
    members.push_back(std::move(m));
  }
}

bool TWLPropertyReader::ReadBinary(std::string& bytes) {
  TWLValueType t;
  if (!ReadValueType(t)) return false;
  if (t != TWLValueType::vaBinary) return SetFail();
  uint32_t n;
  std::string_view body;
  if (!ReadU32(n) || !Take(n, body)) return false;
  bytes.assign(body);
  return true;
}

// Integers are accepted because a whole number may have been stored as one; beyond 2^53 the
// conversion can round.
bool TWLPropertyReader::ReadFloat(double& value) {
  TWLValueType t;
  if (!ReadValueType(t)) return false;
  switch (t) {
    case TWLValueType::vaInt8:
    case TWLValueType::vaInt16:
    case TWLValueType::vaInt32:
    case TWLValueType::vaInt64: {
      int64_t i;
      if (!ReadIntegerBody(t, i)) return false;
      value = static_cast<double>(i);
      return true;
    }
    default:
      return ReadFloatBody(t, value);
  }
}

// A successful call raises the depth by one, and ReadListEnd is the public call that lowers it.
bool TWLPropertyReader::ReadListBegin() {
  TWLValueType t;
  if (!ReadValueType(t)) return false;
  if (t != TWLValueType::vaList) return SetFail();
  return Enter();
}

bool TWLPropertyReader::ReadCollectionBegin() {
  TWLValueType t;
  if (!ReadValueType(t)) return false;
  if (t != TWLValueType::vaCollection) return SetFail();
  return Enter();
}

bool TWLPropertyReader::ReadCollectionItemBegin() {
  TWLValueType t;
  if (!PeekValueType(t)) return SetFail();
  // An int64 is not taken as an order index; it goes on to ReadListBegin and fails there. The item
  // opens a level of its own, so an item inside a collection stands two levels deep.
  if (t == TWLValueType::vaInt8 || t == TWLValueType::vaInt16 || t == TWLValueType::vaInt32) {
    int64_t order;
    if (!ReadInteger(order)) return false;
  }
  return ReadListBegin();
}

bool TWLPropertyReader::ReadListEnd() {
  TWLValueType t;
  if (!ReadValueType(t)) return false;
  // The depth test rejects an end marker with no open list. A component header opens no level, so
  // the end of its property list at depth 0 is found with EndOfList, not with this call.
  if (t != TWLValueType::vaNull || CurDepth <= 0) return SetFail();
  Leave();
  return true;
}

// Decodes the body of a type already consumed, calling itself for nested values. With a null value
// it runs the same checks and moves Pos equally far but stores nothing, which is how SkipValue
// works. An error returns without lowering the depth, which has no effect because the failure flag
// stops later reads.
bool TWLPropertyReader::ReadValueBody(TWLValueType t, TWLPropValue* value) {
  if (value) value->Type = t;
  switch (t) {
    case TWLValueType::vaNull:
    case TWLValueType::vaNil:
      return true;
    case TWLValueType::vaFalse:
    case TWLValueType::vaTrue:
      if (value) value->Int = t == TWLValueType::vaTrue;
      return true;
    case TWLValueType::vaInt8:
    case TWLValueType::vaInt16:
    case TWLValueType::vaInt32:
    case TWLValueType::vaInt64: {
      int64_t v;
      if (!ReadIntegerBody(t, v)) return false;
      if (value) value->Int = v;
      return true;
    }
    case TWLValueType::vaExtended:
    case TWLValueType::vaSingle:
    case TWLValueType::vaCurrency:
    case TWLValueType::vaDate:
    case TWLValueType::vaDouble: {
      double v;
      if (!ReadFloatBody(t, v)) return false;
      if (value) value->Float = v;
      return true;
    }
    case TWLValueType::vaString:
    case TWLValueType::vaIdent: {
      std::string s;
      if (!ReadShortString(s)) return false;
      if (value) value->Str = std::move(s);
      return true;
    }
    case TWLValueType::vaLString:
    case TWLValueType::vaUTF8String:
    case TWLValueType::vaBinary: {
      uint32_t n;
      std::string_view body;
      if (!ReadU32(n) || !Take(n, body)) return false;
      if (value) value->Str.assign(body);
      return true;
    }
    case TWLValueType::vaWString: {
      uint32_t n;
      std::string_view body;
      if (!ReadU32(n) || n > Remaining() / 2 || !Take(size_t(n) * 2, body)) return SetFail();
      if (value) {
        value->WStr.resize(n);
        for (uint32_t i = 0; i < n; ++i)
          value->WStr[i] = static_cast<char16_t>(static_cast<uint8_t>(body[2 * i]) |
                                                 (static_cast<uint8_t>(body[2 * i + 1]) << 8));
      }
      return true;
    }
    case TWLValueType::vaSet:
      for (;;) {
        std::string m;
        if (!ReadShortString(m)) return false;
        if (m.empty()) return true;
        if (value) value->Set.push_back(std::move(m));
      }
    case TWLValueType::vaList: {
      if (!Enter()) return false;
      while (!EndOfList()) {
        // Needed because EndOfList is also false when the data runs out; a list without its end
        // marker fails here.
        if (Fail || AtEnd()) return SetFail();
        TWLValueType et;
        if (!ReadValueType(et)) return false;
        if (value) {
          value->Items.emplace_back();
          // The pointer to the new element stays valid during the recursion, since nested reads
          // append to that element's own vectors and not to this one.
          if (!ReadValueBody(et, &value->Items.back())) return false;
        } else if (!ReadValueBody(et, nullptr)) {
          return false;
        }
      }
      Leave();
      return true;
    }
    case TWLValueType::vaCollection: {
      if (!Enter()) return false;
      while (!EndOfList()) {
        // Opens the second level, after the one Enter opened for the collection; the two Leave
        // calls below close them in reverse order. At the end of the data this read fails and so
        // ends the loop.
        if (!ReadCollectionItemBegin()) return false;
        if (value) value->CollectionItems.emplace_back();
        while (!EndOfList()) {
          std::string name;
          if (!ReadName(name)) return false;
          TWLValueType pt;
          if (!ReadValueType(pt)) return false;
          if (value) {
            auto& item = value->CollectionItems.back();
            // The field is appended before its value is decoded, so after a failure the last field
            // may hold a partly filled value.
            item.push_back(TWLPropField{std::move(name), TWLPropValue{}});
            if (!ReadValueBody(pt, &item.back().Value)) return false;
          } else if (!ReadValueBody(pt, nullptr)) {
            return false;
          }
        }
        Leave();
      }
      Leave();
      return true;
    }
  }
  // Each defined type returns from its case above, so only a value outside the enumeration gets
  // here.
  return SetFail();
}

bool TWLPropertyReader::ReadValue(TWLPropValue& value) {
  // The reset matters because ReadValueBody appends to sets, lists and collections; leftovers of
  // an earlier read would mix with the new members.
  value = TWLPropValue{};
  TWLValueType t;
  if (!ReadValueType(t)) return false;
  return ReadValueBody(t, &value);
}

bool TWLPropertyReader::SkipValue() {
  TWLValueType t;
  if (!ReadValueType(t)) return false;
  return ReadValueBody(t, nullptr);
}

// Call it only after EndOfList returned false: at the end of a property list the zero byte would
// read as an empty name and fail the reader.
bool TWLPropertyReader::SkipProperty() {
  std::string name;
  return ReadName(name) && SkipValue();
}
