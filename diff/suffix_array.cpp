// SA-IS: classify suffixes as S or L, sort the LMS substrings by induced sorting, name them,
// sort the reduced string recursively, and induce the whole order from the sorted LMS suffixes.
//
// Each symbol carries its suffix's type in its lowest bit (symbol << 1 | 1 for S), so that the
// induced-sorting scans, whose reads jump all over the text, fetch both with one load; the
// scans also prefetch the symbol they will need a few steps ahead.
#include "diff/suffix_array.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "core/block_array.h"
#include "diff/prefetch.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dorvane {
namespace {

// a when pick is true, else b, computed with masks: GCC compiles a conditional expression that
// picks a pointer to a branch, however the source puts it, and the scans below pick their
// targets by suffix types that a processor cannot predict.
template <typename T>
T* PickWithoutBranch(bool pick, T* a, T* b) {
  const std::uintptr_t mask = std::uintptr_t{0} - static_cast<std::uintptr_t>(pick);
  return reinterpret_cast<T*>((reinterpret_cast<std::uintptr_t>(a) & mask) |
                              (reinterpret_cast<std::uintptr_t>(b) & ~mask));
}

// Replaces every symbol of s[from, n) by symbol << 1 | (1 if its suffix is S-type): below the
// next symbol, or equal to it with the next suffix S-type. The last is S-type. Without
// branches, since whether a symbol is below the next follows no pattern in most text; a type
// waits only on the one after it, through two operations. Returns the type at from.
template <typename Symbol>
int PackTypesFrom(Symbol* s, int32_t from, int32_t n) {
  Symbol next = s[n - 1];
  int s_type = 1;
  s[n - 1] = static_cast<Symbol>(next << 1 | 1);
  for (int32_t i = n - 2; i >= from; --i) {
    const Symbol symbol = s[i];
    s_type = static_cast<int>(symbol < next) | (static_cast<int>(symbol == next) & s_type);
    s[i] = static_cast<Symbol>(symbol << 1 | s_type);
    next = symbol;
  }
  return s_type;
}

template <typename Symbol>
void PackTypes(Symbol* s, int32_t n) {
  PackTypesFrom(s, 0, n);
}

#if defined(__SSE2__)
// The bits of x in the opposite order.
uint64_t ReverseBits(uint64_t x) {
  x = __builtin_bswap64(x);
  x = (x >> 4 & 0x0F0F0F0F0F0F0F0Fu) | (x & 0x0F0F0F0F0F0F0F0Fu) << 4;
  x = (x >> 2 & 0x3333333333333333u) | (x & 0x3333333333333333u) << 2;
  return (x >> 1 & 0x5555555555555555u) | (x & 0x5555555555555555u) << 1;
}

// Sixteen bytes, each 0xFF where the bit of its place in bits is set and 0 elsewhere.
__m128i BytesOfBits(uint32_t bits) {
  __m128i spread = _mm_cvtsi32_si128(static_cast<int>(bits));
  spread = _mm_unpacklo_epi8(spread, spread);  // the low byte eight times, then the high byte
  spread = _mm_unpacklo_epi16(spread, spread);
  spread = _mm_unpacklo_epi32(spread, spread);
  const __m128i bit_of_byte = _mm_set1_epi64x(static_cast<long long>(0x8040201008040201u));
  return _mm_cmpeq_epi8(_mm_and_si128(spread, bit_of_byte), bit_of_byte);
}

// 8-bit symbols, all below 128, 64 at a time from the last block down. In a block's bits,
// numbered from its last position to its first, a type is a carry: "below the next" generates
// one, "equal to the next" passes on the one from the position after, anything else stops it.
// So one addition settles all 64 (as an adder's carry-lookahead does): generate + (generate |
// propagate) + the carry from the block after, and the carries are its sum with the two added
// words taken out.
void PackTypes(uint8_t* s, int32_t n) {
  constexpr int32_t kBlock = 64;
  const int32_t blocks = (n - 1) / kBlock;  // each with the symbol after it inside s
  const int32_t after_blocks = blocks * kBlock;
  int carry = PackTypesFrom(s, after_blocks, n);
  uint8_t next = s[after_blocks] >> 1;  // the symbol after the block below
  for (int32_t b = after_blocks - kBlock; b >= 0; b -= kBlock) {
    __m128i words[4];
    uint64_t below = 0;
    uint64_t equal = 0;
    for (int q = 0; q < 4; ++q) {
      const int32_t at = b + 16 * q;
      words[q] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + at));
      __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + at + 1));
      if (q == 3) {  // the symbol after the block holds its type already: the one kept
        after = _mm_insert_epi16(after, s[b + kBlock - 1] | next << 8, 7);
      }
      // Symbols below 128 compare alike as signed bytes.
      below |= static_cast<uint64_t>(_mm_movemask_epi8(_mm_cmplt_epi8(words[q], after)))
               << (16 * q);
      equal |= static_cast<uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(words[q], after)))
               << (16 * q);
    }
    const uint64_t generate = ReverseBits(below);
    const uint64_t propagate = ReverseBits(equal);
    const uint64_t either = generate | propagate;
    uint64_t sum = either + generate;
    const bool out_of_first = sum < either;
    sum += static_cast<uint64_t>(carry);
    const bool out = out_of_first || sum < static_cast<uint64_t>(carry);
    // Carry into each bit, the block's last position's from the block after; the types are
    // the carries out of each bit.
    const uint64_t carries = sum ^ either ^ generate;
    const uint64_t types = ReverseBits(carries >> 1 | static_cast<uint64_t>(out) << 63);
    next = s[b];
    carry = static_cast<int>(types & 1);
    for (int q = 0; q < 4; ++q) {
      // symbol << 1, less -1 where S-type
      const __m128i packed = _mm_sub_epi8(_mm_add_epi8(words[q], words[q]),
                                          BytesOfBits(static_cast<uint32_t>(types >> (16 * q))));
      const int32_t at = b + 16 * q;
      _mm_storeu_si128(reinterpret_cast<__m128i*>(s + at), packed);
    }
  }
}
#endif

