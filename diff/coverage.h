// Coverage: one flag per byte of a text, set where the byte lies inside the first occurrence of
// a run of three or more units of the other text. Both engines produce it; the overlay is built
// from it.
#pragma once

#include <cstdint>

#include "core/byte_buffer.h"
#include "core/text.h"
#include "diff/unit_scheme.h"

namespace dorvane {

// Runs shorter than this many units cover nothing.
inline constexpr int32_t kMinimumRunUnits = 3;

// Flag bytes, 1 for covered and 0 for not, one per byte of each text; no buffer for an empty
// text.
struct Coverage {
  ByteBuffer first;
  ByteBuffer second;
};

// The fast engine: a suffix array over both texts, near-linear time and linear memory (UTF-8
// texts with broken sequences take a slower scan; see coverage.cpp).
Coverage ComputeCoverage(TextRef first, TextRef second, const UnitScheme& scheme);

// The overlay of a text: its units in order, each unit with no covered byte as its own bytes
// and every other unit as scheme.UnitCells(unit) spaces (one per byte for the double-byte and
// single-byte schemes, so every unit stands at its own byte offset; the cells of a terminal or
// a font of half- and full-width cells for UTF-8), then spaces up to kMinimumOverlayBytes bytes
// when shorter. An uncovered lead byte that ends a text of a double-byte scheme stands as '?',
// so that it cannot pair with the space after it into another character.
Text BuildOverlay(TextRef text, const ByteBuffer& covered, const UnitScheme& scheme);

}  // namespace dorvane
