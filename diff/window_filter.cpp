// The filter on windows of three bytes.
#include "diff/window_filter.h"

#include <algorithm>
#include <cstddef>

#include "core/block_array.h"

namespace dorvane {
namespace {

// The filter leaves out a stretch of a text between two kept ones only when it is at least this
// long: a shorter one costs a separator and a stretch of its own for a few bytes saved.
constexpr int32_t kShortestCut = 16;

// The byte values that occur numbered densely from 0, so that a window of three bytes is their
// numbers side by side, `bits` bits each.
struct WindowCode {
  uint32_t dense[256] = {};
  int bits = 1;

  explicit WindowCode(const ByteSymbols& symbols) {
    for (int byte = 0; byte < 256; ++byte) {
      dense[byte] = symbols.of[byte] >= 2 ? static_cast<uint32_t>(symbols.of[byte] - 2) : 0;
    }
    while ((int32_t{1} << bits) < symbols.alphabet - 2) ++bits;
  }

  // Hands visit(i, window) the window of three bytes at each i from 0 to length - 3, rolled
  // along one byte at a time, until visit returns false.
  template <typename Visit>
  void ForEachWindow(const TextBytes& text, Visit visit) const {
    if (text.length < 3) return;
    const uint32_t mask = (uint32_t{1} << (3 * bits)) - 1;
    const char* bytes = text.bytes;
    uint32_t window =
        dense[static_cast<uint8_t>(bytes[0])] << bits | dense[static_cast<uint8_t>(bytes[1])];
    for (int32_t i = 0; i + 2 < text.length; ++i) {
      window = (window << bits | dense[static_cast<uint8_t>(bytes[i + 2])]) & mask;
      if (!visit(i, window)) return;
    }
  }
};

// Windows of three bytes, one bit each, numbered as WindowCode numbers them.
class WindowSet {
 public:
  explicit WindowSet(int value_bits)
      : bits_(std::max<std::size_t>(std::size_t{1} << (3 * value_bits) >> 6, 1)) {
    bits_.Fill(0);
  }
  // The set of the windows of text.
  WindowSet(const WindowCode& code, const TextBytes& text) : WindowSet(code.bits) {
    code.ForEachWindow(text, [&](int32_t, uint32_t window) {
      Add(window);
      return true;
    });
  }
  void Add(uint32_t window) { bits_[window >> 6] |= uint64_t{1} << (window & 63); }
  bool Has(uint32_t window) const { return ((bits_[window >> 6] >> (window & 63)) & 1) != 0; }
  // Whether the two sets (of one value_bits) share a window.
  bool Meets(const WindowSet& other) const {
    uint64_t shared = 0;
    for (std::size_t k = 0; k < bits_.size(); ++k) shared |= bits_[k] & other.bits_[k];
    return shared != 0;
  }
  // Whether every window of this set is one of other's.
  bool Within(const WindowSet& other) const {
    uint64_t outside = 0;
    for (std::size_t k = 0; k < bits_.size(); ++k) outside |= bits_[k] & ~other.bits_[k];
    return outside == 0;
  }

 private:
  BlockArray<uint64_t> bits_;
};

// Pushes onto stretches the stretches of text that windows found in other cover, apart by at
// least kShortestCut bytes.
void KeepCommon(const WindowCode& code, const TextBytes& text, const WindowSet& other,
                ChunkedStack<Stretch>& stretches) {
  int32_t start = -1;
  int32_t end = -1;
  code.ForEachWindow(text, [&](int32_t i, uint32_t window) {
    if (!other.Has(window)) return true;
    if (start < 0 || i - end >= kShortestCut) {
      if (start >= 0) stretches.Push(Stretch{start, end - start});
      start = i;
    }
    end = i + 3;
    return true;
  });
  if (start >= 0) stretches.Push(Stretch{start, end - start});
}

// Fills in the plan's stretches where the filter kept none (a text that goes in whole), its
// length and its counts.
void Complete(const TextPair& texts, JoinedPlan& plan) {
  for (int side = 0; side < 2; ++side) {
    if (plan.stretches[side].Empty()) plan.stretches[side].Push(Stretch{0, texts[side].length});
  }
  plan.length = 0;
  for (int side = 0; side < 2; ++side) {
    const ChunkedStack<Stretch>& stretches = plan.stretches[side];
    for (int32_t k = 0; k < stretches.Size(); ++k) plan.length += stretches.At(k).length + 1;
    if (side == 0) plan.first_end = plan.length - 1;
  }
  plan.stretch_count = plan.stretches[0].Size() + plan.stretches[1].Size();
}

}  // namespace

JoinedPlan JoinedPlan::Whole(int32_t first, int32_t second) {
  JoinedPlan plan{{ChunkedStack<Stretch>(first), ChunkedStack<Stretch>(second)}};
  Complete(TextPair{{{nullptr, first}, {nullptr, second}}}, plan);
  return plan;
}

JoinedPlan FindStretches(const TextPair& texts, const ByteSymbols& symbols, int32_t minimum_units) {
  JoinedPlan plan{{ChunkedStack<Stretch>(texts[0].length), ChunkedStack<Stretch>(texts[1].length)}};
  const WindowCode code(symbols);
  // Two sets of 2^(3 * bits) bits: the filter runs where they take at most the texts' own
  // bytes, and its passes over the texts find them in the caches.
  const int64_t pair_bytes = static_cast<int64_t>(texts[0].length) + texts[1].length;
  if (minimum_units >= kWindowBytes && (int64_t{1} << (3 * code.bits)) <= 8 * pair_bytes) {
    const WindowSet in_second(code, texts[1]);
    if (symbols.lead_bytes) {
      bool common = false;
      code.ForEachWindow(texts[0], [&](int32_t, uint32_t window) {
        common = in_second.Has(window);
        return !common;  // the first common window settles it
      });
      plan.shares_window = common;
    } else {
      // The sets first: a text whose windows all stand in the other goes in whole without a
      // pass to find its stretches, as both texts do where they are much alike.
      const WindowSet in_first(code, texts[0]);
      plan.shares_window = in_first.Meets(in_second);
      if (plan.shares_window && !in_first.Within(in_second)) {
        KeepCommon(code, texts[0], in_second, plan.stretches[0]);
      }
      if (plan.shares_window && !in_second.Within(in_first)) {
        KeepCommon(code, texts[1], in_first, plan.stretches[1]);
      }
    }
    if (!plan.shares_window) return plan;
  }
  Complete(texts, plan);
  return plan;
}

}  // namespace dorvane
