// The walks for texts with broken UTF-8 sequences.
#include "diff/broken_sequences.h"

#include <algorithm>
#include <bit>

#include "core/chunked_stack.h"
#include "diff/prefetch.h"

namespace dorvane {
namespace {

// A group of unit starts of one text in the walks for texts with broken sequences
// (MatchAcrossBrokenSequences): those whose LCP with the current rank is `common`, and one of
// them. Their bytes agree before common, and a boundary depends on the bytes up to
// kMaximumUnitBytes - 1 on each side of it, so their texts have the same boundaries up to
// kMaximumUnitBytes before common, those of `member`; bit d of `near` tells whether some member
// has one at common - d, for d below kMaximumUnitBytes.
struct CandidateGroup {
  int32_t member;
  int32_t common;
  uint32_t near;
};

// The two walks over suffix order and their stacks of groups.
// kDefaultMinimum: runs of kMinimumRunUnits, whose figures the walks then compare with as
// constants; they do so at every rank, and read from the object they cost the default minimum a
// few percent.
template <bool kDefaultMinimum>
class BrokenSequenceWalks {
 public:
  BrokenSequenceWalks(const TextPair& texts, const UnitScheme& scheme, const MinimumRun& minimum,
                      const JoinedLayout& at, Cell* cells)
      : texts_(texts),
        scheme_(scheme),
        minimum_units_(minimum.units()),
        always_bytes_(minimum.always_bytes()),
        at_(at),
        cells_(cells) {}

  // Out of line: inlined into MatchAcrossBrokenSequences, whose frame then holds the walks, the
  // same instructions ran about 7% slower on the benchmark's broken UTF-8 texts.
  [[gnu::noinline]] void Run(const int32_t* sa, int32_t* lcp) {
    const JoinedLayout& at = at_;
    const int32_t n = at.end + 1;
    Cell* const cells = cells_;
    const bool prefetch = n > kPrefetchFromLength;
    for (int32_t r = 0; r < n; ++r) {
      if (prefetch && r < n - kPrefetchDistance) Prefetch(cells + sa[r + kPrefetchDistance]);
      const Cell cell = cells[sa[r]];
      lcp[r] = static_cast<int32_t>(cell & kValueMask);
      cells[sa[r]] = cell & kBoundaryBit;
    }
    {
      ChunkedStack<CandidateGroup> before[2] = {ChunkedStack<CandidateGroup>(texts_[0].length),
                                                ChunkedStack<CandidateGroup>(texts_[1].length)};
      int32_t newest[2] = {-1, -1};
      for (int32_t r = 0; r < n; ++r) {
        if (prefetch && r < n - kPrefetchDistance) Prefetch(cells + sa[r + kPrefetchDistance]);
        FallTo(before[0], newest[0], lcp[r]);
        FallTo(before[1], newest[1], lcp[r]);
        TakeBestCandidate(at, sa[r], r, before, newest);
      }
    }
    ChunkedStack<CandidateGroup> after[2] = {ChunkedStack<CandidateGroup>(texts_[0].length),
                                             ChunkedStack<CandidateGroup>(texts_[1].length)};
    int32_t newest[2] = {-1, -1};
    for (int32_t r = n - 1; r >= 0; --r) {
      if (prefetch && r >= kPrefetchDistance) Prefetch(cells + sa[r - kPrefetchDistance]);
      if (r < n - 1) {
        FallTo(after[0], newest[0], lcp[r + 1]);
        FallTo(after[1], newest[1], lcp[r + 1]);
      }
      TakeBestCandidate(at, sa[r], r, after, newest);
    }
  }

 private:
  // Whether some member of the group has a boundary of its text at member + x, for x up to the
  // group's LCP.
  bool SomeBoundaryAt(const CandidateGroup& group, int32_t x) const {
    const int32_t below = group.common - x;
    if (below >= kMaximumUnitBytes) {
      return (cells_[group.member + x] & kBoundaryBit) != 0;
    }
    return ((group.near >> below) & 1u) != 0;
  }

