// Edits as fixtures: a start document in a compact notation, operations, and the expected
// document, caret and layout. Shared by every editing test.
//
// Notation: items one after another, whitespace between them ignored.
//   item  := [sep] ['<' style [',' para] '>'] ['@' ['!'] name ' '] body
//   sep   := '|' a new paragraph ('|!' with a page break), '/' a line break; none: the item
//            continues the paragraph (the first item always starts one)
//   body  := 'text'  (8-bit; '' is a quote)   u'text' (Unicode item, UTF-8 in the notation)
//            [tab]  [br]  [marker]  [pic W H]  [hotpic W H]
//   style is the text style of text (the linked style of a tab or marker); para the paragraph
//   style (default: the paragraph's, 0 for a new one); '@name' a checkpoint, '@!name' a
//   persistent one.
// DumpDoc writes the same notation (always with <style,para> when either is not 0), so a test
// compares whole documents as strings.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "editing/WLEWLData.h"
#include "engine/WLItemKinds.h"
#include "engine/WLStyle.h"
#include "layout/WLLayoutDump.h"
#include "layout/Wordloom.h"
#include "layout/tests/LayoutTestSupport.h"
#include "layout/tests/ViewerTestHost.h"
#include "platform/CodePage.h"

// An editor-shaped control: a viewer whose document is the editable one.
class TTestEditControl : public TCustomWordloom {
public:
  TTestEditControl()
      : TCustomWordloom([](TCustomWordloom& c) { return std::make_unique<TWLEditWLData>(c); }) {}
  TWLEditWLData& Doc() { return static_cast<TWLEditWLData&>(GetData()); }
};

