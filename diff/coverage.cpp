// The fast comparison engine. A run holds at least N units, the minimum run (MinimumRun): three
// unless a comparison asks for another.
//
// Both texts go into one string  A 1 B 0  (each byte value as 2, 3, ... in its order, so the
// separator 1 and the end 0 are the smallest) and one suffix array with LCP array is built over it.
// Runs start at unit starts and consist of whole units, so only suffixes at unit starts take part.
// For a unit start p of one text let
//   M(p) = the longest byte length t of a run of the other text that stands at p: a stretch
//          [q, q + t) of the other text from a unit start q to a unit boundary, of at least
//          N units, whose bytes are those at p, and
//   L(p) = the longest common prefix of the suffix at p with any suffix at an earlier unit start
//          of the same text.
// A run of the other text first occurs at p exactly when it is a prefix at p that is longer
// than L(p); all such runs are prefixes of the longest, so p covers [p, p + M(p)) when
// M(p) > L(p). The covered bytes are the union of these stretches.
//
// The units of a run, taken in its own text, are the units of its bytes taken alone (the run
// ends at a boundary of its text, and no unit of a scheme looks past the bytes it is made of
// or past a boundary where the bytes stop), so "at least N units" is a property of the bytes at
// p and t alone. Through one suffix q of the other text the candidate lengths are the
// boundaries q + t of the other text with t up to the LCP of p and q, and the unit count grows
// with them: q gives its largest one when that has N units, and nothing otherwise.
//
// M(p) comes from the nearest unit-start suffixes of the other text on each side in suffix
// order: the LCP with them is the largest, and where the units are decided by the bytes
// themselves the boundaries within a common prefix are the same in both texts, so the aligned
// length (the LCP, less the trail bytes of a unit cut off by it) grows with the LCP. That holds
// for every scheme but in two places. At the end of a text a lead byte alone is a unit: its
// suffixes end there with a complete unit, so one of them can tie with a longer-aligned
// neighbour; a stack of the other text's suffixes that are whole prefixes of the current one
// finds the longest such (and, since a UTF-8 run cut short by the end can hold more units than
// a longer one, the longest of them that holds N units). UTF-8 texts come here well formed,
// every cluster one code point (ComputeCoverage codes those that are not), so their units are
// decided by their bytes as well.
//
// L(p) is the longest previous factor (Crochemore and Ilie, 2008) over the unit starts of one
// text, computed with a stack of nearest smaller text positions while the suffix order is
// walked backwards. Where the nearest other-text suffixes give M(p), the same walk finds it,
// reading the LCPs from the permuted LCP array as it goes.
//
// Before any of this, for N of three or more, a filter on windows of three bytes (FindStretches,
// window_filter.h) finds what can take part at all: when the texts share no window nothing is
// covered, and where every byte is a unit the long stretches of a text that no shared window
// covers stay out of the joined string, which then holds the stretches that do, each followed by a
// separator 1 (the last by the end 0). A common prefix ends at a separator, and the separators and
// the end sort first. Shorter runs need not span a window: for N of one or two the texts go in
// whole.
//
// Where lead bytes occur and the units are decided by their bytes, the joined string holds one
// symbol per unit instead of one per byte (MapUnits, symbol_map.h), and all the above counts units.
//
// Storage: the joined string (one byte a position, two for texts of more than 126 byte values
// and for units) lives only while the suffix array and the permuted LCP array are built. Then two
// arrays of 32-bit entries per position: the suffix array and the cells (see Cell) that hold the
// permuted LCP array until the walk reads it, M(p) in text order after it, and the boundary bits;
// a third, the LCP array in suffix order, only where M(p) needs walks of its own. The backward
// walk's stacks grow with their depth into the room of the pages of the suffix-order arrays that
// it gives back as it goes. That is kEngineBytesPerInputByte.
#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <utility>

#include "core/block_array.h"
#include "core/chunked_stack.h"
#include "core/fatal.h"
#include "diff/cluster_code.h"
#include "diff/coverage.h"
#include "diff/grapheme.h"
#include "diff/joined_layout.h"
#include "diff/prefetch.h"
#include "diff/suffix_array.h"
#include "diff/symbol_map.h"
#include "diff/window_filter.h"