  // The walk moves on to a rank whose LCP with the last is l: the unit start passed last
  // (newest, or -1) and the groups of a longer LCP merge into one of l. A run of the minimum
  // run's units has at least as many bytes, so below that the stack empties.
  void FallTo(ChunkedStack<CandidateGroup>& groups, int32_t& newest, int32_t l) const {
    if (l < MinimumUnits()) {
      while (!groups.Empty()) groups.Pop();
      newest = -1;
      return;
    }
    if (newest < 0 && (groups.Empty() || groups.Top().common < l)) return;
    CandidateGroup merged{0, l, 0};
    if (newest >= 0) {
      merged.member = newest;
      // Not before the member's start, which LCPs shorter than kMaximumUnitBytes - 1 reach where
      // runs of one or two units count.
      const int32_t nearest = l < kMaximumUnitBytes - 1 ? l : kMaximumUnitBytes - 1;
      if (nearest == kMaximumUnitBytes - 1) {
        for (int32_t below = 0; below < kMaximumUnitBytes; ++below) {
          if ((cells_[newest + l - below] & kBoundaryBit) != 0) merged.near |= 1u << below;
        }
      } else {
        for (int32_t below = 0; below <= nearest; ++below) {
          if ((cells_[newest + l - below] & kBoundaryBit) != 0) merged.near |= 1u << below;
        }
      }
      newest = -1;
    }
    while (!groups.Empty() && groups.Top().common >= l) {
      const CandidateGroup top = groups.Top();
      groups.Pop();
      merged.member = top.member;
      for (int32_t below = 0; below < kMaximumUnitBytes && below <= l; ++below) {
        if (SomeBoundaryAt(top, l - below)) merged.near |= 1u << below;
      }
    }
    PushGroup(groups, merged);
  }

  // Pushes a group, first dropping the groups beneath it that it covers: those that have no
  // boundary in their last kMaximumUnitBytes before their LCP that the new group lacks. Their
  // bytes agree with the new group's up to there, so the new group gives at least their aligned
  // length wherever they would, and carries their boundaries into any merge. Where units repeat
  // the stacks stay short.
  void PushGroup(ChunkedStack<CandidateGroup>& groups, const CandidateGroup& group) const {
    while (!groups.Empty() && Covers(group, groups.Top())) groups.Pop();
    groups.Push(group);
  }
  bool Covers(const CandidateGroup& upper, const CandidateGroup& lower) const {
    for (int32_t x = std::max(0, lower.common - (kMaximumUnitBytes - 1)); x <= lower.common; ++x) {
      if (SomeBoundaryAt(lower, x) && !SomeBoundaryAt(upper, x)) return false;
    }
    return true;
  }

  // Raises M(g) to the best aligned length that the other text's groups give and that holds
  // the minimum run's units; g joins its own text's groups at the next rank (newest).
  void TakeBestCandidate(const JoinedLayout& at, int32_t g, int32_t r,
                         const ChunkedStack<CandidateGroup> (&groups)[2], int32_t (&newest)[2]) {
    const int side = at.Side(g, r);
    if (side < 0) return;
    const ChunkedStack<CandidateGroup>& others = groups[1 - side];
    const Cell cell = cells_[g];
    auto best = static_cast<int32_t>(cell & kValueMask);
    const char* run = BytesAt(texts_, g);
    for (int32_t k = others.Size() - 1; k >= 0; --k) {
      const CandidateGroup& group = others.At(k);
      if (group.common <= best) break;
      // Its near bits hold its last boundary: the members start units, and no unit is longer
      // than kMaximumUnitBytes.
      const int32_t t = group.common - std::countr_zero(group.near);
      // A run too short for the minimum is at most always_bytes() long, so few groups are passed
      // here.
      if (t > best && (t > AlwaysBytes() ||
                       MinimumRun::HoldsUnits(run, t, scheme_, MinimumUnits(), AlwaysBytes()))) {
        best = t;
      }
    }
    cells_[g] = (cell & kBoundaryBit) | static_cast<Cell>(best);
    newest[side] = g;
  }

  const TextPair& texts_;
  const UnitScheme& scheme_;
  int32_t MinimumUnits() const { return kDefaultMinimum ? kMinimumRunUnits : minimum_units_; }
  // The walks run on UTF-8 texts alone, whose longest unit is kMaximumUnitBytes.
  int32_t AlwaysBytes() const {
    return kDefaultMinimum ? (kMinimumRunUnits - 1) * kMaximumUnitBytes : always_bytes_;
  }

  // Its figures as values of their own: the walks read them at every rank.
  const int32_t minimum_units_;
  const int32_t always_bytes_;
  const JoinedLayout& at_;
  Cell* const cells_;
};

}  // namespace

void MatchAcrossBrokenSequences(const TextPair& texts, const UnitScheme& scheme,
                                const MinimumRun& minimum, const JoinedLayout& at,
                                const int32_t* sa, int32_t* lcp, Cell* cells) {
  if (minimum.units() == kMinimumRunUnits) {
    BrokenSequenceWalks<true>(texts, scheme, minimum, at, cells).Run(sa, lcp);
  } else {
    BrokenSequenceWalks<false>(texts, scheme, minimum, at, cells).Run(sa, lcp);
  }
}

}  // namespace dorvane
