#!/usr/bin/perl
# Generates layout/WLLineBreakTable.cpp: the line-breaking class of every BMP code unit.
#
# The classes follow the line-breaking data of the Unicode 3.2/4.0 era, mapped onto the
# formatter's 20 classes. Perl's current Unicode data stands in for the old files: only code
# points already assigned in Unicode 4.0 take a class from it, later reclassifications that
# would change the old behaviour are undone (pictographs that became ID, Hangul and kana
# classes that were split off), and the explicit member lists below win over the data.
#
# Usage: perl scripts/gen-linebreak.pl > layout/WLLineBreakTable.cpp
use strict;
use warnings;
use Unicode::UCD qw(prop_invlist charprop);

my @names = qw(OP CL QU GL NS EX SY IS PR PO NU AL ID IN HY BA BB B2 ZW CM);
my %cls; @cls{@names} = (0 .. $#names);

sub members {
  my ($prop) = @_;
  my @inv = prop_invlist($prop);
  die "no data for $prop\n" unless @inv;
  my %set;
  for (my $i = 0; $i < @inv; $i += 2) {
    my $lo = $inv[$i];
    my $hi = ($i + 1 < @inv) ? $inv[$i + 1] - 1 : 0x10FFFF;
    last if $lo > 0xFFFF;
    $hi = 0xFFFF if $hi > 0xFFFF;
    $set{$_} = 1 for $lo .. $hi;
  }
  return \%set;
}

my $in40 = members('In=4.0');
my @class = ($cls{AL}) x 0x10000;

sub from_data {
  my ($target, $filter, @props) = @_;
  for my $p (@props) {
    my $m = members("Lb=$p");
    for my $cp (keys %$m) {
      next unless $in40->{$cp};
      next if $filter && !$filter->($cp);
      $class[$cp] = $cls{$target};
    }
  }
}

# Blocks where the old data had ideographic behaviour; outside them (symbols that later became
# emoji) ideographic classes of today's data are not taken.
sub east_asian {
  my ($cp) = @_;
  return ($cp >= 0x2E80 && $cp <= 0x2FFF) || ($cp >= 0x3000 && $cp <= 0x9FFF)
      || ($cp >= 0xA000 && $cp <= 0xA4CF) || ($cp >= 0xAC00 && $cp <= 0xD7AF)
      || ($cp >= 0xF900 && $cp <= 0xFAFF) || ($cp >= 0xFE30 && $cp <= 0xFE6F)
      || ($cp >= 0xFF00 && $cp <= 0xFFEF);
}

from_data('OP', undef, 'OP');
from_data('CL', undef, 'CL', 'CP');
from_data('ID', \&east_asian, 'ID', 'H2', 'H3', 'CJ');
from_data('CM', undef, 'CM', 'ZWJ');
# Combining marks of complex-context scripts break like other combining marks.
{
  my $sa = members('Lb=SA');
  my $mn = members('gc=Mn');
  my $mc = members('gc=Mc');
  for my $cp (keys %$sa) {
    next unless $in40->{$cp};
    $class[$cp] = $cls{CM} if $mn->{$cp} || $mc->{$cp};
  }
}

# Code points whose class changed after Unicode 4.0 in ways the rules above do not catch: the
# inverted marks were ambiguous (now opening), the ornate parentheses swapped their directions in
# Unicode 14, and the combining grapheme joiner was a combining mark (now glue).
$class[0xA1] = $class[0xBF] = $cls{AL};
$class[0xFD3E] = $cls{OP};
$class[0xFD3F] = $cls{CL};
$class[0x34F] = $cls{CM};

# Explicit members; each entry is a code point or [first, last].
my %explicit = (
  QU => [0x22, 0x27, 0xAB, 0xBB, 0x2018, 0x2019, [0x201B, 0x201D], 0x201F, 0x2039, 0x203A, 0x23B6,
         [0x275B, 0x275E]],
  GL => [0xA0, 0x0F0C, 0x2007, 0x2011, 0x202F, 0x2060, 0xFEFF],
  EX => [0x21, 0x3F, 0x2762, 0x2763, 0xFE56, 0xFE57, 0xFF01, 0xFF1F],
  SY => [0x2F],
  IS => [0x2C, 0x2E, 0x3A, 0x3B, 0x589],
  HY => [0x2D],
  PR => [0x24, 0x2B, 0x5C, [0xA3, 0xA5], 0xB1, 0x9F2, 0x9F3, 0xE3F, 0x17DB, [0x20A0, 0x20A6],
         [0x20A8, 0x20B1], 0x2116, 0x2212, 0x2213, 0xFE69, 0xFF04, 0xFFE1, 0xFFE5, 0xFFE6],
  PO => [0x25, 0xA2, 0xB0, [0x2030, 0x2037], 0x20A7, 0x2103, 0x2109, 0x2126, 0xFDFC, 0xFE6A, 0xFF05,
         0xFFE0],
  BA => [0x09, 0x7C, 0xAD, 0x58A, 0x0F0B, 0x1361, 0x1680, 0x17D5, [0x2000, 0x2006], [0x2008, 0x200A],
         0x2010, 0x2012, 0x2013, 0x2027, 0x205F],
  BB => [0xB4, 0x2C8, 0x2CC, 0x1806],
  B2 => [0x2014],
  ZW => [0x200B],
  IN => [[0x2024, 0x2026]],
  NU => [(map { [$_, $_ + 9] } 0x30, 0x660, 0x6F0, 0x966, 0x9E6, 0xA66, 0xAE6, 0xB66, 0xC66, 0xCE6,
          0xD66, 0xE50, 0xED0, 0xF20, 0x1040, 0x17E0, 0x1810), [0xBE7, 0xBEF], [0x1369, 0x1371]],
  NS => [0xE5A, 0xE5B, 0x17D4, [0x17D6, 0x17DA], 0x203C, 0x2044, 0x3005, 0x301C, 0x303B, 0x303C,
         0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087, 0x308E, 0x3095,
         0x3096, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5,
         0x30F6, [0x31F0, 0x31FF], [0x309B, 0x309E], 0x30A0, 0x30A1, 0x30FB, 0x30FD, 0xFE54, 0xFE55,
         0xFF1A, 0xFF1B, 0xFF65, [0xFF67, 0xFF70], 0xFF9E, 0xFF9F],
  ID => [[0x4E00, 0x9FA5], [0x3400, 0x4DB5], [0xA000, 0xA48C], [0xA490, 0xA4C6], [0xAC00, 0xD7A3],
         [0x1100, 0x1159], 0x115F, 0x3000, 0x30FC],
  CM => [[0x1160, 0x11A2], [0x11A8, 0x11F9], [0x200C, 0x200F], [0x202A, 0x202E], [0x206A, 0x206F],
         [0xFE00, 0xFE0F], [0xFFF9, 0xFFFB], [0x00, 0x08], 0x0B, [0x0E, 0x1F], [0x7F, 0x9F]],
);

# Only the listed code points belong to these classes: today's data may put others there.
my %exact = map { $_ => 1 } qw(QU GL EX SY IS HY PR PO BA BB B2 ZW IN NU NS);
for my $cp (0 .. 0xFFFF) {
  $class[$cp] = $cls{AL} if $exact{$names[$class[$cp]]};
}
for my $name (sort keys %explicit) {
  for my $e (@{ $explicit{$name} }) {
    my ($lo, $hi) = ref $e ? @$e : ($e, $e);
    $class[$_] = $cls{$name} for $lo .. $hi;
  }
}
# Spaces, line ends and the paragraph and line separators are left to the break search.
$class[$_] = $cls{AL} for (0x0A, 0x0C, 0x0D, 0x20, 0x2028, 0x2029);

# Run-length ranges: each entry is the first code unit of a run and its class.
my @runs;
for my $cp (0 .. 0xFFFF) {
  push @runs, [$cp, $class[$cp]] if $cp == 0 || $class[$cp] != $class[$cp - 1];
}

print <<"HDR";
// Generated by scripts/gen-linebreak.pl; do not edit. Run-length ranges of the line-breaking
// class of every BMP code unit: a run starts at First and lasts until the next run.
#include "layout/WLLineBreak.h"

namespace wllinebreak_detail {

extern const TWLLineBreakRun kLineBreakRuns[];
extern const int kLineBreakRunCount;

const TWLLineBreakRun kLineBreakRuns[] = {
HDR
my $line = '';
for my $r (@runs) {
  my $item = sprintf('{0x%04X, lb%s},', $r->[0], $names[$r->[1]]);
  if (length($line) + length($item) + 1 > 100) { print "$line\n"; $line = ''; }
  $line .= ($line eq '' ? '  ' : ' ') . $item;
}
print "$line\n" if $line ne '';
printf "};\n\nconst int kLineBreakRunCount = %d;\n\n}  // namespace wllinebreak_detail\n", scalar(@runs);
