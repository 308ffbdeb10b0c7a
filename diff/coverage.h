// Coverage: one flag per byte of a text, set where the byte lies inside the first occurrence of
// a run of the minimum run's units or more (three unless a comparison asks for another) of the
// other text. In UTF-8 the units are extended grapheme clusters, and a run stands at a place only
// where the text's clusters from there are the run's. Both engines produce it; the overlay is
// built from it (diff/overlay.h). The flags of all bytes of a unit are alike.
#pragma once

#include <cstdint>
#include <limits>

#include "core/byte_buffer.h"
#include "core/text.h"
#include "diff/unit_scheme.h"

namespace dorvane {

// Runs shorter than this many units cover nothing, unless a comparison asks for another minimum.
inline constexpr int32_t kMinimumRunUnits = 3;

// Flag bytes, 1 for covered and 0 for not, one per byte of each text; no buffer for an empty
// text.
struct Coverage {
  ByteBuffer first;
  ByteBuffer second;
};

// The most bytes the two texts may hold together for ComputeCoverage: it joins them, with a
// separator and an end symbol, into one string whose positions and lengths are 32-bit signed
// integers, so the joined length may be at most INT32_MAX. Callers that read texts of any
// length (the command line's kMaximumPairBytes) refuse longer pairs with this bound.
inline constexpr int64_t kMaximumEnginePairBytes = std::numeric_limits<int32_t>::max() - 2;

// The most working storage ComputeCoverage holds at once, per byte of the pair, apart from the
// flags it returns: three arrays of 32-bit entries per position of the joined string. Two
// of them are the suffix array and the cells that end up holding the matches; the backward
// walk's stacks, which grow to a whole text when its suffixes come in order of position (one
// byte repeated), take at most 8 bytes a rank it has passed, and it gives back the suffix
// array's pages as it passes them, within a stride of 64 Ki ranks. Texts of a double-byte
// scheme that end in a lead byte alone have their matches found by a walk of its own first
// (see coverage.cpp), which leaves an LCP array in suffix order that the backward walk gives
// back in the same way. UTF-8 texts that hold a malformed byte or a cluster of several code
// points are compared as a coded pair (diff/cluster_code.h): the storage above is then per
// byte of that pair, which holds the same bytes or fewer for text as people write it, and the
// coded pair itself is held as well.
inline constexpr int32_t kEngineBytesPerInputByte = 12;

// The fast engine: a suffix array over both texts, near-linear time and linear memory. Runs of
// fewer than minimum_run units cover nothing (below 1 it counts as 1: every run holds a unit).
// The texts hold at most kMaximumEnginePairBytes together; a longer pair ends the process with
// the fatal report of a pair too long (Failure::kPairTooLong), and so does a UTF-8 pair whose
// coded form is longer or holds more distinct clusters than there are code points (see
// CodeClusters).
Coverage ComputeCoverage(TextRef first, TextRef second, const UnitScheme& scheme,
                         int32_t minimum_run = kMinimumRunUnits);

}  // namespace dorvane
