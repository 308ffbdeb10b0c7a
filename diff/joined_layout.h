// What the engine's walks share about the joined string (coverage.cpp):
// the cells that hold the matches, where each text lies, and which positions start units.
// Private to the engine.
#pragma once

#include <cstdint>

#include "diff/coverage.h"
#include "diff/symbol_map.h"
#include "diff/unit_scheme.h"

namespace dorvane {

// The minimum run of one comparison: the fewest units a run holds to cover anything.
class MinimumRun {
 public:
  // Below 1 counts as 1: every run holds a unit.
  MinimumRun(int32_t minimum_run, const UnitScheme& scheme)
      : units_(minimum_run > 1 ? minimum_run : 1), always_bytes_(AlwaysBytes(units_, scheme)) {}

  int32_t units() const { return units_; }
  // Every run of more bytes than this holds units() units in the scheme.
  int32_t always_bytes() const { return always_bytes_; }

  // True when the t bytes at run, parsed alone, make at least units() units: the unit count of
  // a run of those bytes in its own text.
  bool HeldBy(const char* run, int32_t t, const UnitScheme& scheme) const {
    return HoldsUnits(run, t, scheme, units_, always_bytes_);
  }
  // The same for a minimum of `minimum` units whose always_bytes() is always_bytes, for callers
  // that hold the two as constants.
  static bool HoldsUnits(const char* run, int32_t t, const UnitScheme& scheme, int32_t minimum,
                         int32_t always_bytes) {
    if (t < minimum) return false;
    if (!scheme.HasMultiByteUnits() || t > always_bytes) return true;
    int32_t units = 0;
    for (int32_t i = 0; i < t; i += scheme.UnitLength(run, i, t)) {
      if (++units >= minimum) return true;
    }
    return false;
  }

 private:
  // Beyond units - 1 units of the scheme's longest length another unit has begun. Capped: no
  // run is longer than INT32_MAX bytes.
  static int32_t AlwaysBytes(int32_t units, const UnitScheme& scheme) {
    const int64_t longest = !scheme.HasMultiByteUnits()              ? 1
                            : scheme.kind() == UnitSchemeKind::kUtf8 ? kMaximumUnitBytes
                                                                     : 2;
    const int64_t bytes = (int64_t{units} - 1) * longest;
    return bytes < INT32_MAX ? static_cast<int32_t>(bytes) : INT32_MAX;
  }

  int32_t units_;
  int32_t always_bytes_;
};

// One cell per position of the joined string, in text order. It first holds the permuted LCP
// array, then from the walk that reaches its rank on M(p) (0 where p starts no unit); its top
// bit tells, when lead bytes occur, whether the position is a boundary of its text (a unit
// start, the separator or the end) rather than a trail byte. Lengths stay below 2^31, so the
// bit is free.
using Cell = uint32_t;
inline constexpr Cell kBoundaryBit = Cell{1} << 31;
inline constexpr Cell kValueMask = kBoundaryBit - 1;

// Where the texts lie in the joined string, and what each position is; the passes work on a
// copy of it and on raw views of the arrays.
struct JoinedLayout {
  int32_t first_length;  // the position of the first text's last separator
  int32_t end;           // the end's position
  int32_t ends;          // the separators and the end, which sort first: ranks 0 to ends - 1
  bool lead_bytes;
  const Cell* cells;

  bool InFirst(int32_t g) const { return g < first_length; }
  // The end of the text that holds g: the global position of its separator or end.
  int32_t TextEnd(int32_t g) const { return InFirst(g) ? first_length : end; }
  // Text index 0 for the first text, 1 for the second, -1 for a position that starts no
  // unit; r is g's rank. Without lead bytes every byte starts a unit and the boundary bits
  // are not set.
  int Side(int32_t g, int32_t r) const {
    if (r < ends) return -1;
    if (lead_bytes && (cells[g] & kBoundaryBit) == 0) return -1;
    return InFirst(g) ? 0 : 1;
  }
  // The longest prefix of a common stretch of length l starting at unit start i that ends at
  // a unit boundary of i's text: l less the trail bytes of a unit it cuts, at most three.
  int32_t Aligned(int32_t i, int32_t l) const {
    if (!lead_bytes) return l;
    while ((cells[i + l] & kBoundaryBit) == 0) --l;
    return l;
  }
};

// The bytes at position g of a joined string of the two whole texts, A 1 B 0.
inline const char* BytesAt(const TextPair& texts, int32_t g) {
  const int32_t first_length = texts[0].length;
  return g < first_length ? texts[0].bytes + g : texts[1].bytes + (g - first_length - 1);
}

}  // namespace dorvane
