// The fast comparison engine.
//
// Both texts go into one string  A 1 B 0  (each byte value as 2, 3, ... in its order, so the
// separator 1 and the end 0 are the smallest) and one suffix array with LCP array is built over it.
// Runs start at unit starts and consist of whole units, so only suffixes at unit starts take part.
// For a unit start p of one text let
//   M(p) = the longest byte length t of a run of the other text that stands at p: a stretch
//          [q, q + t) of the other text from a unit start q to a unit boundary, of at least
//          three units, whose bytes are those at p, and
//   L(p) = the longest common prefix of the suffix at p with any suffix at an earlier unit start
//          of the same text.
// A run of the other text first occurs at p exactly when it is a prefix at p that is longer
// than L(p); all such runs are prefixes of the longest, so p covers [p, p + M(p)) when
// M(p) > L(p). The covered bytes are the union of these stretches.
//
// The units of a run, taken in its own text, are the units of its bytes taken alone (the run
// ends at a boundary of its text, and no unit of a scheme looks past the bytes it is made of
// or past a boundary where the bytes stop), so "at least three units" is a property of the
// bytes at p and t alone. Through one suffix q of the other text the candidate lengths are the
// boundaries q + t of the other text with t up to the LCP of p and q, and the unit count grows
// with them: q gives its largest one when that has three units, and nothing otherwise.
//
// M(p) comes from the nearest unit-start suffixes of the other text on each side in suffix
// order: the LCP with them is the largest, and where the units are decided by the bytes
// themselves the boundaries within a common prefix are the same in both texts, so the aligned
// length (the LCP, less the trail bytes of a unit cut off by it) grows with the LCP. That holds
// for every scheme but in two places. At the end of a text a lead byte alone is a unit: its
// suffixes end there with a complete unit, so one of them can tie with a longer-aligned
// neighbour; a stack of the other text's suffixes that are whole prefixes of the current one
// finds the longest such (and, since a UTF-8 run cut short by the end can hold more units than
// a longer one, the longest of them that holds three units). Inside a UTF-8 text, a sequence
// broken by a byte that cannot continue it makes its lead and continuation bytes units of their
// own, so a boundary there depends on bytes after the common prefix, and a farther suffix can
// give the longer run; for such texts M(p) comes from walks that keep every other-text unit
// start walked past, grouped by their LCP with the current suffix (MatchAcrossBrokenSequences).
//
// L(p) is the longest previous factor (Crochemore and Ilie, 2008) over the unit starts of one
// text, computed with a stack of nearest smaller text positions while the suffix order is
// walked backwards. Where the nearest other-text suffixes give M(p), the same walk finds it,
// reading the LCPs from the permuted LCP array as it goes.
//
// Before any of this a filter on windows of three bytes (FindStretches) finds what can take
// part at all: when the texts share no window nothing is covered, and where every byte is a unit
// the long stretches of a text that no shared window covers stay out of the joined string, which
// then holds the stretches that do, each followed by a separator 1 (the last by the end 0). A
// common prefix ends at a separator, and the separators and the end sort first.
//
// Where lead bytes occur and the units are decided by their bytes, the joined string holds one
// symbol per unit instead of one per byte (MapUnits), and all the above counts units.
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

#include "core/block_array.h"
#include "core/fatal.h"
#include "diff/compare.h"
#include "diff/coverage.h"
#include "diff/prefetch.h"
#include "diff/suffix_array.h"

namespace dorvane {
namespace {

constexpr int32_t kInfinite = std::numeric_limits<int32_t>::max();

// Any run of more bytes than this holds kMinimumRunUnits units in every scheme.
constexpr int32_t kAlwaysThreeUnits = (kMinimumRunUnits - 1) * kMaximumUnitBytes;

// True when the t bytes at run, parsed alone, make at least kMinimumRunUnits units: the unit
// count of a run of those bytes in its own text.
bool HoldsMinimumUnits(const char* run, int32_t t, const UnitScheme& scheme) {
  if (t < kMinimumRunUnits) return false;
  // Beyond two units of the scheme's longest length a third unit has begun.
  const int32_t longest = scheme.kind() == UnitSchemeKind::kUtf8 ? kMaximumUnitBytes : 2;
  if (!scheme.HasMultiByteUnits() || t > (kMinimumRunUnits - 1) * longest) return true;
  int32_t units = 0;
  for (int32_t i = 0; i < t; i += scheme.UnitLength(run, i, t)) {
    if (++units >= kMinimumRunUnits) return true;
  }
  return false;
}

// Whether the scheme's units are decided within a text by the bytes they are made of. Only a
// UTF-8 lead byte whose sequence is broken by a byte that cannot continue it, inside the text,
// is not: it is a unit alone only because of the byte after its common prefix with another
// text. A lead byte that is the text's last byte is decided by the end, which the engine knows.
bool HasBrokenSequenceInside(const char* text, int32_t length, const UnitScheme& scheme) {
  if (scheme.kind() != UnitSchemeKind::kUtf8) return false;
  constexpr uint64_t kHighBits = 0x8080808080808080u;
  for (int32_t i = 0; i < length;) {
    if (i <= length - 8) {
      uint64_t word = 0;
      std::memcpy(&word, text + i, sizeof word);
      if ((word & kHighBits) == 0) {  // eight ASCII bytes, each a unit
        i += 8;
        continue;
      }
    }
    const int32_t unit = scheme.UnitLength(text, i, length);
    if (unit == 1 && scheme.NominalLength(static_cast<uint8_t>(text[i])) > 1 && i + 1 < length) {
      return true;
    }
    i += unit;
  }
  return false;
}

// One cell per position of the joined string, in text order. It first holds the permuted LCP
// array, then from the walk that reaches its rank on M(p) (0 where p starts no unit); its top
// bit tells, when lead bytes occur, whether the position is a boundary of its text (a unit
// start, the separator or the end) rather than a trail byte. Lengths stay below 2^31, so the
// bit is free.
using Cell = uint32_t;
constexpr Cell kBoundaryBit = Cell{1} << 31;
constexpr Cell kValueMask = kBoundaryBit - 1;

// The most symbols (the byte values that occur, the separator and the end) for which the joined
// string takes one byte a position: the suffix array's construction keeps a type bit beside each
// symbol. Text as people write it uses far fewer byte values; more take two bytes a position.
constexpr int32_t kNarrowAlphabet = 128;
// The most symbols for which it takes two bytes a position.
constexpr int32_t kWideAlphabet = 32768;

// The symbols given to the units of UTF-8 texts, 2, 3, ... in the order they first occur, in an
// open-addressing table (linear probing) keyed by the unit's bytes (ForEachUnit). Its slots number
// at least twice the units it can hold, which are at most kWideAlphabet - 2.
class UnitNumbers {
 public:
  explicit UnitNumbers(int32_t most_units)
      : slots_(SlotsFor(most_units < kWideAlphabet ? most_units : kWideAlphabet)),
        mask_(static_cast<uint32_t>(slots_.size() - 1)) {
    slots_.Fill(Slot{kEmpty, 0});
  }