namespace edittest {

inline void ParseDoc(TCustomWLData& d, const std::string& s) {
  size_t i = 0;
  int para = 0;
  bool first = true;
  auto skip = [&] {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\n' || s[i] == '\t')) ++i;
  };
  auto number = [&] {
    size_t k = i;
    if (i < s.size() && s[i] == '-') ++i;
    while (i < s.size() && isdigit(static_cast<unsigned char>(s[i]))) ++i;
    return std::stoi(s.substr(k, i - k));
  };
  auto quoted = [&] {
    std::string out;
    if (s[i] != '\'') throw std::runtime_error("quote expected at " + std::to_string(i));
    ++i;
    for (;;) {
      if (i >= s.size()) throw std::runtime_error("unterminated text");
      if (s[i] == '\'') {
        if (i + 1 < s.size() && s[i + 1] == '\'') {
          out += '\'';
          i += 2;
          continue;
        }
        ++i;
        return out;
      }
      out += s[i++];
    }
  };
  for (skip(); i < s.size(); skip()) {
    bool newPara = first, lineBreak = false, pageBreak = false;
    if (s[i] == '|') {
      newPara = true;
      ++i;
      if (i < s.size() && s[i] == '!') pageBreak = true, ++i;
    } else if (s[i] == '/') {
      lineBreak = true;
      ++i;
    }
    skip();
    int style = 0, p = newPara ? 0 : para;
    if (i < s.size() && s[i] == '<') {
      ++i;
      style = number();
      if (s[i] == ',') {
        ++i;
        p = number();
      }
      if (s[i] != '>') throw std::runtime_error("> expected");
      ++i;
    }
    std::unique_ptr<TWLCPInfo> cp;
    if (i < s.size() && s[i] == '@') {
      ++i;
      cp = std::make_unique<TWLCPInfo>();
      if (s[i] == '!') cp->Persistent = true, ++i;
      size_t k = s.find(' ', i);
      cp->Name = s.substr(i, k - i);
      i = k;
      skip();
    }
    std::unique_ptr<TCustomWLItemInfo> item;
    std::string text;
    if (s[i] == '\'' || (s[i] == 'u' && i + 1 < s.size() && s[i + 1] == '\'')) {
      const bool uni = s[i] == 'u';
      if (uni) ++i;
      text = quoted();
      item = std::make_unique<TWLTextItemInfo>();
      item->StyleNo = style;
      if (uni) {
        text = Utf16ToBytes(Utf8ToUtf16(text));
        item->SetUnicode(true);
      }
    } else if (s[i] == '[') {
      size_t k = s.find(']', i);
      std::string body = s.substr(i + 1, k - i - 1);
      i = k + 1;
      int w = 0, h = 0;
      auto sizes = [&](size_t from) { sscanf(body.c_str() + from, "%d %d", &w, &h); };
      if (body == "tab") item = std::make_unique<TWLTabItemInfo>(style);
      else if (body == "br") item = std::make_unique<TWLBreakItemInfo>();
      else if (body == "marker") {
        auto m = std::make_unique<TWLMarkerItemInfo>(0, 0, 1, false);
        m->MarkerText = "\xB7";
        item = std::move(m);
      } else if (body.rfind("pic", 0) == 0) {
        sizes(3);
        item = std::make_unique<TWLGraphicItemInfo>(std::make_unique<TTestPicture>(w, h), wlvaBaseline);
      } else if (body.rfind("hotpic", 0) == 0) {
        sizes(6);
        auto hp = std::make_unique<TWLHotGraphicItemInfo>();
        hp->SetImage(std::make_unique<TTestPicture>(w, h));
        item = std::move(hp);
      } else {
        throw std::runtime_error("unknown item [" + body + "]");
      }
    } else {
      throw std::runtime_error("item expected at " + std::to_string(i) + " in " + s);
    }
    if (newPara) para = p;
    item->ParaNo = p;
    item->ItemFlags = static_cast<TWLItemFlags>(item->ItemFlags & wlifUnicode);
    if (!newPara) item->ItemFlags |= lineBreak ? wlifLineBreak : wlifContinuesPara;
    if (pageBreak) item->ItemFlags |= wlifPageBreakBefore;
    item->Checkpoint = std::move(cp);
    d.InsertItemAsIs(d.ItemCount(), std::move(text), std::move(item));
    first = false;
  }
}

inline std::string DumpDoc(const TCustomWLData& d) {
  std::string out;
  for (int i = 0; i < d.ItemCount(); ++i) {
    const TCustomWLItemInfo* it = d.GetItem(i);
    if (i > 0) {
      if (it->StartsParagraph()) out += " |";
      else if (it->GetLineBreak()) out += " /";
      else out += " ";
    }
    if (it->GetPageBreakBefore()) out += i == 0 ? "|!" : "!";
    int style = it->StyleNo >= 0 ? it->StyleNo : it->GetLinkedTextStyle();
    if (it->StyleNo == wlkListMarker && style < 0) style = 0;
    if (it->StyleNo < 0 && style < 0) style = 0;
    if (style != 0 || it->ParaNo != 0) out += "<" + std::to_string(style) + "," + std::to_string(it->ParaNo) + ">";
    if (it->Checkpoint) out += std::string("@") + (it->Checkpoint->Persistent ? "!" : "") + it->Checkpoint->Name + " ";
    const std::string& raw = d.GetItemTextRaw(i);
    if (it->StyleNo >= 0) {
      std::string t = it->GetUnicode() ? Utf16ToUtf8(BytesToUtf16(raw)) : raw;
      std::string q;
      for (char c : t) q += c == '\'' ? std::string("''") : std::string(1, c);
      out += (it->GetUnicode() ? "u'" : "'") + q + "'";
    } else {
      switch (it->StyleNo) {
        case wlkTab: out += "[tab]"; break;
        case wlkBreak: out += "[br]"; break;
        case wlkListMarker: out += "[marker]"; break;
        case wlkPicture:
        case wlkHotPicture: {
          auto* g = static_cast<const TWLGraphicItemInfo*>(it);
          out += std::string(it->StyleNo == wlkPicture ? "[pic " : "[hotpic ") +
                 std::to_string(g->Image ? g->Image->Width() : 0) + " " +
                 std::to_string(g->Image ? g->Image->Height() : 0) + "]";
          break;
        }
        default: out += "[" + std::to_string(it->StyleNo) + "]"; break;
      }
    }
  }
  return out;
}

}  // namespace edittest

// An editor on the scripted host: the default style sheet (six text styles, two paragraph
// styles) plus what a test adds; 400 x 300 client, margins 5.
struct TEditFixture {
  TTestViewerHost host;
  std::shared_ptr<TWLStyle> style = std::make_shared<TWLStyle>();
  TTestEditControl ctl;

