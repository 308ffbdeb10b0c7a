// The engine's symbols: what each byte, or each unit, of the two texts stands as in the joined
// string that the suffix array is built over. The first phase of a comparison; the filter
// (window_filter.h) and the walks (coverage.cpp) take what it hands them.
#pragma once

#include <array>
#include <cstdint>

#include "core/block_array.h"
#include "diff/unit_scheme.h"

namespace dorvane {

// One text as the engine's phases read it: its bytes and how many there are.
struct TextBytes {
  const char* bytes;
  int32_t length;
};

// The two texts, the first then the second.
using TextPair = std::array<TextBytes, 2>;

// The most symbols (the units that occur, the separator and the end) that a joined string of
// units can number: two bytes a position.
inline constexpr int32_t kWideAlphabet = 32768;

// The symbols of the texts' bytes: the byte values that occur, in their order, as 2, 3, ...
// above the end 0 and the separator 1.
struct ByteSymbols {
  std::array<uint16_t, 256> of{};  // each byte value's symbol, 0 for one that occurs in neither
  int32_t alphabet = 2;            // the symbols in use, the end and the separator included
  bool lead_bytes = false;         // a byte of either text leads a unit of several bytes
};

// Equal bytes stay equal and the order stays, so the suffix order and the LCPs are those of the
// bytes.
ByteSymbols MapSymbols(const TextPair& texts, const UnitScheme& scheme);

// The joined string of units, one symbol a unit: A 1 B 0, or nothing (no symbols) where the
// units cannot go in as symbols.
struct UnitString {
  BlockArray<uint16_t> symbols;
  int32_t length = 0;     // the joined string's, separator and end included
  int32_t first_end = 0;  // the position of the separator after the first text
  int32_t alphabet = 2;   // the symbols in use, the end and the separator included
};

// Where the units are decided by the bytes they are made of (a double-byte scheme, or UTF-8 as
// the engine takes it: well formed, a cluster a code point), each unit can go into the joined
// string as one symbol, and the engine then works on units as it works on bytes where every byte is
// a unit: a common prefix of whole symbols is a common prefix of whole units in both texts, M(p)
// and L(p) count units, and a run of N symbols is a run of N units. L(p) in units decides as L(p)
// in bytes does, since M(p) ends at a boundary and a byte common beyond the last whole unit is a
// lead byte alone. Fewer suffixes to sort: one per unit. Any symbols do that tell the units apart:
// they are numbered as they first occur. Nothing when the texts use more than kWideAlphabet - 2
// distinct units, or either ends in a lead byte alone, whose bytes the other text can hold as
// the first of a unit of two.
UnitString MapUnits(const TextPair& texts, const UnitScheme& scheme);

// Hands visit(i, unit, key) each unit of text: its offset, its length and its key, the unit's
// bytes with the first highest. Where the units are decided by their bytes, the first byte
// tells the unit's length, so no two units have one key. Double-byte schemes take a unit of
// one or two bytes without a branch on which (the text's terminator stands after its last
// byte); the length decides where the next unit starts, which follows no pattern.
template <typename Visit>
void ForEachUnit(const char* text, int32_t length, const UnitScheme& scheme, Visit visit) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text);
  if (scheme.kind() != UnitSchemeKind::kUtf8) {
    for (int32_t i = 0; i < length;) {
      const uint32_t first = bytes[i];
      const int32_t unit =
          scheme.NominalLength(static_cast<uint8_t>(first)) > 1 && i + 1 < length ? 2 : 1;
      const uint32_t second = unit == 2 ? uint32_t{bytes[i + 1]} : 0u;
      visit(i, unit, first << 24 | second << 16);
      i += unit;
    }
    return;
  }
  for (int32_t i = 0; i < length;) {
    const int32_t unit = scheme.UnitLength(text, i, length);
    uint32_t key = 0;
    for (int32_t k = 0; k < 4; ++k) key = key << 8 | (k < unit ? uint32_t{bytes[i + k]} : 0u);
    visit(i, unit, key);
    i += unit;
  }
}

}  // namespace dorvane
