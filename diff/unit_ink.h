// What a unit puts on the screen, for callers that must show a difference that prints no ink
// (the command line's colours and notation, the window's labels).
//
//   Ink UnitInk(const char* unit, int32_t bytes, const UnitScheme& scheme)
//
// takes one unit as the scheme's UnitEnd delimits it (a UTF-8 extended grapheme cluster, or a
// code-page character) and tells:
//   kInk        it prints something visible;
//   kBlank      it takes cells (UnitCells > 0) but leaves them empty: white space such as the
//               space, NO-BREAK SPACE, IDEOGRAPHIC SPACE and the other White_Space characters,
//               alone or followed by default-ignorable code points; on the code pages the
//               space 0x20, the double-byte ideographic space (A1A1 in 936 and 949, 8140 in
//               932, A140 in 950) and the single-byte no-break space (0xA0; 0xFF in the DOS
//               code pages 437, 850 and 866);
//   kZeroWidth  it takes no cell (UnitCells == 0): U+200B to U+200F, U+2060 to U+2064, U+FEFF,
//               a variation selector or combining mark alone, a lone ZWJ;
//   kControl    a control character, which a terminal would act on: C0 but TAB, DEL, and C1
//               (U+0080 to U+009F in UTF-8, 0x80 to 0x9F in the ISO 8859 code pages); CR LF is
//               one unit and a control; UnitCells gives 0 for it, callers print notation;
//   kTab        TAB (0x09);
//   kMalformed  a byte that is no character: a UTF-8 byte that starts no well-formed sequence,
//               a lead byte that the text ends after (UnitCells gives 1).
#pragma once

#include <cstdint>

#include "diff/unit_scheme.h"

namespace dorvane {

enum class Ink : uint8_t { kInk, kBlank, kZeroWidth, kControl, kTab, kMalformed };

Ink UnitInk(const char* unit, int32_t bytes, const UnitScheme& scheme);

}  // namespace dorvane
