// Destination keywords and what the end of their group does.
#include <algorithm>
#include <cctype>

#include "rtf/WLRTFKeywords.h"
#include "rtf/WLRTFReader.h"
#include "rtf/WLRTFReaderImpl.h"

namespace {

// Only s is lowered, so tail must be given in lower case. "Arial CYR" against " cyr" compares its
// last four characters, blank included; a string shorter than the tail never matches.
bool EndsWithNoCase(const std::string& s, std::string_view tail) {
  if (s.size() < tail.size()) return false;
  for (size_t i = 0; i < tail.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - tail.size() + i])) != tail[i]) return false;
  return true;
}

// Removes blanks and tabs only. For a string of nothing else, b reaches e and the result is empty.
void Trim(std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  s = s.substr(b, e - b);
}

// The first character of a level text is its length; keep it and that many characters. A length
// beyond the text keeps what is there, without the closing ";".
template <class S>
void CutLevelText(S& s) {
  if (s.empty()) return;
  // The length is read as unsigned, so a byte of 0x90 means 144 and not a negative number that
  // would turn into a huge size. With a length of 2 and four units in s, the last one is cut: the
  // length unit and two more stay.
  size_t n = static_cast<size_t>(static_cast<std::make_unsigned_t<typename S::value_type>>(s[0]));
  if (n + 1 < s.size()) s.resize(n + 1);
  else if (s.size() > 1 && s.back() == ';') s.pop_back();
}

}  // namespace

