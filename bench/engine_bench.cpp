// Time per pair and peak memory of the comparison (sizes are each text's, or the pair's in all
// where the name says so) for the input classes that matter: URL-like
// texts, unrelated texts, long random texts, degenerate repetitions, double-byte text and UTF-8
// text; and the step-by-step engine at 400 bytes for the ratio. The classes are compared in the
// tool's own double-byte rule, the UTF-8 one in UTF-8.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "core/storage.h"
#include "core/testing.h"
#include "diff/compare.h"
#include "diff/coverage.h"
#include "diff/overlay.h"
#include "diff/reference/reference.h"

namespace dorvane {
namespace {

struct Pair {
  std::string first;
  std::string second;
};

std::string Random(std::mt19937& random, const char* alphabet, std::size_t length) {
  const std::size_t size = std::strlen(alphabet);
  std::string text(length, ' ');
  for (char& c : text) c = alphabet[random() % size];
  return text;
}

// Two URL-like texts of about `length` bytes whose numbers differ here and there.
Pair NearIdenticalUrls(std::size_t length) {
  std::mt19937 random(7);
  Pair pair;
  while (pair.first.size() < length) {
    const std::string number = Random(random, "0123456789", 8);
    std::string changed = number;
    if (random() % 3 == 0) changed[random() % 8] = static_cast<char>('0' + random() % 10);
    const std::string head = "https://bbs.example-forum.net/forum.php?mod=viewthread&tid=";
    pair.first += head + number + "&page=1#pid" + Random(random, "0123456789", 6) + "&";
    pair.second += head + changed + "&page=1#pid" + Random(random, "0123456789", 6) + "&";
  }
  return pair;
}

// A copy with one byte in a thousand replaced.
Pair NearIdentical(std::size_t length) {
  std::mt19937 random(11);
  Pair pair;
  pair.first = Random(random, "abcdefghijklmnopqrstuvwxyz0123456789/.?&=", length);
  pair.second = pair.first;
  for (std::size_t i = 0; i < length / 1000; ++i) pair.second[random() % length] = '#';
  return pair;
}

Pair Unrelated(std::size_t length) {
  std::mt19937 random(13);
  return {Random(random, "abcdefghijklmnopqrstuvwxyz", length),
          Random(random, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", length)};
}

Pair RandomTenLetters(std::size_t length) {
  std::mt19937 random(17);
  return {Random(random, "abcdefghij", length), Random(random, "abcdefghij", length)};
}

Pair RepeatedAgainstAlternating(std::size_t length) {
  Pair pair{std::string(length, 'a'), std::string(length, 'a')};
  for (std::size_t i = 1; i < length; i += 2) pair.second[i] = 'b';
  return pair;
}

// Half of the bytes in two-byte units (GBK ideographs), the rest ASCII, lightly edited.
Pair HalfDoubleByte(std::size_t length) {
  std::mt19937 random(19);
  Pair pair;
  while (pair.first.size() < length) {
    if (random() % 2 == 0) {
      pair.first += static_cast<char>(0xB0 + random() % 0x28);
      pair.first += static_cast<char>(0xA1 + random() % 0x5E);
    } else {
      pair.first += static_cast<char>('a' + random() % 4);
      pair.first += static_cast<char>('a' + random() % 4);
    }
  }
  pair.second = pair.first;
  for (std::size_t i = 0; i < length / 500; ++i) pair.second[(random() % (length / 2)) * 2] = 'x';
  return pair;
}

// Chinese ideographs (three bytes each in UTF-8) and ASCII words, about half of the bytes each,
// lightly edited: a character replaced here and there.
// The text with one in a thousand of its first length bytes, where that is an ASCII letter,
// replaced by '#': UTF-8 stays well formed, since no byte of a longer sequence is touched.
std::string WithAsciiEdits(const std::string& text, std::size_t length, std::mt19937& random) {
  std::string edited = text;
  for (std::size_t i = 0; i < length / 1000; ++i) {
    const std::size_t at = random() % length;
    if (static_cast<unsigned char>(edited[at]) < 0x80 && edited[at] != ' ') edited[at] = '#';
  }
  return edited;
}

Pair MixedChineseAscii(std::size_t length) {
  std::mt19937 random(23);
  Pair pair;
  while (pair.first.size() < length) {
    if (random() % 2 == 0) {
      const uint32_t code_point = 0x4E00 + random() % 0x800;
      pair.first += static_cast<char>(0xE0 | (code_point >> 12));
      pair.first += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
      pair.first += static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
      pair.first += Random(random, "abcdefghijklmnopqrstuvwxyz", 1 + random() % 6);
      pair.first += ' ';
    }
  }
  pair.second = WithAsciiEdits(pair.first, length, random);
  return pair;
}

// The same with one ideograph in a thousand bytes of the second text cut short by an ASCII
// letter: broken sequences, which the engine serves by walks that keep more than the nearest
// suffix of the other text.
Pair MixedChineseAsciiBroken(std::size_t length) {
  Pair pair = MixedChineseAscii(length);
  std::mt19937 random(29);
  for (std::size_t i = 0; i < length / 1000; ++i) {
    std::size_t at = random() % length;
    while (at + 2 < length && static_cast<unsigned char>(pair.second[at]) < 0xE0) ++at;
    if (at + 2 < length) pair.second[at + 2] = 'x';
  }
  return pair;
}

// Latin-1 text compared as UTF-8, as when files of another code page are compared in a UTF-8
// terminal: every accented letter is a lead byte whose sequence the letter after it breaks.
// Lines that repeat, as in a log, give many suffixes one long common prefix.
Pair Latin1LinesAsUtf8(std::size_t length) {
  std::mt19937 random(31);
  Pair pair;
  for (std::string* text : {&pair.first, &pair.second}) {
    while (text->size() < length) {
      *text += "caf\xE9 r\xE9sum\xE9 na\xEFve entry " + std::to_string(random() % 50) + "\n";
    }
  }
  return pair;
}

// Text whose clusters hold several code points: letters with combining marks (as decomposed
// Vietnamese is written), consonant runs, spaces and now and then an emoji ZWJ family, a skin
// tone, a flag or a keycap; lightly edited. The engine works on it coded a cluster a code point.
Pair ClusterHeavy(std::size_t length) {
  static const char* const kMarks[] = {"\xCC\x80",        "\xCC\x81", "\xCC\x83",
                                       "\xCC\x89",        "\xCC\xA3", "\xCC\x82\xCC\x81",
                                       "\xCC\x86\xCC\x80"};
  static const char* const kEmoji[] = {
      "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7",
      "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", "\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5",
      "\xE2\x9D\xA4\xEF\xB8\x8F", "1\xEF\xB8\x8F\xE2\x83\xA3"};
  std::mt19937 random(41);
  Pair pair;
  while (pair.first.size() < length) {
    const auto pick = random() % 10;
    if (pick < 6) {
      pair.first += Random(random, "aeiouy", 1);
      pair.first += kMarks[random() % 7];
    } else if (pick < 8) {
      pair.first += Random(random, "bcdfghklmnpqrst", 1 + random() % 3);
    } else if (pick < 9) {
      pair.first += ' ';
    } else {
      pair.first += kEmoji[random() % 5];
    }
  }
  pair.second = WithAsciiEdits(pair.first, length, random);
  return pair;
}

// The most storage one comparison holds at once, per input byte: every block the engine, the
// overlays and the unit lists take comes from AllocateBlock. The caller's two texts are not
// counted.
// The comparison with runs of at least minimum_run units: what CompareOverlays does, with the
// engine's minimum given.
Overlays CompareWithMinimum(const Pair& pair, const UnitScheme& scheme, int32_t minimum_run) {
  if (minimum_run == kMinimumRunUnits) {
    return CompareOverlays(pair.first.c_str(), pair.second.c_str(), scheme);
  }
  Coverage coverage = ComputeCoverage(pair.first.c_str(), pair.second.c_str(), scheme, minimum_run);
  Overlays overlays;
  overlays.first = BuildOverlay(pair.first.c_str(), coverage.first, scheme);
  coverage.first = ByteBuffer();
  overlays.second = BuildOverlay(pair.second.c_str(), coverage.second, scheme);
  return overlays;
}

double PeakBytesPerInputByte(const Pair& pair, const UnitScheme& scheme,
                             int32_t minimum_run = kMinimumRunUnits) {
  ResetPeakBlockBytes();
  const std::int64_t before = LiveBlockBytes();
  const Overlays overlays = CompareWithMinimum(pair, scheme, minimum_run);
  return static_cast<double>(PeakBlockBytes() - before) /
         static_cast<double>(pair.first.size() + pair.second.size());
}

void RunCompare(benchmark::State& state, const Pair& pair, bool measure_memory,
                const UnitScheme& scheme = UnitScheme::ToolDoubleByte(),
                int32_t minimum_run = kMinimumRunUnits) {
  for (auto _ : state) {
    const Overlays overlays = CompareWithMinimum(pair, scheme, minimum_run);
    benchmark::DoNotOptimize(overlays.first.get());
  }
  const double input = static_cast<double>(pair.first.size() + pair.second.size());
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input));
  if (measure_memory) {
    state.counters["peak_bytes_per_input_byte"] = PeakBytesPerInputByte(pair, scheme, minimum_run);
  }
}

void BM_Urls10K(benchmark::State& s) {
  RunCompare(s, NearIdenticalUrls(10000), true);
}
void BM_Unrelated10K(benchmark::State& s) {
  RunCompare(s, Unrelated(10000), true);
}
void BM_RandomTenLetters1M(benchmark::State& s) {
  RunCompare(s, RandomTenLetters(1 << 20), true);
}
void BM_RandomTenLetters10M(benchmark::State& s) {
  RunCompare(s, RandomTenLetters(10 << 20), true);
}
void BM_NearIdentical1M(benchmark::State& s) {
  RunCompare(s, NearIdentical(1 << 20), true);
}
void BM_RepeatedAgainstAlternating1M(benchmark::State& s) {
  RunCompare(s, RepeatedAgainstAlternating(1 << 20), true);
}
void BM_HalfDoubleByte1M(benchmark::State& s) {
  RunCompare(s, HalfDoubleByte(1 << 20), true);
}
void BM_Utf8ChineseAscii1M(benchmark::State& s) {
  RunCompare(s, MixedChineseAscii(1 << 20), true, UnitScheme::Utf8());
}
void BM_Utf8BrokenSequences1M(benchmark::State& s) {
  RunCompare(s, MixedChineseAsciiBroken(1 << 20), true, UnitScheme::Utf8());
}
void BM_Utf8Latin1Lines1M(benchmark::State& s) {
  RunCompare(s, Latin1LinesAsUtf8(1 << 20), true, UnitScheme::Utf8());
}
void BM_Utf8ClusterHeavy1M(benchmark::State& s) {
  RunCompare(s, ClusterHeavy(1 << 20), true, UnitScheme::Utf8());
}
// The same classes with the stated size as the pair's total rather than each text's.
void BM_Urls10KInAll(benchmark::State& s) {
  RunCompare(s, NearIdenticalUrls(5000), true);
}
void BM_Unrelated10KInAll(benchmark::State& s) {
  RunCompare(s, Unrelated(5000), true);
}
void BM_RandomTenLetters1MInAll(benchmark::State& s) {
  RunCompare(s, RandomTenLetters(1 << 19), true);
}
void BM_RandomTenLetters10MInAll(benchmark::State& s) {
  RunCompare(s, RandomTenLetters(5 << 20), true);
}
void BM_HalfDoubleByte1MInAll(benchmark::State& s) {
  RunCompare(s, HalfDoubleByte(1 << 19), true);
}
void BM_Fast400(benchmark::State& s) {
  RunCompare(s, NearIdentical(400), false);
}
void BM_StepByStep400(benchmark::State& state) {
  const Pair pair = NearIdentical(400);
  for (auto _ : state) {
    const Overlays overlays = CompareTextsReference(pair.first.c_str(), pair.second.c_str(),
                                                    UnitScheme::ToolDoubleByte());
    benchmark::DoNotOptimize(overlays.first.get());
  }
}

BENCHMARK(BM_Urls10K)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Unrelated10K)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RandomTenLetters1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomTenLetters10M)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_NearIdentical1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepeatedAgainstAlternating1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HalfDoubleByte1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Utf8ChineseAscii1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Utf8BrokenSequences1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Utf8Latin1Lines1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Utf8ClusterHeavy1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Urls10KInAll)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Unrelated10KInAll)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RandomTenLetters1MInAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomTenLetters10MInAll)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HalfDoubleByte1MInAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fast400)->Unit(benchmark::kMicrosecond);
void BM_StepByStepExtending400(benchmark::State& state) {
  const Pair pair = NearIdentical(400);
  for (auto _ : state) {
    const Overlays overlays =
        CompareTextsReference(pair.first.c_str(), pair.second.c_str(), UnitScheme::ToolDoubleByte(),
                              kMinimumRunUnits, RunBuilding::kExtending);
    benchmark::DoNotOptimize(overlays.first.get());
  }
}

