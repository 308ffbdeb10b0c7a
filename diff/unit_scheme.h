// Unit schemes: how the bytes of a text group into units (characters). Every part that walks a
// text unit by unit (the engines, the overlay, colour printing, the label) takes the scheme as a
// parameter; nothing reads it from a global.
//
// The units a person sees: UnitEnd(text, at, length) is the end of the unit that starts at a
// unit boundary `at`; for UTF-8 that unit is an extended grapheme cluster (e + U+0301, a flag,
// an emoji ZWJ sequence, a Hangul syllable of jamo, CR LF), for every other scheme the
// code-page character of UnitLength. UnitCells(unit, bytes) is the cells the unit takes in a
// terminal or a font of half- and full-width cells; for UTF-8 the terminal's columns, the sum
// of the C library's wcwidth over the cluster's code points (0 for combining marks, ZWJ,
// variation selectors and controls, 2 for East Asian wide characters), taken from generated
// tables so that every build counts alike. What kind of ink a unit prints (blank, zero-width,
// control, TAB) is UnitInk's (diff/unit_ink.h).
//
// UnitLength stays the smaller step that the engine works with: a code point or a malformed
// byte in UTF-8, a code-page character otherwise.
//
// The schemes:
//   - the tool's own double-byte rule: every byte 0x80 to 0xFF is a lead byte and takes the byte
//     after it, whatever that is (code page 936 as the tool has always read it);
//   - a code page's lead-byte table (932, 949, 950 and any other double-byte code page): a lead
//     byte takes the byte after it, every other byte is a unit alone;
//   - single-byte: every byte is a unit (1252 and the other single-byte code pages);
//   - UTF-8: UnitLength steps over one well-formed UTF-8 sequence (Unicode, table 3-7); every
//     byte that starts no well-formed sequence is a unit of its own, and a cluster of its own.
// In every scheme a UnitLength step is 1 to 4 bytes, a walk never reads past the text's length,
// and a lead byte that the text ends before its unit is complete is a unit of its own.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "diff/grapheme.h"

namespace dorvane {

enum class UnitSchemeKind : uint8_t { kToolDoubleByte, kLeadByteTable, kSingleByte, kUtf8 };

// The longest unit of any scheme, in bytes.
inline constexpr int32_t kMaximumUnitBytes = 4;

// The code page whose lead bytes the tool's own double-byte rule stands for.
inline constexpr uint32_t kToolCodePage = 936;
inline constexpr uint32_t kUtf8CodePage = 65001;

struct ByteRange {
  uint8_t first;
  uint8_t last;
};

class UnitScheme {
 public:
  static UnitScheme ToolDoubleByte();
  static UnitScheme SingleByte(uint32_t code_page = 1252);
  static UnitScheme Utf8();
  // A double-byte code page from its lead-byte ranges (as GetCPInfo reports them).
  static UnitScheme LeadByteTable(uint32_t code_page, std::span<const ByteRange> lead_ranges);
  // The scheme of a code page known without asking the system: 936 (the tool's own rule), 932,
  // 949 and 950 (lead-byte tables held here), 65001 (UTF-8) and the single-byte code pages of
  // Windows and ISO 8859; none for any other.
  static std::optional<UnitScheme> ForCodePage(uint32_t code_page);

  UnitSchemeKind kind() const { return kind_; }
  uint32_t code_page() const { return code_page_; }
  // False only for the single-byte scheme, where every byte is a unit.
  bool HasMultiByteUnits() const { return kind_ != UnitSchemeKind::kSingleByte; }

  // The length the unit starting with this byte has when the text goes on with the bytes the
  // scheme asks for: 1 for a byte that leads nothing, else 2 to 4.
  int32_t NominalLength(uint8_t first) const { return nominal_[first]; }

  // The byte length (1 to 4) of the unit that starts at text[at], in a text of length bytes
  // (at < length). Reads no byte at or past length.
  int32_t UnitLength(const char* text, int32_t at, int32_t length) const {
    const int32_t nominal = nominal_[static_cast<uint8_t>(text[at])];
    if (nominal == 1) return 1;
    if (kind_ != UnitSchemeKind::kUtf8) return at + 1 < length ? 2 : 1;
    return Utf8SequenceLength(text + at, length - at);
  }

  // The end of the unit that starts at text[at], a unit boundary, in a text of length bytes
  // (at < length): for UTF-8 the end of the extended grapheme cluster (Unicode Standard Annex
  // #29), for the other schemes at + UnitLength. Reads no byte at or past length.
  int32_t UnitEnd(const char* text, int32_t at, int32_t length) const {
    if (kind_ != UnitSchemeKind::kUtf8) return at + UnitLength(text, at, length);
    // ASCII followed by ASCII is a boundary, but for CR LF.
    const auto lead = static_cast<uint8_t>(text[at]);
    if (lead < 0x80) {
      if (at + 1 == length) return length;
      const auto next = static_cast<uint8_t>(text[at + 1]);
      if (next < 0x80 && (lead != '\r' || next != '\n')) return at + 1;
    }
    return Utf8ClusterEnd(text, at, length);
  }

  // The cells the unit takes in a font of half- and full-width cells, or the columns in a
  // terminal: for UTF-8 the sum of the columns of the unit's code points (the C library's
  // wcwidth in a UTF-8 locale: 2 for East Asian wide and full-width characters, 0 for combining
  // marks, format characters but U+00AD, variation selectors, Hangul medial and final jamo; 0
  // for controls, which callers show as notation) and 1 for a malformed byte; for the other
  // schemes one per byte, as a double-byte code page's characters take.
  int32_t UnitCells(const char* unit, int32_t unit_length) const {
    return kind_ == UnitSchemeKind::kUtf8 ? Utf8Columns(unit, unit_length) : unit_length;
  }

 private:
  UnitScheme(UnitSchemeKind kind, uint32_t code_page);
  static int32_t Utf8SequenceLength(const char* bytes, int32_t available);

  UnitSchemeKind kind_;
  uint32_t code_page_;
  std::array<uint8_t, 256> nominal_{};
};

}  // namespace dorvane
