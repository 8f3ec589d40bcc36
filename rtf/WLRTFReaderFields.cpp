// Pictures, objects and fields of the reader. Linked pictures (INCLUDEPICTURE, IMPORT) are read only
// from regular local files of bounded size; nothing is fetched from a network or run.
#include <algorithm>
#include <cctype>
#include <fstream>

#include "platform/CodePage.h"
#include "rtf/WLRTFPicture.h"
#include "rtf/WLRTFReader.h"
#include "rtf/WLRTFReaderImpl.h"

namespace {

std::string Upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

std::string_view TrimView(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
  return s;
}

// The first argument of a field instruction: quoted, or up to the next space.
std::string FirstArgument(std::string_view s, std::string_view* rest = nullptr) {
  s = TrimView(s);
  std::string arg;
  size_t end;
  if (!s.empty() && s[0] == '"') {
    end = s.find('"', 1);
    if (end == std::string_view::npos) end = s.size();
    arg.assign(s.substr(1, end - 1));
    if (end < s.size()) ++end;
  } else {
    end = s.find_first_of(" \t");
    if (end == std::string_view::npos) end = s.size();
    arg.assign(s.substr(0, end));
  }
  if (rest) *rest = s.substr(end);
  // Doubled backslashes (escaped in the instruction) stand for one.
  std::string out;
  out.reserve(arg.size());
  for (size_t i = 0; i < arg.size(); ++i) {
    out.push_back(arg[i]);
    if (arg[i] == '\\' && i + 1 < arg.size() && arg[i + 1] == '\\') ++i;
  }
  return out;
}

std::string PercentDecode(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    auto hex = [](char c) {
      return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    };
    if (s[i] == '%' && i + 2 < s.size() && hex(s[i + 1]) >= 0 && hex(s[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hex(s[i + 1]) * 16 + hex(s[i + 2])));
      i += 2;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

// Reads a linked file: an absolute path, or a plain relative name under the document's folder.
// URLs, drive letters and other schemes are refused; only regular files up to the size cap are read.
bool LoadLinkedFile(const std::string& location, const std::filesystem::path& base, std::string& out) {
  std::string name = location;
  if (name.rfind("file:///", 0) == 0) name = name.substr(7);
  if (name.empty() || name.find("://") != std::string::npos) return false;
  std::replace(name.begin(), name.end(), '\\', '/');
  std::filesystem::path p(name);
  if (!p.is_absolute()) {
    if (name.find(':') != std::string::npos || base.empty()) return false;
    p = base / p;
  }
  std::error_code ec;
  std::filesystem::file_status st = std::filesystem::status(p, ec);
  if (ec || !std::filesystem::is_regular_file(st)) return false;
  uintmax_t size = std::filesystem::file_size(p, ec);
  if (ec || size == 0 || size > static_cast<uintmax_t>(kRTFMaxLinkedFileBytes)) return false;
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  out.resize(static_cast<size_t>(size));
  in.read(out.data(), static_cast<std::streamsize>(size));
  out.resize(static_cast<size_t>(in.gcount()));
  return !out.empty();
}

}  // namespace

// The picture object: made by the consumer's factory when it gives one, else by the picture class
// registered under that name. A class nobody registered gives no graphic (the kind is not
// supported here); a class that refuses the bytes makes the picture invalid.
std::unique_ptr<TWLGraphic> TWLRTFReader::MakeGraphic(TWLRTFPicture& pict) {
  if (pict.GraphicClass.empty() || pict.Invalid) return nullptr;
  std::unique_ptr<TWLGraphic> g;
  try {
    if (GraphicFactory) {
      g = GraphicFactory(pict.GraphicClass, pict.GraphicData);
    } else {
      g = CreateGraphic(pict.GraphicClass);
      if (!g) return nullptr;
      if (!g->LoadFromBytes(pict.GraphicData)) g.reset();
    }
  } catch (...) {
    g.reset();
  }
  if (!g) pict.Invalid = true;
  return g;
}

void TWLRTFReader::DeliverPicture(TWLRTFPicture& pict, std::unique_ptr<TWLGraphic>& graphic,
                                  const std::string& fileName) {
  const TWLRTFParaProperties& pp = St().Para;
  CheckNesting(pp.TableLevel(), !pp.NoOverlap);
  DeliverText(TDeliver::Picture);
  bool inserted = false;
  Fire(OnNewPicture, *this, pict, graphic, position_, fileName, inserted);
  if (!inserted) return;
  if (pict.ShapePicture) shapePictureInserted_ = true;
  Delivered();
}

void TWLRTFReader::EndPicture() {
  std::unique_ptr<TWLRTFPicture> pict = std::move(picture_);
  if (!pict || !OnNewPicture) return;
  TField* field = St().Field >= 0 ? fields_[static_cast<size_t>(St().Field)].get() : nullptr;
  if (field && field->PictureDelivered) return;  // the linked picture stands for the field's result
  PrepareRTFPicture(*pict, ppi_, ExtractMetafileBitmaps);
  std::unique_ptr<TWLGraphic> graphic = MakeGraphic(*pict);
  // A picture that cannot be read is reported; it is still delivered (marked invalid, so that the
  // document shows a placeholder) and the rest of the file is read.
  if (pict->Invalid) Damage(rtf_ec_InvalidPicture);
  DeliverPicture(*pict, graphic, std::string());
  if (field) field->ResultPicture = true;
}

void TWLRTFReader::EndObjectData() {
  if (!object_) return;
  const TWLRTFParaProperties& pp = St().Para;
  CheckNesting(pp.TableLevel(), !pp.NoOverlap);
  DeliverText(TDeliver::Picture);
  bool inserted = false;
  Fire(OnNewObject, *this, *object_, position_, inserted);
  objectInserted_ = inserted;
  if (inserted) Delivered();
}

void TWLRTFReader::EndFieldInstruction() {
  int index = St().Field;
  if (index < 0 || index >= static_cast<int>(fields_.size())) return;
  TField& f = *fields_[static_cast<size_t>(index)];
  std::string_view ins = TrimView(f.Instruction);
  if (!ins.empty() && ins[0] == '\\') ins = TrimView(ins.substr(1));
  f.Instruction = std::string(ins);
  std::string_view text = f.Instruction;
  size_t wordEnd = text.find_first_of(" \t\"");
  std::string word = Upper(text.substr(0, wordEnd));
  std::string_view args = wordEnd == std::string_view::npos ? std::string_view() : text.substr(wordEnd);
  if (word == "INCLUDEPICTURE" || word == "IMPORT") {
    std::string location = FirstArgument(args);
    if (!location.empty()) ImportPicture(location);
  } else if (word == "SYMBOL") {
    SymbolField(std::string(args));
  }
}

void TWLRTFReader::ImportPicture(const std::string& location) {
  if (!OnNewPicture) return;
  TField& f = *fields_[static_cast<size_t>(St().Field)];
  std::unique_ptr<TWLGraphic> graphic;
  bool invalid = false;
  Fire(OnImportPicture, *this, location, graphic, invalid);
  auto pict = std::make_unique<TWLRTFPicture>();
  if (graphic) {
    pict->GraphicClass = graphic->ClassName();
  } else if (!invalid) {
    std::string bytes;
    if (!LoadLinkedFile(location, basePath_, bytes)) {
      std::string decoded = PercentDecode(location);
      if (decoded == location || !LoadLinkedFile(decoded, basePath_, bytes)) return;
    }
    bool fileHeader = false;
    pict->Kind = DetectPictureKind(bytes, fileHeader);
    if (pict->Kind == rtf_pict_None) return;  // not a picture: the field's result is read instead
    pict->Data = fileHeader ? bytes.substr(14) : std::move(bytes);
    PrepareRTFPicture(*pict, ppi_, ExtractMetafileBitmaps);
    if (pict->Invalid) return;
    graphic = MakeGraphic(*pict);
    if (pict->Invalid) return;
  }
  if (invalid) {
    // Kept for the end of the field, where it stands in when the result held no picture.
    pict->Invalid = true;
    f.Pending = std::move(pict);
    f.PendingGraphic = std::move(graphic);
    f.PendingFile = location;
    return;
  }
  DeliverPicture(*pict, graphic, location);
  f.PictureDelivered = true;
}

void TWLRTFReader::EndField() {
  int index = St().Field;
  if (index < 0 || index >= static_cast<int>(fields_.size())) return;
  TField& f = *fields_[static_cast<size_t>(index)];
  if (f.Pending && !f.ResultPicture && !f.PictureDelivered) {
    std::unique_ptr<TWLRTFPicture> pict = std::move(f.Pending);
    DeliverPicture(*pict, f.PendingGraphic, f.PendingFile);
  }
}

// SYMBOL N [\f "font"] [\s size] [\u]: the character N in that font and size, for that character only.
void TWLRTFReader::SymbolField(const std::string& args) {
  std::string_view rest;
  std::string number = FirstArgument(args, &rest);
  if (number.empty()) return;
  int64_t code = 0;
  try {
    size_t used = 0;
    bool hex = number.size() > 2 && number[0] == '0' && (number[1] == 'x' || number[1] == 'X');
    code = std::stoll(number, &used, hex ? 16 : 10);
    if (used != number.size()) return;
  } catch (...) {
    return;
  }
  if (code <= 0 || code > 0xFFFF) return;
  std::string font;
  int size = 0;
  bool unicode = false;
  while (!(rest = TrimView(rest)).empty()) {
    if (rest[0] != '\\' || rest.size() < 2) {
      rest.remove_prefix(1);
      continue;
    }
    char sw = static_cast<char>(std::tolower(static_cast<unsigned char>(rest[1])));
    rest.remove_prefix(2);
    if (sw == 'f') font = FirstArgument(rest, &rest);
    else if (sw == 's') {
      std::string v = FirstArgument(rest, &rest);
      size = std::atoi(v.c_str());
    } else if (sw == 'u') unicode = true;
  }
  TWLRTFCharProperties saved = St().Char;
  if (!font.empty()) St().Char.FontNameOverride = font.substr(0, kRTFMaxShortText);
  if (size > 0) St().Char.Size = std::min(size, 1638);
  if (code < 256 && !unicode) {
    text8_.assign(1, static_cast<char>(code));
  } else if (OnNewUnicodeText) {
    text16_.assign(1, static_cast<char16_t>(code));
  } else {
    char16_t u = static_cast<char16_t>(code);
    text8_ = UnicodeToCodePage(codePage_, std::u16string_view(&u, 1));
  }
  DeliverText(TDeliver::Text);
  St().Char = saved;
}
