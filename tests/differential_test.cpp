// The fast engine against the step-by-step procedure on many seeded random texts, at the level
// of coverage. Faults seeded into a straightforward engine show that the comparison catches
// the mistakes an engine is likely to make.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "diff/coverage.h"
#include "diff/reference/reference.h"
#include "diff/unit_scheme.h"
#include "test_support.h"

namespace dorvane {
namespace {

using testing::Show;
using Engine = Coverage (*)(TextRef, TextRef, const UnitScheme&, int32_t minimum_run);

const UnitScheme kTool = UnitScheme::ToolDoubleByte();

UnitScheme Tool() {
  return UnitScheme::ToolDoubleByte();
}
UnitScheme Utf8() {
  return UnitScheme::Utf8();
}
UnitScheme Latin1252() {
  return UnitScheme::SingleByte(1252);
}
UnitScheme Japanese932() {
  return *UnitScheme::ForCodePage(932);
}
UnitScheme Korean949() {
  return *UnitScheme::ForCodePage(949);
}
UnitScheme Chinese950() {
  return *UnitScheme::ForCodePage(950);
}

struct TextClass {
  const char* name;
  // The pieces texts are made of: single bytes, or, where it holds a '|', the pieces between
  // the '|' (whole characters, broken sequences, stray bytes).
  const char* alphabet;
  int min_length;  // in pieces
  int max_length;
  int cases;
  bool related;  // the second text is an edited copy of the first
  UnitScheme (*scheme)() = &Tool;
  // Pieces that end a text half of the time (a lead byte with nothing after it), or "".
  const char* endings = "";
};

std::vector<std::string> Pieces(const char* alphabet) {
  std::vector<std::string> pieces;
  const std::string all = alphabet;
  if (all.find('|') == std::string::npos) {
    for (char c : all) pieces.emplace_back(1, c);
    return pieces;
  }
  std::size_t start = 0;
  for (std::size_t bar = all.find('|'); bar != std::string::npos; bar = all.find('|', start)) {
    pieces.push_back(all.substr(start, bar - start));
    start = bar + 1;
  }
  pieces.push_back(all.substr(start));
  return pieces;
}

const std::string& Pick(std::mt19937& random, const std::vector<std::string>& pieces) {
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
  return pieces[pick(random)];
}

std::string RandomText(std::mt19937& random, const std::vector<std::string>& pieces, int length) {
  std::string text;
  for (int i = 0; i < length; ++i) text += Pick(random, pieces);
  return text;
}

// A copy with a few pieces replaced, inserted or removed (at any byte offset).
std::string Edited(std::mt19937& random, const std::vector<std::string>& pieces, std::string text) {
  std::uniform_int_distribution<int> edits(0, 4);
  for (int e = edits(random); e > 0; --e) {
    std::uniform_int_distribution<std::size_t> at(0, text.size());
    const std::size_t p = at(random);
    const std::string& piece = Pick(random, pieces);
    switch (random() % 3) {
      case 0:
        if (p < text.size()) text.replace(p, std::min(piece.size(), text.size() - p), piece);
        break;
      case 1:
        text.insert(p, piece);
        break;
      default:
        if (p < text.size()) text.erase(p, 1);
        break;
    }
  }
  return text;
}

std::string WithEnding(std::mt19937& random, const std::vector<std::string>& endings,
                       std::string text) {
  if (!endings.empty() && random() % 2 == 0) text += Pick(random, endings);
  return text;
}

std::string Flags(const ByteBuffer& flags, int32_t length) {
  std::string out;
  for (int32_t i = 0; i < length; ++i) out += flags.Data()[i] != 0 ? '#' : '.';
  return out;
}

// Runs `cases` random pairs through both engines, with runs of at least `minimum` units, and
// returns a description of the first pair on which they disagree, or "" when they never do.
std::string FindMismatch(Engine engine, Engine reference, const TextClass& c, unsigned seed,
                         int32_t minimum = kMinimumRunUnits) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> length(c.min_length, c.max_length);
  const std::vector<std::string> pieces = Pieces(c.alphabet);
  const std::vector<std::string> endings =
      c.endings[0] == '\0' ? std::vector<std::string>() : Pieces(c.endings);
  const UnitScheme scheme = c.scheme();
  for (int i = 0; i < c.cases; ++i) {
    const std::string first =
        WithEnding(random, endings, RandomText(random, pieces, length(random)));
    const std::string second = WithEnding(
        random, endings,
        c.related ? Edited(random, pieces, first) : RandomText(random, pieces, length(random)));
    const Coverage got = engine(first.c_str(), second.c_str(), scheme, minimum);
    const Coverage want = reference(first.c_str(), second.c_str(), scheme, minimum);
    const int32_t l1 = static_cast<int32_t>(first.size());
    const int32_t l2 = static_cast<int32_t>(second.size());
    const std::string got1 = Flags(got.first, l1), want1 = Flags(want.first, l1);
    const std::string got2 = Flags(got.second, l2), want2 = Flags(want.second, l2);
    if (got1 != want1 || got2 != want2) {
      return "case " + std::to_string(i) + ": \"" + Show(first) + "\" / \"" + Show(second) +
             "\"\n  got  " + got1 + " / " + got2 + "\n  want " + want1 + " / " + want2;
    }
  }
  return "";
}

// Small texts over small alphabets, so that runs repeat and meet often.
const TextClass kClasses[] = {
    // The tool's own double-byte rule: every byte 0x80 to 0xFF leads.
    {"TwoLetters", "ab", 0, 11, 50000, false},
    {"LettersAndTab", "ab\t", 0, 11, 50000, false},
    {"TwoByteUnitsAndLoneLeadBytes", "ab\xB0\xA1", 0, 12, 50000, false},
    {"MarkByteAnd0x80And0xFF", "a\x14\x80\xFF", 0, 11, 50000, false},
    // Longer related texts: a few thousand pairs up to a few hundred bytes.
    {"RelatedLetters", "abcd", 20, 100, 1500, true},
    {"RelatedDoubleByte", "ab\xD6\xD0\xB0", 20, 100, 1000, true},
    {"LongRelatedLetters", "abcdefgh", 150, 300, 60, true},
    {"UnrelatedLetters", "abc", 40, 200, 200, false},
    // One letter repeated: the suffixes of each text come in order of position, so the stacks
    // of the backward walk grow to the texts' lengths.
    {"LongRepetitions", "a", 250, 700, 40, true},
    // UTF-8: whole characters of two, three and four bytes, some ending in a lead byte alone.
    {"Utf8WholeCharacters", "a|b|\xC3\xA9|\xE4\xB8\x80|\xE4\xB8\x81|\xF0\x9F\x98\x80", 0, 8, 20000,
     false, &Utf8, "\xE4|\xC3|\xF0"},
    {"Utf8RelatedCharacters", "a|b|\xE4\xB8\x80|\xE4\xB8\x81|\xE4\xB9\x80|\xF0\x9F\x98\x80", 10, 60,
     1500, true, &Utf8, "\xE4|\xF0"},
    // Broken sequences: a lead byte cut short, lone continuation bytes, the limits of the second
    // byte after E0, ED, F0 and F4, and bytes that never occur in UTF-8.
    {"Utf8BrokenSequences", "a|\xE4\xB8\x80|\xE4\xB8|\xE4|\x80|\xB8|A", 0, 9, 30000, false, &Utf8,
     "\xE4|\xE4\xB8|\xF0\x9F\x98"},
    {"Utf8BrokenFourByte", "a|\xF0\x9F\x98\x80|\xF0\x9F\x98|\xF0\x9F|\x98|\x80", 0, 8, 20000, false,
     &Utf8, "\xF0\x9F|\xF0"},
    {"Utf8SecondByteLimits",
     "a|\xE0\xA0\x80|\xE0\x9F\x80|\xED\x9F\xBF|\xED\xA0\x80|\xF4\x8F\xBF\xBF|\xF4\x90\x80\x80|"
     "\xC0\x80|\xFF",
     0, 6, 20000, false, &Utf8},
    {"Utf8RelatedBroken", "a|b|\xE4\xB8\x80|\xE4\xB8\x81|\xE4\xB8|\xE4|\x80", 10, 60, 1500, true,
     &Utf8},
    // Few pieces, repeated: many suffixes share a long prefix and part ways inside a sequence,
    // which one of them completes and another breaks.
    {"Utf8RepeatedBroken", "a|\xF0\x9F\x98\x80|\xF0\x9F\x98|\xE4\xB8\x80|\xE4\xB8", 0, 14, 30000,
     false, &Utf8},
    {"Utf8RelatedRepeatedBroken", "a|\xF0\x9F\x98\x80|\xF0\x9F\x98|\xE4\xB8", 20, 80, 1500, true,
     &Utf8},
    // UTF-8 clusters: bases with combining marks, ZWJ sequences of emoji, regional indicator
    // pairs, Hangul jamo, skin tones, CR LF, prepend and spacing marks, kana with a voiced mark,
    // a keycap, malformed bytes among them.
    {"Utf8Clusters",
     "a|e|\r|\n|\xCC\x81|\xCC\x80|\xE2\x80\x8D|\xEF\xB8\x8F|\xF0\x9F\x87\xAF|\xF0\x9F\x87\xB5|"
     "\xE1\x84\x80|\xE1\x85\xA1|\xE1\x86\xA8|\xEA\xB0\x80|\xF0\x9F\x91\xA8|\xF0\x9F\x8F\xBD|"
     "\xD8\x80|\xE0\xA4\xBF|\xE3\x81\x8B|\xE3\x82\x99|\xE2\x83\xA3|\xE4|\x80",
     0, 10, 30000, false, &Utf8, "\xE4|\xF0\x9F|\xE2\x80"},
    {"Utf8FewClusterPieces", "a|\xCC\x81|\xE2\x80\x8D|\xF0\x9F\x91\xA8|\xF0\x9F\x87\xAF|\x80", 0,
     12, 30000, false, &Utf8},
    {"Utf8RelatedClusters",
     "a|b|e|\xCC\x81|\xE2\x80\x8D|\xF0\x9F\x91\xA8|\xF0\x9F\x91\xA9|\xF0\x9F\x87\xAF|"
     "\xF0\x9F\x87\xB5|\xE1\x84\x80|\xE1\x85\xA1|\xE4\xB8\x80|\xE4",
     10, 60, 1500, true, &Utf8},
    // Code page 932: half-width katakana 0xA1 to 0xDF are units of one byte.
    {"Japanese932", "a\xB6\xC0\x83\x4A\xE0\x81", 0, 11, 30000, false, &Japanese932},
    {"RelatedJapanese932", "ab\xB6\xC3\xBD\x83\x4A\x81", 20, 100, 1000, true, &Japanese932},
    {"Korean949", "a\xB0\xA1\x81\x41\x80\xFF", 0, 11, 30000, false, &Korean949},
    {"Chinese950", "a\xA4\x40\x81\x7E\xFE\x80", 0, 11, 30000, false, &Chinese950},
    {"SingleByte1252", "ab\xE9\xE8", 0, 11, 30000, false, &Latin1252},
    {"RelatedSingleByte1252", "ab\xE9\xE8\xFB", 20, 100, 1000, true, &Latin1252},
};

Coverage ReferenceExtending(TextRef first, TextRef second, const UnitScheme& scheme,
                            int32_t minimum) {
  return ReferenceCoverage(first, second, scheme, minimum, RunBuilding::kExtending);
}
Coverage ReferenceAfresh(TextRef first, TextRef second, const UnitScheme& scheme, int32_t minimum) {
  return ReferenceCoverage(first, second, scheme, minimum, RunBuilding::kAfresh);
}

// The class by its name: the test's name and its listing stay the same from build to build.
void PrintTo(const TextClass& c, std::ostream* out) {
  *out << c.name;
}

class DifferentialTest : public ::testing::TestWithParam<TextClass> {};

TEST_P(DifferentialTest, FastEngineMatchesTheProcedure) {
  const TextClass& c = GetParam();
  // A fixed seed per class (FNV-1a of its name), the same on every platform and run.
  unsigned seed = 2166136261u;
  for (const char* p = c.name; *p != '\0'; ++p)
    seed = (seed ^ static_cast<unsigned char>(*p)) * 16777619u;
  EXPECT_EQ(FindMismatch(&ComputeCoverage, &ReferenceExtending, c, seed), "");
}

TEST(ReferenceTest, BuildingRunsByExtendingGivesTheProcedureItself) {
  const TextClass probes[] = {
      {"mixed", "ab\t\x14\xB0\xA1", 0, 14, 5000, false},
      {"UTF-8", "a|\t|\xE4\xB8\x80|\xE4\xB8|\x80", 0, 9, 3000, false, &Utf8, "\xE4"},
      {"932", "a\t\xB6\x83\x4A", 0, 12, 3000, false, &Japanese932},
      {"UTF-8 clusters", "a|\t|\xCC\x81|\xE2\x80\x8D|\xF0\x9F\x91\xA8|\xF0\x9F\x87\xAF|\r|\n|\x80",
       0, 10, 3000, false, &Utf8},
  };
  for (const TextClass& probe : probes) {
    EXPECT_EQ(FindMismatch(&ReferenceExtending, &ReferenceAfresh, probe, 11), "") << probe.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Classes, DifferentialTest, ::testing::ValuesIn(kClasses),
                         [](const ::testing::TestParamInfo<TextClass>& param_info) {
                           return std::string(param_info.param.name);
                         });

// Other minimum runs: the shortest, where the engine takes no window filter; four, six and ten,
// past what two or three units of any scheme can hold in few bytes. Every class, each with a
// twentieth of its pairs.
class MinimumRunTest : public ::testing::TestWithParam<int32_t> {};

TEST_P(MinimumRunTest, FastEngineMatchesTheProcedureInEveryClass) {
  const int32_t minimum = GetParam();
  for (TextClass c : kClasses) {
    c.cases = std::max(c.cases / 20, 20);
    unsigned seed = 2166136261u ^ static_cast<unsigned>(minimum);
    for (const char* p = c.name; *p != '\0'; ++p)
      seed = (seed ^ static_cast<unsigned char>(*p)) * 16777619u;
    EXPECT_EQ(FindMismatch(&ComputeCoverage, &ReferenceExtending, c, seed, minimum), "")
        << c.name << ", runs of " << minimum;
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, MinimumRunTest, ::testing::Values(1, 2, 3, 4, 6, 10),
                         [](const ::testing::TestParamInfo<int32_t>& param_info) {
                           return "Of" + std::to_string(param_info.param);
                         });

// Below 1 a minimum counts as 1 in both engines: every run holds a unit.
TEST(MinimumRunTest, BelowOneCountsAsOne) {
  const TextClass probe = {"letters", "abc", 0, 10, 300, false};
  for (const int32_t minimum : {0, -1, -2147483647 - 1}) {
    EXPECT_EQ(FindMismatch(&ComputeCoverage, &ReferenceExtending, probe, 5, minimum), "")
        << minimum;
    const Coverage one = ComputeCoverage("abc", "cab", kTool, 1);
    const Coverage below = ComputeCoverage("abc", "cab", kTool, minimum);
    EXPECT_EQ(Flags(below.first, 3), Flags(one.first, 3)) << minimum;
    EXPECT_EQ(Flags(below.first, 3), "###") << minimum;
  }
}

// Where every byte is a unit, M(p) and L(p) by dynamic programming over all pairs of places:
// common[i][j] is the length of the common prefix of x at i and y at j. Quadratic, and short
// enough to hold against the engine on texts that use most byte values, which the step-by-step
// procedure is too slow for.
std::vector<uint8_t> CoveredByBytes(const std::string& text, const std::string& other,
                                    int32_t minimum = kMinimumRunUnits) {
  const std::size_t n = text.size();
  auto longest_common = [&](const std::string& y, bool earlier_only) {
    const std::size_t m = y.size();
    std::vector<int32_t> next(m + 1, 0), row(m + 1, 0), best(n, 0);
    for (std::size_t i = n; i-- > 0;) {
      for (std::size_t j = m; j-- > 0;) {
        row[j] = text[i] == y[j] ? next[j + 1] + 1 : 0;
        if (!earlier_only || j < i) best[i] = std::max(best[i], row[j]);
      }
      std::swap(row, next);
    }
    return best;
  };
  const std::vector<int32_t> match = longest_common(other, false);
  const std::vector<int32_t> previous = longest_common(text, true);
  std::vector<uint8_t> covered(n, 0);
  for (std::size_t p = 0; p < n; ++p) {
    if (match[p] >= minimum && match[p] > previous[p]) {
      std::fill_n(covered.begin() + static_cast<std::ptrdiff_t>(p), match[p], 1);
    }
  }
  return covered;
}

// The engine's coverage of a pair against the quadratic check's, as one description of where they
// differ, or "" where they agree.
std::string QuadraticMismatch(const std::string& first, const std::string& second,
                              const Coverage& got, int32_t minimum) {
  auto show = [](const std::vector<uint8_t>& flags) {
    std::string out;
    for (uint8_t flag : flags) out += flag != 0 ? '#' : '.';
    return out;
  };
  const std::string got1 = Flags(got.first, static_cast<int32_t>(first.size()));
  const std::string got2 = Flags(got.second, static_cast<int32_t>(second.size()));
  const std::string want1 = show(CoveredByBytes(first, second, minimum));
  const std::string want2 = show(CoveredByBytes(second, first, minimum));
  if (got1 == want1 && got2 == want2) return "";
  return first + " / " + second + "\n  got  " + got1 + " / " + got2 + "\n  want " + want1 + " / " +
         want2;
}

TEST(DifferentialTest, TextsOfMostByteValuesMatchAQuadraticCheck) {
  // Over 126 byte values the engine indexes two bytes a symbol. Random bytes 1 to 255, and a
  // second text made of stretches of the first and random bytes.
  std::mt19937 random(23);
  auto byte = [&] { return static_cast<char>(1 + random() % 255); };
  for (int round = 0; round < 40; ++round) {
    std::string first(300 + random() % 300, ' ');
    for (char& c : first) c = byte();
    std::string second;
    while (second.size() < 400) {
      const std::size_t at = random() % first.size();
      second += first.substr(at, 2 + random() % 20);
      for (int k = static_cast<int>(random() % 4); k > 0; --k) second += byte();
    }
    const Coverage got = ComputeCoverage(first.c_str(), second.c_str(), Latin1252());
    const std::vector<uint8_t> want_first = CoveredByBytes(first, second);
    const std::vector<uint8_t> want_second = CoveredByBytes(second, first);
    auto show = [](const std::vector<uint8_t>& flags) {
      std::string out;
      for (uint8_t flag : flags) out += flag != 0 ? '#' : '.';
      return out;
    };
    ASSERT_EQ(Flags(got.first, static_cast<int32_t>(first.size())), show(want_first))
        << "round " << round;
    ASSERT_EQ(Flags(got.second, static_cast<int32_t>(second.size())), show(want_second))
        << "round " << round;
  }
}

// length random letters out of letters.
std::string RandomStretch(std::mt19937& random, const char* letters, int length) {
  std::string out;
  const std::size_t count = std::strlen(letters);
  for (int i = 0; i < length; ++i) out += letters[random() % count];
  return out;
}

TEST(DifferentialTest, TextsWithStretchesOfTheirOwnMatchAQuadraticCheck) {
  // Shared stretches (random over "abc", or copied from the other text) between stretches of
  // letters the other text never uses, of 1 to 40 bytes: the engine leaves the long ones out of
  // its index and keeps the short ones.
  std::mt19937 random(29);
  auto stretch = [&](const char* letters, int length) {
    return RandomStretch(random, letters, length);
  };
  auto text = [&](const char* own, const std::string& other) {
    std::string out;
    while (out.size() < 300) {
      switch (random() % 3) {
        case 0:
          out += stretch("abc", 1 + static_cast<int>(random() % 30));
          break;
        case 1:
          if (!other.empty()) out += other.substr(random() % other.size(), 3 + random() % 30);
          break;
        default:
          out += stretch(own, 1 + static_cast<int>(random() % 40));
          break;
      }
    }
    return out;
  };
  for (int round = 0; round < 200; ++round) {
    const std::string first = text("WXYZ", "");
    const std::string second = text("5678", first);
    for (const UnitScheme& scheme : {Latin1252(), Tool()}) {
      const Coverage got = ComputeCoverage(first.c_str(), second.c_str(), scheme);
      ASSERT_EQ(QuadraticMismatch(first, second, got, kMinimumRunUnits), "") << "round " << round;
    }
  }
}

// The same with other minimum runs: where every byte is a unit the long stretches a text does
// not share stay out of the index for runs of three or more, and the texts go in whole for
// shorter ones.
TEST(DifferentialTest, StretchesOfTheirOwnMatchAQuadraticCheckForEachMinimum) {
  std::mt19937 random(31);
  auto stretch = [&](const char* letters, int length) {
    return RandomStretch(random, letters, length);
  };
  auto text = [&](const char* own, const std::string& other) {
    std::string out;
    while (out.size() < 250) {
      if (random() % 2 == 0 && !other.empty()) {
        out += other.substr(random() % other.size(), 1 + random() % 30);
      } else {
        out += stretch(random() % 2 == 0 ? "abc" : own, 1 + static_cast<int>(random() % 30));
      }
    }
    return out;
  };
  for (int round = 0; round < 30; ++round) {
    const std::string first = text("WXYZ", "");
    const std::string second = text("5678", first);
    for (const int32_t minimum : {1, 2, 3, 4, 6, 10}) {
      const Coverage got = ComputeCoverage(first.c_str(), second.c_str(), Latin1252(), minimum);
      ASSERT_EQ(QuadraticMismatch(first, second, got, minimum), "")
          << "round " << round << ", runs of " << minimum;
    }
  }
}

// A straightforward engine over byte offsets, into which one fault at a time can be seeded.
enum class Fault {
  kNone,
  kMatchAtTrailBytes,
  kLongestRunOnly,
  kLoneLeadIsOwnCharacter,
  kMinimumOfThreeAlways,
};

std::vector<int32_t> UnitStarts(const std::string& text) {
  std::vector<int32_t> starts;
  for (int32_t i = 0; i < static_cast<int32_t>(text.size());) {
    starts.push_back(i);
    i += kTool.UnitLength(text.data(), i, static_cast<int32_t>(text.size()));
  }
  starts.push_back(static_cast<int32_t>(text.size()));
  return starts;
}

// The first place in haystack where needle stands, or -1.
int32_t Find(const std::string& haystack, const std::string& needle, Fault fault) {
  const std::vector<int32_t> starts = UnitStarts(haystack);
  const int32_t h = static_cast<int32_t>(haystack.size());
  const int32_t n = static_cast<int32_t>(needle.size());
  for (int32_t p = 0; p + n <= h; ++p) {
    const bool unit_start = std::find(starts.begin(), starts.end(), p) != starts.end();
    if (!unit_start && fault != Fault::kMatchAtTrailBytes) continue;
    if (haystack.compare(static_cast<std::size_t>(p), static_cast<std::size_t>(n), needle) != 0) {
      continue;
    }
    // A needle that ends in a lone lead byte matches only where the haystack's unit there is a
    // lone lead byte too, when that fault is seeded.
    if (fault == Fault::kLoneLeadIsOwnCharacter && n > 0 &&
        kTool.NominalLength(static_cast<uint8_t>(needle.back())) > 1 &&
        std::find(starts.begin(), starts.end(), p + n) == starts.end()) {
      continue;
    }
    return p;
  }
  return -1;
}

void CoverWithRuns(const std::string& text, const std::string& other, ByteBuffer& covered,
                   int32_t minimum, Fault fault) {
  const std::vector<int32_t> starts = UnitStarts(text);
  const int32_t units = static_cast<int32_t>(starts.size()) - 1;
  if (fault == Fault::kMinimumOfThreeAlways) minimum = kMinimumRunUnits;
  for (int32_t k = 0; k < units; ++k) {
    for (int32_t j = units - k; j >= minimum; --j) {
      const std::string run = text.substr(static_cast<std::size_t>(starts[k]),
                                          static_cast<std::size_t>(starts[k + j] - starts[k]));
      const int32_t d = Find(other, run, fault);
      if (d < 0) continue;
      std::memset(covered.Data() + d, 1, run.size());
      if (fault == Fault::kLongestRunOnly) break;
    }
  }
}

template <Fault fault>
Coverage Straightforward(TextRef first, TextRef second, const UnitScheme&, int32_t minimum) {
  const std::string a = first.c_str();
  const std::string b = second.c_str();
  Coverage coverage{ByteBuffer::New(static_cast<int32_t>(a.size())),
                    ByteBuffer::New(static_cast<int32_t>(b.size()))};
  if (!a.empty()) std::memset(coverage.first.Data(), 0, a.size());
  if (!b.empty()) std::memset(coverage.second.Data(), 0, b.size());
  CoverWithRuns(a, b, coverage.second, minimum, fault);
  CoverWithRuns(b, a, coverage.first, minimum, fault);
  return coverage;
}

TEST(SeededFaultTest, EachFaultIsCaught) {
  const TextClass probe = {"two-byte units and lone lead bytes", "ab\xB0\xA1", 0, 12, 20000, false};
  // Without a fault the straightforward engine agrees, so each catch below is the fault's.
  EXPECT_EQ(FindMismatch(&Straightforward<Fault::kNone>, &ReferenceExtending, probe, 7), "");
  struct Case {
    const char* name;
    Engine engine;
  } cases[] = {
      {"a match starting at a trail byte", &Straightforward<Fault::kMatchAtTrailBytes>},
      {"only the longest run at a place", &Straightforward<Fault::kLongestRunOnly>},
      {"a lone lead byte as a character of its own",
       &Straightforward<Fault::kLoneLeadIsOwnCharacter>},
  };
  for (const Case& c : cases) {
    EXPECT_NE(FindMismatch(c.engine, &ReferenceExtending, probe, 7), "") << c.name;
  }
  // An engine that keeps runs of three whatever the minimum agrees at three and is caught at
  // every other minimum.
  EXPECT_EQ(FindMismatch(&Straightforward<Fault::kNone>, &ReferenceExtending, probe, 7, 2), "");
  EXPECT_EQ(FindMismatch(&Straightforward<Fault::kMinimumOfThreeAlways>, &ReferenceExtending, probe,
                         7, kMinimumRunUnits),
            "");
  for (const int32_t minimum : {1, 2, 4, 6}) {
    EXPECT_NE(FindMismatch(&Straightforward<Fault::kMinimumOfThreeAlways>, &ReferenceExtending,
                           probe, 7, minimum),
              "")
        << "runs of " << minimum;
  }
}

}  // namespace
}  // namespace dorvane
