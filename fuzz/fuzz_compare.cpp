// Fuzz target: the fast engine must give the step-by-step procedure's coverage, and the
// comparison must return two overlays of the right length, for any two texts in any unit
// scheme and with any of several minimum runs.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "diff/compare.h"
#include "diff/coverage.h"
#include "diff/reference/reference.h"
#include "fuzz_schemes.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

// The input is a byte that picks the scheme and the minimum run, then the two texts separated by
// a NUL byte; further NUL bytes are dropped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const dorvane::UnitScheme scheme = dorvane::fuzzing::SchemeFromByte(data[0]);
  const int32_t minimum_run = dorvane::fuzzing::MinimumRunFromByte(data[0]);
  std::string texts[2];
  int which = 0;
  for (size_t i = 1; i < size; ++i) {
    if (data[i] == 0) {
      which = 1;
    } else {
      texts[which] += static_cast<char>(data[i]);
    }
  }
  for (std::string& text : texts) text = dorvane::fuzzing::ShapeText(data[0], text);
  // The step-by-step procedure is far slower than linear; keep it to small texts.
  if (texts[0].size() > 48 || texts[1].size() > 48) return 0;
  const dorvane::Coverage fast =
      dorvane::ComputeCoverage(texts[0].c_str(), texts[1].c_str(), scheme, minimum_run);
  const dorvane::Coverage slow =
      dorvane::ReferenceCoverage(texts[0].c_str(), texts[1].c_str(), scheme, minimum_run);
  Check(fast.first.Length() == slow.first.Length() && fast.second.Length() == slow.second.Length());
  if (!fast.first.IsNone()) {
    Check(std::memcmp(fast.first.Data(), slow.first.Data(), texts[0].size()) == 0);
  }
  if (!fast.second.IsNone()) {
    Check(std::memcmp(fast.second.Data(), slow.second.Data(), texts[1].size()) == 0);
  }
  const dorvane::Overlays overlays =
      dorvane::CompareOverlays(texts[0].c_str(), texts[1].c_str(), scheme);
  // Overlays of texts this short are exactly 10000 bytes in every scheme.
  Check(dorvane::ByteLength(overlays.first) == 10000 &&
        dorvane::ByteLength(overlays.second) == 10000);
  return 0;
}
