// The differences of a text: its maximal stretches of consecutive uncovered units, the units
// counted by the scheme's unit walk. The exit status, the JSON output and the context pieces
// all come from them.
#pragma once

#include <cstdint>
#include <vector>

#include "core/byte_buffer.h"
#include "core/text.h"
#include "diff/unit_scheme.h"

namespace dorvane::cli {

// The end of the unit that starts at text[at]: the scheme's unit walk (a grapheme cluster in
// UTF-8), the one step every part of the tool takes from unit to unit.
inline int32_t UnitEnd(const UnitScheme& scheme, const char* text, int32_t at, int32_t length) {
  return scheme.UnitEnd(text, at, length);
}

// Whether the unit of bytes [at, end) is uncovered: a byte of it is not flagged. A unit is
// covered only whole, so that a cluster whose accent alone differs (where coverage came in
// smaller pieces than the unit) still shows. Every unit of a text without a flag buffer (the
// empty text) is uncovered.
inline bool IsUncovered(const unsigned char* flags, int32_t at, int32_t end) {
  if (flags == nullptr) return true;
  for (int32_t k = at; k < end; ++k) {
    if (flags[k] == 0) return true;
  }
  return false;
}

// A stretch, 0-based: its first byte and unit in the text, and its length in both.
struct Stretch {
  int32_t byte = 0;
  int32_t bytes = 0;
  int32_t unit = 0;
  int32_t units = 0;
};

struct TextDifferences {
  int32_t bytes = 0;  // the text's length
  int32_t units = 0;  // its unit count
  std::vector<Stretch> stretches;
};

// The differences of a text from its coverage flags (one per byte; none for the empty text).
TextDifferences FindDifferences(TextRef text, const ByteBuffer& covered, const UnitScheme& scheme);

// Whether the text has an uncovered unit: the first stretch FindDifferences would find, without
// the others.
bool HasDifference(TextRef text, const ByteBuffer& covered, const UnitScheme& scheme);

}  // namespace dorvane::cli
