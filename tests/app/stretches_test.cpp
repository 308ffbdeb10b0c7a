// The uncovered stretches in overlay places, held against the overlay itself: for texts without
// spaces a place of the overlay holds a character exactly where an uncovered unit stands, so
// the stretches must cover exactly the overlay's places that are not spaces, in every scheme
// (UTF-8 with wide characters, combining marks and four-byte characters, whose covered units
// become their cells' spaces). Then the questions of the window, on a table of named cases.
#include "app/stretches.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diff/coverage.h"
#include "diff/overlay.h"

namespace dorvane::app {
namespace {

struct SchemeCase {
  const char* test_name;
  UnitScheme (*scheme)();
  std::vector<std::string> alphabet;  // units, none of them a space
};

UnitScheme Gbk() {
  return *UnitScheme::ForCodePage(936);
}
UnitScheme ShiftJis() {
  return *UnitScheme::ForCodePage(932);
}
UnitScheme Latin() {
  return UnitScheme::SingleByte(1252);
}

const SchemeCase kSchemes[] = {
    {"Gbk", &Gbk, {"a", "b", "c", "\xD6\xD0", "\xCE\xC4", "\xA1\xA1"}},
    {"ShiftJis", &ShiftJis, {"a", "b", "\x83\x86", "\x81\x40", "\xB1"}},
    {"Latin", &Latin, {"a", "b", "c", "\xE9", "\xA0"}},
    // a, é, 中 (two cells), 😀 (four bytes), e and a combining acute (no cell of its own).
    {"Utf8",
     &UnitScheme::Utf8,
     {"a", "b", "\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80", "e\xCC\x81"}},
};

class StretchesOverlayTest : public ::testing::TestWithParam<SchemeCase> {};

TEST_P(StretchesOverlayTest, CoverExactlyTheShownPlaces) {
  const SchemeCase& c = GetParam();
  const UnitScheme scheme = c.scheme();
  std::uint32_t state = 7;
  const auto next = [&state](std::size_t n) {
    state = state * 1103515245u + 12345u;
    return (state >> 16) % n;
  };
  for (int round = 0; round < 200; ++round) {
    std::string first;
    std::string second;
    const std::size_t length = 5 + next(40);
    for (std::size_t i = 0; i < length; ++i) {
      const std::string& unit = c.alphabet[next(c.alphabet.size())];
      first += unit;
      // The second text shares most of the first, so that runs are covered.
      if (next(4) != 0) second += unit;
      if (next(6) == 0) second += c.alphabet[next(c.alphabet.size())];
    }
    const Text a = TextFromBytes(first.data(), static_cast<int32_t>(first.size()));
    const Text b = TextFromBytes(second.data(), static_cast<int32_t>(second.size()));
    const Coverage coverage = ComputeCoverage(a, b, scheme);
    const Stretches stretches = Stretches::Of(a, coverage.first, scheme);
    const std::string overlay = BuildOverlay(a, coverage.first, scheme).c_str();
    SCOPED_TRACE(first + " / " + second);
    for (std::size_t place = 0; place < overlay.size(); ++place) {
      EXPECT_EQ(stretches.Contains(static_cast<int32_t>(place)), overlay[place] != ' ')
          << "at overlay place " << place;
    }
    for (std::size_t k = 1; k < stretches.all().size(); ++k) {
      EXPECT_LT(stretches.all()[k - 1].end, stretches.all()[k].start) << "stretches apart";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Window, StretchesOverlayTest, ::testing::ValuesIn(kSchemes),
                         [](const auto& param_info) { return param_info.param.test_name; });

struct QuestionCase {
  const char* test_name;
  int32_t offset;
  bool contains;
  int before;
  int from;
  int32_t next;
  int32_t previous;
};

// Stretches [10, 14), [20, 21), [40, 50).
const QuestionCase kQuestions[] = {
    {"BeforeAll", 0, false, 0, 3, 10, 40},      {"AtAStart", 10, true, 0, 3, 20, 40},
    {"InsideTheFirst", 12, true, 1, 3, 20, 10}, {"AtAnEnd", 14, false, 1, 2, 20, 10},
    {"OneUnitStretch", 20, true, 1, 2, 40, 10}, {"InTheLast", 45, true, 3, 1, 10, 40},
    {"AfterAll", 60, false, 3, 0, 10, 40},
};

class StretchQuestionTest : public ::testing::TestWithParam<QuestionCase> {};

TEST_P(StretchQuestionTest, Answers) {
  const QuestionCase& c = GetParam();
  const Stretches stretches({{10, 14}, {20, 21}, {40, 50}});
  EXPECT_EQ(stretches.Contains(c.offset), c.contains);
  EXPECT_EQ(stretches.Before(c.offset), c.before);
  EXPECT_EQ(stretches.From(c.offset), c.from);
  EXPECT_EQ(stretches.NextStart(c.offset), c.next);
  EXPECT_EQ(stretches.PreviousStart(c.offset), c.previous);
}

INSTANTIATE_TEST_SUITE_P(Window, StretchQuestionTest, ::testing::ValuesIn(kQuestions),
                         [](const auto& param_info) { return param_info.param.test_name; });

TEST(StretchesTest, NoneWithoutStretches) {
  const Stretches none;
  EXPECT_FALSE(none.Contains(0));
  EXPECT_FALSE(none.Meets(0, 100));
  EXPECT_EQ(none.NextStart(5), -1);
  EXPECT_EQ(none.PreviousStart(5), -1);
}

}  // namespace
}  // namespace dorvane::app
