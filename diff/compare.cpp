// CompareTexts: coverage by the fast engine, then one overlay per text, first then second.
#include "diff/compare.h"

#include <utility>

#include "diff/coverage.h"
#include "diff/overlay.h"

namespace dorvane {

Overlays CompareOverlays(TextRef first, TextRef second, const UnitScheme& scheme) {
  Coverage coverage = ComputeCoverage(first, second, scheme);
  Overlays overlays;
  overlays.first = BuildOverlay(first, coverage.first, scheme);
  coverage.first = ByteBuffer();
  overlays.second = BuildOverlay(second, coverage.second, scheme);
  return overlays;
}

void CompareTexts(TextRef first, TextRef second, const UnitScheme& scheme, LabelCaptions& labels) {
  Overlays overlays = CompareOverlays(first, second, scheme);
  labels.SetLabelCaption(Side::kFirst, overlays.first);
  overlays.first = Text();
  labels.SetLabelCaption(Side::kSecond, overlays.second);
}

}  // namespace dorvane