  // The symbol of key, given the next symbol, next, if it is new; 0 when the symbols are used up.
  uint16_t Find(uint32_t key, int32_t& next) {
    for (uint32_t slot = (key * 2654435761u) >> 12 & mask_;; slot = (slot + 1) & mask_) {
      Slot& entry = slots_[slot];
      if (entry.key == key) return entry.symbol;
      if (entry.key == kEmpty) {
        if (next == kWideAlphabet) return 0;
        entry = Slot{key, static_cast<uint16_t>(next)};
        return static_cast<uint16_t>(next++);
      }
    }
  }

 private:
  struct Slot {
    uint32_t key;
    uint16_t symbol;
  };
  // No unit's key: a unit of four bytes is UTF-8, whose lead byte is never 0xFF, and a shorter
  // unit leaves the key's last byte 0.
  static constexpr uint32_t kEmpty = 0xFFFFFFFF;
  static std::size_t SlotsFor(int32_t units) {
    std::size_t slots = 16;
    while (slots < 2 * static_cast<std::size_t>(units)) slots *= 2;
    return slots;
  }

  BlockArray<Slot> slots_;
  uint32_t mask_;
};

// The same for a double-byte scheme, whose units are one or two bytes: a table indexed by the
// key's upper 16 bits (the unit's bytes), one symbol a slot (0 for none yet), 128 KiB, with no
// probing.
class DoubleByteUnitNumbers {
 public:
  DoubleByteUnitNumbers() : symbols_(std::size_t{1} << 16) { symbols_.Fill(0); }

  uint16_t Find(uint32_t key, int32_t& next) {
    uint16_t& symbol = symbols_[key >> 16];
    if (symbol == 0 && next < kWideAlphabet) symbol = static_cast<uint16_t>(next++);
    return symbol;
  }

 private:
  BlockArray<uint16_t> symbols_;
};

// A stack of the walks (the backward walk's pending unit starts, the forward walk's whole
// suffixes) holds its entries in chunks of this many (from the heap), taken as it grows, and a
// directory of the chunks that doubles when full: its storage follows its real depth, with less
// than one chunk unused and no entry copied. A stack never holds more entries than its text has
// bytes, so for a shorter text the one chunk is that long.
constexpr int32_t kStackChunkShift = 8;
constexpr int32_t kStackChunkEntries = int32_t{1} << kStackChunkShift;
constexpr int32_t kStackChunkMask = kStackChunkEntries - 1;
constexpr std::size_t kFirstDirectoryEntries = 16;

template <typename Entry>
class ChunkedStack {
 public:
  explicit ChunkedStack(int32_t limit)
      : chunk_entries_(limit < kStackChunkEntries ? limit : kStackChunkEntries),
        directory_(kFirstDirectoryEntries) {}
  ChunkedStack(const ChunkedStack&) = delete;
  ChunkedStack& operator=(const ChunkedStack&) = delete;
  ~ChunkedStack() {
    for (int32_t k = 0; k < chunks_; ++k) ReleaseBlock(directory_[static_cast<std::size_t>(k)]);
  }

  bool Empty() const { return size_ == 0; }
  int32_t Size() const { return size_; }
  // The entries of the chunk in use are reached through top_ alone; the directory only when the
  // top crosses into another chunk.
  const Entry& Top() const { return top_[-1]; }
  const Entry& At(int32_t i) const { return Chunk(i >> kStackChunkShift)[i & kStackChunkMask]; }
  // The entry `depth` below the top (0 for the top), straight from the chunk in use when it
  // lies there.
  const Entry& Below(int32_t depth) const {
    return depth < top_ - base_ ? top_[-1 - depth] : At(size_ - 1 - depth);
  }
  void Pop() {
    --top_;
    --size_;
    // A non-empty stack keeps its top entry in the chunk in use.
    if (top_ == base_ && size_ > 0) Enter((size_ - 1) >> kStackChunkShift, kStackChunkEntries);
  }
  void Push(const Entry& value) {
    if (top_ == limit_) {
      const int32_t next = size_ >> kStackChunkShift;
      if (next == chunks_) AddChunk();
      Enter(next, 0);
    }
    *top_++ = value;
    ++size_;
  }

