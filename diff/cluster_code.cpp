// Cluster coding of UTF-8 pairs: which texts need it, the code points the clusters get, the
// coded texts and the flags brought back.
#include "diff/cluster_code.h"

#include <cstring>
#include <utility>

#include "core/block_array.h"
#include "core/fatal.h"
#include "diff/coverage.h"
#include "diff/grapheme.h"

namespace dorvane {
namespace {

constexpr uint32_t kCodePoints = 0x110000;
constexpr uint32_t kFirstSurrogate = 0xD800;
constexpr uint32_t kLastSurrogate = 0xDFFF;

int32_t Utf8Bytes(uint32_t code_point) {
  if (code_point < 0x80) return 1;
  if (code_point < 0x800) return 2;
  return code_point < 0x10000 ? 3 : 4;
}

void PutUtf8(uint32_t code_point, char* out) {
  const auto put = [out](int32_t k, uint32_t byte) { out[k] = static_cast<char>(byte); };
  switch (Utf8Bytes(code_point)) {
    case 1:
      put(0, code_point);
      return;
    case 2:
      put(0, 0xC0 | (code_point >> 6));
      put(1, 0x80 | (code_point & 0x3F));
      return;
    case 3:
      put(0, 0xE0 | (code_point >> 12));
      put(1, 0x80 | ((code_point >> 6) & 0x3F));
      put(2, 0x80 | (code_point & 0x3F));
      return;
    default:
      put(0, 0xF0 | (code_point >> 18));
      put(1, 0x80 | ((code_point >> 12) & 0x3F));
      put(2, 0x80 | ((code_point >> 6) & 0x3F));
      put(3, 0x80 | (code_point & 0x3F));
  }
}

// The code points the texts' single-code-point clusters use, and the free ones from U+0001 up
// in order (shorter UTF-8 forms first).
class FreeCodePoints {
 public:
  explicit FreeCodePoints(std::uint64_t pair_bytes)
      : used_(kCodePoints / 64), pair_bytes_(pair_bytes) {
    used_.Fill(0);
  }

  void Use(uint32_t code_point) { used_[code_point / 64] |= uint64_t{1} << (code_point % 64); }

  uint32_t Next() {
    while (next_ < kCodePoints) {
      const uint32_t candidate = next_++;
      if (candidate >= kFirstSurrogate && candidate <= kLastSurrogate) continue;
      if ((used_[candidate / 64] >> (candidate % 64) & 1) == 0) return candidate;
    }
    // More distinct clusters than free code points (see CodeClusters).
    FatalReport(Failure::kPairTooLong, pair_bytes_);
  }

 private:
  BlockArray<uint64_t> used_;
  std::uint64_t pair_bytes_;  // for the report
  uint32_t next_ = 1;         // U+0000 would end a text
};

// The clusters that need a code point of their own, keyed by their bytes: open addressing with
// linear probing, doubled when half full, so that it grows with the distinct clusters rather
// than with all of them. A slot is 16 bytes: where the cluster's bytes are (text and offset),
// their length, its code point and the texts it occurs in.
class ClusterTable {
 public:
  static constexpr uint32_t kNone = 0xFFFFFFFF;
  struct Slot {
    uint32_t where;  // offset << 1 | text (0 first, 1 second); kNone for an empty slot
    int32_t length;
    uint32_t code_point;
    uint8_t sides;  // bit 0: in the first text, bit 1: in the second
  };
  static constexpr uint32_t kNoCodePoint = kNone;

  ClusterTable(const char* first, const char* second)
      : texts_{first, second}, slots_(kFirstSlots), mask_(kFirstSlots - 1) {
    slots_.Fill(kEmptySlot);
  }

  Slot& Find(int text, int32_t offset, int32_t length) {
    const char* bytes = texts_[text] + offset;
    for (std::size_t slot = Hash(bytes, length) & mask_;; slot = (slot + 1) & mask_) {
      Slot& entry = slots_[slot];
      if (entry.where == kNone) {
        if (2 * (used_ + 1) > slots_.size()) {
          Grow();
          return Find(text, offset, length);
        }
        ++used_;
        entry = Slot{static_cast<uint32_t>(offset) << 1 | static_cast<uint32_t>(text), length,
                     kNoCodePoint, 0};
        return entry;
      }
      if (entry.length == length &&
          std::memcmp(Bytes(entry), bytes, static_cast<std::size_t>(length)) == 0) {
        return entry;
      }
    }
  }

 private:
  static constexpr std::size_t kFirstSlots = 1024;
  static constexpr Slot kEmptySlot{kNone, 0, kNoCodePoint, 0};

  static uint32_t Hash(const char* bytes, int32_t length) {
    uint32_t hash = 2166136261u;  // FNV-1a
    for (int32_t k = 0; k < length; ++k) {
      hash = (hash ^ static_cast<uint8_t>(bytes[k])) * 16777619u;
    }
    return hash;
  }
  const char* Bytes(const Slot& slot) const { return texts_[slot.where & 1] + (slot.where >> 1); }

  void Grow() {
    BlockArray<Slot> old = std::move(slots_);
    slots_ = BlockArray<Slot>(old.size() * 2);
    slots_.Fill(kEmptySlot);
    mask_ = slots_.size() - 1;
    for (std::size_t k = 0; k < old.size(); ++k) {
      const Slot& entry = old[k];
      if (entry.where == kNone) continue;
      std::size_t slot = Hash(Bytes(entry), entry.length) & mask_;
      while (slots_[slot].where != kNone) slot = (slot + 1) & mask_;
      slots_[slot] = entry;
    }
  }

