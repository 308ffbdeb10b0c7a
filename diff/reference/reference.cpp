// The step-by-step comparison and the text routines only it uses. It returns its overlays and
// coverage; nothing in it reaches a window.
#include "diff/reference/reference.h"

#include <cstring>

#include "diff/reference/segment.h"

namespace dorvane {
namespace {

constexpr char kMarkByte = 0x14;

// A mask of `length` mark bytes, joined one byte at a time. The masks are as long as their
// texts: runs are only ever found inside the text, and the mask is cut to its length anyway.
Text MarkBytes(int32_t length) {
  const Text mark = CharText(kMarkByte);
  Text mask;
  for (int32_t i = 0; i < length; ++i) mask = JoinTexts(mask, mark);
  return mask;
}

// Marks the first occurrence of one run in haystack: its bytes go into mask, and its place is
// flagged as covered.
void MarkRun(const Text& run, TextRef haystack, Text& mask, ByteBuffer& covered,
             const UnitScheme& scheme) {
  const int32_t d = FirstOccurrence(haystack, run, scheme);
  if (d == -1) return;
  OverwriteAt(run, mask, d - 1);
  std::memset(covered.Data() + (d - 1), 1, static_cast<std::size_t>(ByteLength(run)));
}

// Every run of `minimum` or more units of `units` is searched in haystack. Since a run is only
// ever found where the haystack holds its very bytes, the order of the writes does not matter,
// and both ways of building the runs give the same mask.
void MarkRuns(const TextArray& units, int32_t count, TextRef haystack, Text& mask,
              ByteBuffer& covered, const UnitScheme& scheme, int32_t minimum,
              RunBuilding building) {
  if (building == RunBuilding::kAfresh) {
    for (int32_t j = minimum; j <= count; ++j) {
      for (int32_t k = 1; k <= count - j + 1; ++k) {
        Text run;
        for (int32_t u = k; u < k + j; ++u) run = JoinTexts(run, units.At(u));
        MarkRun(run, haystack, mask, covered, scheme);
      }
    }
    return;
  }
  for (int32_t k = 1; k <= count - minimum + 1; ++k) {
    Text run;
    for (int32_t u = k; u <= count; ++u) {
      run = JoinTexts(run, units.At(u));
      if (u - k + 1 >= minimum) MarkRun(run, haystack, mask, covered, scheme);
    }
  }
}

struct Marked {
  TextArray units1;
  TextArray units2;
  int32_t n1 = 0;
  int32_t n2 = 0;
  Text mask1;
  Text mask2;
  Coverage coverage;
};

// Runs of fewer than minimum_run units cover nothing; below 1 it counts as 1, as every run holds
// a unit.
Marked MarkBoth(TextRef first, TextRef second, const UnitScheme& scheme, int32_t minimum_run,
                RunBuilding building) {
  const int32_t minimum = minimum_run > 1 ? minimum_run : 1;
  Marked m;
  m.n1 = UnitsForComparison(first, m.units1, scheme);
  m.n2 = UnitsForComparison(second, m.units2, scheme);
  m.mask1 = MarkBytes(ByteLength(first));
  m.mask2 = MarkBytes(ByteLength(second));
  m.coverage.first = ByteBuffer::New(ByteLength(first));
  m.coverage.second = ByteBuffer::New(ByteLength(second));
  if (!m.coverage.first.IsNone()) {
    std::memset(m.coverage.first.Data(), 0, static_cast<std::size_t>(ByteLength(first)));
  }
  if (!m.coverage.second.IsNone()) {
    std::memset(m.coverage.second.Data(), 0, static_cast<std::size_t>(ByteLength(second)));
  }
  // The runs of each text are searched in the other input text, never in a mask.
  MarkRuns(m.units1, m.n1, second, m.mask2, m.coverage.second, scheme, minimum, building);
  MarkRuns(m.units2, m.n2, first, m.mask1, m.coverage.first, scheme, minimum, building);
  m.mask1 = HeadBytes(m.mask1, ByteLength(first));
  m.mask2 = HeadBytes(m.mask2, ByteLength(second));
  return m;
}

// The overlay by unit numbers: unit p of the list at byte offset p - 1. Numbers beyond the
// unit list, and units that would not fit, are left out.
Text LiteralOverlay(TextRef text, const Text& mask, const TextArray& units, int32_t count,
                    const UnitScheme& scheme) {
  const int32_t length = ByteLength(text);
  const int32_t overlay_length = length > 10000 ? length : 10000;
  Text overlay = BlankText(overlay_length);
  IntArray positions(NewArray(overlay_length + 1));
  const int32_t c = CollectMarkPositions(mask, positions, scheme);
  for (int32_t l = 1; l <= c; ++l) {
    const int32_t p = positions.At(l);
    if (p > count) continue;
    const char* unit = units.At(p);
    if (p - 1 + ByteLength(unit) <= overlay_length) OverwriteAt(unit, overlay, p - 1);
  }
  return overlay;
}

// In UTF-8 the units of the haystack from the candidate must be the needle's: the match must
// end where a cluster of the haystack ends (a cluster that goes on past it is another unit).
bool EndsOnUnitBoundary(const char* haystack, int32_t length, int32_t start, int32_t end,
                        const UnitScheme& scheme) {
  if (scheme.kind() != UnitSchemeKind::kUtf8) return true;
  int32_t at = start;
  while (at < end) at = scheme.UnitEnd(haystack, at, length);
  return at == end;
}

}  // namespace

int32_t FirstOccurrence(TextRef haystack, TextRef needle, const UnitScheme& scheme) {
  const int32_t needle_length = ByteLength(needle);
  const int32_t haystack_length = ByteLength(haystack);
  if (needle_length == 0) return haystack_length != 0 ? 1 : -1;
  const char* h = haystack.get();
  int32_t candidate = 0;
  int32_t r = haystack_length;
  while (r >= needle_length) {
    if (std::memcmp(h + candidate, needle.get(), static_cast<std::size_t>(needle_length)) == 0 &&
        EndsOnUnitBoundary(h, haystack_length, candidate, candidate + needle_length, scheme)) {
      return candidate + 1;
    }
    // A lead byte right before the terminator is the last unit: the walk ends after it.
    const int32_t unit = scheme.UnitEnd(h, candidate, haystack_length) - candidate;
    candidate += unit;
    r -= unit;
  }
  return -1;
}

Text HeadBytes(TextRef text, int32_t n) {
  const int32_t length = ByteLength(text);
  const int32_t take = n < length ? n : length;
  if (take <= 0) return Text();
  return TextFromBytes(text.get(), take);
}

void OverwriteAt(TextRef source, Text& target, int32_t offset) {
  const int32_t n = ByteLength(source);
  if (n == 0) return;
  std::memcpy(target.data() + offset, source.get(), static_cast<std::size_t>(n));
}

int32_t CollectMarkPositions(TextRef mask, IntArray& positions, const UnitScheme& scheme) {
  positions.Record().SetSize(0);
  const char* m = mask.c_str();
  const int32_t length = ByteLength(mask);
  int32_t counter = 0;
  int32_t size = 0;
  for (int32_t i = 0; i < length;) {
    ++counter;
    // A lead byte at the very end is a unit of one byte; the walk never reads past the end.
    const int32_t unit = scheme.UnitEnd(m, i, length) - i;
    if (unit == 1 && m[i] == kMarkByte) {
      positions.Record().SetSize(++size);
      positions.Set(size, counter);
    }
    i += unit;
  }
  return size;
}

int32_t UnitsForComparison(TextRef text, TextArray& units, const UnitScheme& scheme) {
  TextArray split(NewArray(10000));
  const int32_t pieces = SplitIntoUnits(text, split, scheme);
  // Every unit but a TAB unit is a non-empty element; a TAB unit is a pair of empty ones.
  int32_t count = 0;
  for (int32_t k = 1; k <= pieces; ++k) {
    if (split.At(k) == nullptr) ++k;
    ++count;
  }
  TextArray merged(NewArray(count));
  const Text tab = CharText(9);
  for (int32_t k = 1, u = 1; k <= pieces; ++k, ++u) {
    if (split.At(k) == nullptr) {
      merged.Put(u, CopyText(tab));
      ++k;
    } else {
      merged.Put(u, CopyText(split.At(k)));
    }
  }
  units = std::move(merged);
  return count;
}

Coverage ReferenceCoverage(TextRef first, TextRef second, const UnitScheme& scheme,
                           int32_t minimum_run, RunBuilding building) {
  return std::move(MarkBoth(first, second, scheme, minimum_run, building).coverage);
}

Overlays CompareTextsReference(TextRef first, TextRef second, const UnitScheme& scheme,
                               int32_t minimum_run, RunBuilding building) {
  const Marked m = MarkBoth(first, second, scheme, minimum_run, building);
  Overlays overlays;
  overlays.first = LiteralOverlay(first, m.mask1, m.units1, m.n1, scheme);
  overlays.second = LiteralOverlay(second, m.mask2, m.units2, m.n2, scheme);
  return overlays;
}

}  // namespace dorvane
