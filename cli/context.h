// Context pieces: each difference of a text with up to N units of context either side, pieces
// whose context meets or overlaps merged into one.
#pragma once

#include <cstdint>
#include <vector>

#include "cli/differences.h"
#include "core/text.h"
#include "diff/unit_scheme.h"

namespace dorvane::cli {

// A piece of a text: bytes [begin, end), both unit boundaries.
struct Hunk {
  int32_t begin = 0;
  int32_t end = 0;
};

// The pieces of the text in order, from its differences (FindDifferences of the same text and
// scheme) and the context in units.
std::vector<Hunk> FindHunks(TextRef text, const UnitScheme& scheme,
                            const TextDifferences& differences, int32_t context);

}  // namespace dorvane::cli
