// A typed work array in one storage block, for buffers sized to the input (the comparison's
// suffix and match arrays), owned by a UniqueAny over its items and count: move-only, the
// block released exactly once. A large array takes whole pages from the system (AllocatePages)
// and gives them back whole as soon as it is reset, so that the arrays of one comparison leave
// no holes in the heap for the next to trip over; a small one comes from the heap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "core/fatal.h"
#include "core/storage.h"
#include "core/unique_any.h"

namespace dorvane {

// Arrays of this many bytes or more take pages of their own. 64 KiB is the granularity in which
// Windows hands out address space (every reservation starts on a 64 KiB boundary): a smaller
// page block would still take a whole 64 KiB stretch, a larger one loses at most the rest of its
// last stretch (the guard page included), less in proportion the larger it is. From that size on
// the system call also costs little next to filling the array; below it the heap reuses the
// holes well.
inline constexpr std::size_t kPageArrayBytes = std::size_t{64} * 1024;

// The handle of a work array: its items and how many. The count says where the block came
// from, since it is set together with the block.
template <typename T>
struct WorkBlock {
  T* items = nullptr;
  std::size_t count = 0;
  std::size_t kept = 0;  // the first items whose pages are still held (see ReleasePast)
  bool operator==(const WorkBlock&) const = default;
};

template <typename T>
void ReleaseWorkBlock(WorkBlock<T> block) noexcept {
  const std::size_t bytes = block.count * sizeof(T);
  if (bytes >= kPageArrayBytes) {
    ReleasePages(block.items, bytes, block.kept * sizeof(T));
  } else {
    ReleaseBlock(block.items);
  }
}

template <typename T>
class BlockArray {
  static_assert(std::is_trivially_copyable_v<T>, "work arrays hold plain values");

 public:
  BlockArray() noexcept = default;
  explicit BlockArray(std::size_t count) {
    if (count > std::numeric_limits<std::size_t>::max() / sizeof(T)) {
      FatalReport(Failure::kOutOfMemory, std::numeric_limits<std::uint64_t>::max());
    }
    const std::size_t bytes = count * sizeof(T);
    owner_.reset({static_cast<T*>(bytes >= kPageArrayBytes ? AllocatePages(bytes, alignof(T))
                                                           : AllocateBlock(bytes)),
                  count, count});
  }

  void Reset() noexcept { owner_.reset(); }
  // For a large array walked from its end and done with past its first `keep` items: gives back
  // the pages that hold none of those, and any access to them faults from then on. A small array
  // keeps its heap block whole.
  void ReleasePast(std::size_t keep) noexcept {
    WorkBlock<T> block = owner_.get();
    const std::size_t bytes = block.count * sizeof(T);
    if (bytes < kPageArrayBytes || keep >= block.kept) return;
    ReleasePagesPast(block.items, bytes, block.kept * sizeof(T), keep * sizeof(T));
    block.kept = keep;
    (void)owner_.release();
    owner_.reset(block);
  }
  void Fill(const T& value) noexcept {
    for (std::size_t i = 0; i < size(); ++i) data()[i] = value;
  }

  T* data() noexcept { return owner_.get().items; }
  const T* data() const noexcept { return owner_.get().items; }
  std::size_t size() const noexcept { return owner_.get().count; }
  T& operator[](std::size_t i) noexcept { return data()[i]; }
  const T& operator[](std::size_t i) const noexcept { return data()[i]; }

 private:
  UniqueAny<WorkBlock<T>, &ReleaseWorkBlock<T>> owner_;
};

}  // namespace dorvane
