// The uncovered stretches of a text in overlay places, and the questions the window asks of
// them; each a binary search over the stretches in order.
#include "app/stretches.h"

#include <algorithm>

namespace dorvane::app {

// Returns no stretches for an empty text or a coverage shorter than the text. Otherwise it walks
// the text one unit at a time, keeping two offsets: at in the text and place in the overlay. A
// covered unit in UTF-8 moves place by its cells rather than its bytes; a covered two-byte unit
// that UnitCells counts as one cell moves at by 2 but place by 1.
Stretches Stretches::Of(TextRef text, const ByteBuffer& covered, const UnitScheme& scheme) {
  std::vector<Stretch> stretches;
  const int32_t length = ByteLength(text);
  if (length == 0 || covered.Length() < length) return Stretches();
  const char* bytes = text.c_str();
  const unsigned char* flags = covered.Data();
  const bool in_cells = scheme.kind() == UnitSchemeKind::kUtf8;
  int32_t at = 0;     // in the text
  int32_t place = 0;  // in the overlay
  while (at < length) {
    const int32_t unit = scheme.UnitLength(bytes, at, length);
    bool shown = true;
    // A unit counts as shown only when none of its bytes is flagged covered.
    for (int32_t k = 0; k < unit; ++k) shown = shown && flags[at + k] == 0;
    const int32_t width = shown || !in_cells ? unit : scheme.UnitCells(bytes + at, unit);
    if (shown) {
      // Only shown units are pushed, so an end equal to place means nothing with width lay
      // between; the unit then extends the last stretch, so units in a row make one stretch.
      if (!stretches.empty() && stretches.back().end == place) {
        stretches.back().end = place + width;
      } else {
        stretches.push_back(Stretch{place, place + width});
      }
    }
    at += unit;
    place += width;
  }
  return Stretches(std::move(stretches));
}

namespace {

// The first stretch that ends after offset.
auto FirstEndingAfter(const std::vector<Stretch>& stretches, int32_t offset) {
  // Relies on the stretches being in order and apart, so their ends ascend; the result is the
  // first stretch whose end exceeds offset.
  return std::upper_bound(stretches.begin(), stretches.end(), offset,
                          [](int32_t value, const Stretch& s) { return value < s.end; });
}

// The first stretch that starts at or after offset.
auto FirstStartingFrom(const std::vector<Stretch>& stretches, int32_t offset) {
  // The starts ascend like the ends, so the result is the first stretch with start not below
  // offset.
  return std::lower_bound(stretches.begin(), stretches.end(), offset,
                          [](const Stretch& s, int32_t value) { return s.start < value; });
}

}  // namespace

// With stretches [2,5) and [8,9), Contains(5) finds [8,9) as the first ending after 5; its start 8
// lies past 5, so the result is false.
bool Stretches::Contains(int32_t offset) const {
  const auto found = FirstEndingAfter(stretches_, offset);
  return found != stretches_.end() && found->start <= offset;
}

// The first stretch ending after start meets [start, end) exactly when it begins before end,
// because the stretches are half-open.
bool Stretches::Meets(int32_t start, int32_t end) const {
  const auto found = FirstEndingAfter(stretches_, start);
  return found != stretches_.end() && found->start < end;
}

// The index of the first stretch starting at or after offset is the count of stretches that start
// before it.
int Stretches::Before(int32_t offset) const {
  return static_cast<int>(FirstStartingFrom(stretches_, offset) - stretches_.begin());
}

// The stretches from the first one ending after offset to the end each have a byte at or after
// offset.
int Stretches::From(int32_t offset) const {
  return static_cast<int>(stretches_.end() - FirstEndingAfter(stretches_, offset));
}

// With [2,5) and [8,9), NextStart(8) finds no start of at least 9 and wraps to 2.
int32_t Stretches::NextStart(int32_t offset) const {
  if (stretches_.empty()) return -1;
  const auto next = FirstStartingFrom(stretches_, offset + 1);
  return next != stretches_.end() ? next->start : stretches_.front().start;
}

// The stretch before the first one starting at or after offset is the last that starts before it;
// at the front the search wraps to the last stretch.
int32_t Stretches::PreviousStart(int32_t offset) const {
  if (stretches_.empty()) return -1;
  const auto next = FirstStartingFrom(stretches_, offset);
  return next != stretches_.begin() ? std::prev(next)->start : stretches_.back().start;
}

}  // namespace dorvane::app