namespace dorvane {
namespace {

constexpr int32_t kInfinite = std::numeric_limits<int32_t>::max();

// The most symbols (the byte values that occur, the separator and the end) for which the joined
// string takes one byte a position: the suffix array's construction keeps a type bit beside each
// symbol. Text as people write it uses far fewer byte values; more take two bytes a position.
constexpr int32_t kNarrowAlphabet = 128;

// An entry of the backward walk's stacks: a unit start whose L(p) waits for the next smaller
// position in suffix order, with its LCP with the entry beneath. The walk reads nothing at the
// ranks it has passed.
struct Pending {
  int32_t position;
  int32_t below;
};

// The backward walk gives back the pages of the suffix array (and of the LCP array in suffix
// order, where there is one) behind it every this many ranks: 256 KiB of each. Its stacks, at
// most one entry of 8 bytes per rank passed, then take no more than the 8 bytes a rank of the
// two arrays and one stride. A shorter stride calls the system more often, and each call changes
// the page tables and flushes the TLB; a longer one holds more of the arrays past their use. The
// README's speed section has the figures.
constexpr int32_t kGiveBackMask = (int32_t{1} << 16) - 1;

// Nothing covered in either text.
Coverage Uncovered(const TextPair& texts) {
  Coverage coverage;
  coverage.first = ByteBuffer::New(texts[0].length);
  coverage.second = ByteBuffer::New(texts[1].length);
  for (ByteBuffer* flags : {&coverage.first, &coverage.second}) {
    if (!flags->IsNone()) {
      std::memset(flags->Data(), 0, static_cast<std::size_t>(flags->Length()));
    }
  }
  return coverage;
}

// What the phases before the index hand the walks: the joined string, as the filter planned it
// and as its symbols stand.
struct JoinedString {
  JoinedPlan plan;
  UnitString units;     // its symbols where it holds one a unit (units.length > 0)
  ByteSymbols symbols;  // else the symbols of its bytes
  // Some of its positions are trail bytes of units: the cells carry the boundary bits.
  bool trail_bytes;
};

// The walks over the joined string's suffix array: M(p), L(p) and the flags.
class Engine {
 public:
  Engine(const TextPair& texts, const UnitScheme& scheme, const MinimumRun& minimum,
         JoinedString joined)
      : scheme_(scheme), minimum_(minimum), texts_(texts), joined_(std::move(joined)) {}

  Coverage Run() {
    BuildIndex();
    if (EndsInLoneLead(0) || EndsInLoneLead(1)) {
      // M(p) needs more than the nearest other-text unit starts: it is found first.
      lcp_ = BlockArray<int32_t>(static_cast<std::size_t>(joined_.plan.length));
      MatchForward();
      MatchBackwardAndDecide<MatchSource::kFoundBefore>();
      lcp_.Reset();
    } else {
      MatchBackwardAndDecide<MatchSource::kNearest>();
    }
    sa_.Reset();
    Coverage coverage = Uncovered(texts_);  // allocated only now, past the peak
    if (HoldsUnits()) {
      SweepUnits(texts_[0], cells_.data(), coverage.first.Data());
      SweepUnits(texts_[1], cells_.data() + joined_.plan.first_end + 1, coverage.second.Data());
      return coverage;
    }
    // Without a lead byte in either text every byte is a unit, whatever the scheme.
    const UnitScheme bytes = UnitScheme::SingleByte(scheme_.code_page());
    const UnitScheme& units = joined_.trail_bytes ? scheme_ : bytes;
    const Cell* cells = cells_.data();
    for (int side = 0; side < 2; ++side) {
      const char* text = texts_[side].bytes;
      ByteBuffer& flags = side == 0 ? coverage.first : coverage.second;
      const ChunkedStack<Stretch>& stretches = joined_.plan.stretches[side];
      for (int32_t k = 0; k < stretches.Size(); ++k) {
        const Stretch stretch = stretches.At(k);
        Sweep(text + stretch.start, stretch.length, cells, units, minimum_,
              flags.Data() + stretch.start);
        cells += stretch.length + 1;  // and the separator after it
      }
    }
    return coverage;
  }

