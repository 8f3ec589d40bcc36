/*
 * Turns a canvas font description into a QFont with rounded integer metrics, and answers which
 * text units need more than a plain per-unit advance. A lookup normalises the height, builds a key
 * from it, and on a miss creates the font, measures it and stores the entry; the entry then caches
 * advances as they are asked for. Entries are shared pointers, so emptying the cache leaves those
 * in use alive. The text helpers classify UTF-16 units and split strings into grapheme clusters.
 */
#include "platform/qt/WLQtFonts.h"

#include <QCoreApplication>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/qt/WLQtCanvas.h"
#include "platform/qt/WLQtConvert.h"

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char is needed because tolower is undefined for negative char values,
  // which UTF-8 bytes can be.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool IsZeroWidth(char16_t c) {
  return (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) || c == 0xFEFF;
}

int Round(double v) { return QtRound(v); }

}  // namespace

std::string QtFamilyForFace(const std::string& face) {
  // The Liberation fonts have the metrics of the Windows core fonts documents name.
  static const struct { const char* Face; const char* Family; } kMap[] = {
      {"arial", "Liberation Sans"}, {"helvetica", "Liberation Sans"}, {"ms sans serif", "Liberation Sans"},
      {"microsoft sans serif", "Liberation Sans"}, {"arial unicode ms", "Liberation Sans"}, {"", "Liberation Sans"},
      {"times new roman", "Liberation Serif"}, {"times", "Liberation Serif"}, {"ms serif", "Liberation Serif"},
      {"tms rmn", "Liberation Serif"}, {"courier new", "Liberation Mono"}, {"courier", "Liberation Mono"},
      {"symbol", "DejaVu Sans"}, {"wingdings", "DejaVu Sans"},
  };
  // Only whole names match, without regard to ASCII case; an unknown face goes to Qt under its own
  // name.
  const std::string key = Lower(face);
  for (const auto& m : kMap)
    if (key == m.Face) return m.Family;
  return face;
}

double TQtFontEntry::AdvanceSlow(char16_t c) {
  // Formatting characters take no room, whatever width the font has for them.
  if (IsZeroWidth(c)) return 0.0;
  if (c < 256) {
    if (!HaveLatin1_[c]) {
      Latin1_[c] = Metrics.horizontalAdvance(QChar(c));
      HaveLatin1_[c] = true;
    }
    return Latin1_[c];
  }
  auto it = Other_.find(c);
  if (it != Other_.end()) return it->second;
  // The table is dropped as a whole once it is past 4096 units, which bounds its memory at the
  // cost of measuring again.
  if (Other_.size() > 4096) Other_.clear();
  const double a = Metrics.horizontalAdvance(QChar(c));
  Other_.emplace(c, a);
  return a;
}

QString TQtFontEntry::Display(std::u16string_view text) const {
  if (Symbol == wlsfNone || Symbol == wlsfUnmappedSymbol)
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
  const std::u16string mapped = MapSymbolTextForDisplay(Symbol, text);
  return QString(reinterpret_cast<const QChar*>(mapped.data()), static_cast<qsizetype>(mapped.size()));
}

std::shared_ptr<TWLQtFontCache> TWLQtFontCache::Shared() {
  static std::shared_ptr<TWLQtFontCache>* shared = nullptr;
  if (!shared) {
    // The pointer itself is never freed, so no static destructor can run after Qt is gone; the
    // post routine empties the cache as the application object goes away.
    shared = new std::shared_ptr<TWLQtFontCache>(std::make_shared<TWLQtFontCache>());
    // QFont objects must not outlive the application object.
    qAddPostRoutine([] { (*shared)->Clear(); });
  }
  return *shared;
}

