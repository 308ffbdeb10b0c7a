// The matches M(p) of texts with broken UTF-8 sequences, found whole before the backward walk
// decides them (see coverage.cpp).
#pragma once

#include <cstdint>

#include "diff/joined_layout.h"
#include "diff/symbol_map.h"
#include "diff/unit_scheme.h"

namespace dorvane {

// M(p) for texts with broken UTF-8 sequences, where a boundary inside a common prefix can
// depend on the bytes after it: every other-text unit start q is a candidate with its own
// aligned length, the longest prefix of its LCP with p that ends at a real boundary of q's
// text (the boundary bits). Two walks of suffix order, one from each end, find for each p the
// best candidate on their side of it, with a stack of CandidateGroup per text: the unit
// starts walked past, grouped by their LCP with the current rank, which only falls on the
// way, as in the bottom-up walk of LCP intervals (Abouelhoda, Kurtz and Ohlebusch, 2004). A
// group keeps what the boundaries of its members can still give (see CandidateGroup),
// so merging groups where the LCP falls costs the same whatever their size. The LCPs grow
// towards the top, and a group's aligned length is at most kMaximumUnitBytes - 1 short of its
// LCP: the search from the top stops within four groups once a length holds the minimum run's
// units, which every length above its always_bytes() does. Linear time. A
// group that has every boundary of the group beneath it takes its place (PushGroup), so the
// stacks stay short where units repeat; at most they take 12 bytes per unit start.
// This path runs only for texts with broken sequences.
// Puts the LCP array into suffix order (lcp) and M(p) into the cell of each p; sa is the suffix
// array of the joined string of the two whole texts that at describes.
void MatchAcrossBrokenSequences(const TextPair& texts, const UnitScheme& scheme,
                                const MinimumRun& minimum, const JoinedLayout& at,
                                const int32_t* sa, int32_t* lcp, Cell* cells);

}  // namespace dorvane
