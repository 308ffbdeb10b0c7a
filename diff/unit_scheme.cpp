// Unit schemes: the lead-byte tables and the UTF-8 sequence rule.
#include "diff/unit_scheme.h"

namespace dorvane {
namespace {

// Lead bytes of the double-byte code pages held here, as Windows reports them.
constexpr ByteRange kLeadBytes932[] = {{0x81, 0x9F}, {0xE0, 0xFC}};
constexpr ByteRange kLeadBytes949[] = {{0x81, 0xFE}};
constexpr ByteRange kLeadBytes950[] = {{0x81, 0xFE}};

bool IsSingleByteCodePage(uint32_t code_page) {
  return (code_page >= 1250 && code_page <= 1258) || code_page == 874 || code_page == 437 ||
         code_page == 850 || code_page == 866 || (code_page >= 28591 && code_page <= 28605) ||
         code_page == 20127;
}

}  // namespace

// Every byte starts as a unit of one; the factories below raise the lead bytes, and SingleByte
// leaves the table as is.
UnitScheme::UnitScheme(UnitSchemeKind kind, uint32_t code_page)
    : kind_(kind), code_page_(code_page) {
  nominal_.fill(1);
}

UnitScheme UnitScheme::ToolDoubleByte() {
  UnitScheme scheme(UnitSchemeKind::kToolDoubleByte, kToolCodePage);
  // Any trail byte is taken, so only the text's end can shorten a unit here, and UnitLength then
  // gives 1.
  for (int b = 0x80; b <= 0xFF; ++b) scheme.nominal_[b] = 2;
  return scheme;
}

UnitScheme UnitScheme::SingleByte(uint32_t code_page) {
  return UnitScheme(UnitSchemeKind::kSingleByte, code_page);
}

UnitScheme UnitScheme::Utf8() {
  UnitScheme scheme(UnitSchemeKind::kUtf8, kUtf8CodePage);
  // Bytes left at 1 (below 0xC2, and 0xF5 up) start no well-formed sequence; C0 and C1 could only
  // start overlong ones.
  for (int b = 0xC2; b <= 0xDF; ++b) scheme.nominal_[b] = 2;
  for (int b = 0xE0; b <= 0xEF; ++b) scheme.nominal_[b] = 3;
  for (int b = 0xF0; b <= 0xF4; ++b) scheme.nominal_[b] = 4;
  return scheme;
}

UnitScheme UnitScheme::LeadByteTable(uint32_t code_page, std::span<const ByteRange> lead_ranges) {
  UnitScheme scheme(UnitSchemeKind::kLeadByteTable, code_page);
  for (const ByteRange range : lead_ranges) {
    // Ranges are inclusive; an int counter keeps a range ending at 0xFF from wrapping.
    for (int b = range.first; b <= range.last; ++b) scheme.nominal_[b] = 2;
  }
  return scheme;
}

std::optional<UnitScheme> UnitScheme::ForCodePage(uint32_t code_page) {
  switch (code_page) {
    case kToolCodePage:
      return ToolDoubleByte();
    case 932:
      return LeadByteTable(932, kLeadBytes932);
    case 949:
      return LeadByteTable(949, kLeadBytes949);
    case 950:
      return LeadByteTable(950, kLeadBytes950);
    case kUtf8CodePage:
      return Utf8();
    default:
      // Checked only after the double-byte pages and UTF-8; any other page gives no scheme.
      if (IsSingleByteCodePage(code_page)) return SingleByte(code_page);
      return std::nullopt;
  }
}

// The length alone, without the code point that DecodeUtf8 gives: the engine asks this for
// every unit.
int32_t UnitScheme::Utf8SequenceLength(const char* bytes, int32_t available) {
  const auto lead = static_cast<uint8_t>(bytes[0]);
  int32_t need = 1;
  uint8_t low = 0x80;  // the range of the second byte, narrower after E0, ED, F0 and F4
  uint8_t high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 3;
    // E0 from A0 leaves out overlong three-byte forms and ED up to 9F leaves out the surrogates;
    // F0 from 90 and F4 up to 8F do the same for four bytes and the top of Unicode.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  }
  // A byte that leads nothing, or a sequence the text cuts short, is a unit of one: E2 82 with two
  // bytes left gives 1, and the walk resumes at 82, itself a unit of one.
  if (need == 1 || available < need) return 1;
  const auto second = static_cast<uint8_t>(bytes[1]);
  if (second < low || second > high) return 1;
  for (int32_t k = 2; k < need; ++k) {
    const auto next = static_cast<uint8_t>(bytes[k]);
    if (next < 0x80 || next > 0xBF) return 1;
  }
  return need;
}

}  // namespace dorvane