// The entries of the suffix array that a level of the sorting lends the level below it: those
// between the reduced string's suffix array (the first n1 entries) and the reduced string (the
// last n1), which nothing reads while the level below runs. The level below keeps its bucket
// arrays there when they fit: their pages are in use already, and often in the caches, where
// arrays of their own would take fresh pages that the system must clear first.
struct SpareRoom {
  int32_t* entries = nullptr;
  int32_t size = 0;
};

// count entries in room when they fit there, else in owned.
int32_t* EntriesIn(SpareRoom room, int32_t count, BlockArray<int32_t>& owned) {
  if (count <= room.size) return room.entries;
  owned = BlockArray<int32_t>(static_cast<std::size_t>(count));
  return owned.data();
}

// Whether a reduced string of n symbols with `names` distinct ones is sorted directly
// (SortWithFewRepeats) rather than recursively: when the repeats, r = n - names, number at most
// 4 sqrt(n). Two suffixes that agree on k symbols show k repeats, so a comparison reads at most
// r + 1 symbols, and at most 2r suffixes take part in about 2r log 2r comparisons: O(n log n)
// reads at worst, and far fewer on text without long repeats, whose names nearly all differ
// after a level or two.
bool FewRepeats(int32_t n, int32_t names) {
  const int64_t repeats = static_cast<int64_t>(n) - names;
  return repeats * repeats <= int64_t{16} * n;
}

// Sorts the suffixes of s[0, n) (symbols below `names`, the last one unique) into sa: by
// their first symbol with a counting sort, and those that share it by comparing what follows.
// The last symbol is unique, so every comparison ends before the string does.
void SortWithFewRepeats(const int32_t* s, int32_t n, int32_t names, int32_t* sa, SpareRoom room) {
  BlockArray<int32_t> owned;
  int32_t* const start = EntriesIn(room, names + 1, owned);
  std::fill(start, start + names + 1, 0);
  for (int32_t i = 0; i < n; ++i) ++start[s[i] + 1];
  for (int32_t c = 0; c < names; ++c) start[c + 1] += start[c];
  for (int32_t i = 0; i < n; ++i) sa[start[s[i]]++] = i;
  // start[c] is now the end of bucket c.
  int32_t from = 0;
  for (int32_t c = 0; c < names; ++c) {
    const int32_t to = start[c];
    if (to - from > 1) {
      std::sort(sa + from, sa + to, [s](int32_t a, int32_t b) {
        int32_t k = 1;
        while (s[a + k] == s[b + k]) ++k;
        return s[a + k] < s[b + k];
      });
    }
    from = to;
  }
}