 private:
  // Whether the joined string holds a symbol a unit (MapUnits).
  bool HoldsUnits() const { return joined_.units.length > 0; }

  // Flags the bytes of the units in the union of the stretches [p, p + M(p)) of at least the
  // minimum run's units, where p and M(p) count units.
  void SweepUnits(const TextBytes& text, const Cell* match, unsigned char* out) const {
    const int32_t minimum = minimum_.units();
    int32_t reach = 0;
    int32_t number = 0;
    ForEachUnit(text.bytes, text.length, scheme_, [&](int32_t i, int32_t unit, uint32_t) {
      const auto m = static_cast<int32_t>(match[number] & kValueMask);
      const int32_t end = m >= minimum ? number + m : 0;
      reach = end > reach ? end : reach;
      const unsigned char flag = number < reach ? 1 : 0;
      // The first and the last byte without a branch on the length: one of them for a unit of
      // one byte, all of a unit of two.
      out[i] = flag;
      out[i + unit - 1] = flag;
      for (int32_t k = 1; k < unit - 1; ++k) out[i + k] = flag;
      ++number;
    });
  }

  JoinedLayout MakeLayout() const {
    return JoinedLayout{joined_.plan.first_end, joined_.plan.length - 1, joined_.plan.stretch_count,
                        joined_.trail_bytes, cells_.data()};
  }

  // The suffix array, and the permuted LCP array in the cells; the joined string lives only
  // while they are built.
  void BuildIndex() {
    const int32_t n = joined_.plan.length;
    sa_ = BlockArray<int32_t>(static_cast<std::size_t>(n));
    cells_ = BlockArray<Cell>(static_cast<std::size_t>(n));
    if (HoldsUnits()) {
      UnitString& units = joined_.units;
      BuildSuffixArray(units.symbols.data(), n, units.alphabet, sa_.data());
      BuildPermutedLcp(units.symbols.data(), n, sa_.data(),
                       reinterpret_cast<int32_t*>(cells_.data()), Separators::kAtMostOnce);
      units.symbols.Reset();
    } else if (joined_.symbols.alphabet <= kNarrowAlphabet) {
      BuildIndexOver<uint8_t>();
    } else {
      BuildIndexOver<uint16_t>();
    }
    if (joined_.trail_bytes) {  // the texts are whole: A 1 B 0
      const int32_t first_length = texts_[0].length;
      Mark(0, texts_[0]);
      cells_[first_length] |= kBoundaryBit;
      Mark(first_length + 1, texts_[1]);
      cells_[n - 1] |= kBoundaryBit;
    }
  }

  template <typename Symbol>
  void BuildIndexOver() {
    const int32_t n = joined_.plan.length;
    BlockArray<Symbol> joined(static_cast<std::size_t>(n));
    int32_t g = 0;
    for (int side = 0; side < 2; ++side) {
      const char* text = texts_[side].bytes;
      const ChunkedStack<Stretch>& stretches = joined_.plan.stretches[side];
      for (int32_t k = 0; k < stretches.Size(); ++k) {
        const Stretch stretch = stretches.At(k);
        for (int32_t i = stretch.start; i < stretch.start + stretch.length; ++i) {
          joined[g++] = static_cast<Symbol>(joined_.symbols.of[static_cast<uint8_t>(text[i])]);
        }
        joined[g++] = 1;
      }
    }
    joined[n - 1] = 0;
    BuildSuffixArray(joined.data(), n, joined_.symbols.alphabet, sa_.data());
    BuildPermutedLcp(joined.data(), n, sa_.data(), reinterpret_cast<int32_t*>(cells_.data()),
                     joined_.plan.stretch_count > 2 ? Separators::kAny : Separators::kAtMostOnce);
  }

  void Mark(int32_t offset, const TextBytes& text) {
    Cell* cells = cells_.data() + offset;
    for (int32_t i = 0; i < text.length;) {
      cells[i] |= kBoundaryBit;
      i += scheme_.UnitLength(text.bytes, i, text.length);
    }
  }

