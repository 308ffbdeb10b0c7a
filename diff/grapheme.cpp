// Code point properties, UTF-8 decoding, extended grapheme clusters and terminal columns.
//
// The property byte of a code point, as tools/gen-unicode-tables writes it: bits 0-3 the
// Grapheme_Cluster_Break value (GraphemeBreak), bit 4 Extended_Pictographic, bits 5-6 the
// columns, bit 7 blank.
#include "diff/grapheme.h"

#include <array>
#include <cstddef>
#include <cstring>

namespace dorvane {
namespace {

#include "diff/unicode_tables.inc"

constexpr uint32_t kPageShift = 8;
constexpr uint32_t kLastCodePoint = 0x10FFFF;
constexpr std::size_t kRangeCount = sizeof kPropertyRanges / sizeof kPropertyRanges[0];

// The property bytes of the code points below this, one each (12 KiB), made from the ranges
// when the program is compiled: the scripts whose clusters most often hold several code points
// (Latin, Greek and Cyrillic with combining marks, the Indic scripts, Hangul jamo, the joiners
// and the marks for symbols) take no search.
constexpr uint32_t kDirectCodePoints = 0x3000;

constexpr std::array<uint8_t, kDirectCodePoints> DirectProperties() {
  std::array<uint8_t, kDirectCodePoints> direct{};
  std::size_t range = 0;
  for (uint32_t code_point = 0; code_point < kDirectCodePoints; ++code_point) {
    while (range + 1 < kRangeCount && (kPropertyRanges[range + 1] >> 8) <= code_point) ++range;
    direct[code_point] = static_cast<uint8_t>(kPropertyRanges[range] & 0xFF);
  }
  return direct;
}
constexpr std::array<uint8_t, kDirectCodePoints> kDirectProperties = DirectProperties();

// Where a cluster stands with respect to rule GB11 (ExtPict Extend* ZWJ x ExtPict) after the
// code points walked so far.
enum class PictographState : uint8_t { kNone, kPictograph, kPictographZwj };

struct ClusterState {
  GraphemeBreak previous;
  PictographState pictograph;
  int32_t regional_indicators;  // regional indicators in a row just before
};

ClusterState Start(CodePointProperties first) {
  return {first.Break(),
          first.ExtendedPictographic() ? PictographState::kPictograph : PictographState::kNone,
          first.Break() == GraphemeBreak::kRegionalIndicator ? 1 : 0};
}

bool IsControlLike(GraphemeBreak b) {
  return b == GraphemeBreak::kControl || b == GraphemeBreak::kCr || b == GraphemeBreak::kLf;
}

// Whether the default rules of UAX #29 keep `next` in the cluster that `state` describes.
bool Joins(const ClusterState& state, CodePointProperties next_properties) {
  using B = GraphemeBreak;
  const B previous = state.previous;
  const B next = next_properties.Break();
  if (previous == B::kCr && next == B::kLf) return true;             // GB3
  if (IsControlLike(previous) || IsControlLike(next)) return false;  // GB4, GB5
  if (previous == B::kL) {                                           // GB6
    if (next == B::kL || next == B::kV || next == B::kLv || next == B::kLvt) return true;
  }
  if ((previous == B::kLv || previous == B::kV) && (next == B::kV || next == B::kT)) {
    return true;  // GB7
  }
  if ((previous == B::kLvt || previous == B::kT) && next == B::kT) return true;       // GB8
  if (next == B::kExtend || next == B::kZwj || next == B::kSpacingMark) return true;  // GB9, 9a
  if (previous == B::kPrepend) return true;                                           // GB9b
  if (state.pictograph == PictographState::kPictographZwj &&
      next_properties.ExtendedPictographic()) {
    return true;  // GB11
  }
  // GB12, GB13: regional indicators pair up from the first of a row.
  return previous == B::kRegionalIndicator && next == B::kRegionalIndicator &&
         state.regional_indicators % 2 == 1;
}

// A break that the rules give without the state of the cluster: most code points are Other
// (letters, ideographs), which join nothing before them but a prepended mark, and only a
// pictograph joins a ZWJ.
bool BreaksQuickly(GraphemeBreak previous, CodePointProperties next) {
  return next.Break() == GraphemeBreak::kOther && previous != GraphemeBreak::kPrepend &&
         !(previous == GraphemeBreak::kZwj && next.ExtendedPictographic());
}

ClusterState Advance(const ClusterState& state, CodePointProperties next) {
  ClusterState after = state;
  after.previous = next.Break();
  const bool continues_pictograph = state.pictograph == PictographState::kPictograph;
  if (next.ExtendedPictographic() ||
      (continues_pictograph && after.previous == GraphemeBreak::kExtend)) {
    after.pictograph = PictographState::kPictograph;
  } else if (continues_pictograph && after.previous == GraphemeBreak::kZwj) {
    after.pictograph = PictographState::kPictographZwj;
  } else {
    after.pictograph = PictographState::kNone;
  }
  after.regional_indicators =
      after.previous == GraphemeBreak::kRegionalIndicator ? state.regional_indicators + 1 : 0;
  return after;
}

}  // namespace

// A page index narrows the search to the ranges of one page of 256 code points; most pages
// hold one or a few ranges.
CodePointProperties PropertiesOf(uint32_t code_point) {
  if (code_point < kDirectCodePoints) return CodePointProperties(kDirectProperties[code_point]);
  if (code_point > kLastCodePoint) code_point = kLastCodePoint;
  const uint32_t page = code_point >> kPageShift;
  int32_t low = kPageFirstRange[page];
  int32_t high = kPageFirstRange[page + 1];
  while (low < high) {  // the last range that starts at or before the code point
    const int32_t middle = (low + high + 1) / 2;
    if ((kPropertyRanges[middle] >> 8) <= code_point) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  return CodePointProperties(static_cast<uint8_t>(kPropertyRanges[low] & 0xFF));
}

// UAX #29, extended grapheme clusters, default rules. The walk starts at a boundary, so no
// rule needs to look before `at`: a zero-width joiner or regional indicator there would have
// joined what comes before it otherwise.
int32_t Utf8ClusterEnd(const char* text, int32_t at, int32_t length) {
  const Utf8Step first = DecodeUtf8(text + at, length - at);
  if (first.malformed) return at + 1;
  ClusterState state = Start(PropertiesOf(first.code_point));
  int32_t end = at + first.bytes;
  while (end < length) {
    const Utf8Step next = DecodeUtf8(text + end, length - end);
    if (next.malformed) break;
    const CodePointProperties properties = PropertiesOf(next.code_point);
    if (BreaksQuickly(state.previous, properties) || !Joins(state, properties)) break;
    state = Advance(state, properties);
    end += next.bytes;
  }
  return end;
}

bool Utf8ClustersAreCodePoints(const char* text, int32_t length) {
  constexpr uint64_t kEachByte = 0x0101010101010101u;
  constexpr uint64_t kHighBits = kEachByte * 0x80;
  // Nothing before the text: the first code point starts a cluster whatever it is.
  CodePointProperties previous = PropertiesOf('\n');
  for (int32_t i = 0; i < length;) {
    if (i <= length - 8 && previous.Break() != GraphemeBreak::kPrepend &&
        previous.Break() != GraphemeBreak::kCr) {
      uint64_t word = 0;
      std::memcpy(&word, text + i, sizeof word);
      const uint64_t carriage_returns = word ^ (kEachByte * '\r');
      // Eight ASCII bytes and no CR among them: none joins the one before it.
      if ((word & kHighBits) == 0 &&
          ((carriage_returns - kEachByte) & ~carriage_returns & kHighBits) == 0) {
        previous = PropertiesOf(static_cast<uint8_t>(text[i + 7]));
        i += 8;
        continue;
      }
    }
    const Utf8Step step = DecodeUtf8(text + i, length - i);
    if (step.malformed) return false;
    const CodePointProperties next = PropertiesOf(step.code_point);
    if (!BreaksQuickly(previous.Break(), next) && Joins(Start(previous), next)) return false;
    previous = next;
    i += step.bytes;
  }
  return true;
}

namespace {

// The sum of the columns of the code points (1 for a malformed byte), with none for a code
// point after a ZWJ when join_after_zwj.
int32_t SumColumns(const char* bytes, int32_t length, bool join_after_zwj) {
  int32_t columns = 0;
  bool joined = false;  // the code point before was a ZWJ, and joins what follows
  for (int32_t i = 0; i < length;) {
    const Utf8Step step = DecodeUtf8(bytes + i, length - i);
    if (step.malformed) {
      columns += 1;
      joined = false;
    } else {
      const CodePointProperties properties = PropertiesOf(step.code_point);
      if (!joined) columns += properties.Columns();
      joined = join_after_zwj && properties.Break() == GraphemeBreak::kZwj;
    }
    i += step.bytes;
  }
  return columns;
}

}  // namespace

int32_t Utf8Columns(const char* bytes, int32_t length) {
  return SumColumns(bytes, length, false);
}

int32_t Utf8TerminalColumns(const char* bytes, int32_t length) {
  return SumColumns(bytes, length, true);
}

}  // namespace dorvane
