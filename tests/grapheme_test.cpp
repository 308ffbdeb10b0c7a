// UTF-8 units as extended grapheme clusters: Unicode's own conformance file through the unit
// scheme's walk, named clusters people meet, and the columns of a cluster against the C
// library's wcwidth.
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <cwchar>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "diff/grapheme.h"
#include "diff/unit_scheme.h"
#include "test_support.h"

#ifndef DORVANE_UNICODE_DATA_DIR
#error "DORVANE_UNICODE_DATA_DIR: the directory of Debian's unicode-data files"
#endif

namespace dorvane {
namespace {

using testing::Show;

// Encodes one code point by its range: for U+00E9, which is below 0x800, the lead is 0xC0 | (0xE9
// >> 6) = 0xC3 and the trail is 0x80 | 0x29 = 0xA9. Surrogates would get a three-byte form here,
// so callers skip them.
std::string Utf8(uint32_t code_point) {
  std::string out;
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    out += static_cast<char>(0xC0 | (code_point >> 6));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    out += static_cast<char>(0xE0 | (code_point >> 12));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    // Everything from 0x10000 up takes four bytes. For U+1F468 that is F0 9F 91 A8, which is why a
    // pictograph counts as 4 in the cluster lengths below.
    out += static_cast<char>(0xF0 | (code_point >> 18));
    out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  }
  return out;
}

// The UTF-8 form of code points in a row.
std::string Utf8(std::initializer_list<uint32_t> code_points) {
  std::string out;
  // Concatenates each code point's bytes in order; an empty list gives an empty string.
  for (const uint32_t code_point : code_points) out += Utf8(code_point);
  return out;
}

// The byte lengths of the units of a whole text, by UnitEnd from its start. The bytes lie in a
// block of exactly their length, so a read past the end is caught by the address sanitizer.
std::vector<int32_t> Clusters(const std::string& text) {
  const UnitScheme scheme = UnitScheme::Utf8();
  const auto length = static_cast<int32_t>(text.size());
  // The exact-size block replaces the string's buffer, whose spare capacity and terminator would
  // hide an overread. An empty text gives a zero-length block, and the loop never runs.
  const std::unique_ptr<char[]> bytes(new char[text.size()]);
  std::memcpy(bytes.get(), text.data(), text.size());
  std::vector<int32_t> units;
  for (int32_t at = 0; at < length;) {
    const int32_t end = scheme.UnitEnd(bytes.get(), at, length);
    // An end at or before the current position would loop forever, and one past the length would
    // walk outside the block. The walk stops there, and the short list it returns then fails the
    // caller's comparison too.
    if (end <= at || end > length) {
      ADD_FAILURE() << "UnitEnd at " << at << " gave " << end << " in " << Show(text);
      break;
    }
    units.push_back(end - at);
    at = end;
  }
  return units;
}

// One line of GraphemeBreakTest.txt: "÷ 0020 × 0308 ÷ 0020 ÷  # comment", where ÷ marks a
// boundary and × none. Gives false for a line with no test on it.
struct ConformanceCase {
  std::string text;
  // Each entry is a cluster's length in UTF-8 bytes, not its count of code points, so it compares
  // directly with Clusters.
  std::vector<int32_t> clusters;
  // Set when any code point lies in D800 to DFFF; such a line cannot be turned into UTF-8 bytes.
  bool has_surrogate = false;
};

// Whitespace-separated fields are read up to the first '#'. Each hex field is encoded and its byte
// length added to the running cluster; each ÷ closes a nonempty cluster. For "÷ 0020 × 0308 ÷ 0020
// ÷" the text is 4 bytes and the clusters are {3, 1}. Returns false when no code point was read,
// as on blank and comment-only lines.
bool ParseConformanceLine(const std::string& line, ConformanceCase& out) {
  std::istringstream fields(line.substr(0, line.find('#')));
  std::string field;
  // Clears the output, so a reused case never carries text or clusters from an earlier line.
  out = ConformanceCase();
  int32_t cluster = 0;
  bool any = false;
  while (fields >> field) {
    if (field == "\xC3\xB7") {  // ÷
      if (cluster > 0) out.clusters.push_back(cluster);
      cluster = 0;
    } else if (field == "\xC3\x97") {  // ×
    } else {
      const auto code_point = static_cast<uint32_t>(std::stoul(field, nullptr, 16));
      if (code_point >= 0xD800 && code_point <= 0xDFFF) out.has_surrogate = true;
      const std::string encoded = Utf8(code_point);
      out.text += encoded;
      cluster += static_cast<int32_t>(encoded.size());
      any = true;
    }
  }
  return any;
}

TEST(GraphemeTest, ConformanceFile) {
  const std::string path = DORVANE_UNICODE_DATA_DIR "/auxiliary/GraphemeBreakTest.txt";
  std::ifstream file(path);
  ASSERT_TRUE(file.is_open()) << "cannot read " << path << " (tools/setup.sh installs it)";
  std::string line;
  int32_t line_number = 0;
  int32_t passed = 0;
  int32_t test_lines = 0;
  int32_t surrogate_lines = 0;
  while (std::getline(file, line)) {
    ++line_number;
    ConformanceCase c;
    // Lines without a test are skipped before counting, so test_lines counts only real cases.
    if (!ParseConformanceLine(line, c)) continue;
    ++test_lines;
    // A surrogate code point has no UTF-8 form.
    if (c.has_surrogate) {
      ++surrogate_lines;
      continue;
    }
    const std::vector<int32_t> found = Clusters(c.text);
    EXPECT_EQ(found, c.clusters) << "line " << line_number << ": " << line;
    // A line with no surrogate counts toward passed only when its clusters match exactly.
    if (found == c.clusters) ++passed;
  }
  // Every test line passed or has a surrogate; the file holds hundreds.
  EXPECT_EQ(passed + surrogate_lines, test_lines);
  // Guards against a file that opened but held no tests, where 0 == 0 would pass the check above.
  EXPECT_GT(test_lines, 500);
  std::printf("GraphemeBreakTest.txt: %d lines passed, %d with surrogates left out\n", passed,
              surrogate_lines);
}

TEST(GraphemeTest, NamedClusters) {
  const std::string zwj = Utf8(0x200D);
  const std::string man = Utf8(0x1F468);
  const std::string woman = Utf8(0x1F469);
  const std::string girl = Utf8(0x1F467);
  // Three four-byte pictographs and two three-byte ZWJs: 18 bytes in one cluster.
  const std::string family = man + zwj + woman + zwj + girl;
  // Each regional indicator takes four bytes, so a flag is 8 bytes, and a third indicator starts a
  // new 4-byte unit.
  const std::string japan = Utf8(0x1F1EF) + Utf8(0x1F1F5);
  const std::string jamaica = Utf8(0x1F1EF) + Utf8(0x1F1F2);
  const std::string thumbs_medium = Utf8(0x1F44D) + Utf8(0x1F3FD);
  // 1 + 3 + 3 = 7 bytes.
  const std::string keycap_one = Utf8({'1', 0xFE0F, 0x20E3});
  const std::string e_acute = Utf8({'e', 0x0301});
  const std::string ka_voiced = Utf8(0x304B) + Utf8(0x3099);
  // Three jamo of three bytes each: the 9-byte L V T cluster.
  const std::string hangul_lvt = Utf8(0x1100) + Utf8(0x1161) + Utf8(0x11A8);
  const std::string heart_emoji = Utf8(0x2764) + Utf8(0xFE0F);
  // Converts a size_t length to int32_t, the element type of the expected lists.
  const auto size = [](const std::string& s) { return static_cast<int32_t>(s.size()); };
  struct Case {
    const char* name;
    std::string text;
    std::vector<int32_t> clusters;
  } cases[] = {
      {"ZWJ family is one unit", family + "x", {size(family), 1}},
      {"two ZWJ families", family + family, {size(family), size(family)}},
      {"flag JP", japan, {8}},
      {"flags JP JM side by side", japan + jamaica, {8, 8}},
      {"three regional indicators: a pair and one", japan + Utf8(0x1F1EF), {8, 4}},
      {"skin tone modifier joins", thumbs_medium + "a", {8, 1}},
      {"keycap 1", keycap_one + "2", {size(keycap_one), 1}},
      {"e with combining acute", e_acute + "f", {3, 1}},
      {"e with two combining marks", e_acute + Utf8(0x0323), {5}},
      {"ka with combining voiced mark", ka_voiced + Utf8(0x304B), {6, 3}},
      {"Hangul L V T", hangul_lvt + Utf8(0x1100), {9, 3}},
      {"Hangul LV syllable and T", Utf8(0xAC00) + Utf8(0x11A8), {6}},
      {"Hangul T after L breaks", Utf8(0x1100) + Utf8(0x11A8), {3, 3}},
      {"heart with emoji presentation", heart_emoji, {6}},
      {"CR LF is one unit", "a\r\nb", {1, 2, 1}},
      {"LF CR is two", "\n\r", {1, 1}},
      {"CR before a mark breaks", Utf8({'\r', 0x0301}), {1, 2}},
      {"malformed byte inside a cluster", std::string("e\xCC").append(Utf8(0x0301)), {1, 1, 2}},
      {"malformed byte after a base", "e\x80", {1, 1}},
      {"malformed byte before a ZWJ", man + "\xFF" + zwj + woman, {4, 1, 3, 4}},
      {"truncated sequence at the end", std::string("a").append(Utf8(0x0301), 0, 1), {1, 1}},
      {"ZWJ after a letter, then a pictograph", Utf8({'a', 0x200D, 0x1F468}), {4, 4}},
      {"pictograph, extend, ZWJ, pictograph", man + Utf8(0x0301) + zwj + woman, {13}},
      {"Devanagari SpacingMark joins", Utf8(0x0915) + Utf8(0x093F), {6}},
      {"Prepend joins what follows", Utf8({0x0600, '1'}), {3}},
      {"Prepend before a control breaks", Utf8({0x0600, '\n'}), {2, 1}},
      {"ASCII letters are units alone", "abc", {1, 1, 1}},
  };
  // In the malformed cases a byte that cannot start or continue a sequence is a unit of its own
  // and ends the cluster. For "e\xCC" followed by U+0301 (CC 81), the first 0xCC is followed by
  // another lead byte, giving {1, 1, 2}.
  for (const Case& c : cases) {
    EXPECT_EQ(Clusters(c.text), c.clusters) << c.name << ": " << Show(c.text);
  }
}

// Other schemes: UnitEnd is at + UnitLength.
TEST(GraphemeTest, CodePageUnitEnd) {
  struct Case {
    const char* name;
    uint32_t code_page;
    std::string text;
    int32_t at;
    int32_t end;
  } cases[] = {
      {"936 pair", 936, "a\xD6\xD0", 1, 3},
      {"936 lone lead at the end", 936, "a\xD6", 1, 2},
      {"932 half-width katakana", 932, "\xB6\xC0", 0, 1},
      {"1252 byte", 1252, "\xE9\xCC", 0, 1},
  };
  for (const Case& c : cases) {
    // The result is dereferenced without a check, so every code page listed must be one
    // ForCodePage returns a scheme for.
    const UnitScheme scheme = *UnitScheme::ForCodePage(c.code_page);
    // The text length bounds the unit: in "936 lone lead at the end" a lead byte with nothing
    // after it ends at 2, the text's end, not past it.
    EXPECT_EQ(scheme.UnitEnd(c.text.data(), c.at, static_cast<int32_t>(c.text.size())), c.end)
        << c.name;
  }
}

TEST(GraphemeTest, ClusterCells) {
  struct Case {
    const char* name;
    std::string unit;
    int32_t cells;
  } cases[] = {
      {"ASCII", "a", 1},
      {"e with combining acute", Utf8({'e', 0x0301}), 1},
      {"ZWJ family: three wide emoji",
       Utf8(0x1F468) + Utf8(0x200D) + Utf8(0x1F469) + Utf8(0x200D) + Utf8(0x1F467), 6},
      {"flag: two regional indicators of one column", Utf8(0x1F1EF) + Utf8(0x1F1F5), 2},
      {"keycap", Utf8({'1', 0xFE0F, 0x20E3}), 1},
      {"skin tone: two wide code points", Utf8(0x1F44D) + Utf8(0x1F3FD), 4},
      {"ka with voiced mark", Utf8(0x304B) + Utf8(0x3099), 2},
      {"Hangul jamo L V T: the medial and final take none",
       Utf8(0x1100) + Utf8(0x1161) + Utf8(0x11A8), 2},
      {"zero-width space", Utf8(0x200B), 0},
      {"variation selector alone", Utf8(0xFE0F), 0},
      {"byte order mark", Utf8(0xFEFF), 0},
      {"soft hyphen takes one", Utf8(0x00AD), 1},
      {"ideographic space", Utf8(0x3000), 2},
      {"TAB", "\t", 0},
      {"ESC", "\x1B", 0},
      {"C1 NEL", Utf8(0x0085), 0},
      {"malformed byte", "\xE4", 1},
      {"CJK ideograph", Utf8(0x4E00), 2},
  };
  const UnitScheme scheme = UnitScheme::Utf8();
  for (const Case& c : cases) {
    // UnitCells takes one whole unit and its byte length. The family counts 6 here, each wide
    // pictograph adding 2, whereas Utf8TerminalColumns below gives 2.
    EXPECT_EQ(scheme.UnitCells(c.unit.data(), static_cast<int32_t>(c.unit.size())), c.cells)
        << c.name;
  }
}

TEST(GraphemeTest, TerminalColumnsJoinWhatFollowsAZwj) {
  struct Case {
    const char* name;
    std::string unit;
    int32_t columns;
  } cases[] = {
      {"family of three", Utf8({0x1F468, 0x200D, 0x1F469, 0x200D, 0x1F467}), 2},
      {"couple with a heart", Utf8({0x1F468, 0x200D, 0x2764, 0xFE0F, 0x200D, 0x1F468}), 2},
      {"a letter, ZWJ and a heart", Utf8({'a', 0x200D, 0x2764}), 1},
      {"ZWJ at the end", Utf8({'a', 0x200D}), 1},
      {"skin tone: no ZWJ, both wide", Utf8({0x1F44D, 0x1F3FD}), 4},
      {"flag", Utf8({0x1F1EF, 0x1F1F5}), 2},
      {"e with combining acute", Utf8({'e', 0x0301}), 1},
      {"malformed byte after a ZWJ still takes its column", Utf8({'a', 0x200D}) + "\xFF", 2},
  };
  for (const Case& c : cases) {
    // A code point after a ZWJ adds no columns, but a malformed byte after one still adds its
    // column: 'a', ZWJ, 0xFF gives 2.
    EXPECT_EQ(Utf8TerminalColumns(c.unit.data(), static_cast<int32_t>(c.unit.size())), c.columns)
        << c.name;
  }
}

#ifndef _WIN32
// Every code point alone against the C library's wcwidth in a UTF-8 locale. Where wcwidth
// gives -1, the tables differ on purpose: controls take 0 (callers show them as notation), and
// code points the C library does not know (unassigned, noncharacters, or newer than its
// Unicode version) take their block's default, 1 or 2; those are not compared.
TEST(GraphemeTest, ColumnsAgreeWithWcwidth) {
  // The name is copied into a string because setlocale may overwrite the buffer it returns on the
  // next call.
  const std::string saved = std::setlocale(LC_CTYPE, nullptr);
  // wcwidth reads LC_CTYPE, so it needs a UTF-8 locale. If this fails, the test ends before the
  // locale has changed, and nothing needs restoring.
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  const UnitScheme scheme = UnitScheme::Utf8();
  int32_t compared = 0;
  int32_t differ = 0;
  for (uint32_t code_point = 0; code_point <= 0x10FFFF; ++code_point) {
    // Surrogates have no UTF-8 form and no width to compare.
    if (code_point >= 0xD800 && code_point <= 0xDFFF) continue;
    const std::string unit = Utf8(code_point);
    const int32_t cells = scheme.UnitCells(unit.data(), static_cast<int32_t>(unit.size()));
    const int expected = wcwidth(static_cast<wchar_t>(code_point));
    // C0 codes, DEL and C1 codes must take 0 columns whatever wcwidth says.
    const bool control = code_point < 0x20 || (code_point >= 0x7F && code_point <= 0x9F);
    if (control) {
      EXPECT_EQ(cells, 0) << std::hex << "U+" << code_point;
      continue;
    }
    if (expected < 0) continue;
    ++compared;
    // Every mismatch is counted, but only the first 20 are reported, so the output stays short
    // even over the whole code space.
    if (cells != expected && ++differ <= 20) {
      ADD_FAILURE() << std::hex << "U+" << code_point << ": " << std::dec << cells
                    << " columns, wcwidth " << expected;
    }
  }
  // Restored before the final checks; EXPECT and ADD_FAILURE never leave the loop early, so this
  // line is always reached.
  std::setlocale(LC_CTYPE, saved.c_str());
  EXPECT_EQ(differ, 0);
  EXPECT_GT(compared, 100000);  // the C library knows the assigned code points
}
#endif

}  // namespace
}  // namespace dorvane