  // Only the parse from the start tells whether the last byte is a lead byte alone.
  bool EndsInLoneLead(int side) const {
    if (!joined_.trail_bytes) return false;
    const TextBytes& text = texts_[side];
    const int32_t offset = side == 0 ? 0 : texts_[0].length + 1;
    return (cells_[offset + text.length - 1] & kBoundaryBit) != 0 &&
           scheme_.NominalLength(static_cast<uint8_t>(text.bytes[text.length - 1])) > 1;
  }

  // Out of line: the hot walks only call it where a text ends in a lead byte alone.
  [[gnu::noinline]] bool RunHoldsMinimumUnits(int32_t g, int32_t t) const {
    return minimum_.HeldBy(BytesAt(texts_, g), t, scheme_);
  }

  // The longest of the aligned length and the lengths on the whole-suffix stack that holds at
  // least the minimum run's units at g, or 0. Lengths above its always_bytes() always do, so at
  // most that many entries are tried.
  [[gnu::noinline]] int32_t BestWithWhole(int32_t g, int32_t aligned,
                                          const ChunkedStack<int32_t>& whole) const {
    const char* run = BytesAt(texts_, g);
    int32_t best = aligned > 0 && minimum_.HeldBy(run, aligned, scheme_) ? aligned : 0;
    for (int32_t k = whole.Size() - 1; k >= 0 && whole.At(k) > best; --k) {
      if (minimum_.HeldBy(run, whole.At(k), scheme_)) return whole.At(k);
    }
    return best;
  }

  // Puts the LCP array into suffix order (lcp_) as the walk reaches each rank, and M(p) from
  // the nearest other-text unit start before p in suffix order, and from the stack of whole
  // other-text suffixes where that text ends in a lone lead byte, into the cell of p: each
  // cell is read and written once, at its position's rank.
  void MatchForward() {
    const bool lone[2] = {EndsInLoneLead(0), EndsInLoneLead(1)};
    const bool any_lone = lone[0] || lone[1];
    // Chunks are taken only when a suffix is pushed, so a text without a lone lead at its end
    // costs nothing here.
    ChunkedStack<int32_t> whole[2] = {ChunkedStack<int32_t>(texts_[0].length),
                                      ChunkedStack<int32_t>(texts_[1].length)};
    const JoinedLayout at = MakeLayout();
    const int32_t n = joined_.plan.length;
    const int32_t* const sa = sa_.data();
    int32_t* const lcp = lcp_.data();
    Cell* const cells = cells_.data();
    const int32_t ahead_limit = n > kPrefetchFromLength ? n - kPrefetchDistance : 0;
    int32_t last[2] = {-1, -1};
    int32_t run[2] = {0, 0};
    for (int32_t r = 0; r < n; ++r) {
      if (r < ahead_limit) Prefetch(cells + sa[r + kPrefetchDistance]);
      const int32_t g = sa[r];
      const Cell cell = cells[g];
      const auto l = static_cast<int32_t>(cell & kValueMask);
      lcp[r] = l;
      if (run[0] > l) run[0] = l;
      if (run[1] > l) run[1] = l;
      if (any_lone) {
        for (int side = 0; side < 2; ++side) {
          // A whole suffix stays a prefix only while every LCP since it is at least its length.
          while (!whole[side].Empty() && whole[side].Top() > l) whole[side].Pop();
        }
      }
      const int side = at.Side(g, r);
      if (side < 0) {
        cells[g] = cell & kBoundaryBit;
        continue;
      }
      const int other = 1 - side;
      int32_t best = 0;
      if (last[other] >= 0) best = at.Aligned(last[other], run[other]);
      if (lone[other] && !whole[other].Empty()) {
        best = BestWithWhole(g, best, whole[other]);
      }
      cells[g] = (cell & kBoundaryBit) | static_cast<Cell>(best);
      last[side] = g;
      run[side] = kInfinite;
      if (lone[side]) {
        whole[side].Push(at.TextEnd(g) - g);
      }
    }
  }

