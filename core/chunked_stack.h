// A stack whose storage follows its real depth: entries in chunks taken from the heap as it
// grows, and a directory of the chunks that doubles when full, so that less than one chunk is
// unused and no entry is ever copied. The comparison's walks keep their pending positions on it,
// whose depth is anything from a few entries to a whole text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "core/block_array.h"
#include "core/storage.h"

namespace dorvane {

// A chunk holds this many entries: 256, a few KiB, so that a shallow stack takes little and a
// deep one crosses into another chunk rarely.
inline constexpr int32_t kStackChunkShift = 8;
inline constexpr int32_t kStackChunkEntries = int32_t{1} << kStackChunkShift;
inline constexpr int32_t kStackChunkMask = kStackChunkEntries - 1;
// The directory's first size: 16 chunks, 4096 entries, before it first doubles.
inline constexpr std::size_t kFirstDirectoryEntries = 16;

template <typename Entry>
class ChunkedStack {
  static_assert(std::is_trivially_copyable_v<Entry>, "stacks hold plain values");

 public:
  // A stack of at most `limit` entries: for a limit below one chunk's entries the one chunk is
  // that long.
  explicit ChunkedStack(int32_t limit)
      : chunk_entries_(limit < kStackChunkEntries ? limit : kStackChunkEntries),
        directory_(kFirstDirectoryEntries) {}
  ChunkedStack(const ChunkedStack&) = delete;
  ChunkedStack& operator=(const ChunkedStack&) = delete;
  // Moved, the chunks change owner; the entries stay where they are.
  ChunkedStack(ChunkedStack&& other) noexcept
      : chunk_entries_(other.chunk_entries_),
        directory_(std::move(other.directory_)),
        chunks_(std::exchange(other.chunks_, 0)),
        size_(std::exchange(other.size_, 0)),
        base_(std::exchange(other.base_, nullptr)),
        limit_(std::exchange(other.limit_, nullptr)),
        top_(std::exchange(other.top_, nullptr)) {}
  ChunkedStack& operator=(ChunkedStack&& other) noexcept {
    ChunkedStack taken(std::move(other));
    Swap(taken);  // the chunks held before go with `taken`
    return *this;
  }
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
  void Swap(ChunkedStack& other) noexcept {
    std::swap(chunk_entries_, other.chunk_entries_);
    std::swap(directory_, other.directory_);
    std::swap(chunks_, other.chunks_);
    std::swap(size_, other.size_);
    std::swap(base_, other.base_);
    std::swap(limit_, other.limit_);
    std::swap(top_, other.top_);
  }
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

}  // namespace dorvane
