// Fuzz target for long texts (up to a few thousand bytes), where the step-by-step procedure is
// far too slow: the fast engine against an independent check that finds the first occurrence of
// every run through a table of common prefixes, in every unit scheme and with several minimum
// runs.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "diff/coverage.h"
#include "fuzz_schemes.h"

namespace {

using dorvane::UnitScheme;

void Check(bool ok) {
  if (!ok) std::abort();
}

// Texts longer than this are skipped: the check's table holds one entry per pair of bytes.
constexpr size_t kLongest = 3000;

// A text as the check reads it: symbols, and for each symbol whether a unit starts there and
// the byte where it starts. In UTF-8 each extended grapheme cluster is one symbol (numbered by
// its bytes, the same numbers for both texts), so that a run stands where the clusters are
// equal; in the other schemes each byte is a symbol and units are the scheme's.
struct Symbols {
  std::vector<uint32_t> symbols;
  std::vector<uint8_t> unit_start;
  std::vector<size_t> byte_at;  // one more entry: the text's length
};

Symbols ReadSymbols(const std::string& text, const UnitScheme& scheme,
                    std::map<std::string, uint32_t>& clusters) {
  Symbols out;
  const auto length = static_cast<int32_t>(text.size());
  for (int32_t i = 0; i < length;) {
    if (scheme.kind() == dorvane::UnitSchemeKind::kUtf8) {
      const int32_t end = scheme.UnitEnd(text.data(), i, length);
      const auto found =
          clusters.emplace(text.substr(static_cast<size_t>(i), static_cast<size_t>(end - i)),
                           static_cast<uint32_t>(clusters.size()));
      out.symbols.push_back(found.first->second);
      out.unit_start.push_back(1);
      out.byte_at.push_back(static_cast<size_t>(i));
      i = end;
      continue;
    }
    const int32_t unit = scheme.UnitLength(text.data(), i, length);
    for (int32_t k = 0; k < unit; ++k) {
      out.symbols.push_back(static_cast<uint8_t>(text[static_cast<size_t>(i + k)]));
      out.unit_start.push_back(k == 0 ? 1 : 0);
      out.byte_at.push_back(static_cast<size_t>(i + k));
    }
    i += unit;
  }
  out.byte_at.push_back(text.size());
  return out;
}

// The coverage of own by the runs of other. lcp[p][q] is the common prefix of own at p and
// other at q. For each unit start q of other, the runs from q are its boundaries q + t with
// `minimum` units or more; the run of length t first occurs at the first unit start p of own with
// lcp >= t. Walking p upwards with the longest prefix claimed by earlier places, the runs
// longer than that and up to the longest one fitting at p first occur at p.
std::vector<uint8_t> Covered(const Symbols& own_symbols, const Symbols& other_symbols,
                             int32_t minimum) {
  const std::vector<uint32_t>& own = own_symbols.symbols;
  const std::vector<uint32_t>& other = other_symbols.symbols;
  const size_t n = own.size();
  const size_t m = other.size();
  std::vector<uint16_t> lcp((n + 1) * (m + 1), 0);
  for (size_t p = n; p-- > 0;) {
    for (size_t q = m; q-- > 0;) {
      if (own[p] == other[q])
        lcp[p * (m + 1) + q] = static_cast<uint16_t>(lcp[(p + 1) * (m + 1) + q + 1] + 1);
    }
  }
  // units_before[i]: unit starts of other before i, and whether i is a boundary of other.
  std::vector<int32_t> units_before(m + 1, 0);
  std::vector<uint8_t> boundary(m + 1, 1);
  for (size_t i = 0; i < m; ++i) {
    boundary[i] = other_symbols.unit_start[i];
    units_before[i + 1] = units_before[i] + other_symbols.unit_start[i];
  }
  std::vector<uint8_t> covered(own_symbols.byte_at.back(), 0);
  for (size_t q = 0; q < m; ++q) {
    if (boundary[q] == 0) continue;
    size_t claimed = 0;
    for (size_t p = 0; p < n; ++p) {
      if (own_symbols.unit_start[p] == 0) continue;
      const size_t l = lcp[p * (m + 1) + q];
      if (l <= claimed) continue;
      size_t t = l;
      while (boundary[q + t] == 0) --t;
      if (t > claimed && units_before[q + t] - units_before[q] >= minimum) {
        const size_t from = own_symbols.byte_at[p];
        std::memset(covered.data() + from, 1, own_symbols.byte_at[p + t] - from);
      }
      claimed = l;
    }
  }
  return covered;
}

void CheckSide(const dorvane::ByteBuffer& got, const std::vector<uint8_t>& want) {
  Check(got.Length() == static_cast<int32_t>(want.size()));
  for (size_t i = 0; i < want.size(); ++i) Check((got.Data()[i] != 0) == (want[i] != 0));
}

}  // namespace

// The input is a byte that picks the scheme and the minimum run, then the first text and, after a
// NUL byte, a piece that the second text holds spliced into a copy of the first (so that the two
// share long runs and differ in places). Further NUL bytes are dropped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const UnitScheme scheme = dorvane::fuzzing::SchemeFromByte(data[0]);
  const int32_t minimum_run = dorvane::fuzzing::MinimumRunFromByte(data[0]);
  std::string parts[2];
  int which = 0;
  for (size_t i = 1; i < size; ++i) {
    if (data[i] == 0) {
      which = 1;
    } else {
      parts[which] += static_cast<char>(data[i]);
    }
  }
  for (std::string& part : parts) part = dorvane::fuzzing::ShapeText(data[0], part);
  const std::string& first = parts[0];
  const size_t at = (parts[1].size() * 7919) % (first.size() + 1);
  const size_t cut = parts[1].size() % 5;  // bytes of the first text the piece replaces
  std::string second = first.substr(0, at) + parts[1];
  if (at + cut < first.size()) second += first.substr(at + cut);
  if (first.size() > kLongest || second.size() > kLongest) return 0;
  const dorvane::Coverage fast =
      dorvane::ComputeCoverage(first.c_str(), second.c_str(), scheme, minimum_run);
  std::map<std::string, uint32_t> clusters;
  const Symbols first_symbols = ReadSymbols(first, scheme, clusters);
  const Symbols second_symbols = ReadSymbols(second, scheme, clusters);
  CheckSide(fast.first, Covered(first_symbols, second_symbols, minimum_run));
  CheckSide(fast.second, Covered(second_symbols, first_symbols, minimum_run));
  return 0;
}