// The most names a reduced string takes 16-bit symbols for: a name shares them with a type bit.
// Half the memory for the scans that jump around it, and the comparisons of LMS substrings
// take four symbols at a time.
constexpr int32_t kMostNarrowNames = 1 << 15;

// Rewrites the n names at s as 16-bit symbols in the first half of their own storage, from the
// first: symbol i lands on bytes that held name i / 2, read before. Byte copies, since the
// storage is then read as 16-bit symbols.
uint16_t* NarrowInPlace(int32_t* s, int32_t n) {
  auto* const bytes = reinterpret_cast<unsigned char*>(s);
  for (int32_t i = 0; i < n; ++i) {
    int32_t name = 0;
    std::memcpy(&name, bytes + 4 * static_cast<std::size_t>(i), sizeof name);
    const auto symbol = static_cast<uint16_t>(name);
    std::memcpy(bytes + 2 * static_cast<std::size_t>(i), &symbol, sizeof symbol);
  }
  return reinterpret_cast<uint16_t*>(s);
}

template <typename Symbol>
class Sais {
 public:
  // s holds packed symbols (see PackTypes); the symbol counts and the buckets go into room
  // when they fit.
  Sais(const Symbol* s, int32_t n, int32_t k, int32_t* sa, SpareRoom room = {})
      : s_(s), n_(n), k_(k), sa_(sa), count_(EntriesIn(room, 2 * k, owned_)), bucket_(count_ + k) {
    // The symbol counts are taken once; every bucket layout below is derived from them.
    std::fill(count_, count_ + k, 0);
    for (int32_t i = 0; i < n_; ++i) ++count_[Sym(i)];
  }

  // The three stages in one routine, longer than any other here: each hands the next a layout
  // of sa_ (the LMS positions at their bucket ends, the sorted LMS substrings in its last n1
  // slots, their names in its first n1, the reduced string's suffix array), which reads straight
  // through only in one place; split, the routines would each depend on the shape the one before
  // left behind, with nothing in their signatures to say so.
  void Run() {
    // Locals: a store through sa_ could change the int32_t members as far as the compiler knows.
    const int32_t n = n_;
    const bool prefetch = prefetch_;
    if (n == 1) {
      sa_[0] = 0;
      return;
    }
    // Stage 1: LMS positions at the ends of their buckets, then induce to sort LMS substrings.
    for (int32_t i = 0; i < n; ++i) sa_[i] = -1;
    BucketEnds();
    if constexpr (kLmsByWords) {
      int32_t* const sa = sa_;
      int32_t* const bucket = bucket_;
      ForEachLmsByWords([&](int32_t i) { sa[--bucket[Sym(i)]] = i; });
    } else {
      for (int32_t i = 1; i < n; ++i) {
        const int32_t lms = IsLms(i);
        int32_t& slot = bucket_[Sym(i)];
        slot -= lms;
        *PickWithoutBranch(lms != 0, sa_ + slot, &sink_) = i;
      }
    }
    InduceL();
    const int32_t n1 = InduceS<true>();

    // Name them: equal LMS substrings (equal symbols and types) get equal names, in sorted
    // order. The scan has left them sorted in the last n1 slots, each marked where it differs
    // from the next (the last as well, so the marks count the names); they move to the first
    // n1. No two LMS positions are adjacent, so slot n1 + pos / 2 is unique for each.
    for (int32_t i = 0; i < n1; ++i) sa_[i] = sa_[n - n1 + i];
    for (int32_t i = n1; i < n; ++i) sa_[i] = -1;
    int32_t name = 0;
    for (int32_t i = 0; i < n1; ++i) {
      if (prefetch && i < n1 - kPrefetchDistance) {
        PrefetchForWrite(sa_ + n1 + (sa_[i + kPrefetchDistance] & kPositionBits) / 2);
      }
      // The marked entry stays: stage 2 writes every one of the first n1 slots afresh.
      const int32_t entry = sa_[i];
      const int32_t pos = entry & kPositionBits;
      sa_[n1 + pos / 2] = name;
      name += (entry & kDiffersFromNext) != 0 ? 1 : 0;
    }
    // Without a branch on which slots hold a name, which follows no pattern: j never falls
    // below i, so a slot is written only once it has been read.
    for (int32_t i = n - 1, j = n - 1; i >= n1; --i) {
      const int32_t entry = sa_[i];
      sa_[j] = entry;
      j -= entry >= 0 ? 1 : 0;
    }

    // Stage 2: sort the reduced string, recursively while names repeat.
    int32_t* sa1 = sa_;
    int32_t* s1 = sa_ + n - n1;
    if (name == n1) {
      for (int32_t i = 0; i < n1; ++i) sa1[s1[i]] = i;
    } else if (FewRepeats(n1, name)) {
      SortWithFewRepeats(s1, n1, name, sa1, SpareRoom{sa_ + n1, n - 2 * n1});
    } else if (name <= kMostNarrowNames) {
      uint16_t* const narrow = NarrowInPlace(s1, n1);
      PackTypes(narrow, n1);
      Sais<uint16_t>(narrow, n1, name, sa1, SpareRoom{sa_ + n1, n - 2 * n1}).Run();
    } else {
      PackTypes(s1, n1);
      Sais<int32_t>(s1, n1, name, sa1, SpareRoom{sa_ + n1, n - 2 * n1}).Run();
    }

    // Stage 3: put the LMS suffixes in sorted order at their bucket ends and induce the rest.
    BucketEnds();
    if constexpr (kLmsByWords) {
      int32_t j = 0;
      ForEachLmsByWords([&](int32_t i) { s1[j++] = i; });
    } else {
      for (int32_t i = 1, j = 0; i < n; ++i) {
        // j stays below n1 until the last LMS position, so the spare write lands in s1 as well.
        s1[j < n1 ? j : n1 - 1] = i;
        j += IsLms(i);
      }
    }
    for (int32_t i = 0; i < n1; ++i) {
      if (prefetch && i < n1 - kPrefetchDistance) Prefetch(s1 + sa1[i + kPrefetchDistance]);
      sa1[i] = s1[sa1[i]];
    }
    for (int32_t i = n1; i < n; ++i) sa_[i] = -1;
    for (int32_t i = n1 - 1; i >= 0; --i) {
      if (prefetch && i >= kPrefetchDistance) Prefetch(s_ + sa_[i - kPrefetchDistance]);
      const int32_t j = sa_[i];
      sa_[i] = -1;
      sa_[--bucket_[Sym(j)]] = j;
    }
    InduceL();
    InduceS<false>();
  }

