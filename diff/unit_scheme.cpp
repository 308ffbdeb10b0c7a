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

// East Asian wide and full-width code points (Unicode's EastAsianWidth W and F), coarse
// ranges: what a terminal or a font of cells draws two cells wide.
struct CodePointRange {
  uint32_t first;
  uint32_t last;
};
constexpr CodePointRange kWide[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},
    {0x23F0, 0x23F0},   {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},
    {0x2648, 0x2653},   {0x267F, 0x267F},   {0x2693, 0x2693},   {0x26A1, 0x26A1},
    {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},   {0x26CE, 0x26CE},
    {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},
    {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},
    {0x2728, 0x2728},   {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},
    {0x2757, 0x2757},   {0x2795, 0x2797},   {0x27B0, 0x27B0},   {0x27BF, 0x27BF},
    {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},   {0x2E80, 0x303E},
    {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},
    {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},
    {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x16FE0, 0x16FE4},
    {0x17000, 0x18CFF}, {0x1B000, 0x1B2FF}, {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF},
    {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F200, 0x1F265}, {0x1F300, 0x1F64F},
    {0x1F680, 0x1F6FF}, {0x1F7E0, 0x1F7EB}, {0x1F90C, 0x1F9FF}, {0x1FA70, 0x1FAFF},
    {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

bool IsWide(uint32_t code_point) {
  int lo = 0;
  int hi = static_cast<int>(sizeof kWide / sizeof kWide[0]) - 1;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    if (code_point < kWide[mid].first) {
      hi = mid - 1;
    } else if (code_point > kWide[mid].last) {
      lo = mid + 1;
    } else {
      return true;
    }
  }
  return false;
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
  const auto lead = static_cast<uint8_t>(bytes[0]);
  int32_t need = 1;
  uint8_t low = 0x80;  // the range of the second byte, narrower after E0, ED, F0 and F4
  uint8_t high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  }
  if (need == 1 || available < need) return 1;
  const auto second = static_cast<uint8_t>(bytes[1]);
  if (second < low || second > high) return 1;
  for (int32_t k = 2; k < need; ++k) {
    const auto next = static_cast<uint8_t>(bytes[k]);
    if (next < 0x80 || next > 0xBF) return 1;
  }
  return need;
}

int32_t UnitScheme::Utf8Cells(const char* unit, int32_t unit_length) {
  if (unit_length < 3) return 1;  // nothing below U+0800 is wide
  const auto byte = [unit](int k) { return static_cast<uint32_t>(static_cast<uint8_t>(unit[k])); };
  const uint32_t code_point =
      unit_length == 3 ? ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F)
                       : ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) |
                             ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
  return IsWide(code_point) ? 2 : 1;
}

}  // namespace dorvane