// Works on the state of the group the keyword stands in: sets how its text is read (Dest) and,
// where the closing brace must do something, the action EndGroup runs (GroupEnd). A keyword met
// where it has no meaning usually turns its group to Skip, so its contents do not leak into the
// text.
void TWLRTFReader::ChangeDestination(int id, int param, bool hasParam) {
  (void)hasParam;
  TWLRTFReaderState& s = St();
  // A destination that would replace the end action of its group cannot be honoured.
  auto own = [&](TWLRTFGroupEnd end) {
    if (s.GroupEnd != TWLRTFGroupEnd::None) {
      s.Dest = TWLRTFDest::Skip;
      return false;
    }
    s.GroupEnd = end;
    return true;
  };
  // Stands before own() in the conditions below, so a keyword refused for its place does not claim
  // the group's end action.
  auto require = [&](bool ok) {
    if (!ok) s.Dest = TWLRTFDest::Skip;
    return ok;
  };
  // Taken before the switch, because own() and require() may change s.Dest while a case is still
  // being decided.
  bool normal = s.Dest == TWLRTFDest::Normal;
  switch (id) {
    case rtfd_Skip: s.Dest = TWLRTFDest::Skip; break;
    case rtfd_Upr:
      // Only the Unicode variant is read; its \ud group resumes this destination.
      s.UprResume = s.Dest;
      s.Dest = TWLRTFDest::Skip;
      break;
    case rtfd_Ud: break;  // outside \upr: its text is read as it stands
    case rtfd_FontTable:
      if (!own(TWLRTFGroupEnd::FontTable)) break;
      // Cleared only once the group is claimed, so a refused keyword leaves the fonts already read
      // in place. The number index goes with the list because it holds positions in it.
      fonts_.clear();
      fontByNumber_.clear();
      fontsSorted_ = true;
      fontNameDone_ = true;
      s.Dest = TWLRTFDest::FontTable;
      break;
    case rtfd_ColorTable:
      // The list starts with one entry, so index 0 has a colour even when the table turns out
      // empty. Nothing has to happen at the closing brace, hence no own() here.
      colors_.assign(1, clWindowText);
      colorTouched_ = false;
      s.Dest = TWLRTFDest::ColorTable;
      break;
    case rtfd_StyleSheet:
      if (!own(TWLRTFGroupEnd::StyleSheet)) break;
      styles_.clear();
      styleEntry_ = -1;
      s.Dest = TWLRTFDest::StyleSheet;
      break;
    case rtfd_Pict:
      // Tested ahead of require(normal), which would also refuse the inner picture but without
      // recording the damage.
      if (picture_) {
        // A picture inside a picture: reported, and the inner one is passed over.
        Damage(rtf_ec_InvalidPicture);
        s.Dest = TWLRTFDest::Skip;
        break;
      }
      if (!require(normal) || !own(TWLRTFGroupEnd::Picture)) break;
      // Text collected so far goes out before the picture exists, which keeps the events in
      // document order.
      DeliverText(TDeliver::Picture);
      picture_ = std::make_unique<TWLRTFPicture>();
      picture_->ShapePicture = s.ShapePicture;
      // A half byte left over from earlier data would pair with the first digit here and shift
      // every byte of the picture.
      hexHigh_ = -1;
      s.Dest = TWLRTFDest::Picture;
      break;
    case rtfd_ShpPict:
      s.ShapePicture = true;
      shapePictureInserted_ = false;
      break;
    case rtfd_NonShpPict:
      // The \nonshppict group repeats the picture of the \shppict group before it, so it is read
      // only when that one was not inserted. The flag serves once; a later \nonshppict without its
      // own partner is read again.
      if (shapePictureInserted_) {
        s.Dest = TWLRTFDest::Skip;
        shapePictureInserted_ = false;
      }
      break;
    case rtfd_Object:
      // Without a handler, inside another object or outside normal text the keyword is ignored,
      // not skipped: the group keeps its destination, so the \result in it is still read. own()
      // comes last so that an ignored keyword claims nothing.
      if (!OnNewObject || object_ || !normal || !own(TWLRTFGroupEnd::Object)) break;
      DeliverText(TDeliver::Picture);
      object_ = std::make_unique<TWLRTFObject>();
      objectInserted_ = false;
      break;
    case rtfd_ObjData:
      // When \object was ignored there is no object_, and its data is skipped here instead of
      // being read as text.
      if (!require(object_ && normal) || !own(TWLRTFGroupEnd::ObjData)) break;
      hexHigh_ = -1;
      s.Dest = TWLRTFDest::ObjData;
      break;
    case rtfd_Result:
      // The result is the stand-by for an object the consumer did not insert; reading it after an
      // insertion would show the content twice.
      if (object_ && objectInserted_) s.Dest = TWLRTFDest::Skip;
      break;
    case rtfd_Field:
      // A field may also start inside another field's instruction. There no text is delivered,
      // since what is being read belongs to the instruction.
      if (!require(normal || s.Dest == TWLRTFDest::FieldInstruction) || !own(TWLRTFGroupEnd::Field)) break;
      if (normal) DeliverText(TDeliver::Text);
      fields_.push_back(std::make_unique<TField>());
      // The index is the field's place on the field stack: the first open field gets 0, one nested
      // in it gets 1.
      s.Field = static_cast<int>(fields_.size()) - 1;
      break;
    case rtfd_FldInst:
      if (!require(s.Field >= 0) || !own(TWLRTFGroupEnd::FieldInstruction)) break;
      s.Dest = TWLRTFDest::FieldInstruction;
      break;
    case rtfd_FldRslt:
      // A result inside an instruction (a nested field) stays part of that instruction.
      break;
    case rtfd_NestTableProps: break;
    case rtfd_Header:
    case rtfd_Footer: {
      TWLRTFHeaderFooterType type = id == rtfd_Header ? rtf_hf_Header : rtf_hf_Footer;
      // HFType must still be the main text, so a header cannot open within a header or footer.
      // That is why one set of hf fields is enough to save the position.
      if (!require(normal && s.HFType == rtf_hf_MainText && OnHeaderFooter)) break;
      if (!own(type == rtf_hf_Header ? TWLRTFGroupEnd::Header : TWLRTFGroupEnd::Footer)) break;
      DeliverText(TDeliver::Text);
      bool supported = false;
      Fire(OnHeaderFooter, *this, type, true, supported);
      if (!supported) {
        s.Dest = TWLRTFDest::Skip;
        // The claim is taken back; otherwise EndGroup would fire the closing event for a header
        // that was refused and restore hf values that were not saved for it.
        s.GroupEnd = TWLRTFGroupEnd::None;
        break;
      }
      s.HFType = type;
      hfPosition_ = position_;
      hfLine_ = lineHasContent_;
      hfPara_ = paraHasContent_;
      hfTableLevel_ = tableLevel_;
      position_ = rtf_ts_ContinuePara;
      lineHasContent_ = paraHasContent_ = false;
      // Tables in the header count from level 0, whatever table of the main text surrounds it;
      // EndGroup puts the outer level back.
      tableLevel_ = 0;
      break;
    }
    case rtfd_Pn:
    case rtfd_PnSecLvl:
      // The level becomes an index into an array of 11 in EndGroup, so anything outside 1 to 11
      // has to be stopped here.
      if (id == rtfd_PnSecLvl && (param < 1 || param > 11)) {
        s.Dest = TWLRTFDest::Skip;
        break;
      }
      if (!require(normal || s.Dest == TWLRTFDest::StyleEntry) || !own(TWLRTFGroupEnd::Pn)) break;
      // Starts an empty description in this group's state only. The parent keeps its own until
      // EndGroup merges the two, which is how it can tell what this group gave.
      s.Para.Marker.emplace();
      s.PnSectionLevel = id == rtfd_PnSecLvl ? param : 0;
      if (s.PnSectionLevel > 0) s.Para.Marker->Level = s.PnSectionLevel;
      s.Dest = TWLRTFDest::Pn;
      break;
    case rtfd_PnTextAfter:
    case rtfd_PnTextBefore:
      if (!require(s.Dest == TWLRTFDest::Pn && s.Para.Marker) || !own(TWLRTFGroupEnd::PnText)) break;
      if (id == rtfd_PnTextAfter) s.Para.Marker->TextAfter.clear();
      else s.Para.Marker->TextBefore.clear();
      s.Dest = id == rtfd_PnTextAfter ? TWLRTFDest::PnTextAfter : TWLRTFDest::PnTextBefore;
      break;
    case rtfd_ListTable:
      lists_.clear();
      s.Dest = TWLRTFDest::ListTable;
      break;
    case rtfd_List:
      if (!require(s.Dest == TWLRTFDest::ListTable)) break;
      lists_.emplace_back();
      s.Dest = TWLRTFDest::List;
      break;
    case rtfd_ListLevel:
      // Levels beyond the cap are skipped whole, so their keywords cannot alter the last level
      // that was kept.
      if (!require(s.Dest == TWLRTFDest::List && !lists_.empty() &&
                   lists_.back().Levels.size() < static_cast<size_t>(kRTFMaxListLevels)))
        break;
      lists_.back().Levels.emplace_back();
      s.Dest = TWLRTFDest::ListLevel;
      break;
    case rtfd_ListName:
      if (!require(s.Dest == TWLRTFDest::List && !lists_.empty()) || !own(TWLRTFGroupEnd::ListName)) break;
      lists_.back().Name.clear();
      listNameDone_ = false;
      s.Dest = TWLRTFDest::ListName;
      break;
    case rtfd_LevelText:
    case rtfd_LevelNumbers:
      if (!require(s.Dest == TWLRTFDest::ListLevel && !lists_.empty() && !lists_.back().Levels.empty())) break;
      if (!own(id == rtfd_LevelText ? TWLRTFGroupEnd::LevelText : TWLRTFGroupEnd::LevelNumbers)) break;
      if (id == rtfd_LevelText) {
        lists_.back().Levels.back().Text.clear();
        lists_.back().Levels.back().TextW.clear();
        levelHasUnicode_ = false;
        s.Dest = TWLRTFDest::LevelText;
      } else {
        lists_.back().Levels.back().Numbers.clear();
        s.Dest = TWLRTFDest::LevelNumbers;
      }
      break;
    case rtfd_ListOverrideTable:
      overrides_.clear();
      overrideByNumber_.clear();
      overridesSorted_ = true;
      s.Dest = TWLRTFDest::ListOverrideTable;
      break;
    case rtfd_ListOverride:
      if (!require(s.Dest == TWLRTFDest::ListOverrideTable) || !own(TWLRTFGroupEnd::ListOverride)) break;
      overrides_.emplace_back();
      s.Dest = TWLRTFDest::ListOverride;
      break;
    case rtfd_LfoLevel:
      if (!require(s.Dest == TWLRTFDest::ListOverride && !overrides_.empty() &&
                   overrides_.back().Levels.size() < static_cast<size_t>(kRTFMaxListLevels)))
        break;
      overrides_.back().Levels.emplace_back();
      s.Dest = TWLRTFDest::LfoLevel;
      break;
    default: s.Dest = TWLRTFDest::Skip; break;
  }
}