 private:
  // A collected LMS position (InduceS) with the top bit set when its LMS substring differs
  // from that of the next one in sorted order; positions are below 2^31.
  static constexpr int32_t kPositionBits = INT32_MAX;
  static constexpr int32_t kDiffersFromNext = INT32_MIN;

  // Whether the LMS substrings at the LMS positions a and b are equal: the same packed symbols
  // (types included) up to and including the next LMS position. Over 8- and 16-bit symbols the
  // first eight or four are compared as one word, which holds the whole substring most of the
  // time.
  bool SameLmsSubstring(int32_t a, int32_t b) const {
    if constexpr (sizeof(Symbol) < sizeof(int32_t) && std::endian::native == std::endian::little) {
      constexpr int32_t kLane = 8 * sizeof(Symbol);     // bits a symbol
      constexpr int32_t kPerWord = 8 / sizeof(Symbol);  // symbols a word
      constexpr uint64_t kTypeBits =
          sizeof(Symbol) == 1 ? 0x0101010101010101u : 0x0001000100010001u;
      constexpr uint64_t kFirstLane = (uint64_t{1} << kLane) - 1;
      if (a <= n_ - kPerWord && b <= n_ - kPerWord) {
        uint64_t x = 0;
        uint64_t y = 0;
        std::memcpy(&x, s_ + a, sizeof x);
        std::memcpy(&y, s_ + b, sizeof y);
        // Little-endian: lane d of the word is symbol a + d. It is an LMS position when its
        // type bit is set and that of lane d - 1 is not; lane 0 is a itself.
        const uint64_t types = x & kTypeBits;
        const uint64_t lms = types & ~(types << kLane) & ~kFirstLane;
        if (lms != 0) {
          const int through = std::countr_zero(lms) + kLane;  // the bits of lanes 0 to that one
          const uint64_t mask = through >= 64 ? ~uint64_t{0} : (uint64_t{1} << through) - 1;
          return ((x ^ y) & mask) == 0;
        }
        if (x != y) return false;
      }
    }
    for (int32_t d = 0; d < n_; ++d) {
      if (s_[a + d] != s_[b + d]) return false;
      if (d > 0 && (IsLms(a + d) || IsLms(b + d))) return true;
    }
    return true;
  }
  int32_t Sym(int32_t i) const { return static_cast<int32_t>(s_[i] >> 1); }
  // Branch-free: i = 0 compares the first symbol with itself and so is never LMS.
  int32_t IsLms(int32_t i) const {
    const int32_t before = i - (i > 0 ? 1 : 0);
    return static_cast<int32_t>(s_[i] & 1 & ~s_[before]);
  }

