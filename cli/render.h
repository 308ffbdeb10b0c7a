// Lines as a terminal shows them: a text (or a piece of it) with its differing units marked, and
// its overlay line, whose units stand in the same columns.
//
// With notation (standard output a terminal, or colour forced) nothing reaches the terminal raw:
// a control character (C0 but TAB, DEL, and C1 in UTF-8) is written as ^[, ^J, ^? or <U+0085>,
// covered or not, so that each text stays on one line and no escape sequence of a text acts on
// the terminal; a differing zero-width unit is written as <U+200B>. In colour the differing
// units are red (first text) or azure (second); a differing blank (space, TAB, no-break or
// ideographic space) takes a background in that colour so that its cell shows, and a differing
// zero-width unit's notation is in reverse video. Colour starts and ends only between units.
#pragma once

#include <cstdint>

#include "core/text.h"
#include "diff/compare.h"
#include "diff/unit_scheme.h"

namespace dorvane::cli {

struct LineStyle {
  bool notation = false;
  bool colour = false;
  Side side = Side::kFirst;
};

// The columns between tab stops on a terminal.
inline constexpr int32_t kTabStop = 8;

// Bytes [begin, end) of the text (unit boundaries) and a line end: each unit as itself, or as
// its notation, coloured where it is uncovered. flags: one per byte of the text, none for the
// empty text.
void WriteTextLine(TextRef text, int32_t begin, int32_t end, const unsigned char* flags,
                   const UnitScheme& scheme, const LineStyle& style);

// The overlay of bytes [begin, end) and a line end: every uncovered unit as WriteTextLine
// writes it without colour, every covered one as many spaces as the columns it takes there (a
// TAB as a TAB), up to the last uncovered unit.
void WriteOverlayLine(TextRef text, int32_t begin, int32_t end, const unsigned char* flags,
                      const UnitScheme& scheme, const LineStyle& style);

}  // namespace dorvane::cli