// Runs the action claimed in ChangeDestination. The closing state is about to be dropped, so
// whatever should outlive the group is copied here into the parent or into a document table.
void TWLRTFReader::EndGroup(TWLRTFReaderState& closing, TWLRTFReaderState& parent) {
  switch (closing.GroupEnd) {
    case TWLRTFGroupEnd::FontTable: EndFontTable(); break;
    case TWLRTFGroupEnd::StyleSheet: EndStyleSheet(); break;
    case TWLRTFGroupEnd::StyleEntry:
      if (closing.Dest == TWLRTFDest::Skip && styleEntry_ == static_cast<int>(styles_.size()) - 1) {
        // A skipped group ({\*\ts11 ...}, a table style) is no entry.
        styles_.pop_back();
        styleEntry_ = -1;
      } else if (styleEntry_ >= 0) {
        TWLRTFStyleSheetEntry& e = styles_[static_cast<size_t>(styleEntry_)];
        // Formatting keywords in a style's group act on the group's state as they do in text; the
        // state at the closing brace is therefore the style's definition.
        e.Char = closing.Char;
        e.Para = closing.Para;
        e.Para.PendingTab.reset();
        Trim(e.Name);
      }
      break;
    case TWLRTFGroupEnd::Picture: EndPicture(); break;
    case TWLRTFGroupEnd::Object:
      object_.reset();
      objectInserted_ = false;
      break;
    case TWLRTFGroupEnd::ObjData: EndObjectData(); break;
    case TWLRTFGroupEnd::Field:
      // Sent before EndField, so the handler gets the result text while the field is still open.
      if (closing.Dest == TWLRTFDest::Normal) DeliverText(TDeliver::Text);
      EndField();
      break;
    case TWLRTFGroupEnd::FieldInstruction: EndFieldInstruction(); break;
    case TWLRTFGroupEnd::Header:
    case TWLRTFGroupEnd::Footer: {
      // The order matters: remaining text, then the table levels, then the closing event, all
      // while position_ and tableLevel_ are still the header's. Only after that are the main
      // text's values put back.
      DeliverText(TDeliver::Text);
      CheckNesting(0, true);
      bool supported = true;
      Fire(OnHeaderFooter, *this, closing.HFType, false, supported);
      position_ = hfPosition_;
      lineHasContent_ = hfLine_;
      paraHasContent_ = hfPara_;
      tableLevel_ = hfTableLevel_;
      break;
    }
    case TWLRTFGroupEnd::Pn:
      if (!closing.Para.Marker) break;
      if (closing.PnSectionLevel > 0) {
        // Other states may share this array, so a copy is changed and then swapped in. Level 3 is
        // stored at index 2.
        auto levels = parent.Section.DefaultLevels
                          ? std::make_shared<std::array<std::optional<TWLRTFMarkerProperties>, 11>>(*parent.Section.DefaultLevels)
                          : std::make_shared<std::array<std::optional<TWLRTFMarkerProperties>, 11>>();
        (*levels)[static_cast<size_t>(closing.PnSectionLevel - 1)] = closing.Para.Marker;
        parent.Section.DefaultLevels = std::move(levels);
      } else if (!parent.Para.Marker) {
        parent.Para.Marker = closing.Para.Marker;
      } else {
        // Merged: what the group gave replaces the description; the font, size, colour and
        // style it did not give stay as they were.
        TWLRTFMarkerProperties m = *closing.Para.Marker;
        // A reference into the parent's marker, so the merge is built in m and moved over the
        // parent only when nothing more is read from old.
        const TWLRTFMarkerProperties& old = *parent.Para.Marker;
        if (!m.FontGiven) {
          m.FontIndex = old.FontIndex;
          m.FontGiven = old.FontGiven;
        }
        if (!m.SizeGiven) {
          m.FontSize = old.FontSize;
          m.SizeGiven = old.SizeGiven;
        }
        if (!m.ColorGiven) {
          m.Color = old.Color;
          m.ColorGiven = old.ColorGiven;
        }
        if (!m.StyleGiven) {
          m.StyleBits = old.StyleBits;
          m.StyleGiven = old.StyleGiven;
        }
        parent.Para.Marker = std::move(m);
      }
      break;
    case TWLRTFGroupEnd::PnText:
      // Both texts are copied whichever one the group gave; the other was inherited from the
      // parent and returns unchanged.
      if (parent.Para.Marker && closing.Para.Marker) {
        parent.Para.Marker->TextBefore = closing.Para.Marker->TextBefore;
        parent.Para.Marker->TextAfter = closing.Para.Marker->TextAfter;
      }
      break;
    case TWLRTFGroupEnd::LevelText: EndLevelText(false); break;
    case TWLRTFGroupEnd::LevelNumbers: EndLevelText(true); break;
    case TWLRTFGroupEnd::ListName:
      if (!lists_.empty()) Trim(lists_.back().Name);
      break;
    case TWLRTFGroupEnd::ListOverride:
      if (!overrides_.empty()) {
        TWLRTFListOverride97& o = overrides_.back();
        // Stays -1 when no list has this id; among duplicate ids the first list wins. Only lists
        // read so far are searched, so the list table has to come before the overrides.
        o.ListIndex = -1;
        for (size_t i = 0; i < lists_.size(); ++i)
          if (lists_[i].ListId == o.ListId) {
            o.ListIndex = static_cast<int>(i);
            break;
          }
      }
      break;
    case TWLRTFGroupEnd::None: break;
  }
}

