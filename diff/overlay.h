// The overlay of a text: what the comparison shows of it once its coverage is known.
#pragma once

#include "core/byte_buffer.h"
#include "core/text.h"
#include "diff/unit_scheme.h"

namespace dorvane {

// The overlay of a text: its units in order, each unit with no covered byte as its own bytes
// and every other unit as scheme.UnitCells(unit) spaces (one per byte for the double-byte and
// single-byte schemes, so every unit stands at its own byte offset; for UTF-8, whose units are
// extended grapheme clusters, the columns a terminal gives the cluster, and a covered TAB stays
// a TAB), then spaces up to kMinimumOverlayBytes bytes when shorter. An uncovered lead byte
// that ends a text of a double-byte scheme stands as '?', so that it cannot pair with the space
// after it into another character. covered holds one flag a byte of text (see Coverage), alike
// for all bytes of a unit.
Text BuildOverlay(TextRef text, const ByteBuffer& covered, const UnitScheme& scheme);

}  // namespace dorvane