  // Raises M(p) in the cell of p (g) to aligned, its match with the nearest other-text unit start
  // after it in suffix order, where that is longer and holds the minimum run's units. Only where a
  // text ends in a lone lead byte: a whole-suffix length kept by the forward walk can be shorter
  // than the aligned length and yet be the longer one that holds them.
  void KeepLongerMatch(Cell* cell, int32_t g, int32_t aligned) const {
    const auto before = static_cast<int32_t>(*cell & kValueMask);
    if (aligned > before && RunHoldsMinimumUnits(g, aligned)) {
      *cell = (*cell & kBoundaryBit) | static_cast<Cell>(aligned);
    }
  }

  // A cell with its match raised to `match` where that is longer.
  static Cell Raised(Cell cell, int32_t match) {
    const auto before = static_cast<int32_t>(cell & kValueMask);
    return (cell & kBoundaryBit) | static_cast<Cell>(match > before ? match : before);
  }

  // Raises M(p) of the unit starts of one text that the walk has passed since the other text's
  // last one, and that wait on the stack for L(p), to their match with q, the other text's unit
  // start that has just arrived: the nearest one before them in suffix order. The top entry has
  // LCP l with q, and the walk raises it itself; going down, the LCP with q falls to each
  // entry's LCP with the one beneath. `count` entries beneath the top are to be raised. A match
  // shorter than the minimum run covers nothing, and the entries further down have shorter ones.
  void RaiseBeneathTop(const ChunkedStack<Pending>& entries, int32_t count, int32_t q, int32_t l) {
    const JoinedLayout at = MakeLayout();
    Cell* const cells = cells_.data();
    l = std::min(l, entries.Top().below);
    const int32_t minimum = minimum_.units();
    for (int32_t depth = 1; depth <= count && l >= minimum; ++depth) {
      const Pending entry = entries.Below(depth);
      cells[entry.position] = Raised(cells[entry.position], at.Aligned(q, l));
      if (l > entry.below) l = entry.below;
    }
  }

  // Decides the entries of one text's stack that lie at or after position, the unit start that
  // has just arrived, whose LCP with the top is l: each keeps M(p) only where that exceeds L(p),
  // the larger of its LCP with the entry beneath and with the arrival. The LCP with the arrival
  // falls going down. Returns it: the arrival's LCP with the entry it lands on.
  static int32_t DecidePopped(ChunkedStack<Pending>& entries, Cell* cells, int32_t position,
                              int32_t l) {
    while (!entries.Empty()) {
      const Pending top = entries.Top();
      if (top.position < position) break;
      entries.Pop();
      const int32_t below = top.below;
      // Written either way: which entries keep their M(p) follows no pattern.
      const Cell cell = cells[top.position];
      const bool first = static_cast<int32_t>(cell & kValueMask) > (below > l ? below : l);
      cells[top.position] = first ? cell : cell & kBoundaryBit;
      if (l > below) l = below;
    }
    return l;
  }

  // Where the backward walk finds M(p):
  enum class MatchSource {
    // in the cells, found whole by the walks before it, with the LCP array in suffix order;
    kFoundBefore,
    // from the nearest other-text unit start on each side of p in suffix order, found here; the
    // cells hold the permuted LCP array, which the walk reads at each rank as it goes.
    kNearest,
  };