  explicit TEditFixture(int w = 400, int h = 300) {
    ctl.SetStyle(style);
    ctl.SetHost(&host);
    ctl.SetWindowSize(w, h);
  }
  TWLEditWLData& d() { return ctl.Doc(); }

  // Replaces the document, formats it and puts the caret at (item, offset).
  void Load(const std::string& notation, int caretItem = 0, int caretOffset = -1) {
    d().Clear();
    edittest::ParseDoc(d(), notation);
    ctl.Format();
    if (d().ItemCount() == 0) return;
    if (caretOffset < 0) caretOffset = d().GetItem(caretItem)->StyleNo >= 0 ? 1 : 0;
    d().SetCaretAtItem(caretItem, caretOffset);
  }
  std::string Doc() const { return edittest::DumpDoc(const_cast<TEditFixture*>(this)->d()); }
  std::string Caret() { return std::to_string(d().CaretItemIndex()) + ":" + std::to_string(d().CaretItemOffset()); }
  // The whole document as text WLF (the bytes undo must give back).
  std::string Wlf() {
    std::string out;
    TWLFOptions keep = ctl.WLFOptions;
    ctl.WLFOptions = static_cast<TWLFOptions>(keep & ~wlfoSaveBinary);
    d().WriteWLF(out, 0, nullptr, nullptr, nullptr);
    ctl.WLFOptions = keep;
    return out;
  }
  std::string Layout() { return WLLayoutDump(d()) + HotAreas(); }
  std::string HotAreas() {
    std::string s;
    for (const TWLJumpInfo& j : d().JumpList)
      s += "jump " + std::to_string(j.DrawItemIndex) + ' ' + std::to_string(j.Left) + ' ' + std::to_string(j.Top) +
           '\n';
    return s;
  }
  // The layout as it stands equals a full format of the same document.
  ::testing::AssertionResult LayoutIsFull() {
    const std::string partial = Layout();
    d().FormatDocument(false, true, false, false, nullptr, true);
    const std::string full = Layout();
    if (partial == full) return ::testing::AssertionSuccess();
    // The first differing lines, then both layouts.
    size_t a = 0, b = 0;
    std::string diff;
    while (a < partial.size() || b < full.size()) {
      const size_t ea = partial.find('\n', a), eb = full.find('\n', b);
      const std::string la = partial.substr(a, ea - a), lb = full.substr(b, eb - b);
      if (la != lb) {
        diff += "partial: " + la + "\nfull:    " + lb + "\n";
        if (diff.size() > 400) break;
      }
      if (ea == std::string::npos || eb == std::string::npos) break;
      a = ea + 1;
      b = eb + 1;
    }
    return ::testing::AssertionFailure() << diff;
  }
  // A text style copied from style 0 with the protection given (its index).
  int AddProtectedStyle(TWLProtectOptions p) {
    TFontInfo& f = AddTextStyle(*style);
    f.Protection = p;
    return style->TextStyles.Count() - 1;
  }
  int AddUnicodeStyle() {
    TFontInfo& f = AddTextStyle(*style);
    f.Unicode = true;
    return style->TextStyles.Count() - 1;
  }
};

// INKMERE_LONG_RANDOM=n makes every random run n times longer (a soak under the sanitizers).
inline int RandomRunLength() {
  const char* v = std::getenv("INKMERE_LONG_RANDOM");
  return v && std::atoi(v) > 0 ? std::atoi(v) : 1;
}

// The random-run property tests: a document of mixed paragraphs drawn from a seed made of the
// test parameter, formatted, the caret at its start.
class TRandomDocTest : public ::testing::TestWithParam<int> {
protected:
  TEditFixture F{420, 6000};
  TTestRandom R{1};
  TWLEditWLData& D() { return F.d(); }

  void StartRandomDoc(uint32_t seedFactor, uint32_t seedAdd, int paragraphs) {
    AddMixedStyles(*F.style);
    R = TTestRandom(static_cast<uint32_t>(GetParam()) * seedFactor + seedAdd);
    D().Clear();
    for (int i = 0; i < paragraphs; ++i) AppendMixedParagraph(D(), R);
    F.ctl.Format();
    D().SetCaretAtItem(0, D().GetItem(0)->StyleNo >= 0 ? 1 : 0);
  }
};