BENCHMARK(BM_StepByStep400)->Unit(benchmark::kMillisecond)->Iterations(1);

// The per-class table of tools/run-bench: each class at 1 MiB and 4 MiB per text, time and peak
// storage per input byte, and at 1 MiB with runs of at least eight units beside the default
// three (a longer minimum must cost no more). Named Table/CLASS/SIZE, apart from the BM_ runs
// above.
struct TableClass {
  const char* name;
  Pair (*make)(std::size_t length);
  bool utf8;
};
const TableClass kTableClasses[] = {
    {"url-like", &NearIdenticalUrls, false},
    {"random-10-letters", &RandomTenLetters, false},
    {"near-identical", &NearIdentical, false},
    {"unrelated", &Unrelated, false},
    {"aaaa-vs-abab", &RepeatedAgainstAlternating, false},
    {"half-two-byte", &HalfDoubleByte, false},
    {"utf8-chinese-ascii", &MixedChineseAscii, true},
    {"utf8-cluster-heavy", &ClusterHeavy, true},
};

// The longer minimum run the table measures beside the default.
constexpr int32_t kLongerMinimumRun = 8;

const bool kTableRegistered = [] {
  for (const TableClass& c : kTableClasses) {
    for (const int mib : {1, 4}) {
      const std::string name = std::string("Table/") + c.name + "/" + std::to_string(mib) + "MiB";
      benchmark::RegisterBenchmark(name.c_str(), [&c, mib](benchmark::State& state) {
        const Pair pair = c.make(static_cast<std::size_t>(mib) << 20);
        RunCompare(state, pair, true, c.utf8 ? UnitScheme::Utf8() : UnitScheme::ToolDoubleByte());
      })->Unit(benchmark::kMillisecond);
    }
    const std::string name = std::string("Table/") + c.name + "/1MiB-runs-of-8";
    benchmark::RegisterBenchmark(name.c_str(), [&c](benchmark::State& state) {
      const Pair pair = c.make(std::size_t{1} << 20);
      RunCompare(state, pair, true, c.utf8 ? UnitScheme::Utf8() : UnitScheme::ToolDoubleByte(),
                 kLongerMinimumRun);
    })->Unit(benchmark::kMillisecond);
  }
  return true;
}();
BENCHMARK(BM_StepByStepExtending400)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace dorvane

BENCHMARK_MAIN();
