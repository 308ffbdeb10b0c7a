// The filter before the index: which stretches of the two texts can take part in a run at all,
// found from windows of three bytes, and so what goes into the joined string.
#pragma once

#include <cstdint>

#include "core/chunked_stack.h"
#include "diff/symbol_map.h"

namespace dorvane {

// A stretch of one text that goes into the joined string.
struct Stretch {
  int32_t start;
  int32_t length;
};

// What the joined string holds: the stretches of each text in order, each followed by a
// separator 1 (the last by the end 0).
struct JoinedPlan {
  ChunkedStack<Stretch> stretches[2];
  int32_t length = 0;         // the joined string's, separators and end included
  int32_t first_end = 0;      // the position of the separator after the first text's last stretch
  int32_t stretch_count = 0;  // the stretches of both texts: the separators and the end
  bool shares_window = true;  // false: the texts share no window, and nothing is covered

  // Both texts whole, of first and second symbols: A 1 B 0.
  static JoinedPlan Whole(int32_t first, int32_t second);
};

// The windows' length in bytes.
inline constexpr int32_t kWindowBytes = 3;

// The stretches of both texts that go into the joined string, for runs of at least
// minimum_units units. A run of three or more units has three or more bytes, and each of its
// bytes but the last two starts a window of three bytes that stands in the other text as well:
// the q-gram lemma (Jokinen and Ukkonen, 1991). Shorter runs can lie within no window, so for a
// minimum below three the texts go in whole. A byte
// that no such window covers lies in no run and is no unit start where a run stands, so it
// decides nothing; and a run of either text, an earlier occurrence of it included, lies within
// the windows it is made of. Only where every byte is a unit can a text be cut at any byte:
// there the stretches of bytes that some common window covers go in, and a stretch between them
// of at least kShortestCut bytes stays out. With lead bytes the texts go in whole.
JoinedPlan FindStretches(const TextPair& texts, const ByteSymbols& symbols, int32_t minimum_units);

}  // namespace dorvane