// Old writers add the script to the face name ("Arial CYR"); the charset says it already.
void TWLRTFReader::EndFontTable() {
  struct TSuffix {
    int Charset;
    std::string_view Tail;
  };
  // A tail is removed only under its own charset: "Arial CYR" with charset 204 becomes "Arial",
  // while the same name with charset 0 is left alone. At most one tail is cut from a name.
  static const TSuffix kSuffixes[] = {{161, " greek"}, {162, " tur"}, {186, " baltic"}, {204, " cyr"}, {238, " ce"}};
  for (TWLRTFFont& f : fonts_) {
    Trim(f.Name);
    for (const TSuffix& sx : kSuffixes)
      if (f.Charset == sx.Charset && EndsWithNoCase(f.Name, sx.Tail)) {
        f.Name.resize(f.Name.size() - sx.Tail.size());
        break;
      }
  }
  FindFont(0);  // sorts the number index once
  fontNameDone_ = true;
  // Text before any \f is in the default font, which only now has an index.
  for (size_t i = 0; i + 1 < stack_.size(); ++i) {
    // The loop leaves out the top of the stack, the font table's own group, and corrects the
    // groups around it that stay open.
    TWLRTFReaderState& st = stack_[i];
    st.DefFontIndex = FindFont(st.DefFontNumber);
    // A default number missing from the table gives -1, which becomes 0 here, the first font.
    // Groups in which \f chose a font keep it.
    if (!st.FontGiven) st.Char.FontIndex = std::max(st.DefFontIndex, 0);
  }
}

