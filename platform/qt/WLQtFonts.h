// Realised fonts of the Qt surface (internal to platform/qt): a QFont per canvas font, with its
// metrics in canvas pixels and cached advances.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/WLCanvas.h"
#include "platform/WLCanvasSymbols.h"

struct TQtFontEntry {
  explicit TQtFontEntry(const QFont& font) : Font(font), Metrics(font) {}
  QFont Font;
  QFontMetricsF Metrics;
  TWLTextMetric TM;
  TWLOutlineMetric OM;
  TWLSymbolFontKind Symbol = wlsfNone;
  bool Underline = false;
  bool StrikeOut = false;
  // Advance of one unit that forms a character of its own (Latin-1 from a table once known).
  double Advance(char16_t c) { return c < 256 && HaveLatin1_[c] ? Latin1_[c] : AdvanceSlow(c); }
  // The text as it is shown (symbol fonts mapped), unit for unit.
  QString Display(std::u16string_view text) const;

private:
  double AdvanceSlow(char16_t c);
  double Latin1_[256];
  bool HaveLatin1_[256] = {};
  std::unordered_map<char16_t, double> Other_;
};

class TWLQtFontCache {
public:
  // One cache for the process, emptied when the application object goes away.
  static std::shared_ptr<TWLQtFontCache> Shared();
  std::shared_ptr<TQtFontEntry> Get(const TWLFont& font);
  void Clear() { Entries_.clear(); }

private:
  std::unordered_map<std::string, std::shared_ptr<TQtFontEntry>> Entries_;
};

// Units that need shaping or grapheme clustering (marks, joiners, complex scripts, surrogates).
bool IsComplexUnit(char16_t c);
bool HasComplexUnits(std::u16string_view text);
// Right-to-left letters (Hebrew, Arabic and their neighbours) and the directional controls.
bool HasRightToLeftUnits(std::u16string_view text);
// Start of each grapheme cluster of s, followed by s.size().
std::vector<int> ClusterStarts(const QString& s, bool complex);