std::shared_ptr<TQtFontEntry> TWLQtFontCache::Get(const TWLFont& f) {
  // Height 0 means 10 points: at 96 ppi 10 * 96 / 72 gives -13. Negative heights are the em size,
  // positive ones the whole cell.
  int height = f.Height != 0 ? f.Height : -MulDiv(10, f.PixelsPerInch > 0 ? f.PixelsPerInch : 96, 72);
  height = std::clamp(height, -8192, 8192);
  if (height == 0) height = -1;
  // The resolution is left out of the key because it matters only through the height computed
  // above. The separator keeps neighbouring numbers from running together.
  std::string key = Lower(f.Name);
  key += '\x1f' + std::to_string(height) + '\x1f' + std::to_string(f.Width) + '\x1f' + std::to_string(f.Style) + '\x1f' +
         std::to_string(f.Charset);
  auto it = Entries_.find(key);
  if (it != Entries_.end()) return it->second;

  const TWLSymbolFontKind symbol = GetSymbolFontKind(f.Name, f.Charset);
  QFont q;
  const std::string family =
      (symbol == wlsfSymbol || symbol == wlsfWingdings) ? std::string("DejaVu Sans") : QtFamilyForFace(f.Name);
  q.setFamily(QString::fromUtf8(family.data(), static_cast<qsizetype>(family.size())));
  // Kerning would make an advance depend on the next character, which the cached per-unit advances
  // cannot express.
  q.setKerning(false);
  q.setStyleStrategy(QFont::StyleStrategy(QFont::PreferNoShaping | QFont::PreferAntialias));
  q.setHintingPreference(QFont::PreferVerticalHinting);
  q.setBold((f.Style & fsBold) != 0);
  q.setItalic((f.Style & fsItalic) != 0);
  // Underline and strike-out are drawn by the surface at the outline metrics' place (see ExtTextOutW).
  int em = -height;
  if (height > 0) {
    // A positive height is the cell: find the em that gives it.
    QFont probe = q;
    probe.setPixelSize(256);
    QFontMetricsF pm(probe);
    const double cell = pm.ascent() + pm.descent();
    // With a probe cell of 294 pixels at em 256, a height of 20 gives 20 * 256 / 294, rounded to
    // an em of 17.
    em = cell > 0 ? Round(height * 256.0 / cell) : height;
  }
  q.setPixelSize(std::max(1, em));
  if (f.Width > 0) {
    QFontMetricsF natural(q);
    const double average = natural.averageCharWidth();
    // Stretch is a percentage of the natural width: an average of 8 and a wanted 6 give 75. The
    // pixel size must be set before this measurement.
    if (average > 0) q.setStretch(std::clamp(Round(f.Width * 100.0 / average), 1, 4000));
  }

  // The entry copies the font and measures it at once, so q has to be complete here.
  auto e = std::make_shared<TQtFontEntry>(q);
  e->Symbol = symbol;
  e->Underline = (f.Style & fsUnderline) != 0;
  e->StrikeOut = (f.Style & fsStrikeOut) != 0;
  const QFontMetricsF& fm = e->Metrics;
  TWLTextMetric& tm = e->TM;
  tm.Ascent = std::max(1, Round(fm.ascent()));
  tm.Descent = std::max(0, Round(fm.descent()));
  tm.Height = tm.Ascent + tm.Descent;
  tm.InternalLeading = std::max(0, tm.Height - q.pixelSize());
  tm.ExternalLeading = std::max(0, Round(fm.leading()));
  tm.AveCharWidth = std::max(1, Round(fm.averageCharWidth()));
  tm.MaxCharWidth = std::max(tm.AveCharWidth, Round(fm.maxWidth()));
  tm.Overhang = 0;
  TWLOutlineMetric& om = e->OM;
  om.UnderscoreSize = std::max(1, Round(fm.lineWidth()));
  // Positions count from the baseline, positive downwards. The clamp keeps the top of the
  // underline within the descent; the strike-out below is negative because it lies above the
  // baseline.
  om.UnderscorePosition = std::clamp(Round(fm.underlinePos()), 0, tm.Descent);
  om.StrikeoutSize = om.UnderscoreSize;
  om.StrikeoutPosition = -std::max(1, Round(fm.strikeOutPos()));

  if (Entries_.size() >= 512) Entries_.clear();
  Entries_.emplace(std::move(key), e);
  return e;
}

bool IsComplexUnit(char16_t c) {
  // Nothing below U+0300 is complex, so Latin text leaves after one comparison.
  if (c < 0x0300) return false;
  return (c <= 0x036F) || (c >= 0x0483 && c <= 0x0489) || (c >= 0x0590 && c <= 0x109F) ||
         (c >= 0x1100 && c <= 0x11FF) || (c >= 0x1780 && c <= 0x18AF) || (c >= 0x1AB0 && c <= 0x1AFF) ||
         (c >= 0x1DC0 && c <= 0x1DFF) || c == 0x200C || c == 0x200D || (c >= 0x20D0 && c <= 0x20FF) ||
         (c >= 0xA8E0 && c <= 0xA8FF) || (c >= 0xD800 && c <= 0xDFFF) || (c >= 0xFB1D && c <= 0xFDFF) ||
         (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFE20 && c <= 0xFE2F) || (c >= 0xFE70 && c <= 0xFEFE);
}

bool HasComplexUnits(std::u16string_view text) {
  return std::any_of(text.begin(), text.end(), IsComplexUnit);
}

bool HasRightToLeftUnits(std::u16string_view text) {
  return std::any_of(text.begin(), text.end(), [](char16_t c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFE) ||
           c == 0x200F || c == 0x202B || c == 0x202E || c == 0x2067;
  });
}

// The result always ends with the length. Simple text "ab" gives 0, 1, 2; an emoji sequence of 8
// units followed by x gives 0, 8, 9; an empty string gives a single 0.
std::vector<int> ClusterStarts(const QString& s, bool complex) {
  std::vector<int> starts;
  const int n = static_cast<int>(s.size());
  starts.reserve(static_cast<size_t>(n) + 1);
  if (!complex) {
    for (int i = 0; i <= n; ++i) starts.push_back(i);
    return starts;
  }
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s);
  starts.push_back(0);
  while (true) {
    const qsizetype p = finder.toNextBoundary();
    if (p < 0 || p > n) break;
    if (p > starts.back()) starts.push_back(static_cast<int>(p));
    if (p == n) break;
  }
  if (starts.back() != n) starts.push_back(n);
  return starts;
}
