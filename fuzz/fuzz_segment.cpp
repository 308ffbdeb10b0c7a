// Fuzz target: segmentation and the unit list for any text in any unit scheme. The units joined
// again give the text back (each pair of empty elements standing for a TAB unit), the segmented
// text is the text with a TAB after every unit but a lone lead byte at the end, and nothing
// leaks.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/storage.h"
#include "core/testing.h"
#include "diff/reference/segment.h"
#include "fuzz_schemes.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

// The first byte picks the scheme; the text is the rest, NUL bytes dropped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const dorvane::UnitScheme scheme = dorvane::fuzzing::SchemeFromByte(data[0]);
  std::string text;
  for (size_t i = 1; i < size; ++i) {
    if (data[i] != 0) text += static_cast<char>(data[i]);
  }
  text = dorvane::fuzzing::ShapeText(data[0], text);
  const std::int64_t live = dorvane::LiveBlockCount();
  {
    std::string expected;
    int32_t units = 0;
    int32_t tabs = 0;
    for (size_t i = 0; i < text.size();) {
      const bool lead = scheme.NominalLength(static_cast<uint8_t>(text[i])) > 1;
      const auto width = static_cast<size_t>(
          scheme.UnitEnd(text.data(), static_cast<int32_t>(i), static_cast<int32_t>(text.size())) -
          static_cast<int32_t>(i));
      const bool pair = width > 1;
      expected.append(text, i, width);
      ++units;
      if (!pair && text[i] == '\t') ++tabs;
      const bool lone_last = !pair && lead && i + 1 == text.size();
      if (!lone_last) expected += '\t';
      i += width;
    }
    const dorvane::Text segmented = dorvane::SegmentText(text.c_str(), "\t", scheme);
    Check(expected == segmented.c_str());

    dorvane::TextArray list(dorvane::NewArray(4));
    const int32_t count = dorvane::SplitIntoUnits(text.c_str(), list, scheme);
    Check(count == units + tabs);
    std::string joined;
    for (int32_t k = 1; k <= count; ++k) {
      const char* element = list.At(k);
      if (element == nullptr) {
        Check(k < count && list.At(k + 1) == nullptr);
        joined += '\t';
        ++k;
      } else {
        joined += element;
      }
    }
    Check(joined == text);
  }
  Check(dorvane::LiveBlockCount() == live);
  return 0;
}