 private:
  Entry* Chunk(int32_t k) const {
    return static_cast<Entry*>(directory_[static_cast<std::size_t>(k)]);
  }
  void Enter(int32_t chunk, int32_t filled) {
    base_ = Chunk(chunk);
    limit_ = base_ + chunk_entries_;
    top_ = base_ + filled;
  }
  void AddChunk() {
    if (static_cast<std::size_t>(chunks_) == directory_.size()) {
      BlockArray<void*> larger(directory_.size() * 2);
      std::memcpy(larger.data(), directory_.data(), directory_.size() * sizeof(void*));
      directory_ = std::move(larger);
    }
    directory_[static_cast<std::size_t>(chunks_)] =
        AllocateBlock(static_cast<std::size_t>(chunk_entries_) * sizeof(Entry));
    ++chunks_;
  }

  int32_t chunk_entries_;
  // The chunks as the blocks they were given as.
  BlockArray<void*> directory_;
  int32_t chunks_ = 0;
  int32_t size_ = 0;
  Entry* base_ = nullptr;   // the chunk in use
  Entry* limit_ = nullptr;  // its end
  Entry* top_ = nullptr;    // one past the top entry, within it
};

// An entry of the backward walk's stacks: a unit start whose L(p) waits for the next smaller
// position in suffix order, with its LCP with the entry beneath. The walk reads nothing at the
// ranks it has passed.
struct Pending {
  int32_t position;
  int32_t below;
};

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

// The backward walk gives back the pages of the suffix array (and of the LCP array in suffix
// order, where there is one) behind it every this many ranks: 256 KiB of each, a few dozen calls
// to the system for a pair of 1 MiB texts. Its stacks, at most one entry of 8 bytes per rank
// passed, then take no more than the 8 bytes a rank of the two arrays and one stride: 512 KiB,
// a quarter of a byte per input byte at 1 MiB. Strides of 64 KiB made the whole comparison of
// a pair of 1 MiB texts 1-3% slower: each call changes the page tables and flushes the TLB.
constexpr int32_t kGiveBackMask = (int32_t{1} << 16) - 1;

// A stretch of one text that goes into the joined string.
struct Stretch {
  int32_t start;
  int32_t length;
};

// The filter leaves out a stretch of a text between two kept ones only when it is at least this
// long: a shorter one costs a separator and a stretch of its own for a few bytes saved.
constexpr int32_t kShortestCut = 16;

// Windows of three bytes, one bit each: a window is the three bytes' values (numbered densely)
// side by side, value_bits bits each.
class WindowSet {
 public:
  explicit WindowSet(int value_bits)
      : bits_(std::max<std::size_t>(std::size_t{1} << (3 * value_bits) >> 6, 1)) {
    bits_.Fill(0);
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

class Engine {
 public:
  Engine(const char* a, int32_t a_length, const char* b, int32_t b_length, const UnitScheme& scheme)
      : scheme_(scheme), a_(a), b_(b), la_(a_length), lb_(b_length) {}

  Coverage Run() {
    if (la_ == 0 || lb_ == 0) return Uncovered();
    MapSymbols();
    if (!FindStretches()) return Uncovered();  // no window of three bytes in common
    // A broken sequence needs a lead byte.
    broken_ = lead_bytes_ && (HasBrokenSequenceInside(a_, la_, scheme_) ||
                              HasBrokenSequenceInside(b_, lb_, scheme_));
    if (lead_bytes_ && !broken_) units_ = MapUnits();
    BuildIndex();
    if (broken_ || EndsInLoneLead(0) || EndsInLoneLead(1)) {
      // M(p) needs more than the nearest other-text unit starts: it is found whole first.
      lcp_ = BlockArray<int32_t>(static_cast<std::size_t>(n_));
      if (broken_) {
        MatchAcrossBrokenSequences();
      } else {
        MatchForward();
      }
      MatchBackwardAndDecide<MatchSource::kFoundBefore>();
      lcp_.Reset();
    } else {
      MatchBackwardAndDecide<MatchSource::kNearest>();
    }
    sa_.Reset();
    Coverage coverage = Uncovered();  // allocated only now, past the peak
    if (units_) {
      SweepUnits(a_, la_, cells_.data(), coverage.first.Data());
      SweepUnits(b_, lb_, cells_.data() + split_ + 1, coverage.second.Data());
      return coverage;
    }
    // Without a lead byte in either text every byte is a unit, whatever the scheme.
    const UnitScheme bytes = UnitScheme::SingleByte(scheme_.code_page());
    const UnitScheme& units = lead_bytes_ ? scheme_ : bytes;
    const Cell* cells = cells_.data();
    for (int side = 0; side < 2; ++side) {
      const char* text = side == 0 ? a_ : b_;
      ByteBuffer& flags = side == 0 ? coverage.first : coverage.second;
      const ChunkedStack<Stretch>& stretches = stretches_[side];
      for (int32_t k = 0; k < stretches.Size(); ++k) {
        const Stretch stretch = stretches.At(k);
        Sweep(text + stretch.start, stretch.length, cells, units, flags.Data() + stretch.start);
        cells += stretch.length + 1;  // and the separator after it
      }
    }
    return coverage;
  }

 private:
  // Nothing covered in either text.
  Coverage Uncovered() const {
    Coverage coverage;
    coverage.first = ByteBuffer::New(la_);
    coverage.second = ByteBuffer::New(lb_);
    for (ByteBuffer* flags : {&coverage.first, &coverage.second}) {
      if (!flags->IsNone()) {
        std::memset(flags->Data(), 0, static_cast<std::size_t>(flags->Length()));
      }
    }
    return coverage;
  }

  // The symbols of the joined string: the byte values that occur, in their order, as 2, 3, ...
  // above the end 0 and the separator 1. Equal bytes stay equal and the order stays, so the
  // suffix order and the LCPs are those of the bytes.
  void MapSymbols() {
    bool occurs[256] = {};
    for (int32_t i = 0; i < la_; ++i) occurs[static_cast<uint8_t>(a_[i])] = true;
    for (int32_t i = 0; i < lb_; ++i) occurs[static_cast<uint8_t>(b_[i])] = true;
    alphabet_ = 2;
    for (int byte = 0; byte < 256; ++byte) {
      if (occurs[byte]) symbols_[byte] = static_cast<uint16_t>(alphabet_++);
    }
    // Any byte from 0x80 up is a lead byte of a scheme with multi-byte units.
    lead_bytes_ =
        scheme_.HasMultiByteUnits() && std::find(occurs + 0x80, occurs + 256, true) != occurs + 256;
  }

  // Hands visit(i, window) the window of three bytes at each i from 0 to length - 3, rolled
  // along one byte at a time, until visit returns false.
  template <typename Visit>
  void ForEachWindow(const char* text, int32_t length, Visit visit) const {
    if (length < 3) return;
    const int bits = value_bits_;
    const uint32_t mask = (uint32_t{1} << (3 * bits)) - 1;
    uint32_t window =
        dense_[static_cast<uint8_t>(text[0])] << bits | dense_[static_cast<uint8_t>(text[1])];
    for (int32_t i = 0; i + 2 < length; ++i) {
      window = (window << bits | dense_[static_cast<uint8_t>(text[i + 2])]) & mask;
      if (!visit(i, window)) return;
    }
  }

  // The stretches of both texts that go into the joined string, and its length. A run of three
  // or more units has three or more bytes, and each of its bytes but the last two starts a
  // window of three bytes that stands in the other text as well: the q-gram lemma (Jokinen and
  // Ukkonen, 1991). A byte that no such window covers lies in no run and is no unit start where
  // a run stands, so it decides nothing; and a run of either text, an earlier occurrence of it
  // included, lies within the windows it is made of. Only where every byte is a unit can a text
  // be cut at any byte: there the stretches of bytes that some common window covers go in, each
  // followed by a separator, and a stretch between them of at least kShortestCut bytes stays
  // out. With lead bytes the texts go in whole. False when no window is common: nothing is
  // covered.
  bool FindStretches() {
    for (int byte = 0; byte < 256; ++byte) {
      dense_[byte] = symbols_[byte] >= 2 ? static_cast<uint32_t>(symbols_[byte] - 2) : 0;
    }
    while ((int32_t{1} << value_bits_) < alphabet_ - 2) ++value_bits_;
    // Two sets of 2^(3 * value_bits_) bits: the filter runs where they take at most the texts'
    // own bytes, and its passes over the texts find them in the caches.
    const bool filter = (int64_t{1} << (3 * value_bits_)) <= 8 * (static_cast<int64_t>(la_) + lb_);
    if (filter) {
      WindowSet in_second(value_bits_);
      AddWindows(b_, lb_, in_second);
      if (lead_bytes_) {
        bool common = false;
        ForEachWindow(a_, la_, [&](int32_t, uint32_t window) {
          common = in_second.Has(window);
          return !common;  // the first common window settles it
        });
        if (!common) return false;
      } else {
        // The sets first: a text whose windows all stand in the other goes in whole without a
        // pass to find its stretches, as both texts do where they are much alike.
        WindowSet in_first(value_bits_);
        AddWindows(a_, la_, in_first);
        if (!in_first.Meets(in_second)) return false;
        if (!in_first.Within(in_second)) KeepCommon(a_, la_, in_second, stretches_[0]);
        if (!in_second.Within(in_first)) KeepCommon(b_, lb_, in_first, stretches_[1]);
      }
    }
    for (int side = 0; side < 2; ++side) {
      if (stretches_[side].Empty()) stretches_[side].Push(Stretch{0, side == 0 ? la_ : lb_});
    }
    n_ = 0;
    for (int side = 0; side < 2; ++side) {
      for (int32_t k = 0; k < stretches_[side].Size(); ++k) n_ += stretches_[side].At(k).length + 1;
      if (side == 0) split_ = n_ - 1;
    }
    stretch_count_ = stretches_[0].Size() + stretches_[1].Size();
    return true;
  }

  // Hands visit(i, unit, key) each unit of text: its offset, its length and its key, the unit's
  // bytes with the first highest. Where the units are decided by their bytes, the first byte
  // tells the unit's length, so no two units have one key. Double-byte schemes take a unit of
  // one or two bytes without a branch on which (the text's terminator stands after its last
  // byte); the length decides where the next unit starts, which follows no pattern.
  template <typename Visit>
  void ForEachUnit(const char* text, int32_t length, Visit visit) const {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text);
    if (scheme_.kind() != UnitSchemeKind::kUtf8) {
      for (int32_t i = 0; i < length;) {
        const uint32_t first = bytes[i];
        const int32_t unit =
            scheme_.NominalLength(static_cast<uint8_t>(first)) > 1 && i + 1 < length ? 2 : 1;
        const uint32_t second = unit == 2 ? uint32_t{bytes[i + 1]} : 0u;
        visit(i, unit, first << 24 | second << 16);
        i += unit;
      }
      return;
    }
    for (int32_t i = 0; i < length;) {
      const int32_t unit = scheme_.UnitLength(text, i, length);
      uint32_t key = 0;
      for (int32_t k = 0; k < 4; ++k) key = key << 8 | (k < unit ? uint32_t{bytes[i + k]} : 0u);
      visit(i, unit, key);
      i += unit;
    }
  }

  // Where the units are decided by the bytes they are made of (a double-byte scheme, or UTF-8
  // without a broken sequence inside), each unit can go into the joined string as one symbol, and
  // the engine then works on units as it works on bytes where every byte is a unit: a common prefix
  // of whole symbols is a common prefix of whole units in both texts, M(p) and L(p) count units,
  // and a run of three symbols is a run of three units. L(p) in units decides as L(p) in bytes
  // does, since M(p) ends at a boundary and a byte common beyond the last whole unit is a lead byte
  // alone. Fewer suffixes to sort: one per unit. Any symbols do that tell the units apart: they are
  // numbered as they first occur (UnitNumbers, DoubleByteUnitNumbers). True when the joined string
  // holds units: the texts use at most kWideAlphabet - 2 distinct units and neither ends in a lead
  // byte alone, whose bytes the other text can hold as the first of a unit of two.
  bool MapUnits() {
    if (scheme_.kind() == UnitSchemeKind::kUtf8) {
      UnitNumbers numbers(la_ + lb_);
      return MapUnitsWith(numbers);
    }
    DoubleByteUnitNumbers numbers;
    return MapUnitsWith(numbers);
  }
  template <typename Numbers>
  bool MapUnitsWith(Numbers& numbers) {
    BlockArray<uint16_t> joined(static_cast<std::size_t>(la_) + lb_ + 2);
    int32_t g = 0;
    int32_t split = 0;
    int32_t alphabet = 2;
    for (int side = 0; side < 2; ++side) {
      const char* text = side == 0 ? a_ : b_;
      const int32_t length = side == 0 ? la_ : lb_;
      int32_t last = 1;  // the last unit's length
      bool room = true;
      uint16_t* out = joined.data() + g;
      ForEachUnit(text, length, [&](int32_t, int32_t unit, uint32_t key) {
        const uint16_t symbol = numbers.Find(key, alphabet);
        room = room && symbol != 0;
        *out++ = symbol;
        last = unit;
      });
      if (!room) return false;  // more than kWideAlphabet - 2 units
      g = static_cast<int32_t>(out - joined.data());
      if (last == 1 && scheme_.NominalLength(static_cast<uint8_t>(text[length - 1])) > 1) {
        return false;
      }
      if (side == 0) split = g;
      joined[g++] = 1;
    }
    joined[g - 1] = 0;
    split_ = split;
    unit_string_ = std::move(joined);
    alphabet_ = alphabet;
    n_ = g;
    lead_bytes_ = false;  // every symbol is a unit
    stretches_[0].Pop();
    stretches_[1].Pop();
    stretches_[0].Push(Stretch{0, split_});
    stretches_[1].Push(Stretch{0, n_ - split_ - 2});
    return true;
  }

  // Flags the bytes of the units in the union of the stretches [p, p + M(p)) of at least three
  // units, where p and M(p) count units.
  void SweepUnits(const char* text, int32_t length, const Cell* match, unsigned char* out) const {
    int32_t reach = 0;
    int32_t number = 0;
    ForEachUnit(text, length, [&](int32_t i, int32_t unit, uint32_t) {
      const auto m = static_cast<int32_t>(match[number] & kValueMask);
      const int32_t end = m >= kMinimumRunUnits ? number + m : 0;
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

  void AddWindows(const char* text, int32_t length, WindowSet& windows) const {
    ForEachWindow(text, length, [&](int32_t, uint32_t window) {
      windows.Add(window);
      return true;
    });
  }

  // Pushes onto stretches the stretches of text that windows found in other cover, apart by at
  // least kShortestCut bytes.
  void KeepCommon(const char* text, int32_t length, const WindowSet& other,
                  ChunkedStack<Stretch>& stretches) const {
    int32_t start = -1;
    int32_t end = -1;
    ForEachWindow(text, length, [&](int32_t i, uint32_t window) {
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

  // Where the texts lie in the joined string, and what each position is; the passes work on a
  // copy of it and on raw views of the arrays.
  struct Layout {
    int32_t first_length;  // the position of the first text's last separator
    int32_t end;           // the end's position
    int32_t ends;          // the separators and the end, which sort first: ranks 0 to ends - 1
    bool lead_bytes;
    const Cell* cells;

    bool InFirst(int32_t g) const { return g < first_length; }
    // The end of the text that holds g: the global position of its separator or end.
    int32_t TextEnd(int32_t g) const { return InFirst(g) ? first_length : end; }
    // Text index 0 for the first text, 1 for the second, -1 for a position that starts no
    // unit; r is g's rank. Without lead bytes every byte starts a unit and the boundary bits
    // are not set.
    int Side(int32_t g, int32_t r) const {
      if (r < ends) return -1;
      if (lead_bytes && (cells[g] & kBoundaryBit) == 0) return -1;
      return InFirst(g) ? 0 : 1;
    }
    // The longest prefix of a common stretch of length l starting at unit start i that ends at
    // a unit boundary of i's text: l less the trail bytes of a unit it cuts, at most three.
    int32_t Aligned(int32_t i, int32_t l) const {
      if (!lead_bytes) return l;
      while ((cells[i + l] & kBoundaryBit) == 0) --l;
      return l;
    }
  };
  Layout MakeLayout() const {
    return Layout{split_, n_ - 1, stretch_count_, lead_bytes_, cells_.data()};
  }

  // The suffix array, and the permuted LCP array in the cells; the joined string lives only
  // while they are built.
  void BuildIndex() {
    sa_ = BlockArray<int32_t>(static_cast<std::size_t>(n_));
    cells_ = BlockArray<Cell>(static_cast<std::size_t>(n_));
    if (units_) {
      BuildSuffixArray(unit_string_.data(), n_, alphabet_, sa_.data());
      BuildPermutedLcp(unit_string_.data(), n_, sa_.data(),
                       reinterpret_cast<int32_t*>(cells_.data()), Separators::kAtMostOnce);
      unit_string_.Reset();
    } else if (alphabet_ <= kNarrowAlphabet) {
      BuildIndexOver<uint8_t>();
    } else {
      BuildIndexOver<uint16_t>();
    }
    if (lead_bytes_) {  // the texts are whole: A 1 B 0
      Mark(0, a_, la_);
      cells_[la_] |= kBoundaryBit;
      Mark(la_ + 1, b_, lb_);
      cells_[n_ - 1] |= kBoundaryBit;
    }
  }

  template <typename Symbol>
  void BuildIndexOver() {
    BlockArray<Symbol> joined(static_cast<std::size_t>(n_));
    int32_t g = 0;
    for (int side = 0; side < 2; ++side) {
      const char* text = side == 0 ? a_ : b_;
      for (int32_t k = 0; k < stretches_[side].Size(); ++k) {
        const Stretch stretch = stretches_[side].At(k);
        for (int32_t i = stretch.start; i < stretch.start + stretch.length; ++i) {
          joined[g++] = static_cast<Symbol>(symbols_[static_cast<uint8_t>(text[i])]);
        }
        joined[g++] = 1;
      }
    }
    joined[n_ - 1] = 0;
    BuildSuffixArray(joined.data(), n_, alphabet_, sa_.data());
    BuildPermutedLcp(joined.data(), n_, sa_.data(), reinterpret_cast<int32_t*>(cells_.data()),
                     stretch_count_ > 2 ? Separators::kAny : Separators::kAtMostOnce);
  }

  void Mark(int32_t offset, const char* text, int32_t length) {
    Cell* cells = cells_.data() + offset;
    for (int32_t i = 0; i < length;) {
      cells[i] |= kBoundaryBit;
      i += scheme_.UnitLength(text, i, length);
    }
  }

  // Only the parse from the start tells whether the last byte is a lead byte alone.
  bool EndsInLoneLead(int side) const {
    if (!lead_bytes_) return false;
    const char* text = side == 0 ? a_ : b_;
    const int32_t length = side == 0 ? la_ : lb_;
    const int32_t offset = side == 0 ? 0 : la_ + 1;
    return (cells_[offset + length - 1] & kBoundaryBit) != 0 &&
           scheme_.NominalLength(static_cast<uint8_t>(text[length - 1])) > 1;
  }

  const char* Bytes(int32_t g) const { return g < la_ ? a_ + g : b_ + (g - la_ - 1); }

  // Out of line: the hot walks only call it where a text ends in a lead byte alone.
  [[gnu::noinline]] bool RunHoldsMinimumUnits(int32_t g, int32_t t) const {
    return HoldsMinimumUnits(Bytes(g), t, scheme_);
  }

  // The longest of the aligned length and the lengths on the whole-suffix stack that holds at
  // least three units at g, or 0. Lengths above (kMinimumRunUnits - 1) * kMaximumUnitBytes
  // always do, so at most that many entries are tried.
  [[gnu::noinline]] int32_t BestWithWhole(int32_t g, int32_t aligned,
                                          const ChunkedStack<int32_t>& whole) const {
    const char* run = Bytes(g);
    int32_t best = aligned > 0 && HoldsMinimumUnits(run, aligned, scheme_) ? aligned : 0;
    for (int32_t k = whole.Size() - 1; k >= 0 && whole.At(k) > best; --k) {
      if (HoldsMinimumUnits(run, whole.At(k), scheme_)) return whole.At(k);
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
    ChunkedStack<int32_t> whole[2] = {ChunkedStack<int32_t>(la_), ChunkedStack<int32_t>(lb_)};
    const Layout at = MakeLayout();
    const int32_t n = n_;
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

  // M(p) for texts with broken UTF-8 sequences, where a boundary inside a common prefix can
  // depend on the bytes after it: every other-text unit start q is a candidate with its own
  // aligned length, the longest prefix of its LCP with p that ends at a real boundary of q's
  // text (the boundary bits). Two walks of suffix order, one from each end, find for each p the
  // best candidate on their side of it, with a stack of CandidateGroup per text: the unit
  // starts walked past, grouped by their LCP with the current rank, which only falls on the
  // way, as in the bottom-up walk of LCP intervals (Abouelhoda, Kurtz and Ohlebusch, 2004). A
  // group keeps what the boundaries of its members can still give (see CandidateGroup),
  // so merging groups where the LCP falls costs the same whatever their size. The LCPs grow
  // towards the top, and a group's aligned length is at most kMaximumUnitBytes - 1 short of its
  // LCP: the search from the top stops within four groups once a length holds three units, which
  // every length above (kMinimumRunUnits - 1) * kMaximumUnitBytes bytes does. Linear time. A
  // group that has every boundary of the group beneath it takes its place (PushGroup), so the
  // stacks stay short where units repeat; at most they take 12 bytes per unit start.
  // This path runs only for texts with broken sequences.
  [[gnu::noinline]] void MatchAcrossBrokenSequences() {
    const Layout at = MakeLayout();
    const int32_t n = n_;
    const int32_t* const sa = sa_.data();
    int32_t* const lcp = lcp_.data();
    Cell* const cells = cells_.data();
    const bool prefetch = n > kPrefetchFromLength;
    for (int32_t r = 0; r < n; ++r) {
      if (prefetch && r < n - kPrefetchDistance) Prefetch(cells + sa[r + kPrefetchDistance]);
      const Cell cell = cells[sa[r]];
      lcp[r] = static_cast<int32_t>(cell & kValueMask);
      cells[sa[r]] = cell & kBoundaryBit;
    }
    {
      ChunkedStack<CandidateGroup> before[2] = {ChunkedStack<CandidateGroup>(la_),
                                                ChunkedStack<CandidateGroup>(lb_)};
      int32_t newest[2] = {-1, -1};
      for (int32_t r = 0; r < n; ++r) {
        if (prefetch && r < n - kPrefetchDistance) Prefetch(cells + sa[r + kPrefetchDistance]);
        FallTo(before[0], newest[0], lcp[r]);
        FallTo(before[1], newest[1], lcp[r]);
        TakeBestCandidate(at, sa[r], r, before, newest);
      }
    }
    ChunkedStack<CandidateGroup> after[2] = {ChunkedStack<CandidateGroup>(la_),
                                             ChunkedStack<CandidateGroup>(lb_)};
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
  // (newest, or -1) and the groups of a longer LCP merge into one of l. Runs shorter than three
  // bytes cover nothing, so below that the stack empties.
  void FallTo(ChunkedStack<CandidateGroup>& groups, int32_t& newest, int32_t l) const {
    if (l < kMinimumRunUnits) {
      while (!groups.Empty()) groups.Pop();
      newest = -1;
      return;
    }
    if (newest < 0 && (groups.Empty() || groups.Top().common < l)) return;
    CandidateGroup merged{0, l, 0};
    if (newest >= 0) {
      merged.member = newest;
      for (int32_t below = 0; below < kMaximumUnitBytes; ++below) {
        if ((cells_[newest + l - below] & kBoundaryBit) != 0) merged.near |= 1u << below;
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
  // three units; g joins its own text's groups at the next rank (newest).
  void TakeBestCandidate(const Layout& at, int32_t g, int32_t r,
                         const ChunkedStack<CandidateGroup> (&groups)[2], int32_t (&newest)[2]) {
    const int side = at.Side(g, r);
    if (side < 0) return;
    const ChunkedStack<CandidateGroup>& others = groups[1 - side];
    const Cell cell = cells_[g];
    auto best = static_cast<int32_t>(cell & kValueMask);
    const char* run = Bytes(g);
    for (int32_t k = others.Size() - 1; k >= 0; --k) {
      const CandidateGroup& group = others.At(k);
      if (group.common <= best) break;
      // Its near bits hold its last boundary: the members start units, and no unit is longer
      // than kMaximumUnitBytes.
      const int32_t t = group.common - std::countr_zero(group.near);
      // A run too short for three units is at most 8 bytes, so few groups are passed here.
      if (t > best && (t > kAlwaysThreeUnits || HoldsMinimumUnits(run, t, scheme_))) best = t;
    }
    cells_[g] = (cell & kBoundaryBit) | static_cast<Cell>(best);
    newest[side] = g;
  }

  // Raises M(p) in the cell of p (g) to aligned, its match with the nearest other-text unit start
  // after it in suffix order, where that is longer and holds three units. Only where a text ends
  // in a lone lead byte: a whole-suffix length kept by the forward walk can be shorter than the
  // aligned length and yet be the longer one that holds three units.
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
  // shorter than three covers nothing, and the entries further down have shorter ones.
  void RaiseBeneathTop(const ChunkedStack<Pending>& entries, int32_t count, int32_t q, int32_t l) {
    const Layout at = MakeLayout();
    Cell* const cells = cells_.data();
    l = std::min(l, entries.Top().below);
    for (int32_t depth = 1; depth <= count && l >= kMinimumRunUnits; ++depth) {
      const Pending entry = entries.Below(depth);
      cells[entry.position] = Raised(cells[entry.position], at.Aligned(q, l));
      if (l > entry.below) l = entry.below;
    }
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
  // suffix order completes it, unless the walks for broken sequences have found it whole.
  template <MatchSource kSource>
  void MatchBackwardAndDecide() {
    constexpr bool kNearest = kSource == MatchSource::kNearest;
    // Found before and not whole: a text ends in a lone lead byte (KeepLongerMatch). The walks
    // for broken sequences have found M(p) whole.
    const bool complete = !broken_;
    ChunkedStack<Pending> stack[2] = {ChunkedStack<Pending>(la_), ChunkedStack<Pending>(lb_)};
    // fresh[s]: how many of the top entries of stack[s] no unit start of the other text has
    // arrived after (kNearest).
    int32_t fresh[2] = {0, 0};
    // gap[s]: the LCP of the current rank with the last unit start of text s walked past, which
    // is both the other text's match for M(p) and the own text's step for L(p).
    int32_t gap[2] = {kInfinite, kInfinite};
    int32_t last[2] = {-1, -1};
    const Layout at = MakeLayout();
    const int32_t* const sa = sa_.data();
    const int32_t* const lcp = lcp_.data();
    Cell* const cells = cells_.data();
    // The cell of the last unit start to arrive, and where it goes (kNearest).
    Cell spare = 0;
    Cell* held_at = &spare;
    Cell held = 0;
    auto pop_while_after = [&](int side, int32_t position, int32_t l) {
      ChunkedStack<Pending>& entries = stack[side];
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
    };
    const int32_t ahead_limit = n_ > kPrefetchFromLength ? kPrefetchDistance : n_;
    for (int32_t r = n_ - 1; r >= 0; --r) {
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
          if (fresh[other] > 1 && l >= kMinimumRunUnits) {
            RaiseBeneathTop(stack[other], fresh[other] - 1, g, l);
          }
          *held_at = held;  // before the pops below read it
          held_at = cells + g;
          held = (cells[g] & kBoundaryBit) | static_cast<Cell>(after);
          fresh[other] = 0;
        } else if (last[other] >= 0 && complete) {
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

  // Flags the union of the stretches [p, p + M(p)) that hold at least three units.
  static void Sweep(const char* text, int32_t length, const Cell* match, const UnitScheme& scheme,
                    unsigned char* out) {
    int32_t reach = 0;
    if (!scheme.HasMultiByteUnits()) {
      // Every byte a unit: three bytes are three units. Without branches, since which positions
      // start a run follows no pattern.
      for (int32_t i = 0; i < length; ++i) {
        const auto m = static_cast<int32_t>(match[i] & kValueMask);
        const int32_t end = m >= kMinimumRunUnits ? i + m : 0;
        reach = end > reach ? end : reach;
        out[i] = i < reach ? 1 : 0;
      }
      return;
    }
    for (int32_t i = 0; i < length; ++i) {
      const auto m = static_cast<int32_t>(match[i] & kValueMask);
      if (m > 0 && i + m > reach && HoldsMinimumUnits(text + i, m, scheme)) reach = i + m;
      out[i] = i < reach ? 1 : 0;
    }
  }

  const UnitScheme& scheme_;
  const char* a_;
  const char* b_;
  int32_t la_;
  int32_t lb_;
  int32_t n_ = 0;      // the joined string's length
  int32_t split_ = 0;  // the position of the first text's last separator
  uint16_t symbols_[256] = {};
  int32_t alphabet_ = 2;
  uint32_t dense_[256] = {};  // the byte values numbered from 0, for the windows
  int value_bits_ = 1;
  ChunkedStack<Stretch> stretches_[2] = {ChunkedStack<Stretch>(la_), ChunkedStack<Stretch>(lb_)};
  int32_t stretch_count_ = 0;
  bool lead_bytes_ = false;
  bool units_ = false;                // the joined string holds a symbol a unit (MapUnits)
  BlockArray<uint16_t> unit_string_;  // that string, until the index is built
  // A broken UTF-8 sequence inside either text: M(p) from MatchAcrossBrokenSequences.
  bool broken_ = false;
  BlockArray<int32_t> sa_;
  BlockArray<int32_t> lcp_;
  BlockArray<Cell> cells_;
};

// Writes the eight bytes at in to out, each as it is where flags holds 0 and as a space where
// it holds 1, when they are all ASCII: units of one byte and one cell in every scheme. Without
// a branch on each byte. False, with nothing written, when one of them is not ASCII.
bool ShowAsciiWord(const char* in, const unsigned char* flags, char* out) {
  constexpr uint64_t kEachByte = 0x0101010101010101u;
  uint64_t bytes = 0;
  std::memcpy(&bytes, in, sizeof bytes);
  if ((bytes & kEachByte * 0x80) != 0) return false;
  uint64_t covered = 0;
  std::memcpy(&covered, flags, sizeof covered);
  covered *= 0xFF;  // each flag byte 0 or 1 becomes 0x00 or 0xFF, with no carry between them
  const uint64_t shown = (bytes & ~covered) | (kEachByte * ' ' & covered);
  std::memcpy(out, &shown, sizeof shown);
  return true;
}

}  // namespace

Coverage ComputeCoverage(TextRef first, TextRef second, const UnitScheme& scheme) {
  const int32_t first_length = ByteLength(first);
  const int32_t second_length = ByteLength(second);
  // The joined length first_length + second_length + 2 must fit in an int32_t.
  if (static_cast<int64_t>(first_length) + second_length > kMaximumEnginePairBytes) {
    FatalReport(Failure::kOutOfMemory, static_cast<std::uint64_t>(first_length) +
                                           static_cast<std::uint64_t>(second_length));
  }
  return Engine(first.c_str(), first_length, second.c_str(), second_length, scheme).Run();
}

Text BuildOverlay(TextRef text, const ByteBuffer& covered, const UnitScheme& scheme) {
  const int32_t length = ByteLength(text);
  // Every unit gives at most as many bytes as it has, so the text's length is always room.
  Text overlay = BlankText(length > kMinimumOverlayBytes ? length : kMinimumOverlayBytes);
  char* out = overlay.data();
  const char* in = text.c_str();
  const unsigned char* flags = covered.Data();
  if (scheme.kind() != UnitSchemeKind::kUtf8) {
    // One cell per byte: every unit stays at its own byte offset. Before the last byte a lead
    // byte always has its second. Whether a unit is shown follows no pattern, so its bytes are
    // written without a branch on it; runs of ASCII, a unit a byte in every scheme, take a
    // branch the processor predicts, rather than wait for each byte to tell where the next
    // unit starts; eight of them at a time where they are all ASCII.
    int32_t i = 0;
    while (i < length - 1) {
      if (i <= length - 8 && ShowAsciiWord(in + i, flags + i, out + i)) {
        i += 8;
        continue;
      }
      if (static_cast<uint8_t>(in[i]) < 0x80) {
        out[i] = flags[i] == 0 ? in[i] : ' ';
        ++i;
        continue;
      }
      const int32_t last = i + (scheme.NominalLength(static_cast<uint8_t>(in[i])) > 1 ? 1 : 0);
      const bool shown = (flags[i] | flags[last]) == 0;
      out[i] = shown ? in[i] : ' ';
      out[last] = shown ? in[last] : ' ';
      i = last + 1;
    }
    if (i < length && flags[i] == 0) {
      // A lone lead byte would pair with the space after it into another character.
      out[i] = scheme.NominalLength(static_cast<uint8_t>(in[i])) > 1 ? '?' : in[i];
    }
    return overlay;
  }
  int32_t j = 0;
  for (int32_t i = 0; i < length;) {
    // There is room: j never passes i, and the overlay holds at least the text's bytes.
    if (i <= length - 8 && ShowAsciiWord(in + i, flags + i, out + j)) {
      i += 8;
      j += 8;
      continue;
    }
    if (static_cast<uint8_t>(in[i]) < 0x80) {  // a unit of one byte and one cell
      out[j++] = flags[i] == 0 ? in[i] : ' ';
      ++i;
      continue;
    }
    const int32_t unit = scheme.UnitLength(in, i, length);
    bool shown = true;
    for (int32_t k = 0; k < unit; ++k) shown = shown && flags[i + k] == 0;
    if (shown) {
      for (int32_t k = 0; k < unit; ++k) out[j++] = in[i + k];
    } else {
      j += scheme.UnitCells(in + i, unit);  // the blank text's spaces stay
    }
    i += unit;
  }
  // Wide characters take fewer cells than bytes: the overlay is cut to its length.
  const int32_t overlay_length = j > kMinimumOverlayBytes ? j : kMinimumOverlayBytes;
  if (overlay_length < ByteLength(overlay)) return TextFromBytes(overlay.get(), overlay_length);
  return overlay;
}

}  // namespace dorvane