  // Over 8- and 16-bit symbols the LMS positions are found from the types of 64 positions at a
  // time; over wider ones every position is tested, without a branch on the outcome.
#if defined(__SSE2__)
  static constexpr bool kLmsByWords = sizeof(Symbol) <= 2;
#else
  static constexpr bool kLmsByWords = false;
#endif
  // Hands visit each LMS position in increasing order: about a third of the positions in most
  // text, each found as a set bit of the word of their block's LMS flags, with one branch on
  // it that is predicted wrong about once a block.
  template <typename Visit>
  void ForEachLmsByWords(Visit visit) const {
    int32_t i = 1;
#if defined(__SSE2__)
    constexpr int32_t kBlock = 64;
    uint64_t before = 0;  // the type of the position before the block
    for (int32_t b = 0; n_ - b >= kBlock; b += kBlock) {
      uint64_t types = 0;
      for (int q = 0; q < 4; ++q) {
        const int32_t first = b + 16 * q;
        const auto* const at = reinterpret_cast<const __m128i*>(s_ + first);
        __m128i tops;  // the type bit of each of 16 symbols at the top of a byte
        if constexpr (sizeof(Symbol) == 1) {
          tops = _mm_slli_epi16(_mm_loadu_si128(at), 7);
        } else {  // to the top of each 16-bit symbol, then 0 or -32768 narrowed to 0 or -128
          tops = _mm_packs_epi16(_mm_slli_epi16(_mm_loadu_si128(at), 15),
                                 _mm_slli_epi16(_mm_loadu_si128(at + 1), 15));
        }
        types |= static_cast<uint64_t>(_mm_movemask_epi8(tops)) << (16 * q);
      }
      uint64_t lms = types & ~(types << 1 | before);
      if (b == 0) lms &= ~uint64_t{1};  // nothing stands before position 0
      before = types >> 63;
      for (; lms != 0; lms &= lms - 1) visit(b + std::countr_zero(lms));
      i = b + kBlock;
    }
#endif
    for (; i < n_; ++i) {
      if (IsLms(i) != 0) visit(i);
    }
  }

  void BucketStarts() {
    int32_t sum = 0;
    for (int32_t c = 0; c < k_; ++c) {
      bucket_[c] = sum;
      sum += count_[c];
    }
  }
  void BucketEnds() {
    int32_t sum = 0;
    for (int32_t c = 0; c < k_; ++c) {
      sum += count_[c];
      bucket_[c] = sum;
    }
  }
  // The two scans branch on the type of each suffix they induce. Where the types follow a
  // pattern the processor predicts (text with long repeats), the branches cost nothing and skip
  // the work of a suffix that goes nowhere; where they do not (random letters), up to half of
  // them mispredict, and a scan that writes such a suffix to a spare slot is faster. So each
  // scan goes in blocks, taking a block without branches when the types in the block before it
  // changed on more than one step in kBranchFreeChanges. Over 32-bit names (a reduced string
  // with more than kMostNarrowNames of them) every step waits on a bucket array as long as the
  // names, and the scans keep their branches: they are faster there even where they mispredict.
  static constexpr int32_t kScanBlock = 1 << 12;
  static constexpr int32_t kBranchFreeChanges = 4;
  static constexpr bool kMayGoBranchFree = sizeof(Symbol) < sizeof(int32_t);

