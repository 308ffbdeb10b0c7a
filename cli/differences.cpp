// Stretches of uncovered units, by one walk over the text.
#include "cli/differences.h"

namespace dorvane::cli {

TextDifferences FindDifferences(TextRef text, const ByteBuffer& covered, const UnitScheme& scheme) {
  const char* bytes = text.c_str();
  const int32_t length = ByteLength(text);
  // A buffer that is none gives null flags, and IsUncovered then counts every unit as uncovered,
  // so the whole text becomes one stretch.
  const unsigned char* flags = covered.IsNone() ? nullptr : covered.Data();
  TextDifferences result;
  result.bytes = length;
  bool in_stretch = false;
  int32_t units = 0;
  // units counts the units walked, so after the loop it is the text's unit count; each step moves
  // at to the end of the unit just examined.
  for (int32_t at = 0; at < length; ++units) {
    const int32_t end = UnitEnd(scheme, bytes, at, length);
    const bool uncovered = IsUncovered(flags, at, end);
    // A stretch opens only at an uncovered unit that follows a covered one or starts the text:
    // units covered, uncovered, uncovered give one stretch at unit 1 with 2 units.
    if (uncovered && !in_stretch) result.stretches.push_back(Stretch{at, 0, units, 0});
    if (uncovered) {
      result.stretches.back().bytes += end - at;
      ++result.stretches.back().units;
    }
    in_stretch = uncovered;
    at = end;
  }
  result.units = units;
  return result;
}

bool HasDifference(TextRef text, const ByteBuffer& covered, const UnitScheme& scheme) {
  const char* bytes = text.c_str();
  const int32_t length = ByteLength(text);
  const unsigned char* flags = covered.IsNone() ? nullptr : covered.Data();
  // Returns at the first uncovered unit, so unlike FindDifferences it walks the whole text only
  // when all of it is covered.
  for (int32_t at = 0; at < length;) {
    const int32_t end = UnitEnd(scheme, bytes, at, length);
    if (IsUncovered(flags, at, end)) return true;
    at = end;
  }
  return false;
}

}  // namespace dorvane::cli
