// The stretches of a text that a comparison left uncovered, as places of its overlay (the
// caption of the label over the text's box): the runs of units in a row with no covered byte.
// What the label marks where a unit leaves no ink, what the edge markers count beyond the view,
// and where F8 moves the caret. Plain data and pure functions.
#pragma once

#include <cstdint>
#include <vector>

#include "core/byte_buffer.h"
#include "core/text.h"
#include "diff/unit_scheme.h"

namespace dorvane::app {

// A stretch: the overlay bytes [start, end) of uncovered units in a row.
struct Stretch {
  int32_t start;
  int32_t end;
  friend bool operator==(const Stretch&, const Stretch&) = default;
};

class Stretches {
 public:
  Stretches() = default;
  explicit Stretches(std::vector<Stretch> stretches) : stretches_(std::move(stretches)) {}

  // The stretches of text given the coverage of its bytes (one flag a byte), its units as
  // scheme groups them, placed as the overlay places them (diff/overlay.h): a unit with no
  // covered byte keeps its bytes, any other takes the spaces of its cells in UTF-8 and its own
  // bytes' places otherwise.
  static Stretches Of(TextRef text, const ByteBuffer& covered, const UnitScheme& scheme);

  const std::vector<Stretch>& all() const { return stretches_; }
  bool empty() const { return stretches_.empty(); }
  int count() const { return static_cast<int>(stretches_.size()); }

  // True when the overlay byte at offset lies in a stretch.
  bool Contains(int32_t offset) const;
  // True when some stretch meets the overlay bytes [start, end).
  bool Meets(int32_t start, int32_t end) const;
  // The stretches with a byte before offset, and those with a byte at or after offset.
  int Before(int32_t offset) const;
  int From(int32_t offset) const;
  // The start of the first stretch that starts after offset, else of the first one (around the
  // end); the start of the last stretch that starts before offset, else of the last one. -1
  // without stretches.
  int32_t NextStart(int32_t offset) const;
  int32_t PreviousStart(int32_t offset) const;

 private:
  std::vector<Stretch> stretches_;  // in order, apart
};

}  // namespace dorvane::app
