// The comparison: the overlays CompareOverlays returns for the documented cases, the decisions
// for two-byte units, TAB and the mark byte, the order in which CompareTexts hands them to the
// labels, long texts, and the routines of the step-by-step procedure.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/storage.h"
#include "core/testing.h"
#include "diff/compare.h"
#include "diff/coverage.h"
#include "diff/reference/reference.h"
#include "test_support.h"

namespace dorvane {
namespace {

using testing::Bytes;
using testing::Padded;
using testing::Show;

const UnitScheme kTool = UnitScheme::ToolDoubleByte();

struct OverlayCase {
  const char* name;
  const char* first;
  const char* second;
  const char* first_shown;
  const char* second_shown;
};

// Texts of single-byte units: the step-by-step procedure fixes these overlays completely.
const OverlayCase kSingleByteCases[] = {
    {"shared pair of two stays shown", "abcdef", "abcXef", "   def", "   Xef"},
    {"common run in the middle", "xxabcyy", "zzabcww", "xx   yy", "zz   ww"},
    {"identical texts of three", "abc", "abc", "", ""},
    {"identical texts of two", "ab", "ab", "ab", "ab"},
    {"no run of three in common", "abxcd", "abycd", "abxcd", "abycd"},
    {"case counts", "ABCDEF", "abcdef", "ABCDEF", "abcdef"},
    {"only the first occurrence covers", "abcabcX", "abcY", "   abcX", "   Y"},
    {"empty first text", "", "abc", "", "abc"},
    {"absent second text", "abc", nullptr, "abc", ""},
    {"both empty", "", "", "", ""},
    {"a shorter run's first occurrence covers elsewhere", "abcd", "xbcdyabc", "    ", "x   y   "},
};

// Texts with two-byte units, TAB units and the mark byte 0x14, which the step-by-step overlay
// places wrongly: the expected overlays show every uncovered unit at its own byte offset.
const OverlayCase kUnitCases[] = {
    {"identical double-byte texts", "\xD6\xD0\xCE\xC4\xB1\xBE", "\xD6\xD0\xCE\xC4\xB1\xBE", "", ""},
    {"uncovered two-byte unit stays in its place",
     "ab\xD6\xD0"
     "cdef",
     "abXcdef", "ab\xD6\xD0    ", "abX    "},
    {"two-byte units ahead keep later units in place",
     "\xD6\xD0\xCE\xC4xyz"
     "1",
     "\xD6\xD0\xCE\xC4xyz"
     "2",
     "       1", "       2"},
    {"mark byte covered is not shown",
     "a\x14"
     "bc",
     "a\x14"
     "bc",
     "", ""},
    {"mark byte uncovered is shown",
     "a\x14"
     "b",
     "xyz",
     "a\x14"
     "b",
     "xyz"},
    {"TAB is a unit of a run", "a\tb", "a\tb", "", ""},
    {"TAB uncovered stays in its place", "xa\tbcd", "bcd", "xa\t   ", ""},
    // The lone lead byte ending the first text matches the lead byte of 0xD6 0xD0: the run
    // "ab\xD6" covers only that byte of the second text, and the unit is not shown.
    {"lone lead byte covers half a unit", "ab\xD6",
     "ab\xD6\xD0"
     "c",
     "ab?", "    c"},
    {"uncovered lone lead byte becomes a question mark", "xyz\xD6", "abc", "xyz?", "abc"},
    {"lone lead byte after a covered run", "abc\xB0", "abcd", "   ?", "   d"},
};

void ExpectOverlays(const OverlayCase& c) {
  const Overlays overlays = CompareOverlays(c.first, c.second, kTool);
  EXPECT_EQ(Show(Bytes(overlays.first.get())), Show(Padded(c.first_shown))) << c.name;
  EXPECT_EQ(Show(Bytes(overlays.second.get())), Show(Padded(c.second_shown))) << c.name;
}

// The window's entry: the labels get the two overlays of CompareOverlays, first then second.
TEST(CompareTextsTest, HandsTheOverlaysToTheLabelsFirstThenSecond) {
  struct Call {
    Side side;
    std::string caption;
  };
  struct Labels final : LabelCaptions {
    void SetLabelCaption(Side side, const Text& caption) override {
      calls.push_back({side, Bytes(caption.get())});
    }
    std::vector<Call> calls;
  };
  for (const OverlayCase& c : kSingleByteCases) {
    Labels labels;
    CompareTexts(c.first, c.second, kTool, labels);
    const Overlays overlays = CompareOverlays(c.first, c.second, kTool);
    ASSERT_EQ(labels.calls.size(), 2u) << c.name;
    EXPECT_EQ(labels.calls[0].side, Side::kFirst) << c.name;
    EXPECT_EQ(labels.calls[1].side, Side::kSecond) << c.name;
    EXPECT_EQ(labels.calls[0].caption, Bytes(overlays.first.get())) << c.name;
    EXPECT_EQ(labels.calls[1].caption, Bytes(overlays.second.get())) << c.name;
  }
}

TEST(CompareTextsTest, SingleByteOverlays) {
  for (const OverlayCase& c : kSingleByteCases) ExpectOverlays(c);
}

TEST(CompareTextsTest, StepByStepProcedureGivesTheSameSingleByteOverlays) {
  for (const OverlayCase& c : kSingleByteCases) {
    const Overlays overlays = CompareTextsReference(c.first, c.second, kTool);
    EXPECT_EQ(Show(Bytes(overlays.first.get())), Show(Padded(c.first_shown))) << c.name;
    EXPECT_EQ(Show(Bytes(overlays.second.get())), Show(Padded(c.second_shown))) << c.name;
  }
}

TEST(CompareTextsTest, UnitOverlays) {
  for (const OverlayCase& c : kUnitCases) ExpectOverlays(c);
}

struct SchemeOverlayCase {
  const char* name;
  uint32_t code_page;
  const char* first;
  const char* second;
  const char* first_shown;
  const char* second_shown;
  bool units_are_bytes;  // every unit one byte, no TAB or 0x14: the procedure's own overlay holds
};

// Overlays in the other schemes: covered units become their cells of spaces, uncovered units
// stand as their bytes.
const SchemeOverlayCase kSchemeCases[] = {
    {"UTF-8 covered wide characters become two spaces each", 65001,
     "\xE4\xB8\x80\xE4\xBA\x8C\xE4\xB8\x89x", "\xE4\xB8\x80\xE4\xBA\x8C\xE4\xB8\x89y", "      x",
     "      y", false},
    {"UTF-8 covered narrow characters become one space each", 65001, "\xC3\xA9\xC3\xA8\xC3\xAAx",
     "\xC3\xA9\xC3\xA8\xC3\xAAy", "   x", "   y", false},
    {"UTF-8 uncovered wide character stands between covered runs", 65001,
     "abc\xE4\xB8\x80"
     "def",
     "abc\xE4\xBA\x8C"
     "def",
     "   \xE4\xB8\x80   ", "   \xE4\xBA\x8C   ", false},
    // The broken sequence 0xE4 0xB8 is two units, neither of them the first text's ideograph:
    // no run of three units is shared, and no part of the ideograph is taken for one.
    {"UTF-8 broken sequence never matches part of a character", 65001, "a\xE4\xB8\x80z",
     "a\xE4\xB8q", "a\xE4\xB8\x80z", "a\xE4\xB8q", false},
    // Extended grapheme clusters are the units: a covered cluster becomes its columns of spaces,
    // an uncovered one stands whole.
    {"UTF-8 e with an acute against e with a grave", 65001, "xyze\xCC\x81", "xyze\xCC\x80",
     "   e\xCC\x81", "   e\xCC\x80", false},
    {"UTF-8 ZWJ families that differ in the last member", 65001,
     "abc\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7",
     "abc\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA6",
     "   \xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7",
     "   \xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA6", false},
    {"UTF-8 flags that share a regional indicator", 65001, "xyz\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5",
     "xyz\xF0\x9F\x87\xAF\xF0\x9F\x87\xB2", "   \xF0\x9F\x87\xAF\xF0\x9F\x87\xB5",
     "   \xF0\x9F\x87\xAF\xF0\x9F\x87\xB2", false},
    {"UTF-8 covered ZWJ family takes its six columns", 65001,
     "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"
     "ab!",
     "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"
     "ab?",
     "        !", "        ?", false},
    {"UTF-8 kana with a voiced mark against kana alone", 65001, "\xE3\x81\x8B\xE3\x82\x99xyz",
     "\xE3\x81\x8Bxyz", "\xE3\x81\x8B\xE3\x82\x99   ", "\xE3\x81\x8B   ", false},
    {"UTF-8 Hangul jamo L V T against L V", 65001, "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8xyz",
     "\xE1\x84\x80\xE1\x85\xA1xyz", "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8   ",
     "\xE1\x84\x80\xE1\x85\xA1   ", false},
    {"UTF-8 a covered TAB stays a TAB", 65001, "a\tbcd!", "a\tbcd?", " \t   !", " \t   ?", false},
    {"UTF-8 CR LF is one unit", 65001, "ab\r\ncd", "ab\rcd", "ab\r\ncd", "ab\rcd", false},
    {"1252 accented letters", 1252,
     "caf\xE9-cr\xE8me-br\xFBl\xE9"
     "e",
     "caf\xE9-creme-brul\xE9"
     "e",
     "       \xE8     \xFB   ", "       e     u   ", true},
    // Half-width katakana: one byte each in 932. Only the differing katakana and the two after
    // it, a pair shorter than a run, stay shown.
    {"932 half-width katakana", 932, "\xB6\xC0\xB6\xC5-\xC3\xBD\xC4",
     "\xB6\xC0\xB6\xC5-\xC3\xB7\xBD\xC4", "      \xBD\xC4", "      \xB7\xBD\xC4", true},
    {"932 half-width katakana with a longer shared tail", 932, "\xB6\xC0\xB6\xC5-\xC3\xBD\xC4\xDE",
     "\xB6\xC0\xB6\xC5-\xC3\xB7\xBD\xC4\xDE", "         ", "      \xB7   ", true},
};

TEST(CompareTextsTest, OverlaysInEveryScheme) {
  for (const SchemeOverlayCase& c : kSchemeCases) {
    const UnitScheme scheme = *UnitScheme::ForCodePage(c.code_page);
    const Overlays overlays = CompareOverlays(c.first, c.second, scheme);
    EXPECT_EQ(Show(Bytes(overlays.first.get())), Show(Padded(c.first_shown))) << c.name;
    EXPECT_EQ(Show(Bytes(overlays.second.get())), Show(Padded(c.second_shown))) << c.name;
    if (c.units_are_bytes) {
      const Overlays reference = CompareTextsReference(c.first, c.second, scheme);
      EXPECT_EQ(Bytes(reference.first.get()), Bytes(overlays.first.get())) << c.name;
      EXPECT_EQ(Bytes(reference.second.get()), Bytes(overlays.second.get())) << c.name;
    }
  }
}

TEST(CompareTextsTest, LongTextsAreComparedWhole) {
  // Two 30000-byte texts that differ only at their ends: the overlays are as long as the texts
  // and only the last bytes stand.
  std::string base;
  for (int i = 0; base.size() < 30000 - 1; ++i)
    base += static_cast<char>('a' + (i * 7 + i / 26) % 26);
  const std::string first = base + "1";
  const std::string second = base + "2";
  const Overlays overlays = CompareOverlays(first.c_str(), second.c_str(), kTool);
  EXPECT_EQ(Bytes(overlays.first.get()), std::string(29999, ' ') + "1");
  EXPECT_EQ(Bytes(overlays.second.get()), std::string(29999, ' ') + "2");
}

TEST(CompareTextsTest, SixteenMegabyteTextsAreComparedWhole) {
  // Random texts over four letters, the second with one byte changed in the middle. A run of
  // 24 letters of such a text stands nowhere else in it, so in the second text every byte but
  // the changed one is covered, and in the first any byte left shown lies near the change
  // (a shorter run can have its first occurrence there). The overlays are as long as the texts.
  constexpr std::size_t kLength = 16 << 20;
  constexpr std::size_t kNear = 24;
  std::mt19937 random(3);
  std::string first(kLength, 'a');
  for (char& c : first) c = static_cast<char>('a' + random() % 4);
  std::string second = first;
  const std::size_t middle = kLength / 2;
  second[middle] = 'x';
  std::string overlay1;
  std::string overlay2;
  {
    const Overlays overlays = CompareOverlays(first.c_str(), second.c_str(), kTool);
    overlay1 = Bytes(overlays.first.get());
    overlay2 = Bytes(overlays.second.get());
  }
  ASSERT_EQ(overlay1.size(), kLength);
  ASSERT_EQ(overlay2.size(), kLength);
  EXPECT_EQ(overlay2.find_first_not_of(' '), middle);
  EXPECT_EQ(overlay2.find_last_not_of(' '), middle);
  EXPECT_EQ(overlay2[middle], 'x');
  const std::size_t shown_first = overlay1.find_first_not_of(' ');
  if (shown_first != std::string::npos) {
    EXPECT_GE(shown_first + kNear, middle);
    EXPECT_LE(overlay1.find_last_not_of(' '), middle + kNear);
  }
}

TEST(CompareTextsTest, ReleasesEverythingItMade) {
  const std::int64_t before = LiveBlockCount();
  {
    const Overlays fast = CompareOverlays(
        "ab\xD6\xD0"
        "cdef\t",
        "abXcdef\xB0", kTool);
    const Overlays reference = CompareTextsReference(
        "ab\xD6\xD0"
        "cdef\t",
        "abXcdef\xB0", kTool);
  }
  EXPECT_EQ(LiveBlockCount(), before);
}

// A search and the 1-based position it should give, -1 for none.
struct FirstOccurrenceCase {
  const char* name;
  const char* haystack;
  const char* needle;
  int32_t position;
};

TEST(FirstOccurrenceTest, FindsOnlyAtUnitStarts) {
  const FirstOccurrenceCase cases[] = {
      {"first of two", "xabab", "ab", 2},
      {"absent", "abc", "abd", -1},
      {"empty needle in a text", "abc", "", 1},
      {"empty needle in the empty text", "", "", -1},
      {"needle longer than haystack", "ab", "abc", -1},
      {"never at a trail byte",
       "\xD6\xD0\xD0"
       "a",
       "\xD0\xD0", -1},
      {"after a two-byte unit",
       "\xD6\xD0\xD0"
       "a",
       "\xD0"
       "a",
       3},
      {"lone lead byte at the end matches itself", "ab\xD6", "\xD6", 3},
      {"case counts", "ABC", "abc", -1},
  };
  for (const FirstOccurrenceCase& c : cases) {
    EXPECT_EQ(FirstOccurrence(c.haystack, c.needle, kTool), c.position) << c.name;
  }
}

TEST(FirstOccurrenceTest, UnitsOfUtf8AreClusters) {
  const FirstOccurrenceCase cases[] = {
      {"a whole cluster", "xe\xCC\x81y", "e\xCC\x81", 2},
      {"not the base of a cluster alone", "xe\xCC\x81y", "xe", -1},
      {"not a mark inside a cluster", "xe\xCC\x81y", "\xCC\x81y", -1},
      {"a later place where the cluster ends", "xe\xCC\x81xey", "xe", 5},
      {"not half a flag", "\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5", "\xF0\x9F\x87\xAF", -1},
      {"not CR of CR LF", "a\r\nb", "a\r", -1},
      {"a malformed byte is a unit", "a\xE4z", "\xE4z", 2},
  };
  const UnitScheme utf8 = UnitScheme::Utf8();
  for (const FirstOccurrenceCase& c : cases) {
    EXPECT_EQ(FirstOccurrence(c.haystack, c.needle, utf8), c.position) << c.name;
  }
}

TEST(TextRoutinesTest, HeadBytesAndOverwriteAt) {
  EXPECT_EQ(Bytes(HeadBytes("abcdef", 3).get()), "abc");
  EXPECT_EQ(Bytes(HeadBytes("ab", 5).get()), "ab");
  EXPECT_TRUE(HeadBytes("ab", 0).IsNone());
  EXPECT_TRUE(HeadBytes("", 4).IsNone());
  EXPECT_EQ(Bytes(HeadBytes("\xD6\xD0", 1).get()), "\xD6");  // bytes, not units

  Text target = CopyText("......");
  OverwriteAt("ab", target, 4);
  OverwriteAt("", target, 6);
  OverwriteAt("x", target, 0);
  EXPECT_EQ(Bytes(target.get()), "x...ab");
}

TEST(TextRoutinesTest, CollectMarkPositionsNumbersUnits) {
  struct Case {
    const char* name;
    const char* mask;
    std::vector<int32_t> positions;
  } cases[] = {
      {"empty mask", "", {}},
      {"single bytes",
       "\x14"
       "a\x14",
       {1, 3}},
      {"two-byte unit counts once", "\xD6\xD0\x14", {2}},
      {"lead byte at the end ends the walk", "\x14\xD6", {1}},
  };
  for (const Case& c : cases) {
    IntArray positions(NewArray(10000));
    const int32_t count = CollectMarkPositions(c.mask, positions, kTool);
    ASSERT_EQ(count, static_cast<int32_t>(c.positions.size())) << c.name;
    EXPECT_EQ(positions.Count(), count) << c.name;
    for (int32_t l = 1; l <= count; ++l) {
      EXPECT_EQ(positions.At(l), c.positions[static_cast<std::size_t>(l - 1)]) << c.name;
    }
  }
}

using CompareDeathTest = testing::FatalPathTest;

TEST_F(CompareDeathTest, ExhaustedMemoryEndsWithTheFatalReport) {
  // The failure is injected at several depths of the engine; each ends with the report only.
  for (std::int64_t successes : {0, 1, 3, 6, 10}) {
    EXPECT_EXIT(
        {
          InjectAllocationFailure(successes);
          const Overlays overlays = CompareOverlays("abcdef\xD6\xD0", "xbcdefg", kTool);
          std::fprintf(stderr, "compare returned\n");
          std::_Exit(3);
        },
        ::testing::ExitedWithCode(testing::kFatalExitSeen), "out of memory")
        << successes;
  }
}

}  // namespace
}  // namespace dorvane
