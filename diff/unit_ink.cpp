// The ink of a unit: UTF-8 from the code point properties of the generated tables, the code
// pages from their few blank and control bytes.
#include "diff/unit_ink.h"

#include "diff/grapheme.h"

namespace dorvane {
namespace {

constexpr uint8_t kTabByte = 0x09;
constexpr uint8_t kSpaceByte = 0x20;
constexpr uint8_t kDeleteByte = 0x7F;

bool IsControlCodePoint(uint32_t code_point) {
  return code_point < kSpaceByte || (code_point >= kDeleteByte && code_point <= 0x9F);
}

// A cluster: its first code point decides controls and TAB (they are clusters alone, but for
// CR LF); then its columns and whether every code point leaves its cells empty.
Ink Utf8Ink(const char* unit, int32_t bytes) {
  const Utf8Step first = DecodeUtf8(unit, bytes);
  if (first.malformed) return Ink::kMalformed;
  if (first.code_point == kTabByte) return Ink::kTab;
  if (IsControlCodePoint(first.code_point)) return Ink::kControl;
  int32_t columns = 0;
  bool blank = true;
  for (int32_t i = 0; i < bytes;) {
    const Utf8Step step = DecodeUtf8(unit + i, bytes - i);
    const CodePointProperties properties =
        step.malformed ? CodePointProperties(0) : PropertiesOf(step.code_point);
    columns += step.malformed ? 1 : properties.Columns();
    blank = blank && !step.malformed && properties.Blank();
    i += step.bytes;
  }
  if (columns == 0) return Ink::kZeroWidth;
  return blank ? Ink::kBlank : Ink::kInk;
}

// The byte pair of the ideographic space in the double-byte code pages held here.
bool IsIdeographicSpace(uint32_t code_page, uint8_t lead, uint8_t trail) {
  switch (code_page) {
    case 936:
    case 949:
      return lead == 0xA1 && trail == 0xA1;
    case 932:
      return lead == 0x81 && trail == 0x40;
    case 950:
      return lead == 0xA1 && trail == 0x40;
    default:
      return false;
  }
}

bool IsIsoLatin(uint32_t code_page) {
  return code_page >= 28591 && code_page <= 28605;
}

// The no-break space of a single-byte code page: 0xA0 in the Windows and ISO 8859 code pages,
// 0xFF in the DOS ones; US-ASCII has none.
bool IsNoBreakSpace(uint32_t code_page, uint8_t byte) {
  if (code_page == 437 || code_page == 850 || code_page == 866) return byte == 0xFF;
  return code_page != 20127 && byte == 0xA0;
}

Ink CodePageInk(const char* unit, int32_t bytes, const UnitScheme& scheme) {
  const auto lead = static_cast<uint8_t>(unit[0]);
  if (bytes == 2) {
    return IsIdeographicSpace(scheme.code_page(), lead, static_cast<uint8_t>(unit[1])) ? Ink::kBlank
                                                                                       : Ink::kInk;
  }
  if (scheme.NominalLength(lead) > 1) return Ink::kMalformed;  // a lead byte the text ends after
  if (lead == kTabByte) return Ink::kTab;
  if (lead < kSpaceByte || lead == kDeleteByte) return Ink::kControl;
  if (lead == kSpaceByte) return Ink::kBlank;
  if (scheme.kind() != UnitSchemeKind::kSingleByte) return Ink::kInk;
  if (IsIsoLatin(scheme.code_page()) && lead >= 0x80 && lead <= 0x9F) return Ink::kControl;
  return IsNoBreakSpace(scheme.code_page(), lead) ? Ink::kBlank : Ink::kInk;
}

}  // namespace

Ink UnitInk(const char* unit, int32_t bytes, const UnitScheme& scheme) {
  if (bytes <= 0) return Ink::kZeroWidth;
  if (scheme.kind() == UnitSchemeKind::kUtf8) return Utf8Ink(unit, bytes);
  return CodePageInk(unit, bytes, scheme);
}

}  // namespace dorvane
