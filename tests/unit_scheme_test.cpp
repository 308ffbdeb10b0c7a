// Unit schemes: unit lengths per scheme, the second-byte limits of UTF-8, walks that stop at the
// text's length, the schemes known by code page, and the cells of a unit.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "diff/unit_scheme.h"
#include "test_support.h"

namespace dorvane {
namespace {

using testing::Show;

UnitScheme Scheme(uint32_t code_page) {
  // The optional is dereferenced unchecked, so callers pass only code pages that ForCodePage
  // knows.
  return *UnitScheme::ForCodePage(code_page);
}

// The unit lengths of a whole text, walked from its start. The bytes lie in a block of exactly
// their length, so a read past the end is caught by the address sanitizer.
std::vector<int32_t> Walk(const UnitScheme& scheme, const std::string& text) {
  const auto length = static_cast<int32_t>(text.size());
  const std::unique_ptr<char[]> bytes(new char[text.size()]);
  std::memcpy(bytes.get(), text.data(), text.size());
  std::vector<int32_t> units;
  // The walk advances by each returned length, so UnitLength must return at least 1 for the loop
  // to end. The lengths then sum to the text's length.
  for (int32_t i = 0; i < length;) {
    // UnitLength gets the start index and the total length, so a unit that would run past the end
    // is cut. For example, in UTF-8 "a" followed by a four-byte lead with only two continuation
    // bytes walks as 1, 1, 1, 1.
    const int32_t unit = scheme.UnitLength(bytes.get(), i, length);
    units.push_back(unit);
    i += unit;
  }
  return units;
}

// For 936 under the tool's rule, any byte from 0x80 up takes the next byte, even a TAB, unless it
// is the last byte. So "\x80x\xFF\xFF" walks as 2, 2. The table pages pair only the lead bytes in
// their ranges. The UTF-8 rows check the second-byte limits after E0, ED, F0 and F4. A sequence
// that is bad or broken by a letter gives one-byte units, so the walk resumes at the very next
// byte: "\xE4\xB8\x41" is 1, 1, 1.
TEST(UnitSchemeTest, UnitLengths) {
  struct Case {
    const char* name;
    uint32_t code_page;
    std::string text;
    std::vector<int32_t> units;
  } cases[] = {
      {"tool rule: 0x80 and 0xFF lead", 936, "\x80x\xFF\xFF", {2, 2}},
      {"tool rule: a lead takes TAB", 936, "\xD6\ta", {2, 1}},
      {"tool rule: lone lead at the end", 936, "a\xD6", {1, 1}},
      {"932: half-width katakana are one byte", 932, "\xB6\xC0\xDF\xA1", {1, 1, 1, 1}},
      {"932: lead bytes 0x81-0x9F and 0xE0-0xFC", 932, "\x83\x4A\xE0\x40\xFC\x40", {2, 2, 2}},
      {"932: 0x80, 0xA0, 0xFD to 0xFF lead nothing", 932, "\x80\xA0\xFD\xFE\xFF", {1, 1, 1, 1, 1}},
      {"949: 0x81-0xFE lead, 0x80 and 0xFF do not", 949, "\xB0\xA1\x80\xFF\x81", {2, 1, 1, 1}},
      {"950: lead with a low trail byte", 950, "\xA4\x40\x81\x7E", {2, 2}},
      {"1252: every byte a unit", 1252, "\xE9\xE8\x80", {1, 1, 1}},
      {"UTF-8: one to four bytes", 65001, "a\xC3\xA9\xE4\xB8\x80\xF0\x9F\x98\x80", {1, 2, 3, 4}},
      {"UTF-8: E0 needs A0 or more", 65001, "\xE0\xA0\x80\xE0\x9F\x80", {3, 1, 1, 1}},
      {"UTF-8: ED stops at 9F (no surrogates)", 65001, "\xED\x9F\xBF\xED\xA0\x80", {3, 1, 1, 1}},
      {"UTF-8: F0 needs 90 or more", 65001, "\xF0\x90\x80\x80\xF0\x8F\x80\x80", {4, 1, 1, 1, 1}},
      {"UTF-8: F4 stops at 8F", 65001, "\xF4\x8F\xBF\xBF\xF4\x90\x80\x80", {4, 1, 1, 1, 1}},
      {"UTF-8: C0, C1, F5-FF never lead",
       65001,
       "\xC0\x80\xC1\xBF\xF5\x80\xFF",
       {1, 1, 1, 1, 1, 1, 1}},
      {"UTF-8: a sequence broken by a letter", 65001, "\xE4\xB8\x41", {1, 1, 1}},
      {"UTF-8: lone continuation bytes", 65001, "\x80\xBF", {1, 1}},
      {"UTF-8: cut short by the end", 65001, "a\xF0\x9F\x98", {1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Walk(Scheme(c.code_page), c.text), c.units) << c.name << ": " << Show(c.text);
  }
}

// 936 maps to the tool's own double-byte kind, while 932, 949 and 950 use lead-byte tables. An
// unknown page and UTF-16 (1200) give no scheme, and their kind column is never read.
TEST(UnitSchemeTest, ForCodePage) {
  struct Case {
    const char* name;
    uint32_t code_page;
    bool known;
    UnitSchemeKind kind;
  } cases[] = {
      {"936 is the tool's own rule", 936, true, UnitSchemeKind::kToolDoubleByte},
      {"932", 932, true, UnitSchemeKind::kLeadByteTable},
      {"949", 949, true, UnitSchemeKind::kLeadByteTable},
      {"950", 950, true, UnitSchemeKind::kLeadByteTable},
      {"65001", 65001, true, UnitSchemeKind::kUtf8},
      {"1252", 1252, true, UnitSchemeKind::kSingleByte},
      {"ISO 8859-1", 28591, true, UnitSchemeKind::kSingleByte},
      {"an unknown code page", 12345, false, UnitSchemeKind::kSingleByte},
      {"UTF-16 is no byte scheme", 1200, false, UnitSchemeKind::kSingleByte},
  };
  for (const Case& c : cases) {
    const std::optional<UnitScheme> scheme = UnitScheme::ForCodePage(c.code_page);
    // ASSERT ends the test on a mismatch, so an empty optional is never dereferenced below.
    ASSERT_EQ(scheme.has_value(), c.known) << c.name;
    if (!c.known) continue;
    EXPECT_EQ(scheme->kind(), c.kind) << c.name;
    // The scheme keeps the code page it was made for, so ForCodePage keeps no shared instance that
    // mixes pages.
    EXPECT_EQ(scheme->code_page(), c.code_page) << c.name;
  }
}

// Widths are in terminal cells. Ideographs, hangul, full-width forms and emoji take 2, while
// half-width katakana and a Gothic letter take 1. A broken UTF-8 byte counts 1. A 936 double-byte
// unit takes 2, and single bytes in 932 or 1252 take 1.
TEST(UnitSchemeTest, UnitCells) {
  struct Case {
    const char* name;
    uint32_t code_page;
    std::string unit;
    int32_t cells;
  } cases[] = {
      {"UTF-8 ASCII", 65001, "a", 1},
      {"UTF-8 Latin letter", 65001, "\xC3\xA9", 1},
      {"UTF-8 ideograph is wide", 65001, "\xE4\xB8\x80", 2},
      {"UTF-8 hangul syllable is wide", 65001, "\xEA\xB0\x80", 2},
      {"UTF-8 full-width A is wide", 65001, "\xEF\xBC\xA1", 2},
      {"UTF-8 half-width katakana is narrow", 65001, "\xEF\xBD\xB6", 1},
      {"UTF-8 emoji is wide", 65001, "\xF0\x9F\x98\x80", 2},
      {"UTF-8 Gothic letter is narrow", 65001, "\xF0\x90\x8C\xB0", 1},
      {"UTF-8 broken byte", 65001, "\xE4", 1},
      {"double-byte unit takes two cells", 936, "\xD6\xD0", 2},
      {"932 half-width katakana one cell", 932, "\xB6", 1},
      {"single byte", 1252, "\xE9", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Scheme(c.code_page).UnitCells(c.unit.data(), static_cast<int32_t>(c.unit.size())),
              c.cells)
        << c.name;
  }
}

}  // namespace
}  // namespace dorvane