  // Keeps M(p) only where the run of M(p) first occurs at p: where M(p) exceeds L(p), the
  // longest common prefix with an earlier unit start of the same text. L(p) comes from a stack
  // of unit starts whose text positions increase (nearest smaller positions); an entry is
  // decided when a smaller position arrives, or at the end, and carries its LCP with the one
  // beneath it. The decided M(p) stays in p's cell, in text order for the sweep.
  //
  // Where M(p) comes from the nearest other-text unit starts (kNearest), the one after p in
  // suffix order gives its match as p arrives, and the one before p as it arrives itself, to
  // the entries of p's text pushed since the last other-text one (RaiseBeneathTop). An
  // entry can be decided before that: then a smaller position of its own text has arrived first,
  // whose LCP with p, at most L(p), bounds the LCP of p with every unit start still to come, so
  // no match from them can make M(p) exceed L(p). One walk, and no LCP array in suffix order.
  // The texts' unit starts mostly take turns in suffix order, so the cell of the last one to
  // arrive is held until the next arrives and raises it, and written once.
  //
  // Where M(p) was found before (kFoundBefore), the nearest other-text unit start after p in
  // suffix order completes it.
  template <MatchSource kSource>
  void MatchBackwardAndDecide() {
    constexpr bool kNearest = kSource == MatchSource::kNearest;
    // Found before and not whole: a text ends in a lone lead byte (KeepLongerMatch).
    ChunkedStack<Pending> stack[2] = {ChunkedStack<Pending>(texts_[0].length),
                                      ChunkedStack<Pending>(texts_[1].length)};
    // fresh[s]: how many of the top entries of stack[s] no unit start of the other text has
    // arrived after (kNearest).
    int32_t fresh[2] = {0, 0};
    // gap[s]: the LCP of the current rank with the last unit start of text s walked past, which
    // is both the other text's match for M(p) and the own text's step for L(p).
    int32_t gap[2] = {kInfinite, kInfinite};
    int32_t last[2] = {-1, -1};
    const JoinedLayout at = MakeLayout();
    const int32_t minimum = minimum_.units();
    const int32_t* const sa = sa_.data();
    const int32_t* const lcp = lcp_.data();
    Cell* const cells = cells_.data();
    // The cell of the last unit start to arrive, and where it goes (kNearest).
    Cell spare = 0;
    Cell* held_at = &spare;
    Cell held = 0;
    auto pop_while_after = [&](int side, int32_t position, int32_t l) {
      return DecidePopped(stack[side], cells, position, l);
    };
    const int32_t ahead_limit =
        joined_.plan.length > kPrefetchFromLength ? kPrefetchDistance : joined_.plan.length;
    for (int32_t r = joined_.plan.length - 1; r >= 0; --r) {
      if ((r & kGiveBackMask) == 0) {
        // Nothing at the ranks passed is read again: their pages make room for the stacks.
        sa_.ReleasePast(static_cast<std::size_t>(r) + 1);
        if (!kNearest) lcp_.ReleasePast(static_cast<std::size_t>(r) + 1);
      }
      if (r >= ahead_limit) Prefetch(cells + sa[r - kPrefetchDistance]);
      const int32_t g = sa[r];
      // The LCP of rank r with rank r - 1.
      const int32_t l_here = kNearest ? static_cast<int32_t>(cells[g] & kValueMask) : lcp[r];
      const int side = at.Side(g, r);
      if (side >= 0) {
        const int other = 1 - side;
        if (kNearest) {
          const int32_t l = gap[other];
          const int32_t after = last[other] >= 0 ? at.Aligned(last[other], l) : 0;
          // When the last to arrive was of the other text, it is the top of its stack, held.
          // Without a branch on that, which follows no pattern: a match of 0 raises nothing.
          held = Raised(held, at.Aligned(g, fresh[other] > 0 ? l : 0));
          if (fresh[other] > 1 && l >= minimum) {
            RaiseBeneathTop(stack[other], fresh[other] - 1, g, l);
          }
          *held_at = held;  // before the pops below read it
          held_at = cells + g;
          held = (cells[g] & kBoundaryBit) | static_cast<Cell>(after);
          fresh[other] = 0;
        } else if (last[other] >= 0) {
          KeepLongerMatch(cells + g, g, at.Aligned(last[other], gap[other]));
        }
        last[side] = g;
        int32_t l = gap[side] == kInfinite ? 0 : gap[side];
        l = pop_while_after(side, g, l);
        fresh[side] = std::min(fresh[side], stack[side].Size()) + 1;
        // With nothing beneath, no smaller position lies in this direction.
        stack[side].Push(Pending{g, stack[side].Empty() ? 0 : l});
        gap[side] = kInfinite;
      } else if (kNearest) {
        cells[g] &= kBoundaryBit;  // no unit start: no match
      }
      if (gap[0] > l_here) gap[0] = l_here;
      if (gap[1] > l_here) gap[1] = l_here;
    }
    *held_at = held;
    pop_while_after(0, -1, 0);
    pop_while_after(1, -1, 0);
  }

