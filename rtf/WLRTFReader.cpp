// The reader's main loop: input blocks, groups, control words and the delivery of text runs.
#include "rtf/WLRTFReader.h"

#include <algorithm>
#include <fstream>
#include <istream>
#include <limits>
#include <utility>

#include "platform/CodePage.h"
#include "rtf/WLRTFKeywords.h"
#include "rtf/WLRTFReaderImpl.h"

namespace {

constexpr size_t kBlockSize = 4096;
// Inputs of this many bytes or fewer raise no progress events. An unknown size is -1 in Run's
// comparison, so it raises none either.
constexpr int64_t kProgressThreshold = 20480;
// Letters past this count are still consumed as part of the word, but the word is then treated as
// unknown.
constexpr size_t kMaxKeyword = 32;

// Bytes that end a run of plain text: everything else goes to the text buffer unchanged.
struct TStopTable {
  bool Stop[256] = {};
  constexpr TStopTable(bool tab) {
    Stop[static_cast<unsigned char>('\\')] = Stop[static_cast<unsigned char>('{')] =
        Stop[static_cast<unsigned char>('}')] = true;
    // Line ends and NUL must stop a run because MainLoop drops them. A table without them would
    // carry them into the document's text.
    Stop[static_cast<unsigned char>('\r')] = Stop[static_cast<unsigned char>('\n')] = Stop[0] = true;
    if (tab) Stop[9] = true;
  }
};
constexpr TStopTable kTextStops(false);
// Used while TabsAsSeparateRuns is set, so that a tab ends the run and comes back to MainLoop,
// which sends it through EmitChar.
constexpr TStopTable kTextStopsTab(true);

// Returns -1 for a character that is no hexadecimal digit. Callers test for a negative value
// before they combine two digits.
int HexValue(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// RowProps refers to this record when the current state has no row of its own, so its callers get
// a valid reference without a null check.
const TWLRTFRowProperties kNoRow{};

}  // namespace

TWLRTFReader::TWLRTFReader() { Reset(); }
TWLRTFReader::~TWLRTFReader() = default;

// ---- input -----------------------------------------------------------------------------------

int TWLRTFReader::ParseFile(const std::filesystem::path& name) {
  // The error_code overload turns a missing or unreadable path into a return code instead of an
  // exception, which would arise here outside Run's catch blocks.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(name, ec)) return rtf_ec_FileOpenError;
  std::ifstream in(name, std::ios::binary);
  if (!in) return rtf_ec_FileOpenError;
  // Set before ParseStream because Run takes it as the base path when BasePath is empty. Reset
  // leaves it alone, so it has to be cleared afterwards or a later parse from memory would resolve
  // against this folder.
  fileBase_ = std::filesystem::absolute(name, ec).parent_path();
  int code = ParseStream(in);
  fileBase_.clear();
  return code;
}

int TWLRTFReader::ParseStream(std::istream& stream) {
  Reset();
  stream_ = &stream;
  size_ = -1;
  // The size is measured from the current position, not from the stream's beginning. A stream that
  // cannot seek keeps size_ at -1: it is still read, but without progress events and with no known
  // limit for \bin.
  std::istream::pos_type start = stream.tellg();
  if (start != std::istream::pos_type(-1)) {
    stream.seekg(0, std::ios::end);
    std::istream::pos_type stop = stream.tellg();
    stream.seekg(start);
    if (stop != std::istream::pos_type(-1) && stop >= start) size_ = static_cast<int64_t>(stop - start);
  }
  // A failed tellg or seekg leaves error flags behind, and Refill gives up on a stream that has
  // them.
  stream.clear();
  block_.resize(kBlockSize);
  return Run();
}

int TWLRTFReader::ParseBytes(std::string_view bytes) {
  Reset();
  // Only a view is stored, so the caller's bytes must stay alive until Run returns. Run drops the
  // view at its end.
  memory_ = bytes;
  size_ = static_cast<int64_t>(bytes.size());
  return Run();
}

// Replaces the window between cur_ and end_ with the next block. Call it when the window is used
// up, since unread bytes in it would be lost. On false the window stays empty and the input has
// ended.
bool TWLRTFReader::Refill() {
  size_t n = 0;
  if (stream_) {
    if (!*stream_) return false;
    stream_->read(reinterpret_cast<char*>(block_.data()), static_cast<std::streamsize>(block_.size()));
    n = static_cast<size_t>(stream_->gcount());
    // The last block may be short: its read sets the stream's fail flag but gcount still reports
    // the bytes. The end is noticed on the call after that.
    if (n == 0) return false;
    cur_ = block_.data();
  } else {
    if (memoryPos_ >= memory_.size()) return false;
    n = std::min(kBlockSize, memory_.size() - memoryPos_);
    // Memory input is not copied, the window points straight into the caller's bytes. It still
    // advances in blocks so that progress is raised at the same intervals as for a stream.
    cur_ = reinterpret_cast<const unsigned char*>(memory_.data()) + memoryPos_;
    memoryPos_ += n;
  }
  end_ = cur_ + n;
  consumed_ += static_cast<int64_t>(n);
  // Adding half the size rounds to the nearest percent: 4096 of 30000 bytes gives (409600 + 15000)
  // / 30000 = 14. The cap at 100 covers a stream that yields more than was measured. Bytes count
  // once fetched, not once parsed.
  if (progress_) {
    // MulDiv(position, 100, size), in 64 bits for large streams.
    int64_t percent = size_ > 0 ? std::min<int64_t>(100, (consumed_ * 100 + size_ / 2) / size_) : 0;
    Fire(OnProgress, *this, wlprtfprRunning, static_cast<uint8_t>(percent));
  }
  return true;
}

int64_t TWLRTFReader::BytesLeft() const {
  int64_t inBlock = end_ - cur_;
  if (!stream_) return inBlock + static_cast<int64_t>(memory_.size() - memoryPos_);
  // With an unknown size the clamp in ReadBinary has no effect, and its loop ends when Refill
  // fails instead.
  if (size_ < 0) return std::numeric_limits<int64_t>::max();
  return inBlock + std::max<int64_t>(0, size_ - consumed_);
}

// \binN: N raw bytes, clamped to what the input holds; they count as one unit of a \uc skip.
void TWLRTFReader::ReadBinary(int64_t count) {
  if (count <= 0) return;
  count = std::min(count, BytesLeft());
  bool swallow = skipCount_ > 0;
  if (swallow) --skipCount_;
  std::string* target = nullptr;
  TWLRTFDest dest = St().Dest;
  // Without a target the bytes are still consumed below, because they must not reach MainLoop,
  // where a "{" or a backslash among them would be taken for RTF.
  if (!swallow) {
    if (dest == TWLRTFDest::Picture && picture_) target = &picture_->Data;
    else if (dest == TWLRTFDest::ObjData && object_) target = &object_->Data;
  }
  while (count > 0) {
    // A block may be larger than the window, so the copy goes on over refills. Input that ends
    // early keeps what was appended so far.
    if (cur_ == end_ && !Refill()) return;
    size_t n = static_cast<size_t>(std::min<int64_t>(count, end_ - cur_));
    if (target) target->append(reinterpret_cast<const char*>(cur_), n);
    else if (!swallow && dest == TWLRTFDest::Normal) AddText8(reinterpret_cast<const char*>(cur_), n);
    cur_ += n;
    count -= static_cast<int64_t>(n);
  }
}

// ---- parse ------------------------------------------------------------------------------------

void TWLRTFReader::Reset() {
  stream_ = nullptr;
  memory_ = {};
  memoryPos_ = 0;
  cur_ = end_ = nullptr;
  size_ = 0;
  consumed_ = 0;
  progress_ = false;
  stack_.clear();
  stack_.reserve(64);
  // The stack keeps at least this base state from here on. CloseGroup refuses to remove it, and
  // St() and the read accessors rely on it.
  stack_.emplace_back();
  fonts_.clear();
  fontByNumber_.clear();
  fontsSorted_ = true;
  fontNameDone_ = false;
  colors_.clear();
  colorTouched_ = false;
  styles_.clear();
  styleEntry_ = -1;
  lists_.clear();
  overrides_.clear();
  overrideByNumber_.clear();
  overridesSorted_ = true;
  styleNameDone_ = listNameDone_ = levelHasUnicode_ = false;
  codePage_ = DefCodePage > 0 ? static_cast<int>(DefCodePage) : GetSystemCodePage();
  ppi_ = PixelsPerInch > 0 ? PixelsPerInch : 96;
  text8_.clear();
  text16_.clear();
  // The first run continues the paragraph it is inserted into unless a break comes before it.
  position_ = rtf_ts_ContinuePara;
  lineHasContent_ = paraHasContent_ = false;
  skipCount_ = 0;
  markPending_ = false;
  stampCounter_ = 0;
  hexHigh_ = -1;
  hfPosition_ = rtf_ts_ContinuePara;
  hfLine_ = hfPara_ = false;
  hfTableLevel_ = 0;
  tableLevel_ = 0;
  lastRowAlignment_ = rtf_al_Left;
  rowAlignmentGiven_ = false;
  picture_.reset();
  object_.reset();
  objectInserted_ = false;
  shapePictureInserted_ = false;
  fields_.clear();
  fatal_ = 0;
  damage_ = 0;
  unavailableCodePage_ = 0;
  overflow_ = 0;
  overflowSkip_ = 0;
  overflowSaves_.clear();
}

int TWLRTFReader::Run() {
  int code = rtf_ec_OK;
  basePath_ = !BasePath.empty() ? BasePath : fileBase_;
  try {
    progress_ = static_cast<bool>(OnProgress) && size_ > kProgressThreshold;
    if (progress_) Fire(OnProgress, *this, wlprtfprStarting, uint8_t{0});
    MainLoop();
    // Must be taken before Finish, which closes the open groups and so removes the evidence that
    // the file was cut off.
    bool open = stack_.size() > 1 || overflow_ > 0;
    Finish();
    // A fatal code outranks damage, and damage outranks unclosed groups. A file with a bad
    // hexadecimal digit that is also cut off therefore reports the digit.
    if (fatal_) code = fatal_;
    else if (damage_) code = damage_;
    else if (open) code = rtf_ec_UnmatchedBrace;
    if (progress_) Fire(OnProgress, *this, wlprtfprEnding, uint8_t{0});
  } catch (const TAbort&) {
    // An abort raised in MainLoop skips Finish: buffered text is not delivered, and neither
    // OnEndParsing nor the ending progress event fires.
    code = rtf_ec_Aborted;
  } catch (...) {
    // Exceptions from event handlers end here too and become a result code, so they do not reach
    // the caller of the parse.
    code = rtf_ec_Exception;
  }
  // Runs after failures as well. Fonts, colours, styles and lists are kept for reading after the
  // parse until the next Reset.
  picture_.reset();
  object_.reset();
  fields_.clear();
  overflowSaves_.clear();
  overflowSaves_.shrink_to_fit();
  stream_ = nullptr;
  memory_ = {};
  cur_ = end_ = nullptr;
  // Reduced to the base state rather than emptied, because RowProps, CurrentFont and
  // FieldInstruction use stack_.back() without a check.
  if (stack_.size() > 1) stack_.resize(1);
  return code;
}

// The first fatal code is kept. It does not throw: MainLoop notices it after the current token and
// stops, and Finish still delivers what was read.
void TWLRTFReader::Fail(int code) {
  if (!fatal_) fatal_ = code;
}

// The first damage is kept for the result while reading goes on, in contrast to Fail.
void TWLRTFReader::Damage(int code) {
  if (!damage_) damage_ = code;
}

void TWLRTFReader::MainLoop() {
  for (;;) {
    if (cur_ == end_ && !Refill()) return;
    const unsigned char* start = cur_;
    unsigned char c = *cur_++;
    switch (c) {
      case '{': OpenGroup(); break;
      case '}': CloseGroup(); break;
      case '\\': ControlWord(); break;
      case '\r': case '\n': case 0: break;
      default:
        markPending_ = false;
        if (skipCount_ > 0) {
          --skipCount_;
          break;
        }
        if (overflowSkip_) {
          while (cur_ < end_ && *cur_ != '\\' && *cur_ != '{' && *cur_ != '}') ++cur_;
          break;
        }
        switch (St().Dest) {
          case TWLRTFDest::Normal:
            // TextRun starts again at this byte, so that the run is appended in one piece with its
            // first character.
            if (c == 9 && TabsAsSeparateRuns) EmitChar(c);
            else TextRun(start);
            break;
          case TWLRTFDest::Skip:
            while (cur_ < end_ && *cur_ != '\\' && *cur_ != '{' && *cur_ != '}') ++cur_;
            break;
          case TWLRTFDest::Picture:
          case TWLRTFDest::ObjData: {
            std::string* data = St().Dest == TWLRTFDest::Picture ? (picture_ ? &picture_->Data : nullptr)
                                                                  : (object_ ? &object_->Data : nullptr);
            // Steps back so that the first digit goes through the same loop as the rest.
            cur_ = start;
            while (cur_ < end_ && *cur_ != '\\' && *cur_ != '{' && *cur_ != '}') {
              int v = HexValue(*cur_++);
              if (v < 0 || !data) continue;
              // The first digit of a pair waits in a member, not a local, because a line end or a
              // block boundary can fall between the two digits. "4" and "1" give 4 * 16 + 1 =
              // 0x41. Other characters are passed over without disturbing the pair.
              if (hexHigh_ < 0) hexHigh_ = v;
              else {
                data->push_back(static_cast<char>(hexHigh_ * 16 + v));
                hexHigh_ = -1;
              }
            }
            break;
          }
          default: EmitChar(c); break;
        }
    }
    if (fatal_) return;
  }
}

// Plain text up to the next byte that needs a decision, appended in one piece.
void TWLRTFReader::TextRun(const unsigned char* start) {
  const TStopTable& stops = TabsAsSeparateRuns ? kTextStopsTab : kTextStops;
  // The byte at start is known not to be a stop, so at least one byte is consumed. A run that
  // reaches the end of the block simply continues in text8_ with the next one, without being
  // split.
  const unsigned char* p = start;
  while (p < end_ && !stops.Stop[*p]) ++p;
  cur_ = p;
  AddText8(reinterpret_cast<const char*>(start), static_cast<size_t>(p - start));
}

void TWLRTFReader::AddText8(const char* p, size_t n) {
  if (n == 0) return;
  // At most one of text8_ and text16_ holds text at a time. Whoever fills one first delivers the
  // other, otherwise the runs would lose their order.
  if (!text16_.empty()) DeliverText(TDeliver::Text);
  text8_.append(p, n);
}

void TWLRTFReader::Finish() {
  // Groups left open by a cut-off file still end properly, so that nothing read is lost.
  while (stack_.size() > 1 || overflow_ > 0) CloseGroup();
  if (St().Dest == TWLRTFDest::Normal) DeliverText(TDeliver::Text);
  // Ends the tables that are still open, so that each table start the handler got has its table
  // end before OnEndParsing.
  CheckNesting(0, true);
  // The ";" after the last colour leaves an automatic entry that is no colour of the file.
  if (!colors_.empty() && colors_.size() > 1 && !colorTouched_ && colors_.back() == clWindowText) colors_.pop_back();
  Fire(OnEndParsing, *this);
}

void TWLRTFReader::OpenGroup() {
  // A replacement skip does not cross a brace in either direction, whatever count is left.
  skipCount_ = 0;
  markPending_ = false;
  // Once one group is over the cap, the groups inside it are only counted, so that braces keep
  // matching without growing the stack.
  if (overflow_ > 0 || GroupDepth() >= kRTFMaxGroupDepth) {
    // Too deep for a state of its own (mail programs nest thousands of formatting groups): the
    // group is read in the state of the deepest group, so that its text is kept. What it changes
    // is saved lazily and restored at its end; destinations in it are skipped (see
    // OverflowDestination).
    ++overflow_;
    return;
  }
  // Copy before growing: push_back of an element of the same vector must not see it move.
  if (stack_.size() == stack_.capacity()) stack_.reserve(stack_.size() * 2);
  stack_.push_back(stack_.back());
  TWLRTFReaderState& s = stack_.back();
  // The copied state would otherwise carry the parent's end action, which would then run for this
  // group and again for the parent.
  s.GroupEnd = TWLRTFGroupEnd::None;
  // A group directly inside the style sheet is one style. Its Dest becomes StyleEntry, so groups
  // nested in it inherit that and do not start further styles.
  if (s.Dest == TWLRTFDest::StyleSheet) {
    styles_.emplace_back();
    styleEntry_ = static_cast<int>(styles_.size()) - 1;
    styleNameDone_ = false;
    s.Dest = TWLRTFDest::StyleEntry;
    s.GroupEnd = TWLRTFGroupEnd::StyleEntry;
  }
}

void TWLRTFReader::CloseGroup() {
  skipCount_ = 0;
  markPending_ = false;
  if (overflow_ > 0) {
    CloseOverflowGroup();
    return;
  }
  if (stack_.size() <= 1) {
    // A "}" too many: remembered, and the text after it is still read.
    Damage(rtf_ec_StackUnderflow);
    return;
  }
  TWLRTFReaderState& closing = stack_.back();
  TWLRTFReaderState& parent = stack_[stack_.size() - 2];
  // Buffered text was read under the closing state and has to go out before the pop. Equal stamps
  // mean nothing changed: "a{b}c" stays one run "abc", while in "a{\b b}c" the "b" is delivered
  // here on its own.
  if (closing.Dest == TWLRTFDest::Normal && closing.FormatStamp != parent.FormatStamp) DeliverText(TDeliver::Format);
  // The end action runs before the pop because it needs both the closing state and the parent to
  // which results are handed.
  if (closing.GroupEnd != TWLRTFGroupEnd::None) EndGroup(closing, parent);
  // Fields past the parent's index were opened inside the closing group. A parent with no field
  // has -1, which empties the list.
  if (static_cast<int>(fields_.size()) > parent.Field + 1) fields_.resize(static_cast<size_t>(parent.Field + 1));
  stack_.pop_back();
}

void TWLRTFReader::CloseOverflowGroup() {
  // The skip holds the depth of the group that started it, so groups nested in that one leave it
  // in force when they close.
  if (overflowSkip_ == overflow_) overflowSkip_ = 0;
  // A save exists only if the group changed a property. Its level must match, since the last save
  // may belong to a group further out.
  if (overflowSkip_ == 0 && !overflowSaves_.empty() && overflowSaves_.back().Level == overflow_) {
    TWLRTFReaderState& s = St();
    TWLRTFReaderState& saved = overflowSaves_.back().State;
    if (s.Dest == TWLRTFDest::Normal && s.FormatStamp != saved.FormatStamp) DeliverText(TDeliver::Format);
    s = std::move(saved);
    overflowSaves_.pop_back();
  }
  --overflow_;
}

// A property keyword in a group beyond the depth cap: the shared state is saved once per group, so
// that the group's end restores it. Past the save limit the change outlives its group (reported).
void TWLRTFReader::SaveOverflowState() {
  // The first save of a group holds the state from before its changes. A second one would record a
  // state that is already changed.
  if (!overflowSaves_.empty() && overflowSaves_.back().Level == overflow_) return;
  if (overflowSaves_.size() >= static_cast<size_t>(kRTFMaxOverflowSaves)) {
    Damage(rtf_ec_StackOverflow);
    return;
  }
  overflowSaves_.push_back({overflow_, St()});
}

// A destination in a group beyond the depth cap is skipped: it would need a state of its own.
// Destinations that are read as normal text stay harmless, and those that would be skipped anyway
// lose nothing; any other one is lost, and reported.
void TWLRTFReader::OverflowDestination(int id) {
  switch (id) {
    case rtfd_FldRslt:
    case rtfd_NestTableProps: return;
    case rtfd_Result:
      // The application has already inserted something for the object, so its result text would be
      // a duplicate.
      if (object_ && objectInserted_) overflowSkip_ = overflow_;
      return;
    case rtfd_NonShpPict:
      if (shapePictureInserted_) {
        overflowSkip_ = overflow_;
        shapePictureInserted_ = false;
      }
      return;
    case rtfd_Upr: return;  // its 8-bit variant is read instead; the \ud one is skipped
    case rtfd_Skip: break;
    case rtfd_Field:
      Damage(rtf_ec_StackOverflow);  // the result is still read as text; the instruction is lost
      return;
    case rtfd_Header:
    case rtfd_Footer:
      if (OnHeaderFooter) Damage(rtf_ec_StackOverflow);
      break;
    case rtfd_Object:
      if (OnNewObject) Damage(rtf_ec_StackOverflow);
      return;  // without a handler an object is read as normal text
    default: Damage(rtf_ec_StackOverflow); break;
  }
  // Remembers the depth at which skipping began. CloseOverflowGroup clears it when that same group
  // ends.
  overflowSkip_ = overflow_;
}

void TWLRTFReader::ControlWord() {
  // NextByte gives a negative value at the end of the input. A backslash as the very last byte is
  // fatal, while input that ends inside a word still lets the word act.
  int c = NextByte();
  if (c < 0) {
    Fail(rtf_ec_EndOfFile);
    return;
  }
  char name[kMaxKeyword + 1];
  size_t len = 0;
  bool tooLong = false;
  bool hasParam = false;
  int param = 0;
  if (!IsLetter(c)) {
    if (c == '\'') {
      HexChar();
      return;
    }
    // A control symbol is one character without a parameter, and a space after it is text, unlike
    // the space after a word.
    name[0] = static_cast<char>(c);
    len = 1;
  } else {
    while (c >= 0 && IsLetter(c)) {
      if (len < kMaxKeyword) name[len++] = static_cast<char>(c);
      else tooLong = true;
      c = NextByte();
    }
    bool negative = false;
    if (c == '-') {
      negative = true;
      c = NextByte();
    }
    if (c >= '0' && c <= '9') {
      // Saturates instead of overflowing: parameters are clamped to 32 bits.
      int64_t v = 0;
      while (c >= '0' && c <= '9') {
        // Below the limit one more digit fits easily in 64 bits, above it digits are only
        // consumed. \li99999999999 thus reaches SaturateToInt32 as a large value instead of
        // wrapping around.
        if (v < (int64_t{1} << 40)) v = v * 10 + (c - '0');
        c = NextByte();
      }
      hasParam = true;
      param = SaturateToInt32(negative ? -v : v);
    }
    // One space belongs to the word and disappears. Any other character is read again, so "\b{"
    // still opens a group.
    if (c >= 0 && c != ' ') PushBack();
  }
  std::string_view word(name, len);
  const TWLRTFsymbol* sym = tooLong ? nullptr : FindRTFKeyword(word);
  if (overflow_ == 0 && St().Dest == TWLRTFDest::Skip && St().UprResume != TWLRTFDest::Skip && sym &&
      sym->Kind == rtf_kwd_Destination && sym->Index == rtfd_Ud) {
    St().Dest = St().UprResume;
    St().UprResume = TWLRTFDest::Skip;
    return;
  }
  if (overflowSkip_ || St().Dest == TWLRTFDest::Skip) {
    // Only \bin acts in a skipped group: its bytes must not be read as RTF.
    if (sym && sym->Kind == rtf_kwd_Special && sym->Index == rtfx_Bin && hasParam) {
      int saved = skipCount_;
      // A count of 1 makes ReadBinary discard the block and use up that unit. The real count is
      // put back afterwards.
      skipCount_ = 1;
      ReadBinary(param);
      skipCount_ = saved;
    }
    return;
  }
  if (markPending_) {
    markPending_ = false;
    // After \* an unknown word makes the rest of the group skipped. A known word is handled as if
    // the mark were not there.
    if (!sym) {
      if (overflow_ > 0) overflowSkip_ = overflow_;
      else St().Dest = TWLRTFDest::Skip;
      return;
    }
  }
  if (skipCount_ > 0) {
    // A control word is one replacement unit of a \u; a \bin block is one too.
    if (sym && sym->Kind == rtf_kwd_Special && sym->Index == rtfx_Bin && hasParam) ReadBinary(param);
    else --skipCount_;
    return;
  }
  // An unknown word without \* is ignored by itself, and the text of its group is still read.
  if (!sym) return;
  Dispatch(*sym, param, hasParam);
}

// \'hh. The input ending inside it is an input that ends (result 3 with groups open), not the end
// right after a backslash.
void TWLRTFReader::HexChar() {
  int hi = NextByte();
  if (hi < 0) return;
  int a = HexValue(hi);
  if (a < 0) {
    // Not hexadecimal: reported, and the character is read again as ordinary input.
    Damage(rtf_ec_InvalidHex);
    PushBack();
    return;
  }
  int lo = NextByte();
  if (lo < 0) return;
  int b = HexValue(lo);
  if (b < 0) {
    Damage(rtf_ec_InvalidHex);
    // The first digit is lost here: \'4g reports the damage, drops the "4" and reads "g" as text.
    PushBack();
    return;
  }
  markPending_ = false;
  // An escaped byte is one replacement unit, like a plain one.
  if (skipCount_ > 0) {
    --skipCount_;
    return;
  }
  TWLRTFDest dest = St().Dest;
  if (overflowSkip_ || dest == TWLRTFDest::Skip || dest == TWLRTFDest::Picture || dest == TWLRTFDest::ObjData) return;
  const unsigned char byte = static_cast<unsigned char>(a * 16 + b);
  // No NUL enters a document's text (raw NUL bytes are dropped as input); level texts keep
  // \'00, their placeholder for the first level's number.
  if (byte == 0 && dest == TWLRTFDest::Normal) {
    if (OnNewUnicodeText) EmitUnicode(0xFFFD, false);
    else EmitChar('?');
    return;
  }
  EmitChar(byte);
}

void TWLRTFReader::Dispatch(const TWLRTFsymbol& sym, int param, bool hasParam) {
  switch (sym.Kind) {
    case rtf_kwd_Char:
      // Index 13 is a line break within the paragraph, 10 a paragraph break. Outside normal text
      // both are dropped, so names and instructions do not collect them.
      if (St().Dest == TWLRTFDest::Normal && (sym.Index == 10 || sym.Index == 13)) ParagraphBreak(sym.Index == 13);
      else if (sym.Index != 10 && sym.Index != 13) EmitChar(static_cast<unsigned char>(sym.Index));
      break;
    case rtf_kwd_SpecialChar:
      // Without a Unicode handler the 8-bit form in Index is used, and an Index of 0 yields
      // nothing.
      if (St().Dest == TWLRTFDest::Normal && OnNewUnicodeText) EmitUnicode(static_cast<uint32_t>(sym.Default), false);
      else if (sym.Index != 0) EmitChar(static_cast<unsigned char>(sym.Index));
      break;
    case rtf_kwd_Destination:
      if (overflow_ > 0) OverflowDestination(sym.Index);
      else ChangeDestination(sym.Index, hasParam ? param : sym.Default, hasParam);
      break;
    case rtf_kwd_Property: {
      int p = (sym.UseDefault || !hasParam) ? sym.Default : param;
      // Handlers read the formatting from the current state, so text buffered under the old
      // character properties must go out before the change. Paragraph properties do not flush:
      // they also apply to text already waiting in the buffer.
      if (sym.Class == rtf_kwc_Char && St().Dest == TWLRTFDest::Normal) DeliverText(TDeliver::Format);
      // Characters and breaks written as property keywords change no record.
      bool changes = sym.Index != rtfp_Unicode && sym.Index != rtfp_Cell && sym.Index != rtfp_NestCell &&
                     sym.Index != rtfp_Page && sym.Index != rtfp_Sect;
      if (changes) {
        // Saved before the new stamp is set, so that the group's end can see from the differing
        // stamps that buffered text must be delivered.
        if (overflow_ > 0) SaveOverflowState();
        // Any property change ends the run at the group's end, so that a run is always delivered
        // with the records it was read under.
        St().FormatStamp = ++stampCounter_;
      }
      ApplyProperty(sym.Index, p, hasParam);
      break;
    }
    case rtf_kwd_Special:
      if (sym.Index == rtfx_Bin) ReadBinary(hasParam ? param : 0);
      else if (sym.Index == rtfx_Mark) markPending_ = true;
      else Fail(rtf_ec_Assertion);
      break;
    default:
      Fail(rtf_ec_BadTable);
      break;
  }
}

// ---- characters -------------------------------------------------------------------------------

void TWLRTFReader::EmitChar(unsigned char c) {
  TWLRTFReaderState& s = St();
  switch (s.Dest) {
    case TWLRTFDest::Normal:
      if (c == 9 && TabsAsSeparateRuns) {
        // What stands before the tab is delivered first, then the tab alone as a run of its own.
        DeliverText(TDeliver::Text);
        text8_.assign(1, '\t');
        DeliverText(TDeliver::Text);
      } else {
        if (!text16_.empty()) DeliverText(TDeliver::Text);
        text8_.push_back(static_cast<char>(c));
      }
      break;
    case TWLRTFDest::FontTable:
      if (fonts_.empty() || fontNameDone_) break;
      if (c == ';') fontNameDone_ = true;
      else if (fonts_.back().Name.size() < kRTFMaxShortText) fonts_.back().Name.push_back(static_cast<char>(c));
      break;
    case TWLRTFDest::ColorTable:
      // A ";" ends one colour and appends an entry that starts as clWindowText. If no component
      // follows the last one, Finish can remove it.
      if (c == ';') {
        colors_.push_back(clWindowText);
        colorTouched_ = false;
      }
      break;
    case TWLRTFDest::StyleEntry:
      if (styleEntry_ < 0 || styleNameDone_) break;
      if (c == ';') styleNameDone_ = true;
      else if (styles_[static_cast<size_t>(styleEntry_)].Name.size() < kRTFMaxShortText)
        styles_[static_cast<size_t>(styleEntry_)].Name.push_back(static_cast<char>(c));
      break;
    case TWLRTFDest::ListName:
      if (lists_.empty() || listNameDone_) break;
      if (c == ';') listNameDone_ = true;
      else if (lists_.back().Name.size() < kRTFMaxShortText) lists_.back().Name.push_back(static_cast<char>(c));
      break;
    case TWLRTFDest::FieldInstruction:
      // Text past the cap is dropped without a report, which bounds the memory a broken
      // instruction can take. The other short texts here are capped in the same way.
      if (s.Field >= 0 && fields_[static_cast<size_t>(s.Field)]->Instruction.size() < kRTFMaxInstruction)
        fields_[static_cast<size_t>(s.Field)]->Instruction.push_back(static_cast<char>(c));
      break;
    case TWLRTFDest::PnTextBefore:
    case TWLRTFDest::PnTextAfter:
      if (s.Para.Marker) {
        std::string& t = s.Dest == TWLRTFDest::PnTextBefore ? s.Para.Marker->TextBefore : s.Para.Marker->TextAfter;
        if (t.size() < kRTFMaxShortText) t.push_back(static_cast<char>(c));
      }
      break;
    case TWLRTFDest::LevelText:
      if (!lists_.empty() && !lists_.back().Levels.empty()) {
        TWLRTFListLevel97& lv = lists_.back().Levels.back();
        if (lv.Text.size() < kRTFMaxShortText) {
          lv.Text.push_back(static_cast<char>(c));
          lv.TextW.push_back(static_cast<char16_t>(c));
        }
      }
      break;
    case TWLRTFDest::LevelNumbers:
      if (!lists_.empty() && !lists_.back().Levels.empty() && lists_.back().Levels.back().Numbers.size() < kRTFMaxShortText)
        lists_.back().Levels.back().Numbers.push_back(static_cast<char>(c));
      break;
    default: break;
  }
}

// A \uN character (setsSkip) or the Unicode form of a special character.
void TWLRTFReader::EmitUnicode(uint32_t ch, bool setsSkip) {
  TWLRTFReaderState& s = St();
  switch (s.Dest) {
    case TWLRTFDest::Normal:
      if (!OnNewUnicodeText) return;  // the replacement characters stand for it
      if (!text8_.empty()) DeliverText(TDeliver::Text);
      text16_.push_back(static_cast<char16_t>(ch));
      break;
    case TWLRTFDest::Skip:
    case TWLRTFDest::Picture:
    case TWLRTFDest::ObjData:
      return;
    case TWLRTFDest::PnTextBefore:
    case TWLRTFDest::PnTextAfter:
      if (s.Para.Marker) {
        std::string& t = s.Dest == TWLRTFDest::PnTextBefore ? s.Para.Marker->TextBefore : s.Para.Marker->TextAfter;
        const TWLRTFFont* f = s.Para.Marker->FontIndex >= 0 && s.Para.Marker->FontIndex < static_cast<int>(fonts_.size())
                                  ? &fonts_[static_cast<size_t>(s.Para.Marker->FontIndex)]
                                  : nullptr;
        bool symbol = f && f->Name.size() == 6 && (f->Name == "Symbol" || f->Name == "symbol");
        // For a marker in a Symbol font the low byte is the glyph itself: 0xF0B7 is stored as
        // 0xB7. Converting it through a code page would lose it.
        if ((ch & 0xFF00) == 0xF000 && symbol) {
          if (t.size() < kRTFMaxShortText) t.push_back(static_cast<char>(ch & 0xFF));
        } else {
          AppendConverted(t, ch, kRTFMaxShortText);
        }
      }
      break;
    case TWLRTFDest::LevelText:
      if (!lists_.empty() && !lists_.back().Levels.empty()) {
        TWLRTFListLevel97& lv = lists_.back().Levels.back();
        if (lv.Text.size() < kRTFMaxShortText) {
          // TextW gets one unit per character, while Text gets the bytes of its conversion, so the
          // two can differ in length.
          lv.TextW.push_back(static_cast<char16_t>(ch));
          AppendConverted(lv.Text, ch, kRTFMaxShortText);
          levelHasUnicode_ = true;
        }
      }
      break;
    default: {
      std::string converted;
      // The remaining destinations hold 8-bit text, so the converted bytes go through EmitChar and
      // obey its name ends and length caps.
      AppendConverted(converted, ch, 8);
      for (char c : converted) EmitChar(static_cast<unsigned char>(c));
      break;
    }
  }
  if (setsSkip) skipCount_ = s.UnicodeSkip;
}

void TWLRTFReader::AppendConverted(std::string& to, uint32_t ch, size_t cap) {
  char16_t u = static_cast<char16_t>(ch);
  std::string b = UnicodeToCodePage(codePage_, std::u16string_view(&u, 1));
  // A character is added whole or not at all, so the cap cannot cut a double-byte character in
  // half.
  if (to.size() + b.size() <= cap) to += b;
}

// ---- delivery ---------------------------------------------------------------------------------

void TWLRTFReader::FinalizePara() {
  TWLRTFParaProperties& pp = St().Para;
  // Shading is in hundredths of a percent. At 2500, black over white gives (255 * 7500 + 0 * 2500)
  // / 10000 = 191 per component. BackColor is computed from RawBackColor, which stays unchanged,
  // so repeating this for the next run does not darken it further.
  if (pp.Shading > 0) {
    TColor back = pp.RawBackColor == clNone ? clWhite : ColorToRGB(pp.RawBackColor);
    TColor fore = ColorToRGB(pp.PatternColor);
    int s = std::min(pp.Shading, 10000);
    auto mix = [s](int b, int f) { return (b * (10000 - s) + f * s) / 10000; };
    pp.BackColor = RGBColor(mix(GetRValue(back), GetRValue(fore)), mix(GetGValue(back), GetGValue(fore)),
                            mix(GetBValue(back), GetBValue(fore)));
  } else {
    pp.BackColor = pp.RawBackColor;
  }
  pp.PendingTab.reset();
  // Tabs marked ListTab are taken out of the live paragraph record before handlers see it.
  if (!pp.Tabs.empty())
    pp.Tabs.erase(std::remove_if(pp.Tabs.begin(), pp.Tabs.end(), [](const TWLRTFTab& t) { return t.ListTab; }),
                  pp.Tabs.end());
}

void TWLRTFReader::Delivered() {
  position_ = rtf_ts_ContinuePara;
  lineHasContent_ = paraHasContent_ = true;
}

void TWLRTFReader::DeliverText(TDeliver why, int level) {
  (void)why;
  // With nothing buffered no nesting is checked and position_ is kept, so a pending paragraph
  // start waits for the next run.
  if (text8_.empty() && text16_.empty()) return;
  const TWLRTFParaProperties& pp = St().Para;
  // A negative level means the paragraph's own. With NoOverlap set, tables may be opened here but
  // not closed.
  CheckNesting(level >= 0 ? level : pp.TableLevel(), !pp.NoOverlap);
  FinalizePara();
  if (!text16_.empty()) {
    // The handler gets the buffer by reference, so it is cleared after the event, and position_
    // moves on to continuing only once the run is delivered.
    Fire(OnNewUnicodeText, *this, std::as_const(text16_), position_);
    text16_.clear();
  } else {
    Fire(OnNewText, *this, std::as_const(text8_), position_);
    text8_.clear();
  }
  Delivered();
}

// An empty paragraph or line still gets a run, so that it is not lost.
void TWLRTFReader::DeliverEmpty() {
  const TWLRTFParaProperties& pp = St().Para;
  CheckNesting(pp.TableLevel(), !pp.NoOverlap);
  FinalizePara();
  // The 8-bit event is preferred for an empty run, and the Unicode one stands in when there is no
  // handler for it.
  if (OnNewText) Fire(OnNewText, *this, std::string(), position_);
  else Fire(OnNewUnicodeText, *this, std::u16string(), position_);
  Delivered();
}

void TWLRTFReader::CheckNesting(int level, bool mayClose) {
  if (level > kRTFMaxTableDepth) {
    Damage(rtf_ec_StackOverflow);
    level = kRTFMaxTableDepth;
  }
  // One event is raised per level: going from 0 to 2 starts two tables. The level is raised before
  // the start event and lowered after the end event, so a handler sees the same level at both ends
  // of a table.
  while (tableLevel_ < level) {
    UpdateMarker();
    ++tableLevel_;
    Fire(OnTable, *this, wlf_tbl_TableStart);
  }
  if (!mayClose) return;
  while (tableLevel_ > level) {
    UpdateMarker();
    Fire(OnTable, *this, wlf_tbl_TableEnd);
    --tableLevel_;
    if (tableLevel_ == 0) rowAlignmentGiven_ = false;
  }
}

void TWLRTFReader::UpdateMarker() {
  if (!OnUpdateMarker) return;
  const TWLRTFCharProperties& cp = St().Char;
  // The marker takes on the current character properties wherever its own were not given, so this
  // must run before the events that may use the marker.
  if (std::optional<TWLRTFMarkerProperties>& m = St().Para.Marker) {
    if (!m->ColorGiven) m->Color = cp.Color;
    if (!m->FontGiven) m->FontIndex = cp.FontIndex;
    if (!m->SizeGiven) m->FontSize = cp.Size;
    if (!m->StyleGiven) m->StyleBits = cp.StyleBits;
  }
  Fire(OnUpdateMarker, *this);
}

void TWLRTFReader::ParagraphBreak(bool line) {
  UpdateMarker();
  // Text already delivered on this line, for instance at a format change, needs no empty run. In
  // "a\par\par" the first break delivers "a" and the second an empty paragraph.
  if (!text8_.empty() || !text16_.empty()) DeliverText(TDeliver::Break);
  else if (!lineHasContent_) DeliverEmpty();
  position_ = line ? rtf_ts_NewLine : rtf_ts_NewPara;
  lineHasContent_ = false;
  if (!line) paraHasContent_ = false;
  // Repeated so that the marker is also current for the paragraph that starts here.
  UpdateMarker();
}

void TWLRTFReader::TableEvent(TWLRTFTableEventKind kind) {
  UpdateMarker();
  Fire(OnTable, *this, kind);
}

void TWLRTFReader::CellEnd(bool nested) {
  // A cell mark always ends a cell of a table, even in a paragraph that forgot \intbl.
  int level = std::max(St().Para.TableLevel(), nested ? 2 : 1);
  // Needed even though DeliverText checks nesting, since that call returns at once for an empty
  // cell.
  CheckNesting(level, true);
  // Passing the level keeps DeliverText from closing the table again when the paragraph itself
  // claims a lower one.
  DeliverText(TDeliver::Text, level);
  position_ = rtf_ts_NewPara;
  lineHasContent_ = paraHasContent_ = false;
  TableEvent(wlf_tbl_CellEnd);
}

void TWLRTFReader::RowEnd(bool nested) {
  int level = std::max(St().Para.TableLevel(), nested ? 2 : 1);
  CheckNesting(level, true);
  DeliverText(TDeliver::Text, level);
  TWLRTFRowProperties& row = Row();
  // An unfinished last cell is removed before the handler sees the row. Clearing the flag keeps a
  // further row that reuses these properties from losing another cell.
  if (row.LastCellOpen && !row.Cells.empty()) row.Cells.pop_back();
  row.LastCellOpen = false;
  position_ = rtf_ts_NewPara;
  lineHasContent_ = paraHasContent_ = false;
  TableEvent(wlf_tbl_RowEnd);
}

// ---- read access ------------------------------------------------------------------------------

const TWLRTFRowProperties& TWLRTFReader::RowProps() const {
  const std::shared_ptr<TWLRTFRowProperties>& row = stack_.back().Row;
  return row ? *row : kNoRow;
}

const TWLRTFFont* TWLRTFReader::CurrentFont() const {
  int i = stack_.back().Char.FontIndex;
  // FontIndex is a position in fonts_, not the number used in the file, and it can be out of range
  // when no font is set or the table is empty.
  return i >= 0 && i < static_cast<int>(fonts_.size()) ? &fonts_[static_cast<size_t>(i)] : nullptr;
}

// The Mac double-byte code pages (TextEdit writes them, with their font charsets 78-81) as the
// Windows code pages they extend, so that their text can be converted.
int RTFUsableCodePage(int codePage) {
  switch (codePage) {
    case 10001: return 932;
    case 10002: return 950;
    case 10003: return 949;
    case 10008: return 936;
    default: return codePage;
  }
}

int TWLRTFReader::TextCodePage() const {
  // The font's charset decides how 8-bit text is converted. Text without a valid font uses the
  // document's code page.
  const TWLRTFFont* f = CurrentFont();
  return f ? FontCodePage(*f) : codePage_;
}

int TWLRTFReader::FontCodePage(const TWLRTFFont& f) const {
  switch (f.Charset) {
    // Charset 1 names no character set of its own, so the document's code page applies.
    case 1: return codePage_;
    case 78: return 932;
    case 79: return 949;
    case 80: return 936;
    case 81: return 950;
    default: return CharsetToCodePage(f.Charset);
  }
}

std::string_view TWLRTFReader::FieldInstruction() const {
  int f = stack_.back().Field;
  if (f < 0 || f >= static_cast<int>(fields_.size())) return {};
  // The view points into the field's record and is valid until the instruction grows or the
  // field's group closes.
  return fields_[static_cast<size_t>(f)]->Instruction;
}
