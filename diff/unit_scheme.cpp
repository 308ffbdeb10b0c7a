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

UnitScheme::UnitScheme(UnitSchemeKind kind, uint32_t code_page)
    : kind_(kind), code_page_(code_page) {
  nominal_.fill(1);
}

UnitScheme UnitScheme::ToolDoubleByte() {
  UnitScheme scheme(UnitSchemeKind::kToolDoubleByte, kToolCodePage);
  for (int b = 0x80; b <= 0xFF; ++b) scheme.nominal_[b] = 2;
  return scheme;
}

UnitScheme UnitScheme::SingleByte(uint32_t code_page) {
  return UnitScheme(UnitSchemeKind::kSingleByte, code_page);
}

UnitScheme UnitScheme::Utf8() {
  UnitScheme scheme(UnitSchemeKind::kUtf8, kUtf8CodePage);
  for (int b = 0xC2; b <= 0xDF; ++b) scheme.nominal_[b] = 2;
  for (int b = 0xE0; b <= 0xEF; ++b) scheme.nominal_[b] = 3;
  for (int b = 0xF0; b <= 0xF4; ++b) scheme.nominal_[b] = 4;
  return scheme;
}

UnitScheme UnitScheme::LeadByteTable(uint32_t code_page, std::span<const ByteRange> lead_ranges) {
  UnitScheme scheme(UnitSchemeKind::kLeadByteTable, code_page);
  for (const ByteRange range : lead_ranges) {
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
      if (IsSingleByteCodePage(code_page)) return SingleByte(code_page);
      return std::nullopt;
  }
}

int32_t UnitScheme::Utf8SequenceLength(const char* bytes, int32_t available) {
  return DecodeUtf8(bytes, available).bytes;
}

}  // namespace dorvane
