// Context pieces: first in units, from the stretches, then in bytes by one walk over the text.
#include "cli/context.h"

#include <algorithm>

namespace dorvane::cli {
namespace {

struct UnitRange {
  int64_t begin;
  int64_t end;
};

// Each stretch widened by the context and clipped to the text; ranges that meet are merged.
std::vector<UnitRange> UnitRanges(const TextDifferences& differences, int32_t context) {
  std::vector<UnitRange> ranges;
  for (const Stretch& stretch : differences.stretches) {
    const int64_t begin = std::max<int64_t>(0, int64_t{stretch.unit} - context);
    const int64_t end =
        std::min<int64_t>(differences.units, int64_t{stretch.unit} + stretch.units + context);
    if (!ranges.empty() && begin <= ranges.back().end) {
      ranges.back().end = end;
    } else {
      ranges.push_back(UnitRange{begin, end});
    }
  }
  return ranges;
}

}  // namespace

std::vector<Hunk> FindHunks(TextRef text, const UnitScheme& scheme,
                            const TextDifferences& differences, int32_t context) {
  const std::vector<UnitRange> ranges = UnitRanges(differences, context);
  // The unit numbers to find, in increasing order: each range's begin, then its end.
  std::vector<int64_t> wanted;
  wanted.reserve(ranges.size() * 2);
  for (const UnitRange& range : ranges) {
    wanted.push_back(range.begin);
    wanted.push_back(range.end);
  }
  std::vector<int32_t> offsets;  // the byte offset of each wanted unit number
  offsets.reserve(wanted.size());
  const char* bytes = text.c_str();
  const int32_t length = ByteLength(text);
  int64_t unit = 0;
  for (int32_t at = 0; offsets.size() < wanted.size(); ++unit) {
    while (offsets.size() < wanted.size() && wanted[offsets.size()] == unit) offsets.push_back(at);
    if (at == length) break;
    at = UnitEnd(scheme, bytes, at, length);
  }
  std::vector<Hunk> hunks;
  hunks.reserve(ranges.size());
  for (std::size_t k = 0; k + 1 < offsets.size(); k += 2) {
    hunks.push_back(Hunk{offsets[k], offsets[k + 1]});
  }
  return hunks;
}

}  // namespace dorvane::cli