  void InduceL() {
    BucketStarts();
    bool branch_free = false;
    // Block ends are put as n_ - from > kScanBlock, which cannot overflow for n up to INT32_MAX.
    for (int32_t from = 0, to = 0; from < n_; from = to) {
      to = n_ - from > kScanBlock ? from + kScanBlock : n_;
      const int32_t changes = branch_free ? InduceL<true>(from, to) : InduceL<false>(from, to);
      branch_free = kMayGoBranchFree && changes * kBranchFreeChanges > to - from;
    }
  }
  // Induces the L-type suffixes from slots [from, to); returns how often the type changed. The
  // members are copied into locals first, since a store through sa_ could otherwise change
  // them as far as the compiler knows.
  template <bool kBranchFree>
  int32_t InduceL(int32_t from, int32_t to) {
    const Symbol* const s = s_;
    int32_t* const sa = sa_;
    int32_t* const bucket = bucket_;
    const int32_t ahead_limit = prefetch_ ? n_ - kPrefetchDistance : 0;
    int32_t changes = 0;
    bool last = false;
    for (int32_t i = from; i < to; ++i) {
      if (i < ahead_limit) {
        const int32_t ahead = sa[i + kPrefetchDistance];
        if (ahead > 0) Prefetch(s + ahead - 1);
      }
      const int32_t j = sa[i] - 1;
      const bool valid = j >= 0;
      const Symbol v = s[valid ? j : 0];
      const bool l_type = valid & ((v & 1) == 0);
      int32_t& slot = bucket[v >> 1];
      if constexpr (kBranchFree) {
        *PickWithoutBranch(l_type, sa + slot, &sink_) = j;
        slot += static_cast<int32_t>(l_type);
      } else if (l_type) {
        sa[slot++] = j;
      }
      changes += static_cast<int32_t>(l_type != last);
      last = l_type;
    }
    return changes;
  }

  // With kCollectLms (the induction that sorts the LMS substrings, where every suffix is placed)
  // the scan also collects the LMS positions as it meets them, in sorted order from the last,
  // into the slots it has passed: from n - 1 leftwards, marked with kDiffersFromNext. It has
  // always passed more slots than it has collected positions, and its inductions land left of
  // the slot it reads, so neither overwrites the other. A position is collected just after its
  // symbol and the one before it were read, and the comparison with the last one collected
  // mostly reads what is still in the cache. Returns how many it collected.
  template <bool kCollectLms>
  int32_t InduceS() {
    BucketEnds();
    collected_ = n_;
    next_lms_ = -1;
    bool branch_free = false;
    for (int32_t to = n_, from = 0; to > 0; to = from) {
      from = to > kScanBlock ? to - kScanBlock : 0;
      const int32_t changes = branch_free ? InduceS<kCollectLms, true>(from, to)
                                          : InduceS<kCollectLms, false>(from, to);
      branch_free = kMayGoBranchFree && changes * kBranchFreeChanges > to - from;
    }
    return n_ - collected_;
  }
  // Induces the S-type suffixes from slots [from, to), from the last; returns how often the
  // type changed.
  template <bool kCollectLms, bool kBranchFree>
  int32_t InduceS(int32_t from, int32_t to) {
    const Symbol* const s = s_;
    int32_t* const sa = sa_;
    int32_t* const bucket = bucket_;
    const int32_t ahead_limit = prefetch_ ? kPrefetchDistance : n_;
    int32_t collected = collected_;  // the slot of the last position collected
    int32_t next_lms = next_lms_;    // that position
    int32_t changes = 0;
    bool last = false;
    for (int32_t i = to - 1; i >= from; --i) {
      if (i >= ahead_limit) {
        const int32_t ahead = sa[i - kPrefetchDistance];
        if (ahead > 0) Prefetch(s + ahead - 1);
      }
      const int32_t j = sa[i] - 1;
      const bool valid = j >= 0;
      const Symbol v = s[valid ? j : 0];
      const bool s_type = valid & ((v & 1) != 0);
      int32_t& slot = bucket[v >> 1];
      if constexpr (kBranchFree) {
        slot -= static_cast<int32_t>(s_type);
        *PickWithoutBranch(s_type, sa + slot, &sink_) = j;
      } else if (s_type) {
        sa[--slot] = j;
      }
      changes += static_cast<int32_t>(s_type != last);
      last = s_type;
      if constexpr (kCollectLms) {
        if (valid && (v & 1) == 0 && (s[j + 1] & 1) != 0) {
          const bool differs = next_lms < 0 || !SameLmsSubstring(j + 1, next_lms);
          sa[--collected] = (j + 1) | (differs ? kDiffersFromNext : 0);
          next_lms = j + 1;
        }
      }
    }
    collected_ = collected;
    next_lms_ = next_lms;
    return changes;
  }

  const Symbol* s_;
  int32_t n_;
  int32_t k_;
  int32_t* sa_;
  BlockArray<int32_t> owned_;  // the bucket arrays where the room lent is too small
  int32_t* count_;
  int32_t* bucket_;
  int32_t sink_ = 0;
  int32_t collected_ = 0;  // InduceS: the slot of the last LMS position collected
  int32_t next_lms_ = -1;  // and that position
  bool prefetch_ = n_ > kPrefetchFromLength;
};

