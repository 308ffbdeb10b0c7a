// The comparison: marks in each of two texts every byte covered by the first occurrence of a
// run of three or more units of the other text, and returns each text's overlay
// (CompareOverlays). CompareTexts hands the two to the window's labels.
#pragma once

#include <cstdint>

#include "core/text.h"
#include "diff/unit_scheme.h"

namespace dorvane {

// Which of the two texts (and so which label of the window): the first or the second.
enum class Side { kFirst, kSecond };

// The one window operation the comparison needs: give the label of a side a copy of a caption.
class LabelCaptions {
 public:
  virtual void SetLabelCaption(Side side, const Text& caption) = 0;

 protected:
  ~LabelCaptions() = default;
};

// The overlay length: at least 10000 bytes, and the whole text when it is longer.
inline constexpr int32_t kMinimumOverlayBytes = 10000;

// The two overlays of a comparison, the first text's and the second's.
struct Overlays {
  Text first;
  Text second;
};

// Compares first and second (either may be no text), their units as scheme groups the bytes,
// and returns both overlays. An overlay holds spaces except where an uncovered unit of its text
// stands, at that unit's own place (see BuildOverlay).
Overlays CompareOverlays(TextRef first, TextRef second, const UnitScheme& scheme);

// CompareOverlays, then the caption of the first label set to the first overlay and that of
// the second label to the second overlay, in that order.
void CompareTexts(TextRef first, TextRef second, const UnitScheme& scheme, LabelCaptions& labels);

}  // namespace dorvane