  // Flags the union of the stretches [p, p + M(p)) that hold at least the minimum run's units.
  static void Sweep(const char* text, int32_t length, const Cell* match, const UnitScheme& scheme,
                    const MinimumRun& minimum_run, unsigned char* out) {
    int32_t reach = 0;
    if (!scheme.HasMultiByteUnits()) {
      // Every byte a unit: N bytes are N units. Without branches, since which positions start a
      // run follows no pattern.
      const int32_t minimum = minimum_run.units();
      for (int32_t i = 0; i < length; ++i) {
        const auto m = static_cast<int32_t>(match[i] & kValueMask);
        const int32_t end = m >= minimum ? i + m : 0;
        reach = end > reach ? end : reach;
        out[i] = i < reach ? 1 : 0;
      }
      return;
    }
    const MinimumRun minimum = minimum_run;  // in registers: the stores to out may alias it
    for (int32_t i = 0; i < length; ++i) {
      const auto m = static_cast<int32_t>(match[i] & kValueMask);
      if (m > 0 && i + m > reach && minimum.HeldBy(text + i, m, scheme)) reach = i + m;
      out[i] = i < reach ? 1 : 0;
    }
  }

  const UnitScheme& scheme_;
  const MinimumRun minimum_;
  const TextPair texts_;
  JoinedString joined_;
  BlockArray<int32_t> sa_;   // the suffix array
  BlockArray<int32_t> lcp_;  // the LCP array in suffix order, where M(p) is found before
  BlockArray<Cell> cells_;   // one Cell per position of the joined string
};

// The phases before the index: the symbols, the filter, the units.
Coverage Cover(const TextPair& texts, const UnitScheme& scheme, const MinimumRun& minimum) {
  if (texts[0].length == 0 || texts[1].length == 0) return Uncovered(texts);
  const ByteSymbols symbols = MapSymbols(texts, scheme);
  JoinedPlan plan = FindStretches(texts, symbols, minimum.units());
  if (!plan.shares_window) return Uncovered(texts);  // no window in common: no run
  UnitString units = symbols.lead_bytes ? MapUnits(texts, scheme) : UnitString{};
  const bool holds_units = units.length > 0;
  if (holds_units) {
    // Every symbol a unit: the texts go in whole, as they were planned with lead bytes.
    plan = JoinedPlan::Whole(units.first_end, units.length - units.first_end - 2);
  }
  JoinedString joined{std::move(plan), std::move(units), symbols,
                      symbols.lead_bytes && !holds_units};
  return Engine(texts, scheme, minimum, std::move(joined)).Run();
}

}  // namespace

Coverage ComputeCoverage(TextRef first, TextRef second, const UnitScheme& scheme,
                         int32_t minimum_run) {
  const int32_t first_length = ByteLength(first);
  const int32_t second_length = ByteLength(second);
  // The joined length first_length + second_length + 2 must fit in an int32_t.
  if (static_cast<int64_t>(first_length) + second_length > kMaximumEnginePairBytes) {
    FatalReport(Failure::kPairTooLong, static_cast<std::uint64_t>(first_length) +
                                           static_cast<std::uint64_t>(second_length));
  }
  const MinimumRun minimum(minimum_run, scheme);
  const char* first_bytes = first.c_str();
  const char* second_bytes = second.c_str();
  if (scheme.kind() == UnitSchemeKind::kUtf8 &&
      !(Utf8ClustersAreCodePoints(first_bytes, first_length) &&
        Utf8ClustersAreCodePoints(second_bytes, second_length))) {
    // Each cluster as one code point, the engine on those, the flags back cluster by cluster.
    const ClusterCodedPair coded =
        CodeClusters(first_bytes, first_length, second_bytes, second_length, scheme);
    const Coverage of_coded = Cover(TextPair{{{coded.first.c_str(), ByteLength(coded.first)},
                                              {coded.second.c_str(), ByteLength(coded.second)}}},
                                    scheme, minimum);
    Coverage coverage;
    coverage.first =
        UncodeClusterFlags(first_bytes, first_length, coded.first, of_coded.first, scheme);
    coverage.second =
        UncodeClusterFlags(second_bytes, second_length, coded.second, of_coded.second, scheme);
    return coverage;
  }
  return Cover(TextPair{{{first_bytes, first_length}, {second_bytes, second_length}}}, scheme,
               minimum);
}

}  // namespace dorvane