  const char* texts_[2];
  BlockArray<Slot> slots_;
  std::size_t mask_;
  std::size_t used_ = 0;
};

// A text's clusters, walked once: the end of each, with the top bit set for a cluster of one
// code point (ends stay below 2^31).
constexpr uint32_t kSingleBit = uint32_t{1} << 31;

struct Side {
  const char* text;
  int32_t length;
  int index;  // 0 for the first text, 1 for the second
  BlockArray<uint32_t> ends;
  int32_t clusters = 0;
  uint32_t own_code_point = ClusterTable::kNone;  // of the clusters found in this text only
};

void WalkClusters(Side& side, const UnitScheme& scheme, FreeCodePoints& free) {
  side.ends = BlockArray<uint32_t>(static_cast<std::size_t>(side.length));
  for (int32_t start = 0; start < side.length;) {
    const int32_t end = scheme.UnitEnd(side.text, start, side.length);
    const Utf8Step step = DecodeUtf8(side.text + start, end - start);
    const bool single = !step.malformed && step.bytes == end - start;
    if (single) free.Use(step.code_point);
    side.ends[static_cast<std::size_t>(side.clusters++)] =
        static_cast<uint32_t>(end) | (single ? kSingleBit : 0);
    start = end;
  }
}

// Calls visit(start, end, single) for every cluster of the walked text, in order.
template <typename Visit>
void ForEachCluster(const Side& side, Visit visit) {
  int32_t start = 0;
  for (int32_t k = 0; k < side.clusters; ++k) {
    const uint32_t entry = side.ends[static_cast<std::size_t>(k)];
    const auto end = static_cast<int32_t>(entry & ~kSingleBit);
    visit(start, end, (entry & kSingleBit) != 0);
    start = end;
  }
}

// The code point of a cluster in the coded text.
uint32_t CodeOf(const Side& side, int32_t start, int32_t end, bool single, ClusterTable& table) {
  if (single) return DecodeUtf8(side.text + start, end - start).code_point;
  const ClusterTable::Slot& slot = table.Find(side.index, start, end - start);
  return slot.sides == 3 ? slot.code_point : side.own_code_point;
}

Text CodeSide(const Side& side, ClusterTable& table, int64_t& total) {
  int64_t length = 0;
  ForEachCluster(side, [&](int32_t start, int32_t end, bool single) {
    length += single ? end - start : Utf8Bytes(CodeOf(side, start, end, single, table));
  });
  total += length;
  if (total > kMaximumEnginePairBytes) {
    FatalReport(Failure::kPairTooLong, static_cast<std::uint64_t>(total));
  }
  Text coded = BlankText(static_cast<int32_t>(length));
  char* out = coded.data();
  ForEachCluster(side, [&](int32_t start, int32_t end, bool single) {
    if (single) {
      std::memcpy(out, side.text + start, static_cast<std::size_t>(end - start));
      out += end - start;
      return;
    }
    const uint32_t code_point = CodeOf(side, start, end, single, table);
    PutUtf8(code_point, out);
    out += Utf8Bytes(code_point);
  });
  return coded;
}

}  // namespace

ClusterCodedPair CodeClusters(const char* first, int32_t first_length, const char* second,
                              int32_t second_length, const UnitScheme& scheme) {
  Side sides[2] = {{first, first_length, 0, {}}, {second, second_length, 1, {}}};
  FreeCodePoints free(static_cast<std::uint64_t>(first_length) +
                      static_cast<std::uint64_t>(second_length));
  for (Side& side : sides) WalkClusters(side, scheme, free);
  ClusterTable table(first, second);
  // The second text first, so that the walk over the first meets every shared cluster knowing
  // it is shared, and gives code points in the order the first text holds them.
  for (int s = 1; s >= 0; --s) {
    const Side& side = sides[s];
    ForEachCluster(side, [&](int32_t start, int32_t end, bool single) {
      if (single) return;
      ClusterTable::Slot& slot = table.Find(side.index, start, end - start);
      slot.sides = static_cast<uint8_t>(slot.sides | 1 << side.index);
      if (slot.sides == 3 && slot.code_point == ClusterTable::kNoCodePoint) {
        slot.code_point = free.Next();
      }
    });
  }
  for (Side& side : sides) {
    ForEachCluster(side, [&](int32_t start, int32_t end, bool single) {
      if (single || side.own_code_point != ClusterTable::kNone) return;
      if (table.Find(side.index, start, end - start).sides != 3) side.own_code_point = free.Next();
    });
  }
  int64_t total = 0;
  ClusterCodedPair coded;
  coded.first = CodeSide(sides[0], table, total);
  coded.second = CodeSide(sides[1], table, total);
  return coded;
}

ByteBuffer UncodeClusterFlags(const char* text, int32_t length, TextRef coded,
                              const ByteBuffer& coded_flags, const UnitScheme& scheme) {
  ByteBuffer flags = ByteBuffer::New(length);
  if (length == 0) return flags;
  const char* coded_bytes = coded.c_str();
  const int32_t coded_length = ByteLength(coded);
  int32_t at = 0;  // the code point of the cluster in the coded text
  for (int32_t start = 0; start < length;) {
    const int32_t end = scheme.UnitEnd(text, start, length);
    std::memset(flags.Data() + start, coded_flags.Data()[at],
                static_cast<std::size_t>(end - start));
    at += DecodeUtf8(coded_bytes + at, coded_length - at).bytes;
    start = end;
  }
  return flags;
}

}  // namespace dorvane