template <typename Symbol>
void BuildSuffixArrayOf(Symbol* text, int32_t n, int32_t alphabet, int32_t* sa) {
  PackTypes(text, n);
  Sais<Symbol>(text, n, alphabet, sa).Run();
  for (int32_t i = 0; i < n; ++i) text[i] = static_cast<Symbol>(text[i] >> 1);
}

template <typename Symbol, Separators kSeparators>
void BuildPermutedLcpOf(const Symbol* text, int32_t n, const int32_t* sa, int32_t* plcp) {
  // plcp[i] first holds phi[i], the suffix just before suffix i in sorted order. Walking the
  // text from left to right, the LCP of suffix i with phi[i] is at least that of suffix i - 1
  // less one, so h falls by at most one per step. Both loops jump around memory; on arrays
  // larger than the caches each prefetches what it will touch a few steps on.
  const int32_t ahead_limit = n > kPrefetchFromLength ? n - kPrefetchDistance : 0;
  plcp[sa[0]] = -1;
  for (int32_t r = 1; r < n; ++r) {
    if (r < ahead_limit) Prefetch(plcp + sa[r + kPrefetchDistance]);
    plcp[sa[r]] = sa[r - 1];
  }
  int32_t h = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (i < ahead_limit) {
      const int32_t ahead = plcp[i + kPrefetchDistance];
      if (ahead >= 0) Prefetch(text + ahead);
    }
    const int32_t j = plcp[i];
    if (j < 0) {
      h = 0;
      plcp[i] = 0;
      continue;
    }
    // A common prefix ends at a separator 1; the unique 0 at the end stops every comparison
    // before it could run past the text.
    if constexpr (kSeparators == Separators::kAtMostOnce) {
      while (text[i + h] == text[j + h]) ++h;
    } else {
      while (text[i + h] == text[j + h] && text[i + h] > 1) ++h;
    }
    plcp[i] = h;
    if (h > 0) --h;
  }
}

// The comparisons for the separators the text holds.
template <typename Symbol>
void BuildPermutedLcpFor(const Symbol* text, int32_t n, const int32_t* sa, int32_t* plcp,
                         Separators separators) {
  if (separators == Separators::kAtMostOnce) {
    BuildPermutedLcpOf<Symbol, Separators::kAtMostOnce>(text, n, sa, plcp);
  } else {
    BuildPermutedLcpOf<Symbol, Separators::kAny>(text, n, sa, plcp);
  }
}

template <typename Symbol>
void BuildLcpArrayOf(const Symbol* text, int32_t n, const int32_t* sa, int32_t* lcp, int32_t* phi) {
  BuildPermutedLcpOf<Symbol, Separators::kAny>(text, n, sa, phi);
  const int32_t ahead_limit = n > kPrefetchFromLength ? n - kPrefetchDistance : 0;
  for (int32_t r = 0; r < n; ++r) {
    if (r < ahead_limit) Prefetch(phi + sa[r + kPrefetchDistance]);
    lcp[r] = phi[sa[r]];
  }
}

}  // namespace

void BuildSuffixArray(uint8_t* text, int32_t n, int32_t alphabet, int32_t* sa) {
  BuildSuffixArrayOf(text, n, alphabet, sa);
}
void BuildSuffixArray(uint16_t* text, int32_t n, int32_t alphabet, int32_t* sa) {
  BuildSuffixArrayOf(text, n, alphabet, sa);
}
void BuildPermutedLcp(const uint8_t* text, int32_t n, const int32_t* sa, int32_t* plcp,
                      Separators separators) {
  BuildPermutedLcpFor(text, n, sa, plcp, separators);
}
void BuildPermutedLcp(const uint16_t* text, int32_t n, const int32_t* sa, int32_t* plcp,
                      Separators separators) {
  BuildPermutedLcpFor(text, n, sa, plcp, separators);
}
void BuildLcpArray(const uint8_t* text, int32_t n, const int32_t* sa, int32_t* lcp, int32_t* phi) {
  BuildLcpArrayOf(text, n, sa, lcp, phi);
}
void BuildLcpArray(const uint16_t* text, int32_t n, const int32_t* sa, int32_t* lcp, int32_t* phi) {
  BuildLcpArrayOf(text, n, sa, lcp, phi);
}

}  // namespace dorvane
