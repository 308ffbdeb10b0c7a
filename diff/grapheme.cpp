// Code point properties, UTF-8 decoding, extended grapheme clusters and terminal columns.
//
// The property byte of a code point, as tools/gen-unicode-tables writes it: bits 0-3 the
// Grapheme_Cluster_Break value (GraphemeBreak), bit 4 Extended_Pictographic, bits 5-6 the
// columns, bit 7 blank.
#include "diff/grapheme.h"

#include <cstring>

namespace dorvane {
namespace {

#include "diff/unicode_tables.inc"

constexpr uint32_t kPageShift = 8;
constexpr uint32_t kLastCodePoint = 0x10FFFF;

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

// Table 3-7 of the Unicode Standard: the second byte's range is narrower after E0, ED, F0 and
// F4; C0, C1 and F5 to FF start nothing.
Utf8Step DecodeUtf8(const char* bytes, int32_t available) {
  const auto byte = [bytes](int32_t k) {
    return static_cast<uint32_t>(static_cast<uint8_t>(bytes[k]));
  };
  const uint32_t lead = byte(0);
  constexpr Utf8Step kMalformed{0, 1, true};
  if (lead < 0x80) return {lead, 1, false};
  int32_t need = 0;
  uint32_t low = 0x80;
  uint32_t high = 0xBF;
  uint32_t value = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 3;
    value = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 4;
    value = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return kMalformed;
  }
  if (available < need) return kMalformed;
  const uint32_t second = byte(1);
  if (second < low || second > high) return kMalformed;
  value = (value << 6) | (second & 0x3F);
  for (int32_t k = 2; k < need; ++k) {
    const uint32_t next = byte(k);
    if (next < 0x80 || next > 0xBF) return kMalformed;
    value = (value << 6) | (next & 0x3F);
  }
  return {value, need, false};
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
    if (!Joins(state, properties)) break;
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
    if (i > 0 && Joins(Start(previous), next)) return false;
    previous = next;
    i += step.bytes;
  }
  return true;
}

int32_t Utf8Columns(const char* bytes, int32_t length) {
  int32_t columns = 0;
  for (int32_t i = 0; i < length;) {
    const Utf8Step step = DecodeUtf8(bytes + i, length - i);
    columns += step.malformed ? 1 : PropertiesOf(step.code_point).Columns();
    i += step.bytes;
  }
  return columns;
}

}  // namespace dorvane