void TWLRTFReader::EndStyleSheet() {
  // Numbers resolve to entries of the same kind first, else of any kind.
  struct TKey {
    int Number, Kind, Index;
  };
  // References are resolved only when the whole sheet is read, because a style may name one that
  // comes later.
  std::vector<TKey> keys;
  keys.reserve(styles_.size());
  for (size_t i = 0; i < styles_.size(); ++i) keys.push_back({styles_[i].Number, styles_[i].Kind, static_cast<int>(i)});
  auto less = [](const TKey& a, const TKey& b) {
    return a.Number != b.Number ? a.Number < b.Number : a.Kind != b.Kind ? a.Kind < b.Kind : a.Index < b.Index;
  };
  std::sort(keys.begin(), keys.end(), less);
  auto resolve = [&keys, &less](int number, int kind) {
    // Index -1 sorts before every real index, so the search lands on the earliest entry of that
    // number and kind.
    auto it = std::lower_bound(keys.begin(), keys.end(), TKey{number, kind, -1}, less);
    if (it != keys.end() && it->Number == number && it->Kind == kind) return it->Index;
    // Second try with any kind. If number 15 exists only as kind 2, a request for kind 1 fails
    // above, and the key with kind -1 then finds it.
    it = std::lower_bound(keys.begin(), keys.end(), TKey{number, -1, -1}, less);
    return it != keys.end() && it->Number == number ? it->Index : -1;
  };
  for (TWLRTFStyleSheetEntry& e : styles_) {
    // A base number of 222 gives no base, like a negative one; the next style has no such
    // exception.
    e.BasedOn = e.BasedOnNumber >= 0 && e.BasedOnNumber != 222 ? resolve(e.BasedOnNumber, e.Kind) : -1;
    e.Next = e.NextNumber >= 0 ? resolve(e.NextNumber, e.Kind) : -1;
  }
  styleEntry_ = -1;
}

void TWLRTFReader::EndLevelText(bool numbers) {
  if (lists_.empty() || lists_.back().Levels.empty()) return;
  TWLRTFListLevel97& lv = lists_.back().Levels.back();
  if (numbers) {
    CutLevelText(lv.Numbers);
    return;
  }
  CutLevelText(lv.Text);
  // The Unicode text is kept only if the level really held Unicode characters; otherwise it is
  // emptied and Text alone carries the level.
  if (levelHasUnicode_) CutLevelText(lv.TextW);
  else lv.TextW.clear();
}
