// A typed work array in one storage block, for buffers sized to the input (the comparison's
// suffix and match arrays). Move-only; the block is released exactly once. A large array takes
// whole pages from the system (AllocatePages) and gives them back whole as soon as it is reset,
// so that the arrays of one comparison leave no holes in the heap for the next to trip over; a
// small one comes from the heap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

#include "core/fatal.h"
#include "core/storage.h"

namespace dorvane {

// Arrays of this many bytes or more take pages of their own. 64 KiB is the granularity in which
// Windows hands out address space (every reservation starts on a 64 KiB boundary): a smaller
// page block would still take a whole 64 KiB stretch, a larger one loses at most the rest of its
// last stretch (the guard page included), less in proportion the larger it is. From that size on
// the system call also costs little next to filling the array; below it the heap reuses the
// holes well.
inline constexpr std::size_t kPageArrayBytes = 64 * 1024;

template <typename T>
class BlockArray {
  static_assert(std::is_trivially_copyable_v<T>, "work arrays hold plain values");

 public:
  BlockArray() noexcept = default;
  explicit BlockArray(std::size_t count) : count_(count) {
    if (count > std::numeric_limits<std::size_t>::max() / sizeof(T)) {
      FatalReport(Failure::kOutOfMemory, std::numeric_limits<std::uint64_t>::max());
    }
    const std::size_t bytes = count * sizeof(T);
    items_ = static_cast<T*>(bytes >= kPageArrayBytes ? AllocatePages(bytes, alignof(T))
                                                      : AllocateBlock(bytes));
  }
  BlockArray(const BlockArray&) = delete;
  BlockArray& operator=(const BlockArray&) = delete;
  BlockArray(BlockArray&& other) noexcept
      : items_(std::exchange(other.items_, nullptr)), count_(std::exchange(other.count_, 0)) {}
  BlockArray& operator=(BlockArray&& other) noexcept {
    if (this != &other) {
      Reset();
      items_ = std::exchange(other.items_, nullptr);
      count_ = std::exchange(other.count_, 0);
    }
    return *this;
  }
  ~BlockArray() { Reset(); }

  void Reset() noexcept {
    // The count says where the block came from: it is set together with the block.
    const std::size_t bytes = count_ * sizeof(T);
    if (bytes >= kPageArrayBytes) {
      ReleasePages(items_, bytes);
    } else {
      ReleaseBlock(items_);
    }
    items_ = nullptr;
    count_ = 0;
  }
  void Fill(const T& value) noexcept {
    for (std::size_t i = 0; i < count_; ++i) items_[i] = value;
  }

  T* data() noexcept { return items_; }
  const T* data() const noexcept { return items_; }
  std::size_t size() const noexcept { return count_; }
  T& operator[](std::size_t i) noexcept { return items_[i]; }
  const T& operator[](std::size_t i) const noexcept { return items_[i]; }

 private:
  T* items_ = nullptr;
  std::size_t count_ = 0;
};

}  // namespace dorvane
