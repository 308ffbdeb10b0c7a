// The step-by-step procedure's segmentation: a text cut into its units as a unit scheme groups
// its bytes, by writing a TAB after every unit and splitting at the TABs. The unit list holds
// one text per unit, numbered from 1 (in UTF-8 a unit is an extended grapheme cluster, the
// scheme's UnitEnd). The engine walks units in place and never builds lists.
#pragma once

#include <cstdint>

#include "core/text.h"
#include "diff/reference/array.h"
#include "diff/unit_scheme.h"

namespace dorvane {

// A copy of text with the separator's byte after every unit. An empty separator stands for one
// space; of a longer separator only the first byte is used. A lead byte that is the text's last
// byte is a unit by itself and is copied without a separator after it. No text or the empty
// text gives the empty text.
Text SegmentText(TextRef text, TextRef separator, const UnitScheme& scheme);

// The pieces of text between occurrences of separator (non-empty), found only at unit starts.
// Empty pieces are held as no text; a separator at the very end adds no empty last piece.
TextArray SplitText(TextRef text, TextRef separator, const UnitScheme& scheme);

// Replaces units with the unit list of text and returns its element count. A TAB unit stands
// in the list as two empty elements.
int32_t SplitIntoUnits(TextRef text, TextArray& units, const UnitScheme& scheme);

}  // namespace dorvane
